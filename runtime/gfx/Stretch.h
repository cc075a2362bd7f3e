#pragma once

#include <optional>

#include "runtime/gfx/ColorKey.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/Rect.h"
#include "runtime/gfx/SurfaceView.h"

namespace morvane::gfx {

struct StretchOptions {
    bool mirrorX = false;  // source columns right to left
    bool mirrorY = false;  // source rows bottom to top
    std::optional<ColorKey> key;
};

// Scales srcRect of src onto dstRect of dst with nearest-lower sampling,
// writing only inside clip and dst. srcRect lies inside src; a sample that
// would fall outside is skipped rather than read. Raw values are written
// unconverted.
void Stretch(PixelBuffer& dst, const Rect& dstRect, const PixelBuffer& src, const Rect& srcRect,
             const StretchOptions& options, const Rect& clip);

// The same on views: only dst's clip is written, and a destination pixel
// whose sample falls outside src's clip is left alone, so the scale stays
// that of the whole rectangles. Source and destination may share memory;
// the source is then read whole first.
void Stretch(const SurfaceView& dst, const Rect& dstRect, const ConstSurfaceView& src, const Rect& srcRect,
             const StretchOptions& options);

// The same for callers that have checked the blit already: dstRect lies
// inside dst and srcRect inside src, and all of dst may be written. A blit
// of 32-bit pixels between rectangles of one size, the game's mirrored
// sprite, then goes straight to its rows: for a small sprite, clipping
// again and choosing among the general paths cost more than the pixels.
// Anything else takes the general path, with the same result.
void StretchChecked(PixelBuffer& dst, const Rect& dstRect, const PixelBuffer& src, const Rect& srcRect,
                    const StretchOptions& options);

}  // namespace morvane::gfx
