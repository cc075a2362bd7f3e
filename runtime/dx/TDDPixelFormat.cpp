/*
 * Resets the record or fills it from a gfx format; Assign leaves extra as it was, while Clear
 * zeroes it.
 */
#include "runtime/dx/TDDPixelFormat.h"

void TDDPixelFormat::Clear() {
    flags = bitCount = redMask = greenMask = blueMask = 0;
    extra = {};
}

void TDDPixelFormat::Assign(const morvane::gfx::PixelFormat& format) {
    flags = kPixelFormatRgb;
    bitCount = static_cast<uint32_t>(format.bits);
    redMask = format.redMask;
    greenMask = format.greenMask;
    blueMask = format.blueMask;
}
