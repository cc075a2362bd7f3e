#pragma once
// A non-owning window onto pixel memory: where its pixel (0, 0) lies, how
// far apart its rows are, how large it is, and the part of it that may be
// touched (its clip). Every copy, fill, stretch and blend is written against
// views, so that no rectangle handed in from outside can reach memory beyond
// the view, and so that drawing code can be tried on a small buffer.

#include <algorithm>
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
    // width x height pixels from base, rows stride bytes apart (at least a
    // row's bytes); all of them may be touched. Sizes below 1 make an empty
    // view.
    BasicSurfaceView(Byte* base, int width, int height, int stride, PixelFormat format)
        : base_(base),
          stride_(stride),
          width_(width < 1 || height < 1 ? 0 : width),
          height_(width < 1 || height < 1 ? 0 : height),
          clip_{0, 0, width_, height_},
          format_(format) {}

    template <typename Other>
    requires(std::is_const_v<Byte> && !std::is_const_v<Other>)
        BasicSurfaceView(const BasicSurfaceView<Other>& other)  // implicit: a drawable view reads too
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
    // Writes as PixelBuffer::Set writes; nothing outside the clip. A template
    // of its own, so that the read-only view, instantiated whole, has none.
    template <typename B = Byte>
    requires(!std::is_const_v<B>) void Set(int x, int y, uint32_t value) const {
        const int n = BytesPerPixel();
        if (n < 1 || !Inside(x, y)) return;
        uint8_t* p = At(x, y);
        for (int i = 0; i < n; ++i) p[i] = i < 4 ? static_cast<uint8_t>(value >> (8 * i)) : 0;
    }

private:
    template <typename>
    friend class BasicSurfaceView;

    static constexpr Rect Shift(const Rect& r, int dx, int dy) {
        if (r.Width() <= 0) return Rect{};
        return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    bool Inside(int x, int y) const { return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom; }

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

// Writes word over n bytes of each of rows rows, step bytes apart: pixels
// of 1, 2 or 4 bytes whose value repeats in every 4 bytes. The widest
// moves this processor has, and never the C library's fill, whose method
// and speed for rows of a frame's size depend on the processor.
void FillWordRows(uint8_t* d, ptrdiff_t step, int rows, size_t n, uint32_t word);

// Copies n bytes between two blocks that do not overlap, in pieces of sizes
// known here, which the compiler expands into plain vector moves: a row
// costs no library call, and no block size falls into a method of the C
// library's copy that is slow on some processors (a row of a frame's size,
// on some, many times slower for some placements of the two blocks). (A
// loop of element copies would be turned back into a call of that copy.)
inline void CopyBytes(uint8_t* d, const uint8_t* s, size_t n) {
    if (n >= 32) {
        size_t i = 0;
        for (; i + 64 <= n; i += 64) std::memcpy(d + i, s + i, 64);
        if (i + 32 <= n) {
            std::memcpy(d + i, s + i, 32);
            i += 32;
        }
        // The last 32 bytes again, ending at the end: the blocks do not
        // overlap, so bytes written twice get the same value.
        if (i < n) std::memcpy(d + n - 32, s + n - 32, 32);
    } else if (n >= 16) {
        std::memcpy(d, s, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else {
        for (size_t i = 0; i < n; ++i) d[i] = s[i];
    }
}

namespace detail {
template <size_t Piece>
inline void CopyRowsInPieces(uint8_t* d, ptrdiff_t dstStep, const uint8_t* s, ptrdiff_t srcStep, int rows, size_t n) {
    if (n == Piece) {
        for (; rows > 0; --rows, d += dstStep, s += srcStep) std::memcpy(d, s, Piece);
        return;
    }
    for (; rows > 0; --rows, d += dstStep, s += srcStep) {
        for (size_t i = 0; i + Piece < n; i += Piece) std::memcpy(d + i, s + i, Piece);
        std::memcpy(d + n - Piece, s + n - Piece, Piece);
    }
}
}  // namespace detail

// Copies rows rows of n bytes each, dstStep and srcStep bytes apart, between
// blocks that do not overlap. The piece size is chosen once for all rows,
// so that a row costs a few vector moves and no branch on its length: each
// row is covered by whole pieces from its start and one more ending at its
// end, which writes some bytes twice with the same value.
inline void CopyRowsApart(uint8_t* d, ptrdiff_t dstStep, const uint8_t* s, ptrdiff_t srcStep, int rows, size_t n) {
    if (n >= 64) return detail::CopyRowsInPieces<64>(d, dstStep, s, srcStep, rows, n);
    if (n >= 32) return detail::CopyRowsInPieces<32>(d, dstStep, s, srcStep, rows, n);
    if (n >= 16) return detail::CopyRowsInPieces<16>(d, dstStep, s, srcStep, rows, n);
    if (n >= 8) return detail::CopyRowsInPieces<8>(d, dstStep, s, srcStep, rows, n);
    if (n >= 4) return detail::CopyRowsInPieces<4>(d, dstStep, s, srcStep, rows, n);
    for (int r = 0; r < rows; ++r, d += dstStep, s += srcStep)
        for (size_t i = 0; i < n; ++i) d[i] = s[i];
}

#if defined(__x86_64__) && defined(__GNUC__)
// The row loops below have 32-byte forms, built with per-function targets.
#define MORVANE_WIDE_VECTORS 1
#endif

namespace detail {
#if defined(MORVANE_WIDE_VECTORS)
// Whether the processor has 32-byte vector moves and compares. A store a
// cycle is what holds back a copy whose rows are in the cache, so on such a
// processor the row loops move twice as much a store. Read once at start;
// anything drawn before that takes the 16-byte loops, which give the same
// pixels. Not const, so that tests can try the 16-byte loops here too.
inline bool wideVectors = __builtin_cpu_supports("avx2");
#else
inline bool wideVectors = false;
#endif
}  // namespace detail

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

namespace detail {
inline bool Overlap(const uint8_t* a, size_t aBytes, const uint8_t* b, size_t bBytes) {
    const auto pa = reinterpret_cast<uintptr_t>(a);
    const auto pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + bBytes && pb < pa + aBytes;
}
}  // namespace detail

// Inline, forced: sprites are small and this runs once for every one of
// them, and left to itself the compiler keeps it a call that writes the
// whole plan to memory for the caller to read back.
[[gnu::always_inline]] inline CopyRows PlanCopy(const SurfaceView& dst, int x, int y, const ConstSurfaceView& src,
                                                const Rect& srcRect) {
    CopyRows plan;
    if (dst.Empty() || src.Empty()) return plan;
    // The source side first: what of srcRect may be read, moving the landing
    // point with it.
    const Rect from = Intersect(srcRect, src.Clip());
    if (from.Width() <= 0) return plan;
    // 64 bits: a landing point near the ends of int must not wrap round.
    const int64_t left = int64_t{x} + from.left - srcRect.left;
    const int64_t top = int64_t{y} + from.top - srcRect.top;
    const Rect& clip = dst.Clip();
    const int64_t toLeft = std::max<int64_t>(left, clip.left);
    const int64_t toTop = std::max<int64_t>(top, clip.top);
    const int64_t toRight = std::min<int64_t>(left + from.Width(), clip.right);
    const int64_t toBottom = std::min<int64_t>(top + from.Height(), clip.bottom);
    if (toRight <= toLeft || toBottom <= toTop) return plan;

    plan.x = static_cast<int>(toLeft);
    plan.y = static_cast<int>(toTop);
    plan.from.left = from.left + static_cast<int>(toLeft - left);
    plan.from.top = from.top + static_cast<int>(toTop - top);
    plan.from.right = plan.from.left + static_cast<int>(toRight - toLeft);
    plan.from.bottom = plan.from.top + static_cast<int>(toBottom - toTop);
    plan.rows = plan.from.Height();
    plan.pixels = plan.from.Width();

    uint8_t* d = dst.At(plan.x, plan.y);
    const uint8_t* s = src.At(plan.from.left, plan.from.top);
    const size_t dstSpan = static_cast<size_t>(plan.rows - 1) * static_cast<size_t>(dst.Stride()) +
                           static_cast<size_t>(plan.pixels) * static_cast<size_t>(dst.BytesPerPixel());
    const size_t srcSpan = static_cast<size_t>(plan.rows - 1) * static_cast<size_t>(src.Stride()) +
                           static_cast<size_t>(plan.pixels) * static_cast<size_t>(src.BytesPerPixel());
    plan.staged = detail::Overlap(d, dstSpan, s, srcSpan);
    // A destination lower in memory than its source is written top down and
    // one higher bottom up, so that no source row is overwritten before it
    // has been read.
    if (plan.staged && reinterpret_cast<uintptr_t>(d) > reinterpret_cast<uintptr_t>(s)) {
        plan.dst = d + static_cast<ptrdiff_t>(plan.rows - 1) * dst.Stride();
        plan.src = s + static_cast<ptrdiff_t>(plan.rows - 1) * src.Stride();
        plan.dstStep = -static_cast<ptrdiff_t>(dst.Stride());
        plan.srcStep = -static_cast<ptrdiff_t>(src.Stride());
    } else {
        plan.dst = d;
        plan.src = s;
        plan.dstStep = dst.Stride();
        plan.srcStep = src.Stride();
    }
    return plan;
}

// A per-thread row of at least n bytes, for staging.
uint8_t* StagingRow(size_t n);

// Calls row(dstRow, srcRow, pixels) for each pair of rows of a plan, the
// source row read whole first where the plan says so.
template <typename RowFn>
void ForEachRow(const CopyRows& plan, int srcBytesPerPixel, RowFn&& row) {
    uint8_t* d = plan.dst;
    const uint8_t* s = plan.src;
    const size_t bytes = static_cast<size_t>(plan.pixels) * static_cast<size_t>(srcBytesPerPixel);
    if (!plan.staged) {
        for (int i = 0; i < plan.rows; ++i, d += plan.dstStep, s += plan.srcStep) row(d, s, plan.pixels);
        return;
    }
    uint8_t* copy = StagingRow(bytes);
    for (int i = 0; i < plan.rows; ++i, d += plan.dstStep, s += plan.srcStep) {
        CopyBytes(copy, s, bytes);
        row(d, static_cast<const uint8_t*>(copy), plan.pixels);
    }
}

// The hook every row-wise copy and blend is built on: calls
// row(dstRow, srcRow, pixels) for each pair of rows of the clipped copy,
// never with a pixel outside either clip. Overlapping copies within one
// buffer behave as if the source were read whole first.
template <typename RowFn>
void ForEachCopiedRow(const SurfaceView& dst, int x, int y, const ConstSurfaceView& src, const Rect& srcRect,
                      RowFn&& row) {
    ForEachRow(PlanCopy(dst, x, y, src, srcRect), src.BytesPerPixel(), row);
}

}  // namespace morvane::gfx
