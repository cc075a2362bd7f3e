#pragma once
// Writes a theme: base + "000.ini" and the two graphics files base +
// "001.mgf" and base + "002.mgf" in a themes folder.
//
//   ThemeWriter("dark").Header().Colour("CHATWARNING", "#00FF00").Write(themes);
//
// Header() writes the six header keys (name, description, author, version,
// target major and minor) with workable values; lines added before it come
// first in the file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::test {

class ThemeWriter {
public:
    explicit ThemeWriter(std::string base);

    ThemeWriter& Header(std::string_view name = "Dark Night", std::string_view author = "Tester", int targetMajor = 0,
                        int targetMinor = 3, std::string_view version = "1.00");
    ThemeWriter& Set(std::string_view key, std::string_view value);
    ThemeWriter& Colour(std::string_view member, std::string_view value);
    ThemeWriter& Line(std::string_view line);
    // Leaves graphics file 1 or 2 out.
    ThemeWriter& WithoutGraphics(int which);
    ThemeWriter& Graphics(std::vector<std::uint8_t> first, std::vector<std::uint8_t> second);

    std::string IniName() const { return base_ + "000.ini"; }
    std::string Text() const;
    // Writes into folder (made when missing); false on failure.
    bool Write(const std::string& folder) const;

private:
    std::string base_;
    std::string text_;
    bool first_ = true;
    bool second_ = true;
    std::vector<std::uint8_t> firstBytes_;
    std::vector<std::uint8_t> secondBytes_;
};

}  // namespace morvane::test
