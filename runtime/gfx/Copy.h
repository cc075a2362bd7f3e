#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/gfx/ColorKey.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/Rect.h"
#include "runtime/gfx/SurfaceView.h"

namespace morvane::gfx {

// Copies srcRect of src to dst with its top-left corner at (x, y). The
// callers clip first; a rectangle they get wrong is cut to both buffers
// rather than reaching past them. Without a key whole rows are copied and
// both buffers must have the same bytes per pixel; with a key, raw values
// inside it are skipped and the others written unconverted.
void Copy(PixelBuffer& dst, int x, int y, const PixelBuffer& src, const Rect& srcRect,
          const std::optional<ColorKey>& key = std::nullopt);

// The same on views, clipped on both sides: only pixels inside src's clip
// are read and only pixels inside dst's clip written, each where it would
// have gone without clipping. A copy within one buffer may overlap itself;
// it gives what copying from a separate copy of the source would. Raw
// values are written unconverted, through their low bytes when the sizes
// differ.
void Copy(const SurfaceView& dst, int x, int y, const ConstSurfaceView& src, const Rect& srcRect,
          const std::optional<ColorKey>& key = std::nullopt);

// The same for callers that have checked the copy already: srcRect lies
// inside src and its image at (x, y) inside dst. Nothing is clipped again,
// which is most of the cost of a sprite-sized copy. A copy within one
// buffer still behaves as from a separate copy of the source.
void CopyChecked(PixelBuffer& dst, int x, int y, const PixelBuffer& src, const Rect& srcRect,
                 const std::optional<ColorKey>& key = std::nullopt);

// The rows of the keyed copy, for other drawing on views: n pixels from src
// to dst, each the key hides left alone. The 32-bit key is not empty
// (low <= high); the 16-bit one is what of a key a 16-bit value can reach.
void CopyKeyedRow32(uint8_t* dst, const uint8_t* src, int n, ColorKey key);
// Rows of the 32-bit keyed copy, steps apart (a step may be negative): the
// widest moves this processor has. The rows must not overlap.
void CopyKeyedRows32(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep, int rows, int n,
                     ColorKey key);
void CopyKeyedRow16(uint8_t* dst, const uint8_t* src, int n, uint16_t low, uint16_t high);

// n bytes of each of rows rows, steps apart, between blocks that do not
// overlap, with the widest moves this processor has and never the C
// library's copy, whose speed on rows of a frame's size depends on the
// processor and on where the two rows lie.
void CopyByteRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep, int rows, size_t n);

// The same between blocks that may share bytes, a buffer drawn onto
// itself: blocks apart go through CopyByteRows. Blocks that overlap are
// rare; their rows go one after another in the order given, each as the
// C library's move takes it, so that what one row writes is what a later
// row reads.
void MoveByteRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep, int rows, size_t n);

// n bytes of one row to two, none of the three sharing a byte: each piece
// is loaded once and stored to both, which costs less than a second copy
// reading the first back.
void CopyByteRowTwice(uint8_t* first, uint8_t* second, const uint8_t* src, size_t n);

}  // namespace morvane::gfx
