#pragma once
// A non-owning window onto pixel memory: where its pixel (0, 0) lies, how
// far apart its rows are, how large it is, and the part of it that may be
// touched (its clip). Every copy, fill, stretch and blend is written against
// views, so that no rectangle handed in from outside can reach memory beyond
// the view, and so that drawing code can be tried on a small buffer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/PixelFormat.h"
#include "runtime/gfx/Rect.h"

namespace morvane::gfx {

// Byte is uint8_t for a view that is drawn on and const uint8_t for one that
// is only read; a drawable view converts to a read-only one.
template <typename Byte>
class BasicSurfaceView {
    static_assert(std::is_same_v<std::remove_const_t<Byte>, uint8_t>);

public:
    BasicSurfaceView() = default;
    // width x height pixels from base, rows stride bytes apart; all of them
    // may be touched. Sizes below 1 make an empty view.
    BasicSurfaceView(Byte* base, int width, int height, int stride, PixelFormat format)
        : base_(base),
          stride_(stride),
          width_(width < 1 || height < 1 ? 0 : width),
          height_(width < 1 || height < 1 ? 0 : height),
          clip_{0, 0, width_, height_},
          format_(format) {}

    template <typename Other>
        requires(std::is_const_v<Byte> && !std::is_const_v<Other>)
    BasicSurfaceView(const BasicSurfaceView<Other>& other)  // NOLINT: drawable to read-only
        : base_(other.base_),
          stride_(other.stride_),
          width_(other.width_),
          height_(other.height_),
          clip_(other.clip_),
          format_(other.format_) {}

    // The part r of this view (in this view's coordinates) as a view of its
    // own, whose (0, 0) is r's top-left corner. What lies outside this view
    // is cut off, and this view's clip carries over.
    BasicSurfaceView Sub(const Rect& r) const {
        const Rect inside = Intersect(r, Rect{0, 0, width_, height_});
        if (inside.Width() <= 0) return BasicSurfaceView{};
        BasicSurfaceView v = *this;
        v.base_ = At(inside.left, inside.top);
        v.width_ = inside.Width();
        v.height_ = inside.Height();
        v.clip_ = Shift(Intersect(clip_, inside), -inside.left, -inside.top);
        return v;
    }

    // The same view, touched only inside r (in its own coordinates) as well.
    BasicSurfaceView Clipped(const Rect& r) const {
        BasicSurfaceView v = *this;
        v.clip_ = Intersect(clip_, r);
        return v;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    const PixelFormat& Format() const { return format_; }
    int BytesPerPixel() const { return format_.BytesPerPixel(); }
    // Inside {0, 0, Width(), Height()}; {0, 0, 0, 0} when nothing may be touched.
    const Rect& Clip() const { return clip_; }
    bool Empty() const { return clip_.Width() <= 0 || clip_.Height() <= 0 || BytesPerPixel() < 1; }

    // No bounds check: callers stay inside the clip.
    Byte* Row(int y) const { return base_ + static_cast<ptrdiff_t>(y) * stride_; }
    Byte* At(int x, int y) const { return Row(y) + static_cast<ptrdiff_t>(x) * BytesPerPixel(); }
    // The raw value at (x, y), read as PixelBuffer::Get reads it; 0 outside the clip.
    uint32_t Get(int x, int y) const;
    // Writes as PixelBuffer::Set writes; nothing outside the clip.
    void Set(int x, int y, uint32_t value) const
        requires(!std::is_const_v<Byte>);

private:
    template <typename>
    friend class BasicSurfaceView;

    static constexpr Rect Shift(const Rect& r, int dx, int dy) {
        if (r.Width() <= 0) return Rect{};
        return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    bool Inside(int x, int y) const {
        return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom;
    }

    Byte* base_ = nullptr;  // pixel (0, 0)
    int stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    Rect clip_;
    PixelFormat format_ = kFormatXrgb32;
};

using SurfaceView = BasicSurfaceView<uint8_t>;
using ConstSurfaceView = BasicSurfaceView<const uint8_t>;

// The whole buffer, every pixel of it touchable.
inline SurfaceView View(PixelBuffer& b) { return SurfaceView(b.pixels.data(), b.width, b.height, b.stride, b.format); }
inline ConstSurfaceView View(const PixelBuffer& b) {
    return ConstSurfaceView(b.pixels.data(), b.width, b.height, b.stride, b.format);
}

// Writes value into the part of r (view coordinates) inside dst's clip.
void Fill(const SurfaceView& dst, const Rect& r, uint32_t value);

// Copies n bytes between two blocks that do not overlap, in fixed chunks the
// compiler keeps in vector registers: one call per row costs no library call,
// and no block size falls into a slow path of the C library's copy.
void CopyBytes(uint8_t* dst, const uint8_t* src, size_t n);

// How a copy of srcRect of src to (x, y) of dst falls once both sides are
// clipped: the rows to visit, in the order that keeps an overlapping copy
// within one buffer correct, and whether a row has to be read whole before
// it is written because source and destination share its bytes.
struct CopyRows {
    uint8_t* dst = nullptr;        // first destination row visited
    const uint8_t* src = nullptr;  // its source row
    ptrdiff_t dstStep = 0;         // to the next row visited, in bytes
    ptrdiff_t srcStep = 0;
    int rows = 0;
    int pixels = 0;  // per row
    bool staged = false;
    // The clipped rectangle, in source coordinates, and where it lands.
    Rect from;
    int x = 0;
    int y = 0;
};
CopyRows PlanCopy(const SurfaceView& dst, int x, int y, const ConstSurfaceView& src, const Rect& srcRect);
// A per-thread row of at least n bytes, for staging.
uint8_t* StagingRow(size_t n);

// The hook every row-wise copy and blend is built on: calls
// row(dstRow, srcRow, pixels) for each pair of rows of the clipped copy,
// never with a pixel outside either clip. Overlapping copies within one
// buffer behave as if the source were read whole first.
template <typename RowFn>
void ForEachCopiedRow(const SurfaceView& dst, int x, int y, const ConstSurfaceView& src, const Rect& srcRect,
                      RowFn&& row) {
    const CopyRows plan = PlanCopy(dst, x, y, src, srcRect);
    uint8_t* d = plan.dst;
    const uint8_t* s = plan.src;
    const size_t bytes = static_cast<size_t>(plan.pixels) * static_cast<size_t>(src.BytesPerPixel());
    for (int i = 0; i < plan.rows; ++i, d += plan.dstStep, s += plan.srcStep) {
        if (plan.staged) {
            uint8_t* copy = StagingRow(bytes);
            std::memcpy(copy, s, bytes);
            row(d, static_cast<const uint8_t*>(copy), plan.pixels);
        } else {
            row(d, s, plan.pixels);
        }
    }
}

}  // namespace morvane::gfx
