/*
 * Turns raw file bytes into key/value records. ForEach cuts out a line, Parse splits it at the
 * equals signs and normalises both halves, and the visitor runs only for lines Parse accepts.
 * Nothing is kept between calls.
 */
#include "data/SetupLine.h"

using System::AnsiString;

namespace {

AnsiString TrimSpaces(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return AnsiString();
    std::size_t last = text.find_last_not_of(' ');
    return AnsiString(std::string_view(text).substr(first, last - first + 1));
}

}  // namespace

// For "Full Name = a b = c" the key is FULLNAME, the value "a b" and equalsSigns 2: text after the
// second sign is dropped, but the sign is still counted. A line refused for its empty value has
// already overwritten out.
bool SetupLine::Parse(const std::string& line, SetupLine& out) {
    if (line.empty() || line[0] == '#' || line[0] == '[') return false;
    std::string key;
    std::string value;
    int equalsSigns = 0;
    for (char c : line) {
        if (c == '=') {
            ++equalsSigns;
            continue;
        }
        if (equalsSigns == 0) {
            if (c != ' ') key.push_back(c);
        } else if (equalsSigns == 1) {
            value.push_back(c);
        }
    }
    out.key = AnsiString(key).UpperCase();
    out.value = TrimSpaces(value);
    out.valueUpper = out.value.UpperCase();
    out.equalsSigns = equalsSigns;
    return !out.value.IsEmpty();
}

void SetupLine::ForEach(const std::string& bytes, const std::function<void(const SetupLine&)>& visit) {
    std::string line;
    // One record is reused for all lines, so a visitor must copy what it wants to keep after it
    // returns.
    SetupLine parsed;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        line.clear();
        for (std::size_t i = start; i < end; ++i)
            if (bytes[i] != '\r') line.push_back(bytes[i]);
        if (Parse(line, parsed)) visit(parsed);
        start = end + 1;
    }
}
