#pragma once

#include <cstdint>

namespace morvane::gfx {

// Bit layout of one pixel value. Bytes per pixel is bits / 8, so a format
// below 8 bits holds no addressable pixels.
struct PixelFormat {
    int bits = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;

    constexpr int BytesPerPixel() const { return bits / 8; }
    friend constexpr bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

inline constexpr PixelFormat kFormatXrgb32{32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu};
inline constexpr PixelFormat kFormatRgb565{16, 0xF800u, 0x07E0u, 0x001Fu};
inline constexpr PixelFormat kFormatBgr24{24, 0xFF0000u, 0x00FF00u, 0x0000FFu};

}  // namespace morvane::gfx
