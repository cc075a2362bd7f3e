#pragma once
// Writes registry emulation files: "key<TAB>value" lines, strings marked with
// "$" and escaped as the client writes them.
//
//   RegistryWriter().Integer("hkey_current_user\\a\tb", 12).Write(folder + "/data/dat014.mdf");

#include <string>
#include <string_view>

namespace morvane::test {

class RegistryWriter {
public:
    RegistryWriter& Integer(std::string_view key, int value);
    RegistryWriter& String(std::string_view key, std::string_view value);
    RegistryWriter& Line(std::string_view line);

    std::string Text() const { return text_; }
    bool Write(const std::string& path) const;

private:
    std::string text_;
};

}  // namespace morvane::test
