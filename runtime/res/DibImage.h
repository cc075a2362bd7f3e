#pragma once

#include <cstdint>
#include <vector>

namespace morvane::res {

// A decoded bitmap: rows top-down, stride bytes apart. 4-bit input comes
// out as 32 bits per pixel (blue, green, red, 0).
struct DibImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t stride = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace morvane::res
