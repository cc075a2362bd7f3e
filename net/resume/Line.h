#pragma once
// The text lines of the session-resume extension: words separated by
// whitespace, the first naming the line, the others key=value pairs or plain
// words. They travel only over a transport with a text channel.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/resume/Grant.h"
#include "net/resume/Loaded.h"

namespace morvane::net::resume {

struct Line {
    std::string word;  // empty when the line has no word
    std::map<std::string, std::string> keys;
    std::vector<std::string> positional;

    // The value of a key, or none.
    std::optional<std::string> Key(const std::string& key) const;
    bool HasPositional(std::string_view w) const;
};

Line ParseLine(std::string_view text);

// The client name this build puts in its hello line.
const char* PageBuildId();
std::string HelloLine(std::string_view client);
std::string ResumeLine(const Grant& grant, const Loaded& loaded);
inline constexpr char kLogoutLine[] = "logout";

// A whole decimal number (an optional '-' and at least one digit, nothing
// else), or none. Values beyond the int range saturate: a window of
// 99999999999 must clamp to the largest window, not wrap to a small one.
std::optional<long long> ParseDecimal(std::string_view text);

// The version check of the reconnection: this build is always current.
inline void StartVersionCheck() {}
inline int GetVersionCheck() { return 1; }

}  // namespace morvane::net::resume
