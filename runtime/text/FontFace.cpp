#include "runtime/text/FontFace.h"

#include <algorithm>
#include <cstdint>

namespace morvane::text {

int FontFace::Width(std::string_view text) const {
    if (text.empty()) return 0;
    // Summed wide and cut to the int range: a damaged face's advances near
    // the limits would otherwise overflow.
    std::int64_t width = overhang;
    for (char c : text) width += glyphs[static_cast<unsigned char>(c)].advance;
    return static_cast<int>(std::clamp<std::int64_t>(width, INT32_MIN, INT32_MAX));
}

}  // namespace morvane::text
