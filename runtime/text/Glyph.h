#pragma once

#include <cstdint>
#include <vector>

namespace morvane::text {

// One pre-rendered character: 8-bit coverage, rows from the top of the line.
struct Glyph {
    int advance = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height bytes
    // The rows that hold any coverage, [inkTop, inkBottom): a full-line cell
    // is mostly empty rows, which drawing skips.
    int inkTop = 0;
    int inkBottom = 0;
};

}  // namespace morvane::text
