#pragma once
// Builds config/setup.ini files line by line:
//
//   SettingsWriter().Set("Sound", "50").Line("# comment").Write(folder);
//
// Lines end with a line feed unless another ending is chosen; the last line
// can be left without one.

#include <string>
#include <string_view>
#include <vector>

namespace morvane::test {

class SettingsWriter {
public:
    SettingsWriter& Line(std::string_view line);
    SettingsWriter& Set(std::string_view key, std::string_view value);
    SettingsWriter& Ending(std::string_view ending);
    SettingsWriter& NoFinalEnding();

    std::string Text() const;
    // Writes folder/config/setup.ini (making the folder); false on failure.
    bool Write(const std::string& folder) const;

private:
    std::vector<std::string> lines_;
    std::string ending_ = "\n";
    bool finalEnding_ = true;
};

}  // namespace morvane::test
