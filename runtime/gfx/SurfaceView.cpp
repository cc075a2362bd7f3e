#include "runtime/gfx/SurfaceView.h"

#include <algorithm>
#include <vector>

namespace morvane::gfx {

namespace {

// One chunk through a local: the compiler keeps it in registers and emits
// plain vector moves, where a loop of element copies would be turned back
// into a call of the library's copy.
template <size_t N>
inline void Chunk(uint8_t* d, const uint8_t* s) {
    uint8_t t[N];
    std::memcpy(t, s, N);
    std::memcpy(d, t, N);
}

// Pixels of one value laid end to end: 48 bytes hold a whole number of
// pixels of 1, 2, 3 and 4 bytes, and 16-byte pieces of it repeat for the
// 2- and 4-byte sizes.
struct FillPattern {
    uint8_t bytes[48];
};

FillPattern PatternOf(uint32_t value, int bytesPerPixel) {
    FillPattern p{};
    for (int i = 0; i < 48; ++i) {
        const int k = i % bytesPerPixel;
        p.bytes[i] = k < 4 ? static_cast<uint8_t>(value >> (8 * k)) : 0;
    }
    return p;
}

void FillBytes(uint8_t* d, size_t n, const FillPattern& p) {
    size_t i = 0;
    for (; i + 48 <= n; i += 48) Chunk<48>(d + i, p.bytes);
    // The pattern repeats every 48 bytes, so byte i of the row is byte i % 48
    // of it; i stays a multiple of 16 and then of 4, so each piece also lies
    // inside it.
    for (; i + 16 <= n; i += 16) Chunk<16>(d + i, p.bytes + i % 48);
    for (; i + 4 <= n; i += 4) Chunk<4>(d + i, p.bytes + i % 48);
    for (; i < n; ++i) d[i] = p.bytes[i % 48];
}

bool Overlap(const uint8_t* a, size_t aBytes, const uint8_t* b, size_t bBytes) {
    const auto pa = reinterpret_cast<uintptr_t>(a);
    const auto pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + bBytes && pb < pa + aBytes;
}

}  // namespace

template <typename Byte>
uint32_t BasicSurfaceView<Byte>::Get(int x, int y) const {
    if (!Inside(x, y)) return 0;
    const Byte* p = At(x, y);
    switch (BytesPerPixel()) {
        case 2: return static_cast<uint32_t>(p[0] | p[1] << 8);
        case 3: return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
        case 4: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default: return 0;
    }
}

template <typename Byte>
void BasicSurfaceView<Byte>::Set(int x, int y, uint32_t value) const
    requires(!std::is_const_v<Byte>)
{
    const int n = BytesPerPixel();
    if (n < 1 || !Inside(x, y)) return;
    uint8_t* p = At(x, y);
    for (int i = 0; i < n; ++i) p[i] = i < 4 ? static_cast<uint8_t>(value >> (8 * i)) : 0;
}

template class BasicSurfaceView<uint8_t>;
template class BasicSurfaceView<const uint8_t>;

void CopyBytes(uint8_t* d, const uint8_t* s, size_t n) {
    if (n >= 32) {
        size_t i = 0;
        for (; i + 64 <= n; i += 64) Chunk<64>(d + i, s + i);
        if (i + 32 <= n) {
            Chunk<32>(d + i, s + i);
            i += 32;
        }
        // The last 32 bytes again, ending at the end: blocks do not overlap,
        // so bytes written twice get the same value.
        if (i < n) Chunk<32>(d + n - 32, s + n - 32);
        return;
    }
    if (n >= 16) {
        Chunk<16>(d, s);
        Chunk<16>(d + n - 16, s + n - 16);
    } else if (n >= 8) {
        Chunk<8>(d, s);
        Chunk<8>(d + n - 8, s + n - 8);
    } else if (n >= 4) {
        Chunk<4>(d, s);
        Chunk<4>(d + n - 4, s + n - 4);
    } else {
        for (size_t i = 0; i < n; ++i) d[i] = s[i];
    }
}

void Fill(const SurfaceView& dst, const Rect& r, uint32_t value) {
    if (dst.Empty()) return;
    const Rect area = Intersect(r, dst.Clip());
    if (area.Width() <= 0) return;
    const int bpp = dst.BytesPerPixel();
    const FillPattern pattern = PatternOf(value, bpp);
    const size_t bytes = static_cast<size_t>(area.Width()) * static_cast<size_t>(bpp);
    for (int y = area.top; y < area.bottom; ++y) FillBytes(dst.At(area.left, y), bytes, pattern);
}

CopyRows PlanCopy(const SurfaceView& dst, int x, int y, const ConstSurfaceView& src, const Rect& srcRect) {
    CopyRows plan;
    if (dst.Empty() || src.Empty()) return plan;
    // The source side first: what of srcRect may be read, moving the landing
    // point with it.
    const Rect from = Intersect(srcRect, src.Clip());
    if (from.Width() <= 0) return plan;
    // 64 bits: a landing point near the ends of int must not wrap round.
    const int64_t left = int64_t{x} + (from.left - srcRect.left);
    const int64_t top = int64_t{y} + (from.top - srcRect.top);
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
    plan.staged = Overlap(d, dstSpan, s, srcSpan);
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

uint8_t* StagingRow(size_t n) {
    thread_local std::vector<uint8_t> row;
    if (row.size() < n) row.resize(n);
    return row.data();
}

}  // namespace morvane::gfx
