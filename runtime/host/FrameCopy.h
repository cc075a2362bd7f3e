#pragma once

#include <array>
#include <cstdint>

#include "runtime/gfx/ColorRef.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/Rect.h"

namespace morvane::host {

// Copies what the game presents into the host's kept XRGB frame in one pass
// over the frame: each row takes the rectangle's pixels, then black for
// whatever the rectangle does not cover. Pixels of the frame's own format go
// across raw; any other format goes through the colour, as ToColorRef then
// FromColorRef would take it: the runtime's 16- and 24-bit formats by
// arithmetic, the rest by tables kept for the last format seen.
class FrameCopy {
public:
    // rect lies inside buffer; frame is XRGB. Pixel (rect.left + j,
    // rect.top + i) lands at (j, i). Each row also goes to mirror, when
    // given (rows mirrorPitch bytes apart), in the same pass: a raw row
    // from the loads that fill the frame's, a converted one while it is
    // still in the cache.
    void Into(gfx::PixelBuffer& frame, const gfx::PixelBuffer& buffer, const gfx::Rect& rect, uint8_t* mirror = nullptr,
              int mirrorPitch = 0);

private:
    void PrepareTables(const gfx::PixelFormat& format);

    // The conversion keeps disjoint bits apart (every step masks and
    // shifts), so a pixel converts as the OR of its bytes converted alone:
    // tables_[k][b] is the XRGB value of a pixel whose byte k is b and whose
    // other bytes are 0.
    std::array<std::array<uint32_t, 256>, 4> tables_{};
    gfx::PixelFormat tableFormat_{};
    gfx::Expansion tableExpansion_ = gfx::Expansion::Replicate;
    bool tablesReady_ = false;
};

}  // namespace morvane::host
