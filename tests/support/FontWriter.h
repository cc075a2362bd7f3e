#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvane::test {

// Makes the bytes of a ".mvfont" file. Glyphs not given are empty (no
// advance, no bitmap).
//
//   FontWriter font("Tiny", 10, false);
//   font.Metrics(3, 2, 2, 1, 0).Glyph('H', 3, 0, 2, 3, {255, 255, 128, 0, 255, 255});
//   font.Bytes();
class FontWriter {
public:
    FontWriter(std::string name, int size, bool bold);

    FontWriter& Metrics(int height, int ascent, int underlineOffset, int underlineThickness, int overhang);
    FontWriter& Glyph(std::uint8_t byte, int advance, int left, int width, int height,
                      std::vector<std::uint8_t> coverage);
    FontWriter& Version(std::uint32_t version);
    FontWriter& BoldByte(std::uint8_t value);

    std::vector<std::uint8_t> Bytes() const;

private:
    struct GlyphRecord {
        int advance = 0, left = 0, width = 0, height = 0;
        std::vector<std::uint8_t> coverage;
    };
    std::string name_;
    int size_;
    std::uint8_t bold_;
    std::uint32_t version_ = 1;
    int metrics_[5] = {0, 0, 0, 0, 0};
    GlyphRecord glyphs_[256];
};

}  // namespace morvane::test
