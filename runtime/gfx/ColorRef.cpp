/*
 * Turns pixel values into 0x00BBGGRR and back, placing each channel by its mask's lowest set bit
 * and bit count. One process-wide mode decides how narrow channels widen. ConvertInto copies raw
 * rows between equal formats and otherwise uses one ColorConverter for the whole buffer, whose
 * tables are filled through ToColorRef.
 */
#include "runtime/gfx/ColorRef.h"

#include "runtime/gfx/ColorConverter.h"
#include "runtime/gfx/Copy.h"

#include <bit>

namespace morvane::gfx {

namespace {

Expansion g_expansion = Expansion::Replicate;

uint32_t ChannelToByte(uint32_t value, uint32_t mask, Expansion mode) {
    if (mask == 0) return 0;
    const uint32_t v = (value & mask) >> std::countr_zero(mask);
    const int n = std::popcount(mask);
    if (n >= 8) return (v >> (n - 8)) & 0xFF;
    if (mode == Expansion::Shift) return (v << (8 - n)) & 0xFF;
    uint32_t c = v << (8 - n);
    // Repeats the bits until all 8 are filled: the 3-bit value 5 starts as 160, gains 20 at s = 2
    // and 2 at s = -1, giving 182.
    for (int s = 8 - 2 * n; s > -n; s -= n) c |= s >= 0 ? v << s : v >> -s;
    return c & 0xFF;
}

uint32_t ByteToChannel(uint32_t c8, uint32_t mask) {
    if (mask == 0) return 0;
    const int n = std::popcount(mask);
    // Narrowing drops low bits without rounding, so byte 0x87 in 5 bits becomes 16, as 0x80 does.
    const uint32_t p = n < 8 ? c8 >> (8 - n) : c8 << (n - 8);
    return (p << std::countr_zero(mask)) & mask;
}

}  // namespace

Expansion CurrentExpansion() { return g_expansion; }
void SetExpansion(Expansion mode) { g_expansion = mode; }

uint32_t ToColorRef(uint32_t value, const PixelFormat& f) {
    const Expansion mode = g_expansion;
    return ChannelToByte(value, f.redMask, mode) | ChannelToByte(value, f.greenMask, mode) << 8 |
           ChannelToByte(value, f.blueMask, mode) << 16;
}

uint32_t FromColorRef(uint32_t colour, const PixelFormat& f) {
    return ByteToChannel(colour & 0xFF, f.redMask) | ByteToChannel((colour >> 8) & 0xFF, f.greenMask) |
           ByteToChannel((colour >> 16) & 0xFF, f.blueMask);
}

void ConvertInto(PixelBuffer& dst, const PixelBuffer& src) {
    if (dst.format == src.format) {
        const size_t rowBytes = static_cast<size_t>(src.width) * src.format.BytesPerPixel();
        return CopyByteRows(dst.pixels.data(), dst.stride, src.pixels.data(), src.stride, src.height, rowBytes);
    }
    const ColorConverter converter(src.format, dst.format);
    for (int y = 0; y < src.height; ++y) converter.Row(dst.Row(y), src.Row(y), src.width);
}

}  // namespace morvane::gfx
