#pragma once

#include <cstdint>
#include <vector>

#include "runtime/gfx/PixelFormat.h"
#include "runtime/gfx/Rect.h"

namespace morvane::gfx {

// Owned pixel memory: the surface under all drawing. Rows are `stride`
// bytes apart (a multiple of 4); pixel values are stored little-endian in
// bits / 8 bytes. Copied and moved as a value.
class PixelBuffer {
public:
    PixelBuffer() : PixelBuffer(0, 0, kFormatXrgb32) {}
    // A width or height below 1 becomes 0. Throws std::length_error when
    // the byte count does not fit a signed 32-bit number.
    PixelBuffer(int width, int height, PixelFormat format);

    // The raw value of pixel (x, y) for 2-, 3- and 4-byte pixels, else 0
    // (also for a point outside the buffer).
    uint32_t Get(int x, int y) const;
    // Writes the low bits / 8 bytes of value at (x, y). No bounds check.
    void Set(int x, int y, uint32_t value);
    // Writes value into the half-open rectangle clamped to the buffer.
    void Fill(int left, int top, int right, int bottom, uint32_t value);

    uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * stride; }
    const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * stride; }
    uint8_t* At(int x, int y) { return Row(y) + static_cast<size_t>(x) * format.BytesPerPixel(); }
    const uint8_t* At(int x, int y) const { return Row(y) + static_cast<size_t>(x) * format.BytesPerPixel(); }

    int width = 0;
    int height = 0;
    int stride = 0;
    PixelFormat format;
    std::vector<uint8_t> pixels;
};

// {0, 0, width, height}.
constexpr Rect Bounds(const PixelBuffer& buffer) { return Rect{0, 0, buffer.width, buffer.height}; }

// The rectangle is well formed and lies inside the buffer (an empty one
// inside counts).
constexpr bool Contains(const PixelBuffer& buffer, const Rect& r) {
    return r.left >= 0 && r.top >= 0 && r.right >= r.left && r.bottom >= r.top && r.right <= buffer.width &&
           r.bottom <= buffer.height;
}

}  // namespace morvane::gfx
