/*
 * Sizes zero-filled pixel memory, writes single pixels straight into it, and leaves checked reads
 * and clamped fills to a view of the same bytes.
 */
#include "runtime/gfx/PixelBuffer.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "runtime/gfx/SurfaceView.h"

namespace morvane::gfx {

PixelBuffer::PixelBuffer(int w, int h, PixelFormat f) : width(w < 1 ? 0 : w), height(h < 1 ? 0 : h), format(f) {
    const int64_t rowBytes = static_cast<int64_t>(f.BytesPerPixel() < 0 ? 0 : f.BytesPerPixel()) * width;
    // Rounds up to a multiple of 4: five 24-bit pixels take 15 bytes, so the stride is 16.
    const int64_t alignedRow = (rowBytes + 3) / 4 * 4;
    const int64_t total = alignedRow * height;
    if (alignedRow > std::numeric_limits<int32_t>::max() || total > std::numeric_limits<int32_t>::max())
        throw std::length_error("PixelBuffer: too many bytes");
    stride = static_cast<int>(alignedRow);
    pixels.assign(static_cast<size_t>(total), 0);
}

uint32_t PixelBuffer::Get(int x, int y) const { return View(*this).Get(x, y); }

void PixelBuffer::Set(int x, int y, uint32_t value) {
    const int n = format.BytesPerPixel();
    if (n < 1) return;
    uint8_t* p = At(x, y);
    if (n == 4) {
        std::memcpy(p, &value, 4);
        return;
    }
    // Low byte first: 0x1234 in a 16-bit pixel is stored as 0x34, 0x12. Bytes past the fourth
    // become 0.
    for (int i = 0; i < n; ++i) p[i] = i < 4 ? static_cast<uint8_t>(value >> (8 * i)) : 0;
}

void PixelBuffer::Fill(int left, int top, int right, int bottom, uint32_t value) {
    gfx::Fill(View(*this), Rect{left, top, right, bottom}, value);
}

}  // namespace morvane::gfx
