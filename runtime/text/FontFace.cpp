#include "runtime/text/FontFace.h"

namespace morvane::text {

int FontFace::Width(std::string_view text) const {
    if (text.empty()) return 0;
    int width = overhang;
    for (char c : text) width += glyphs[static_cast<unsigned char>(c)].advance;
    return width;
}

}  // namespace morvane::text
