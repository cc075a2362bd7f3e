#include "runtime/gfx/Copy.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(MORVANE_WIDE_VECTORS)
#include <immintrin.h>
#endif

namespace morvane::gfx {

namespace {

#if defined(MORVANE_WIDE_VECTORS)
// The 32-byte loops are built for processors that have them and called only
// when this one does, so the rest of the build stays runnable everywhere.
[[gnu::target("avx"), gnu::always_inline]] inline void Move32(uint8_t* d, const uint8_t* s) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
}

// As CopyRowsApart, in pieces of Vectors 32-byte moves; rows of at least a
// piece.
template <int Vectors>
[[gnu::target("avx")]] void CopyRowsWide(uint8_t* d, ptrdiff_t dstStep, const uint8_t* s, ptrdiff_t srcStep, int rows,
                                         size_t n) {
    constexpr size_t kPiece = 32 * Vectors;
    if (n == kPiece) {
        for (; rows > 0; --rows, d += dstStep, s += srcStep) {
#pragma GCC unroll 4
            for (int k = 0; k < Vectors; ++k) Move32(d + 32 * k, s + 32 * k);
        }
        return;
    }
    for (; rows > 0; --rows, d += dstStep, s += srcStep) {
        for (size_t i = 0; i + kPiece < n; i += kPiece) {
#pragma GCC unroll 4
            for (int k = 0; k < Vectors; ++k) Move32(d + i + 32 * k, s + i + 32 * k);
        }
#pragma GCC unroll 4
        for (int k = 0; k < Vectors; ++k) Move32(d + n - kPiece + 32 * k, s + n - kPiece + 32 * k);
    }
}

// Rows of more than four moves. Stores are what a copy of rows in the
// cache waits on, and a store across two cache lines costs two: after a
// first move from the row's start every store starts on a 32-byte bound,
// and the last move ends at the row's end, over bytes already written with
// the same values. Four loads go before their stores, which may alias them.
[[gnu::target("avx")]] void CopyRowsAligned(uint8_t* d, ptrdiff_t dstStep, const uint8_t* s, ptrdiff_t srcStep,
                                            int rows, size_t n) {
    for (; rows > 0; --rows, d += dstStep, s += srcStep) {
        Move32(d, s);
        size_t i = 32 - (reinterpret_cast<uintptr_t>(d) & 31);
        for (; i + 128 <= n; i += 128) {
            const auto* from = reinterpret_cast<const __m256i*>(s + i);
            auto* to = reinterpret_cast<__m256i*>(d + i);
            const __m256i a = _mm256_loadu_si256(from), b = _mm256_loadu_si256(from + 1);
            const __m256i c = _mm256_loadu_si256(from + 2), e = _mm256_loadu_si256(from + 3);
            _mm256_storeu_si256(to, a);
            _mm256_storeu_si256(to + 1, b);
            _mm256_storeu_si256(to + 2, c);
            _mm256_storeu_si256(to + 3, e);
        }
        for (; i + 32 <= n; i += 32) Move32(d + i, s + i);
        Move32(d + n - 32, s + n - 32);
    }
}

// Keyed rows of 32-bit pixels, eight at a time: the destination's pixels
// are loaded, blended with the source's where the key shows them, and
// stored whole. A masked store would write only the pixels shown, but it
// is fast on some processors and many times slower on others; a load, a
// blend and a plain store cost the same on all of them. A row's last step
// ends at its end and overlaps the one before, whose pixels come out of a
// second blend as they went in; a row shorter than a step takes two
// overlapping halves, or single pixels, and so never touches a pixel
// beyond its own. No branch on what a block holds, which sprites mix too
// finely to guess.
template <bool Range>
[[gnu::target("avx2")]] void CopyKeyedRowsWide(uint8_t* d, ptrdiff_t dstStep, const uint8_t* s, ptrdiff_t srcStep,
                                               int rows, int n, ColorKey key) {
    // The unsigned range test v - low <= span made signed by flipping the top bit.
    const __m256i lowV = _mm256_set1_epi32(static_cast<int>(key.low));
    const __m256i bias = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i spanV = _mm256_xor_si256(_mm256_set1_epi32(static_cast<int>(key.high - key.low)), bias);
    const auto step = [&](uint8_t * o, const uint8_t* from) __attribute__((target("avx2"))) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o));
        __m256i put;
        if constexpr (Range)
            put = _mm256_blendv_epi8(old, v,
                                     _mm256_cmpgt_epi32(_mm256_xor_si256(_mm256_sub_epi32(v, lowV), bias), spanV));
        else
            put = _mm256_blendv_epi8(v, old, _mm256_cmpeq_epi32(v, lowV));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), put);
    };
    const __m128i lowHalf = _mm256_castsi256_si128(lowV);
    const __m128i biasHalf = _mm256_castsi256_si128(bias);
    const __m128i spanHalf = _mm256_castsi256_si128(spanV);
    const auto half = [&](uint8_t * o, const uint8_t* from) __attribute__((target("avx2"))) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o));
        __m128i put;
        if constexpr (Range)
            put =
                _mm_blendv_epi8(old, v, _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(v, lowHalf), biasHalf), spanHalf));
        else
            put = _mm_blendv_epi8(v, old, _mm_cmpeq_epi32(v, lowHalf));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), put);
    };
    // Rows of one step, the smallest sprites: nothing but the step.
    if (n == 8) {
        for (; rows > 0; --rows, d += dstStep, s += srcStep) step(d, s);
        return;
    }
    if (n < 8) {
        if (n < 4) {
            for (; rows > 0; --rows, d += dstStep, s += srcStep) CopyKeyedRow32(d, s, n, key);
            return;
        }
        const ptrdiff_t last = 4 * static_cast<ptrdiff_t>(n - 4);
        for (; rows > 0; --rows, d += dstStep, s += srcStep) {
            half(d, s);
            half(d + last, s + last);
        }
        return;
    }
    const ptrdiff_t last = 4 * static_cast<ptrdiff_t>(n - 8);
    for (; rows > 0; --rows, d += dstStep, s += srcStep) {
        ptrdiff_t j = 0;
        for (; j < last; j += 32) step(d + j, s + j);
        step(d + last, s + last);
    }
}

// As CopyByteRowTwice, 32 bytes a move; rows of at least a move. Four
// loads go before their eight stores, and the last move ends at the row's
// end, over bytes already written with the same values.
[[gnu::target("avx")]] void CopyRowTwiceWide(uint8_t* a, uint8_t* b, const uint8_t* s, size_t n) {
    const auto load = [s](size_t i) __attribute__((target("avx"))) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    };
    const auto store = [ a, b ](size_t i, __m256i v) __attribute__((target("avx"))) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + i), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(b + i), v);
    };
    size_t i = 0;
    for (; i + 128 <= n; i += 128) {
        const __m256i v0 = load(i), v1 = load(i + 32), v2 = load(i + 64), v3 = load(i + 96);
        store(i, v0);
        store(i + 32, v1);
        store(i + 64, v2);
        store(i + 96, v3);
    }
    for (; i + 32 <= n; i += 32) store(i, load(i));
    if (i < n) store(n - 32, load(n - 32));
}

#endif

// The same 16 bytes a move; rows of at least a move.
void CopyRowTwiceNarrow(uint8_t* a, uint8_t* b, const uint8_t* s, size_t n) {
#if defined(__SSE2__)
    const auto load = [s](size_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)); };
    const auto store = [a, b](size_t i, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i), v);
    };
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m128i v0 = load(i), v1 = load(i + 16), v2 = load(i + 32), v3 = load(i + 48);
        store(i, v0);
        store(i + 16, v1);
        store(i + 32, v2);
        store(i + 48, v3);
    }
    for (; i + 16 <= n; i += 16) store(i, load(i));
    if (i < n) store(n - 16, load(n - 16));
#else
    CopyBytes(a, s, n);
    CopyBytes(b, s, n);
#endif
}

}  // namespace

void CopyByteRowTwice(uint8_t* first, uint8_t* second, const uint8_t* src, size_t n) {
#if defined(MORVANE_WIDE_VECTORS)
    if (detail::wideVectors && n >= 32) return CopyRowTwiceWide(first, second, src, n);
#endif
    if (n >= 16) return CopyRowTwiceNarrow(first, second, src, n);
    CopyBytes(first, src, n);
    CopyBytes(second, src, n);
}

// The width of the moves chosen once for the whole copy.
void CopyByteRows(uint8_t* d, ptrdiff_t dstStep, const uint8_t* s, ptrdiff_t srcStep, int rows, size_t n) {
#if defined(MORVANE_WIDE_VECTORS)
    if (detail::wideVectors && n >= 32) {
        if (n > 128) return CopyRowsAligned(d, dstStep, s, srcStep, rows, n);
        if (n == 128) return CopyRowsWide<4>(d, dstStep, s, srcStep, rows, n);
        if (n >= 64) return CopyRowsWide<2>(d, dstStep, s, srcStep, rows, n);
        return CopyRowsWide<1>(d, dstStep, s, srcStep, rows, n);
    }
#endif
    CopyRowsApart(d, dstStep, s, srcStep, rows, n);
}

void MoveByteRows(uint8_t* d, ptrdiff_t dstStep, const uint8_t* s, ptrdiff_t srcStep, int rows, size_t n) {
    if (rows <= 0 || n == 0) return;
    // Each block from its lowest byte, whichever way its rows run.
    const auto lowest = [rows](const uint8_t* p, ptrdiff_t step) {
        return step < 0 ? p + static_cast<ptrdiff_t>(rows - 1) * step : p;
    };
    const auto span = [rows, n](ptrdiff_t step) {
        return static_cast<size_t>(rows - 1) * static_cast<size_t>(step < 0 ? -step : step) + n;
    };
    if (!detail::Overlap(lowest(d, dstStep), span(dstStep), lowest(s, srcStep), span(srcStep)))
        return CopyByteRows(d, dstStep, s, srcStep, rows, n);
    for (; rows > 0; --rows, d += dstStep, s += srcStep) std::memmove(d, s, n);
}

// Sprites mix keyed and opaque pixels too finely for branches to guess, so
// the word paths blend by a mask, eight pixels at a time.

void CopyKeyedRow32(uint8_t* dst, const uint8_t* src, int n, ColorKey key) {
    const uint32_t low = key.low;
    const uint32_t span = key.high - key.low;
    int j = 0;
#if defined(__SSE2__)
    const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto store = [](uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    const auto pick = [](__m128i hidden, __m128i old, __m128i v) {
        return _mm_or_si128(_mm_and_si128(hidden, old), _mm_andnot_si128(hidden, v));
    };
    if (span == 0) {
        // One colour: an equality test is all it takes.
        const __m128i k = _mm_set1_epi32(static_cast<int>(low));
        for (; j + 8 <= n; j += 8) {
            const __m128i a = load(src + 4 * j), b = load(src + 4 * j + 16);
            const __m128i oa = load(dst + 4 * j), ob = load(dst + 4 * j + 16);
            store(dst + 4 * j, pick(_mm_cmpeq_epi32(a, k), oa, a));
            store(dst + 4 * j + 16, pick(_mm_cmpeq_epi32(b, k), ob, b));
        }
    } else {
        // SSE2 compares signed only: flipping the top bit makes the unsigned
        // range test v - low <= span a signed one.
        const __m128i bias = _mm_set1_epi32(static_cast<int>(0x80000000u));
        const __m128i lowV = _mm_set1_epi32(static_cast<int>(low));
        const __m128i spanV = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(span)), bias);
        const auto hides = [&](__m128i v) {
            const __m128i offset = _mm_xor_si128(_mm_sub_epi32(v, lowV), bias);
            return _mm_xor_si128(_mm_cmpgt_epi32(offset, spanV), _mm_set1_epi32(-1));
        };
        for (; j + 8 <= n; j += 8) {
            const __m128i a = load(src + 4 * j), b = load(src + 4 * j + 16);
            const __m128i oa = load(dst + 4 * j), ob = load(dst + 4 * j + 16);
            store(dst + 4 * j, pick(hides(a), oa, a));
            store(dst + 4 * j + 16, pick(hides(b), ob, b));
        }
    }
#endif
    for (; j < n; ++j) {
        uint32_t v;
        std::memcpy(&v, src + 4 * j, 4);
        if (v - low > span) std::memcpy(dst + 4 * j, &v, 4);
    }
}

void CopyKeyedRow16(uint8_t* dst, const uint8_t* src, int n, uint16_t low, uint16_t high) {
    int j = 0;
#if defined(__SSE2__)
    // v lies in [low, high] exactly when neither saturating difference
    // v - high nor low - v is above 0.
    const __m128i lowV = _mm_set1_epi16(static_cast<short>(low));
    const __m128i highV = _mm_set1_epi16(static_cast<short>(high));
    const __m128i zero = _mm_setzero_si128();
    for (; j + 8 <= n; j += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * j));
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 2 * j));
        const __m128i hidden = _mm_cmpeq_epi16(_mm_or_si128(_mm_subs_epu16(v, highV), _mm_subs_epu16(lowV, v)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * j),
                         _mm_or_si128(_mm_and_si128(hidden, old), _mm_andnot_si128(hidden, v)));
    }
#endif
    for (; j < n; ++j) {
        const uint16_t v = static_cast<uint16_t>(src[2 * j] | src[2 * j + 1] << 8);
        if (v < low || v > high) {
            dst[2 * j] = static_cast<uint8_t>(v);
            dst[2 * j + 1] = static_cast<uint8_t>(v >> 8);
        }
    }
}

namespace {

// The row loop of a keyed 32-bit copy, chosen in place by each of the
// copies below: for a small sprite one more call on the way to its rows
// costs a tenth of the whole copy.
[[gnu::always_inline]] inline void KeyedRows32(uint8_t* d, ptrdiff_t dstStep, const uint8_t* s, ptrdiff_t srcStep,
                                               int rows, int n, ColorKey key) {
#if defined(MORVANE_WIDE_VECTORS)
    if (detail::wideVectors) {
        if (key.low == key.high) return CopyKeyedRowsWide<false>(d, dstStep, s, srcStep, rows, n, key);
        return CopyKeyedRowsWide<true>(d, dstStep, s, srcStep, rows, n, key);
    }
#endif
    for (; rows > 0; --rows, d += dstStep, s += srcStep) CopyKeyedRow32(d, s, n, key);
}

}  // namespace

void CopyKeyedRows32(uint8_t* d, ptrdiff_t dstStep, const uint8_t* s, ptrdiff_t srcStep, int rows, int n,
                     ColorKey key) {
    KeyedRows32(d, dstStep, s, srcStep, rows, n, key);
}

namespace {

uint32_t ReadRaw(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes && i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

void WriteRaw(uint8_t* p, int bytes, uint32_t v) {
    for (int i = 0; i < bytes; ++i) p[i] = i < 4 ? static_cast<uint8_t>(v >> (8 * i)) : 0;
}

// Differing pixel sizes, and 3-byte pixels: one value at a time.
void PixelRow(uint8_t* dst, int dstBytes, const uint8_t* src, int srcBytes, int n, const std::optional<ColorKey>& key) {
    for (int j = 0; j < n; ++j) {
        const uint32_t v = srcBytes <= 4 && srcBytes != 1 ? ReadRaw(src + j * srcBytes, srcBytes) : 0;
        if (!key || !key->Hides(v)) WriteRaw(dst + j * dstBytes, dstBytes, v);
    }
}

}  // namespace

namespace {

// The row loops, shared by the clipping copy and the one that trusts its
// caller: everything after the plan.
void CopyPlanned(const CopyRows& plan, int dstBytes, int srcBytes, int dstStride, int srcStride,
                 const std::optional<ColorKey>& key) {
    // An empty range hides nothing, and one above every 16-bit value hides
    // none of them.
    const bool keyed = key && key->low <= key->high && !(srcBytes == 2 && dstBytes == 2 && key->low > 0xFFFF);
    if (!keyed && srcBytes == dstBytes) {
        const size_t rowBytes = static_cast<size_t>(plan.pixels) * static_cast<size_t>(srcBytes);
        if (plan.staged)
            return ForEachRow(plan, srcBytes,
                              [rowBytes](uint8_t* d, const uint8_t* s, int) { CopyBytes(d, s, rowBytes); });
        // Whole rows of unpadded memory lie end to end: one block, whatever
        // its size. (The C library's copy changes its method with the size
        // and the processor, and some of its methods are many times slower
        // on some processors for some placements of the two blocks.)
        if (rowBytes == static_cast<size_t>(dstStride) && rowBytes == static_cast<size_t>(srcStride))
            return CopyByteRows(plan.dst, 0, plan.src, 0, 1, rowBytes * static_cast<size_t>(plan.rows));
        return CopyByteRows(plan.dst, plan.dstStep, plan.src, plan.srcStep, plan.rows, rowBytes);
    }
    if (keyed && srcBytes == 4 && dstBytes == 4) {
        const ColorKey k = *key;
        if (!plan.staged)
            return CopyKeyedRows32(plan.dst, plan.dstStep, plan.src, plan.srcStep, plan.rows, plan.pixels, k);
        return ForEachRow(plan, 4, [k](uint8_t* d, const uint8_t* s, int n) { CopyKeyedRow32(d, s, n, k); });
    }
    if (keyed && srcBytes == 2 && dstBytes == 2) {
        const uint16_t low = static_cast<uint16_t>(key->low);
        const uint16_t high = static_cast<uint16_t>(key->high > 0xFFFF ? 0xFFFF : key->high);
        return ForEachRow(plan, 2,
                          [low, high](uint8_t* d, const uint8_t* s, int n) { CopyKeyedRow16(d, s, n, low, high); });
    }
    const std::optional<ColorKey> k = keyed ? key : std::nullopt;
    ForEachRow(plan, srcBytes, [&k, srcBytes, dstBytes](uint8_t* d, const uint8_t* s, int n) {
        PixelRow(d, dstBytes, s, srcBytes, n, k);
    });
}

}  // namespace

void Copy(const SurfaceView& dst, int x, int y, const ConstSurfaceView& src, const Rect& srcRect,
          const std::optional<ColorKey>& key) {
    // Planned once here, whichever row loop follows: each inlined plan
    // costs the small sprite its share of registers.
    const CopyRows plan = PlanCopy(dst, x, y, src, srcRect);
    if (plan.rows == 0) return;
    // The game's keyed sprite, as in the checked copy below.
    if (!plan.staged && key && key->low <= key->high && dst.BytesPerPixel() == 4 && src.BytesPerPixel() == 4)
        return KeyedRows32(plan.dst, plan.dstStep, plan.src, plan.srcStep, plan.rows, plan.pixels, *key);
    CopyPlanned(plan, dst.BytesPerPixel(), src.BytesPerPixel(), dst.Stride(), src.Stride(), key);
}

void CopyChecked(PixelBuffer& dst, int x, int y, const PixelBuffer& src, const Rect& srcRect,
                 const std::optional<ColorKey>& key) {
    // One buffer may overlap itself: the clipping copy stages that.
    if (&dst == &src || dst.pixels.data() == src.pixels.data()) return Copy(View(dst), x, y, View(src), srcRect, key);
    const int bytes = dst.format.BytesPerPixel();
    if (srcRect.Width() <= 0 || srcRect.Height() <= 0 || bytes < 1 || src.format.BytesPerPixel() < 1) return;
    // The game's keyed sprite goes straight to its rows: for a small one,
    // the plan the other copies share cost as much as the pixels.
    if (key && key->low <= key->high && bytes == 4 && src.format.BytesPerPixel() == 4)
        return KeyedRows32(dst.At(x, y), dst.stride, src.At(srcRect.left, srcRect.top), src.stride, srcRect.Height(),
                           srcRect.Width(), *key);
    // Whole rows between buffers with rows of other lengths, the sprite
    // into the frame: straight to the row loop, too.
    const size_t rowBytes = static_cast<size_t>(srcRect.Width()) * static_cast<size_t>(bytes);
    if (!key && bytes == src.format.BytesPerPixel() &&
        (rowBytes != static_cast<size_t>(dst.stride) || rowBytes != static_cast<size_t>(src.stride)))
        return CopyByteRows(dst.At(x, y), dst.stride, src.At(srcRect.left, srcRect.top), src.stride, srcRect.Height(),
                            rowBytes);
    CopyRows plan;
    plan.rows = srcRect.Height();
    plan.pixels = srcRect.Width();
    plan.dst = dst.At(x, y);
    plan.src = src.At(srcRect.left, srcRect.top);
    plan.dstStep = dst.stride;
    plan.srcStep = src.stride;
    plan.from = srcRect;
    plan.x = x;
    plan.y = y;
    CopyPlanned(plan, bytes, src.format.BytesPerPixel(), dst.stride, src.stride, key);
}

void Copy(PixelBuffer& dst, int x, int y, const PixelBuffer& src, const Rect& r, const std::optional<ColorKey>& key) {
    Copy(View(dst), x, y, View(src), r, key);
}

}  // namespace morvane::gfx
