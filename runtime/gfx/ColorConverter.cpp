/*
 * Converts pixels between formats with shifts, masks and widening tables that the constructor
 * works out once. Row takes the cheapest path that fits: a raw or keyed copy for equal 32-bit
 * formats, ShiftRow when no source channel needs widening, else a loop that calls Convert for each
 * pixel. ShiftRow in turn only masks when both formats have the same 8-bit channels and the output
 * is 32-bit. A skip value is compared with the raw source value before any conversion.
 */
#include "runtime/gfx/ColorConverter.h"

#include <bit>
#include <cstring>

#include "runtime/gfx/ColorRef.h"
#include "runtime/gfx/Copy.h"

namespace morvane::gfx {

namespace {

// Whether the set bits form one run: 0xF800 shifts down to 0x1F, and 0x1F & 0x20 is 0, while
// 0x0A00 gives 5 & 6 = 4. The mask must not be 0, as the shift would then be by 32.
bool Contiguous(std::uint32_t mask) {
    const std::uint32_t m = mask >> std::countr_zero(mask);
    return (m & (m + 1)) == 0;
}

// memcpy because a pixel's address need not be aligned for a 32-bit load. Sizes other than 2, 3
// and 4 bytes read as 0.
std::uint32_t Read(const std::uint8_t* p, int bytes) {
    switch (bytes) {
        case 4: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        case 3:
            return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                   static_cast<std::uint32_t>(p[2]) << 16;
        case 2:
            return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
        default:
            return 0;
    }
}

void Write(std::uint8_t* p, int bytes, std::uint32_t v) {
    if (bytes == 4) return (void)std::memcpy(p, &v, 4);
    // Bytes past the fourth are set to 0, since a shift of 32 or more on a 32-bit value is
    // undefined.
    for (int i = 0; i < bytes; ++i) p[i] = i < 4 ? static_cast<std::uint8_t>(v >> (8 * i)) : 0;
}

}  // namespace

ColorConverter::ColorConverter(const PixelFormat& from, const PixelFormat& to)
    : from_(from), to_(to), same_(from == to) {
    const auto source = [this](SourceChannel& c, std::uint32_t mask) {
        c.mask = mask;
        if (mask == 0) return;
        const int n = std::popcount(mask);
        const int low = std::countr_zero(mask);
        if (n >= 8) {
            // Leaves the channel's top 8 bits lowest: a 10-bit mask 0x3FF00000 has low = 20, so
            // the shift is 22.
            c.shift = low + n - 8;
            return;
        }
        // A gapped mask gives values beyond the 2^n entries filled below: mask 0x5 has two bits,
        // yet its values reach 5.
        if (!Contiguous(mask)) {
            general_ = true;
            return;
        }
        // The table is indexed by the channel's own value. Whichever channel it serves, its mask
        // stands in as red, so that the widened byte comes out in the low 8 bits: for 5 bits, 16
        // becomes 132 when bits are replicated and 128 when shifted.
        c.narrow = true;
        c.shift = low;
        // The general conversion itself fills the table, so both agree in
        // every widening mode.
        for (std::uint32_t v = 0; v < (1u << n); ++v)
            c.wide[v] = static_cast<std::uint8_t>(ToColorRef(v << low, PixelFormat{from_.bits, mask, 0, 0}));
    };
    source(red_, from.redMask);
    source(green_, from.greenMask);
    source(blue_, from.blueMask);
    // For mask 0xF800, down is 3 and up is 11, so byte 0xFF becomes 31 and then 0xF800. A channel
    // wider than 8 bits gets the byte in its top bits and zeros below.
    const auto target = [](TargetChannel& c, std::uint32_t mask) {
        c.mask = mask;
        if (mask == 0) return;
        const int n = std::popcount(mask);
        const int low = std::countr_zero(mask);
        c.down = n < 8 ? 8 - n : 0;
        c.up = (n < 8 ? 0 : n - 8) + low;
    };
    target(targetRed_, to.redMask);
    target(targetGreen_, to.greenMask);
    target(targetBlue_, to.blueMask);
    // Must follow the three source calls, which set narrow and general_; keep_ below depends on
    // this flag in turn.
    shiftsOnly_ = !same_ && !general_ && !red_.narrow && !green_.narrow && !blue_.narrow;
    const auto eightBits = [](std::uint32_t a, std::uint32_t b) {
        return a == b && std::popcount(a) == 8 && Contiguous(a);
    };
    if (shiftsOnly_ && eightBits(from.redMask, to.redMask) && eightBits(from.greenMask, to.greenMask) &&
        eightBits(from.blueMask, to.blueMask))
        keep_ = from.redMask | from.greenMask | from.blueMask;
}

namespace {

// The loop of ShiftRow for one pair of pixel sizes, the sizes known to the
// compiler so reads and writes become single moves.
template <int In, int Out, typename Shifts>
void ShiftRowOf(std::uint8_t* dst, const std::uint8_t* src, int n, std::optional<std::uint32_t> skip,
                const Shifts& convert) {
    for (int j = 0; j < n; ++j) {
        const std::uint32_t v = Read(src + j * In, In);
        if (skip && v == *skip) continue;
        Write(dst + j * Out, Out, convert(v));
    }
}

// Between 24- and 32-bit pixels of the same 8-bit channels only the bits
// outside the channels go: a row the compiler turns into vector moves when
// every pixel is written either way (the hidden ones rewritten as they were).
template <int In>
void MaskRowOf(std::uint8_t* dst, const std::uint8_t* src, int n, std::optional<std::uint32_t> skip,
               std::uint32_t keep) {
    // Without a skip value hidden is just a filler, and keyed stops a source value of 0 from
    // matching it. The destination is read in either case, so it must be readable.
    const std::uint32_t hidden = skip ? *skip : 0;
    const bool keyed = skip.has_value();
    for (int j = 0; j < n; ++j) {
        const std::uint32_t v = Read(src + j * In, In);
        std::uint32_t old;
        std::memcpy(&old, dst + 4 * j, 4);
        const std::uint32_t put = keyed && v == hidden ? old : v & keep;
        std::memcpy(dst + 4 * j, &put, 4);
    }
}

}  // namespace

void ColorConverter::ShiftRow(std::uint8_t* dst, const std::uint8_t* src, int n,
                              std::optional<std::uint32_t> skip) const {
    const int in = from_.BytesPerPixel(), out = to_.BytesPerPixel();
    if (keep_ != 0 && out == 4 && in == 3) return MaskRowOf<3>(dst, src, n, skip, keep_);
    if (keep_ != 0 && out == 4 && in == 4) return MaskRowOf<4>(dst, src, n, skip, keep_);
    const SourceChannel &r = red_, &g = green_, &b = blue_;
    const TargetChannel &tr = targetRed_, &tg = targetGreen_, &tb = targetBlue_;
    const auto convert = [&](std::uint32_t v) {
        const auto put = [](const TargetChannel& c, std::uint32_t byte) { return ((byte >> c.down) << c.up) & c.mask; };
        return put(tr, ((v & r.mask) >> r.shift) & 0xFF) | put(tg, ((v & g.mask) >> g.shift) & 0xFF) |
               put(tb, ((v & b.mask) >> b.shift) & 0xFF);
    };
    using RowFn =
        void (*)(std::uint8_t*, const std::uint8_t*, int, std::optional<std::uint32_t>, const decltype(convert)&);
    static constexpr RowFn kRows[3][3] = {
        {ShiftRowOf<2, 2>, ShiftRowOf<2, 3>, ShiftRowOf<2, 4>},
        {ShiftRowOf<3, 2>, ShiftRowOf<3, 3>, ShiftRowOf<3, 4>},
        {ShiftRowOf<4, 2>, ShiftRowOf<4, 3>, ShiftRowOf<4, 4>},
    };
    // Both sizes must be 2 to 4 bytes, which Row checks before it calls; any other would index
    // outside the table.
    kRows[in - 2][out - 2](dst, src, n, skip, convert);
}

std::uint8_t ColorConverter::Byte(const SourceChannel& c, std::uint32_t value) const {
    if (c.narrow) return c.wide[(value & c.mask) >> c.shift];
    return static_cast<std::uint8_t>((value & c.mask) >> c.shift);
}

std::uint32_t ColorConverter::Convert(std::uint32_t value) const {
    // Tested first so that equal formats keep bits outside the masks, which the trip through the
    // colour would drop.
    if (same_) return value;
    if (general_) return FromColorRef(ToColorRef(value, from_), to_);
    const auto put = [](const TargetChannel& c, std::uint32_t byte) { return ((byte >> c.down) << c.up) & c.mask; };
    return put(targetRed_, Byte(red_, value)) | put(targetGreen_, Byte(green_, value)) |
           put(targetBlue_, Byte(blue_, value));
}

void ColorConverter::Row(std::uint8_t* dst, const std::uint8_t* src, int n, std::optional<std::uint32_t> skip) const {
    const int inBytes = from_.BytesPerPixel(), outBytes = to_.BytesPerPixel();
    if (outBytes < 1 || n <= 0) return;
    const std::size_t in = inBytes > 0 ? static_cast<std::size_t>(inBytes) : 0;
    const std::size_t out = static_cast<std::size_t>(outBytes);
    if (same_ && inBytes == 4) {
        if (!skip) return CopyByteRows(dst, 0, src, 0, 1, static_cast<std::size_t>(n) * 4);
        // Equal bounds make the key range a single value.
        return CopyKeyedRow32(dst, src, n, ColorKey{*skip, *skip});
    }
    if (shiftsOnly_ && inBytes >= 2 && inBytes <= 4 && outBytes >= 2 && outBytes <= 4)
        return ShiftRow(dst, src, n, skip);
    // Takes what is left: narrow or gapped source channels, equal formats of other sizes than 4
    // bytes, and pixel sizes outside 2 to 4.
    for (int j = 0; j < n; ++j) {
        const std::uint32_t v = Read(src + j * in, inBytes);
        if (skip && v == *skip) continue;
        Write(dst + j * out, outBytes, Convert(v));
    }
}

}  // namespace morvane::gfx
