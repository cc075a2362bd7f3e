#pragma once

#include <array>
#include <string_view>

#include "runtime/text/Glyph.h"

namespace morvane::text {

// A face of one name, size and weight: a glyph for every byte value of
// the 8-bit text.
struct FontFace {
    int height = 0;
    int ascent = 0;
    int underlineOffset = 0;
    int underlineThickness = 0;
    int overhang = 0;
    std::array<Glyph, 256> glyphs;

    // The overhang plus every byte's advance; 0 for empty text.
    int Width(std::string_view text) const;
};

}  // namespace morvane::text
