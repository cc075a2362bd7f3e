#pragma once

#include <cstdint>

namespace morvane::gfx {

// Raw source values in [low, high], compared unsigned, are transparent.
// A single colour is the range with low == high.
struct ColorKey {
    uint32_t low = 0;
    uint32_t high = 0;

    constexpr bool Hides(uint32_t value) const { return value >= low && value <= high; }
};

}  // namespace morvane::gfx
