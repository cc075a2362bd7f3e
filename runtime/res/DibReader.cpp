/*
 * Decodes uncompressed and bit-field bitmaps of 4, 16, 24 or 32 bits into top-down rows. Both
 * entry points share one reader, which checks the header, then masks, palette, pixel start and row
 * sizes, and only then allocates and copies. A packed bitmap has its pixels right behind the
 * palette, while a file states their offset. The caller's image is assigned only on success, so a
 * failure leaves it as it was.
 */
#include "runtime/res/DibReader.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "runtime/gfx/Copy.h"
#include "runtime/res/ByteReader.h"

namespace morvane::res {

namespace {

constexpr std::uint64_t kInfoHeaderSize = 40;
constexpr std::uint64_t kBitFieldsHeaderSize = 52;
constexpr std::uint64_t kFileHeaderSize = 14;
// Keeps the stride and row count within a signed 32-bit integer, as the later casts need.
constexpr std::uint64_t kMaxBytes = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t kPlain = 0;
constexpr std::uint32_t kBitFields = 3;

// Every size below is computed in 64 bits from 32-bit fields, so none of
// the comparisons can wrap.
DibError ReadDib(const std::uint8_t* p, std::uint64_t size, std::optional<std::uint64_t> pixelOffset, DibImage& image) {
    if (size < kInfoHeaderSize) return DibError::TooSmall;
    std::uint64_t headerSize = ReadU32(p, 0);
    // The header states its own length; longer ones are accepted, and the fields used lie in the
    // first 40 bytes.
    if (headerSize < kInfoHeaderSize || headerSize > size) return DibError::UnsupportedHeader;

    const std::int32_t width = ReadI32(p, 4);
    const std::int32_t height = ReadI32(p, 8);
    if (width <= 0) return DibError::UnsupportedFormat;
    // A negative height means top-down rows; the smallest value is refused because its magnitude
    // does not fit 32 bits.
    if (height == 0 || height == std::numeric_limits<std::int32_t>::min()) return DibError::UnsupportedFormat;
    const bool topDown = height < 0;
    const std::uint64_t rows = topDown ? -static_cast<std::int64_t>(height) : height;

    const std::uint16_t bits = ReadU16(p, 14);
    if (bits != 4 && bits != 16 && bits != 24 && bits != 32) return DibError::UnsupportedFormat;
    const std::uint32_t compression = ReadU32(p, 16);
    const bool bitFields = compression == kBitFields;
    if (compression != kPlain && !(bitFields && (bits == 16 || bits == 32))) return DibError::UnsupportedFormat;
    const std::uint64_t colorsUsed = ReadU32(p, 32);

    std::uint32_t red = 0, green = 0, blue = 0;
    if (bitFields) {
        // The three masks end at byte 52, so the 40 bytes checked so far are not enough.
        if (size < kBitFieldsHeaderSize) return DibError::Truncated;
        red = ReadU32(p, 40);
        green = ReadU32(p, 44);
        blue = ReadU32(p, 48);
        // With a 40-byte header the masks follow it, and the palette starts after them; a longer
        // header already includes them in its length.
        if (headerSize == kInfoHeaderSize) headerSize = kBitFieldsHeaderSize;
    } else if (bits == 32 || bits == 4) {
        red = 0xFF0000;
        green = 0xFF00;
        blue = 0xFF;
    } else if (bits == 16) {
        // Without masks, 16-bit pixels hold five bits per colour, with red highest.
        red = 0x7C00;
        green = 0x3E0;
        blue = 0x1F;
    }

    // At the other depths the entries are not used as colours, but a packed bitmap's pixels still
    // start behind them.
    std::uint64_t paletteEntries = colorsUsed;
    if (bits == 4) {
        // Zero means a full palette of 16 at this depth.
        if (paletteEntries == 0) paletteEntries = 16;
        if (paletteEntries > 16) return DibError::Truncated;
    }
    const std::uint64_t paletteEnd = headerSize + paletteEntries * 4;
    if (paletteEnd > size) return DibError::Truncated;

    std::uint64_t start = paletteEnd;
    if (pixelOffset) {
        // Only 4-bit pixels need the palette, so only there must the stated offset lie behind it.
        if (bits == 4 && *pixelOffset < paletteEnd) return DibError::Truncated;
        start = *pixelOffset;
    }
    if (start > size) return DibError::Truncated;

    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    const std::uint64_t sourceRow = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    // Dividing the remaining bytes avoids a large product; a row is at least 4 bytes because the
    // width is positive.
    if ((size - start) / sourceRow < rows) return DibError::Truncated;

    // A 4-bit row grows to four bytes a pixel: 5 pixels take 4 bytes in the source and 20 in the
    // output.
    const std::uint64_t stride = bits == 4 ? static_cast<std::uint64_t>(width) * 4 : sourceRow;
    // The stride is tested first, which keeps the product within 64 bits.
    if (stride > kMaxBytes || stride * rows > kMaxBytes) return DibError::UnsupportedFormat;

    // Filled separately, since a bad palette index can still end the decoding halfway.
    DibImage out;
    out.width = static_cast<std::uint32_t>(width);
    out.height = static_cast<std::uint32_t>(rows);
    out.bitsPerPixel = bits == 4 ? 32 : bits;
    out.redMask = red;
    out.greenMask = green;
    out.blueMask = blue;
    out.stride = static_cast<std::uint32_t>(stride);
    out.pixels.resize(stride * rows);

    if (bits != 4) {
        // Bottom-up rows are read from the last one, a row back at a time.
        const auto step = static_cast<std::ptrdiff_t>(sourceRow);
        gfx::CopyByteRows(out.pixels.data(), static_cast<std::ptrdiff_t>(stride),
                          p + start + (topDown ? 0 : (rows - 1) * sourceRow), topDown ? step : -step,
                          static_cast<int>(rows), sourceRow);
        image = std::move(out);
        return DibError::Ok;
    }
    // Each palette entry as the four output bytes: blue, green, red, 0.
    std::uint8_t colours[16][4] = {};
    // Copies three bytes and leaves the fourth at the zero it was initialised with, whatever the
    // source holds there.
    for (std::uint64_t i = 0; i < paletteEntries; ++i) std::memcpy(colours[i], p + headerSize + i * 4, 3);
    for (std::uint64_t y = 0; y < rows; ++y) {
        // For a bottom-up image of 3 rows, output row 0 comes from source row 2.
        const std::uint8_t* src = p + start + (topDown ? y : rows - 1 - y) * sourceRow;
        std::uint8_t* dst = out.pixels.data() + y * stride;
        // Two pixels a byte, high nibble first.
        const std::int32_t pairs = width / 2;
        for (std::int32_t i = 0; i < pairs; ++i) {
            const unsigned high = src[i] >> 4, low = src[i] & 0x0F;
            // A short palette leaves some nibble values without a colour, and one such pixel fails
            // the whole image.
            if (high >= paletteEntries || low >= paletteEntries) return DibError::Truncated;
            std::memcpy(dst + static_cast<std::size_t>(i) * 8, colours[high], 4);
            std::memcpy(dst + static_cast<std::size_t>(i) * 8 + 4, colours[low], 4);
        }
        // The last pixel of an odd row sits in the high nibble; the low one is padding and is not
        // checked.
        if (width % 2 != 0) {
            const unsigned high = src[pairs] >> 4;
            if (high >= paletteEntries) return DibError::Truncated;
            std::memcpy(dst + static_cast<std::size_t>(pairs) * 8, colours[high], 4);
        }
    }
    image = std::move(out);
    return DibError::Ok;
}

}  // namespace

const char* DescribeDibError(DibError error) {
    switch (error) {
        case DibError::Ok:
            return "ok";
        case DibError::TooSmall:
            return "too small for a bitmap header";
        case DibError::UnsupportedHeader:
            return "unsupported bitmap header";
        case DibError::UnsupportedFormat:
            return "unsupported bit depth or compression";
        case DibError::Truncated:
            return "pixel data truncated";
    }
    // Reached only by a value outside the enumeration.
    return "unknown error";
}

DibError ParsePackedDib(const std::uint8_t* bytes, std::size_t size, DibImage& image) {
    // A null pointer becomes size 0, which ReadDib refuses before reading a byte.
    if (bytes == nullptr) size = 0;
    return ReadDib(bytes, size, std::nullopt, image);
}

DibError ParseBmpFile(const std::uint8_t* bytes, std::size_t size, DibImage& image) {
    // The smallest file is the 14-byte file header plus a 40-byte bitmap header.
    if (bytes == nullptr || size < 54) return DibError::TooSmall;
    if (bytes[0] != 'B' || bytes[1] != 'M') return DibError::UnsupportedHeader;
    const std::uint64_t pixelOffset = ReadU32(bytes, 10);
    // Also keeps the subtraction below from wrapping.
    if (pixelOffset < 54) return DibError::UnsupportedHeader;
    // The file counts its pixel offset from its own first byte, but ReadDib counts from the bitmap
    // header, so 54 becomes 40.
    return ReadDib(bytes + kFileHeaderSize, size - kFileHeaderSize, pixelOffset - kFileHeaderSize, image);
}

}  // namespace morvane::res
