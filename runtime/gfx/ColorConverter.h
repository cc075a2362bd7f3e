#pragma once

#include <cstdint>
#include <optional>

#include "runtime/gfx/PixelFormat.h"

namespace morvane::gfx {

// Converts rows of pixels from one format to another through the colour,
// giving for every pixel what FromColorRef(ToColorRef(v, from), to) gives,
// with the channel shifts and the widening of narrow channels worked out
// once instead of per pixel; between equal formats the raw values are
// copied. The widening mode in force when it is made is
// the one it uses.
class ColorConverter {
public:
    ColorConverter(const PixelFormat& from, const PixelFormat& to);

    // n pixels from src to dst; with skip, source values equal to it are
    // left unwritten. Pixels are read as PixelBuffer::Get reads them and
    // written as PixelBuffer::Set writes them.
    void Row(std::uint8_t* dst, const std::uint8_t* src, int n, std::optional<std::uint32_t> skip = std::nullopt) const;

    std::uint32_t Convert(std::uint32_t value) const;

private:
    struct SourceChannel {
        std::uint32_t mask = 0;
        int shift = 0;        // down to the channel's top 8 bits (8 bits and wider)
        bool narrow = false;  // below 8 bits: widened through the table
        std::uint8_t wide[256] = {};
    };
    struct TargetChannel {
        std::uint32_t mask = 0;
        int down = 0;  // the byte's bits dropped when the channel is narrower
        int up = 0;    // then moved into place
    };

    std::uint8_t Byte(const SourceChannel& c, std::uint32_t value) const;
    // Row for formats whose channels are all 8 bits or wider: shifts and
    // masks, nothing tabled.
    void ShiftRow(std::uint8_t* dst, const std::uint8_t* src, int n, std::optional<std::uint32_t> skip) const;

    PixelFormat from_;
    PixelFormat to_;
    // Between equal formats values pass raw, bits outside the masks too.
    bool same_ = false;
    // A mask with gaps narrower than 8 bits cannot be tabled; those go
    // through the general conversion.
    bool general_ = false;
    bool shiftsOnly_ = false;
    // The channels' bits, when both formats have the same 8-bit channels.
    std::uint32_t keep_ = 0;
    SourceChannel red_, green_, blue_;
    TargetChannel targetRed_, targetGreen_, targetBlue_;
};

}  // namespace morvane::gfx
