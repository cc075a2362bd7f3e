#include "runtime/gfx/Stretch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/gfx/Copy.h"
#if defined(MORVANE_WIDE_VECTORS)
#include <immintrin.h>
#endif

namespace morvane::gfx {

namespace {

// Source column of every written destination column, kept per thread so
// that a blit allocates nothing once the widest one has been seen.
template <typename Word>
std::vector<int>& StretchRows() {
    thread_local std::vector<int> columns;
    return columns;
}

// Rectangles come from callers and may be extreme: extents reach 2^32, so
// their products need more than 64 bits, and an index beyond int is held
// at int's ends, where it stays outside every buffer and keeps its order.
using Wide = __int128;

int HeldIndex(int64_t index) {
    return static_cast<int>(
        std::clamp<int64_t>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int SourceIndex(int64_t srcStart, int64_t srcExtent, int64_t dstFrom, int64_t dstExtent) {
    return HeldIndex(srcStart + static_cast<int64_t>(Wide{srcExtent} * dstFrom / dstExtent));
}

// Samples of destination positions first .. last - 1 along one axis, and
// the run of them inside [low, high). Sampling is monotonic, mirrored or
// not, so the samples inside form one run.
struct Axis {
    int first = 0;  // destination positions kept
    int last = 0;
};

// srcStart + srcExtent * from / dstExtent for `count` values of from
// starting at from0, each written at out[at(k)]. The quotient is carried
// from one value to the next instead of dividing for every pixel; a
// negative extent (an inverted rectangle) divides, to keep the truncation
// towards zero.
template <typename At>
void Quotients(std::vector<int>& out, int64_t from0, int count, int64_t srcStart, int64_t srcExtent, int64_t dstExtent,
               At at) {
    if (srcExtent < 0) {
        for (int k = 0; k < count; ++k) out[at(k)] = SourceIndex(srcStart, srcExtent, from0 + k, dstExtent);
        return;
    }
    // Divisions cost more than a small sprite's whole row here: the same
    // extent on both sides, a mirrored blit at its own size, needs none,
    // and sizes of real buffers keep to unsigned 64 bits.
    if (srcExtent == dstExtent) {
        for (int k = 0; k < count; ++k) out[at(k)] = HeldIndex(srcStart + from0 + k);
        return;
    }
    const int64_t whole = srcExtent / dstExtent;
    const int64_t part = srcExtent % dstExtent;
    int64_t q = srcStart;
    int64_t r = 0;
    if (srcExtent <= std::numeric_limits<int32_t>::max() && from0 <= std::numeric_limits<int32_t>::max()) {
        const uint64_t numerator = static_cast<uint64_t>(srcExtent) * static_cast<uint64_t>(from0);
        q += static_cast<int64_t>(numerator / static_cast<uint64_t>(dstExtent));
        r = static_cast<int64_t>(numerator % static_cast<uint64_t>(dstExtent));
    } else {
        const Wide numerator = Wide{srcExtent} * from0;
        q += static_cast<int64_t>(numerator / dstExtent);
        r = static_cast<int64_t>(numerator % dstExtent);
    }
    for (int k = 0; k < count; ++k) {
        out[at(k)] = HeldIndex(q);
        q += whole;
        r += part;
        if (r >= dstExtent) {
            ++q;
            r -= dstExtent;
        }
    }
}

Axis Sample(std::vector<int>& out, int first, int last, int64_t dstStart, int64_t dstEnd, int64_t srcStart,
            int64_t srcEnd, bool mirror, int low, int high) {
    const int count = last - first;
    out.resize(static_cast<size_t>(count));
    const int64_t srcExtent = srcEnd - srcStart;
    const int64_t dstExtent = dstEnd - dstStart;
    // Mirrored, position p samples at dstEnd - 1 - p, which falls as p rises.
    if (mirror)
        Quotients(out, dstEnd - last, count, srcStart, srcExtent, dstExtent, [count](int k) { return count - 1 - k; });
    else
        Quotients(out, first - dstStart, count, srcStart, srcExtent, dstExtent, [](int k) { return k; });
    size_t lo = 0, hi = out.size();
    while (lo < hi && (out[lo] < low || out[lo] >= high)) ++lo;
    while (hi > lo && (out[hi - 1] < low || out[hi - 1] >= high)) --hi;
    out.erase(out.begin() + static_cast<ptrdiff_t>(hi), out.end());
    out.erase(out.begin(), out.begin() + static_cast<ptrdiff_t>(lo));
    return Axis{first + static_cast<int>(lo), first + static_cast<int>(hi)};
}

// The source pixels a stretch reads, as rows of their own: the source view
// itself, or a per-thread copy of the part read when it shares memory with
// the destination.
struct SourceRows {
    const uint8_t* origin;  // pixel (0, 0) of the source view's coordinates
    ptrdiff_t stride;
};

// n pixels from the one at `last` leftwards, as a mirrored stretch of the
// same width takes them.
template <typename Word>
void ReverseRow(uint8_t* dst, const uint8_t* last, int n) {
    int j = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(Word) == 4) {
        for (; j + 4 <= n; j += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last - 4 * (j + 3)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * j), _mm_shuffle_epi32(v, 0x1B));
        }
    }
#endif
    for (; j < n; ++j) std::memcpy(dst + sizeof(Word) * j, last - sizeof(Word) * j, sizeof(Word));
}

template <typename Word>
void KeyedWords(uint8_t* dst, const uint8_t* src, int n, const ColorKey& key) {
    if constexpr (sizeof(Word) == 4) {
        CopyKeyedRow32(dst, src, n, key);
    } else {
        if (key.low > 0xFFFF) return CopyBytes(dst, src, static_cast<size_t>(n) * 2);
        CopyKeyedRow16(dst, src, n, static_cast<uint16_t>(key.low),
                       static_cast<uint16_t>(key.high > 0xFFFF ? 0xFFFF : key.high));
    }
}

// step is 1 when source columns follow one another (the same width), -1
// when they run backwards (the same width mirrored): those rows are plain
// or reversed copies. Otherwise every pixel is looked up.
template <typename Word>
void StretchWords(const SurfaceView& dst, const Rect& area, SourceRows src, const std::vector<int>& columns,
                  const std::vector<int>& rows, const std::optional<ColorKey>& key, int step) {
    const int width = area.Width();
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(Word);
    for (int i = 0; i < area.Height(); ++i) {
        uint8_t* out = dst.At(area.left, area.top + i);
        // Enlarging repeats source rows; without a key the row already made
        // is the row wanted.
        if (!key && i > 0 && rows[i] == rows[i - 1]) {
            CopyBytes(out, dst.At(area.left, area.top + i - 1), rowBytes);
            continue;
        }
        const uint8_t* row = src.origin + rows[i] * src.stride;
        const uint8_t* first = row + static_cast<ptrdiff_t>(columns[0]) * static_cast<ptrdiff_t>(sizeof(Word));
        if (step == 1) {
            if (key)
                KeyedWords<Word>(out, first, width, *key);
            else
                CopyBytes(out, first, rowBytes);
            continue;
        }
        if (step == -1) {
            if (!key) {
                ReverseRow<Word>(out, first, width);
                continue;
            }
            uint8_t* reversed = StagingRow(rowBytes);
            ReverseRow<Word>(reversed, first, width);
            KeyedWords<Word>(out, reversed, width, *key);
            continue;
        }
        const Word* s = reinterpret_cast<const Word*>(row);
        Word* d = reinterpret_cast<Word*>(out);
        if (key) {
            for (int j = 0; j < width; ++j) {
                const Word v = s[columns[j]];
                if (!key->Hides(v)) d[j] = v;
            }
        } else {
            for (int j = 0; j < width; ++j) d[j] = s[columns[j]];
        }
    }
}

#if defined(MORVANE_WIDE_VECTORS)
// Eight pixels from s, last first: the two halves loaded into each other's
// place, then each reversed within itself. A permute across the halves
// does it in one instruction, but on some processors it costs more than
// the in-half shuffle and the load into a half.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i LoadReversed(const uint8_t* s) {
    const __m256i swapped =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), 1);
    return _mm256_shuffle_epi32(swapped, 0x1B);
}

// Mirrored rows of one step, the smallest sprites and the commonest:
// nothing but the step per row, in a function of its own, as setting up
// the longer rows' loops and saving their registers cost more than such a
// sprite's pixels. A key of one colour takes an equality test.
template <bool Keyed, bool Range>
[[gnu::target("avx2")]] void ReverseRowsOfEight(uint8_t* d, ptrdiff_t dstStep, const uint8_t* last,
                                                ptrdiff_t srcStep, int rows, ColorKey key) {
    const __m256i lowV = _mm256_set1_epi32(static_cast<int>(key.low));
    const __m256i bias = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i spanV = _mm256_xor_si256(_mm256_set1_epi32(static_cast<int>(key.high - key.low)), bias);
    for (; rows > 0; --rows, d += dstStep, last += srcStep) {
        const __m256i v = LoadReversed(last - 28);
        if constexpr (Keyed) {
            // The old pixels read and blended, as in the longer rows.
            const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
            if constexpr (Range) {
                // Shown where v - low > span, unsigned, made signed by the top bit.
                const __m256i shows = _mm256_cmpgt_epi32(_mm256_xor_si256(_mm256_sub_epi32(v, lowV), bias), spanV);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(old, v, shows));
            } else {
                const __m256i hidden = _mm256_cmpeq_epi32(v, lowV);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(v, old, hidden));
            }
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v);
        }
    }
}

// Mirrored rows of more than one step and at most Steps steps, unkeyed: the
// next row is loaded before the row in hand is stored. A row's loads issued
// after the row before's stores wait on them (the source and the frame
// share low address bits often enough), and for short rows that wait was
// most of the cost. The last step ends at the row's end and may overlap
// the one before, with the same values.
template <int Steps>
[[gnu::target("avx2")]] void ReverseShortRows(uint8_t* d, ptrdiff_t dstStep, const uint8_t* last, ptrdiff_t srcStep,
                                              int rows, int n) {
    const ptrdiff_t tail = 4 * static_cast<ptrdiff_t>(n - 8);  // the last step's place in the row
    const auto place = [tail](int k) { return k < Steps - 1 ? ptrdiff_t{32} * k : tail; };
    struct Row {
        __m256i v[Steps];
    };
    const auto load = [&](const uint8_t* l) __attribute__((target("avx2"))) {
        Row r;
#pragma GCC unroll 4
        for (int k = 0; k < Steps; ++k) r.v[k] = LoadReversed(l - place(k) - 28);
        return r;
    };
    const auto store = [&](uint8_t* o, const Row& r) __attribute__((target("avx2"))) {
#pragma GCC unroll 4
        for (int k = 0; k < Steps; ++k) _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + place(k)), r.v[k]);
    };
    Row held = load(last);
    for (; rows > 1; --rows, d += dstStep) {
        last += srcStep;
        const Row next = load(last);
        store(d, held);
        held = next;
    }
    store(d, held);
}

// Mirrored rows of 32-bit pixels eight at a time, keyed or not: n pixels
// from the one at `last` leftwards. A keyed step loads the destination's
// pixels and stores them blended with the source's where the key shows
// them: a masked store, writing only the pixels shown, is fast on some
// processors and many times slower on others. A row ends with a step that
// overlaps the one before, rather than a loop of its own: a sprite's row is
// only a step or two, and a loop per row cost more than its pixels; the
// pixels the two share come out of a second blend as they went in. A row
// of fewer than eight takes two overlapping 4-pixel halves, or single
// pixels, and so reads and writes nothing outside the row.
template <bool Keyed>
[[gnu::target("avx2")]] void ReverseRowsWide(uint8_t* d, ptrdiff_t dstStep, const uint8_t* last, ptrdiff_t srcStep,
                                             int rows, int n, ColorKey key) {
    const __m256i lowV = _mm256_set1_epi32(static_cast<int>(key.low));
    const __m256i bias = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i spanV = _mm256_xor_si256(_mm256_set1_epi32(static_cast<int>(key.high - key.low)), bias);
    const auto store = [&](uint8_t* o, __m256i v) __attribute__((target("avx2"))) {
        if constexpr (Keyed) {
            // Shown where v - low > span, unsigned, made signed by the top bit.
            const __m256i shows = _mm256_cmpgt_epi32(_mm256_xor_si256(_mm256_sub_epi32(v, lowV), bias), spanV);
            v = _mm256_blendv_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(o)), v, shows);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), v);
    };
    if (n < 8) {
        if (n < 4) {
            for (; rows > 0; --rows, d += dstStep, last += srcStep)
                for (int j = 0; j < n; ++j) {
                    uint32_t v;
                    std::memcpy(&v, last - 4 * j, 4);
                    if (!Keyed || v - key.low > key.high - key.low) std::memcpy(d + 4 * j, &v, 4);
                }
            return;
        }
        const __m128i lowHalf = _mm256_castsi256_si128(lowV);
        const __m128i biasHalf = _mm256_castsi256_si128(bias);
        const __m128i spanHalf = _mm256_castsi256_si128(spanV);
        // Four pixels from the one at `first` rightwards, reversed.
        const auto half = [&](uint8_t * o, const uint8_t* first) __attribute__((target("avx2"))) {
            __m128i v = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first)), 0x1B);
            if constexpr (Keyed) {
                const __m128i shows = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(v, lowHalf), biasHalf), spanHalf);
                v = _mm_blendv_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(o)), v, shows);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
        };
        const ptrdiff_t tail = 4 * static_cast<ptrdiff_t>(n - 4);
        for (; rows > 0; --rows, d += dstStep, last += srcStep) {
            half(d, last - 12);
            half(d + tail, last - 4 * static_cast<ptrdiff_t>(n - 1));
        }
        return;
    }
    // A sprite's rows, up to 128 pixels, take plain steps, eight loaded
    // before any is stored, and a last step that overlaps the one before.
    // The frame's rows fall on few cache sets, so such rows wait on the
    // second-level cache whatever the stores' alignment, and the aligned
    // scheme's extra first step costs more than it saves; loads waiting
    // behind the stores before them cost more still.
    if (n <= 128) {
        for (; rows > 0; --rows, d += dstStep, last += srcStep) {
            const uint8_t* const rowStart = last - 4 * static_cast<ptrdiff_t>(n - 1);
            int j = 0;
            for (; j + 64 <= n; j += 64) {
                const uint8_t* s = last - 4 * j - 28;
                const __m256i v0 = LoadReversed(s), v1 = LoadReversed(s - 32), v2 = LoadReversed(s - 64),
                              v3 = LoadReversed(s - 96);
                const __m256i v4 = LoadReversed(s - 128), v5 = LoadReversed(s - 160), v6 = LoadReversed(s - 192),
                              v7 = LoadReversed(s - 224);
                store(d + 4 * j, v0);
                store(d + 4 * j + 32, v1);
                store(d + 4 * j + 64, v2);
                store(d + 4 * j + 96, v3);
                store(d + 4 * j + 128, v4);
                store(d + 4 * j + 160, v5);
                store(d + 4 * j + 192, v6);
                store(d + 4 * j + 224, v7);
            }
            if (j + 32 <= n) {
                const uint8_t* s = last - 4 * j - 28;
                const __m256i v0 = LoadReversed(s), v1 = LoadReversed(s - 32), v2 = LoadReversed(s - 64),
                              v3 = LoadReversed(s - 96);
                store(d + 4 * j, v0);
                store(d + 4 * j + 32, v1);
                store(d + 4 * j + 64, v2);
                store(d + 4 * j + 96, v3);
                j += 32;
            }
            for (; j + 8 <= n; j += 8) store(d + 4 * j, LoadReversed(last - 4 * j - 28));
            if (j < n) store(d + 4 * static_cast<ptrdiff_t>(n - 8), LoadReversed(rowStart));
        }
        return;
    }
    for (; rows > 0; --rows, d += dstStep, last += srcStep) {
        // Stores are what a mirrored row waits on, and a store across two
        // cache lines costs two: after a first step from the row's start
        // the steps start on 32-byte bounds, and the last step ends at the
        // row's end, over pixels already written with the same values,
        // which a key hides alike. The loads run backwards, the stores
        // forwards: stores running backwards cost far more.
        const uint8_t* const rowStart = last - 4 * static_cast<ptrdiff_t>(n - 1);
        store(d, LoadReversed(last - 28));
        const int skip = static_cast<int>(32 - (reinterpret_cast<uintptr_t>(d) & 31)) / 4;
        uint8_t* o = d + 4 * skip;
        const uint8_t* s = last - 28 - 4 * skip;
        int k = n - skip;
        // Four steps loaded before any is stored.
        for (; k >= 32; k -= 32, o += 128, s -= 128) {
            const __m256i v0 = LoadReversed(s), v1 = LoadReversed(s - 32), v2 = LoadReversed(s - 64),
                          v3 = LoadReversed(s - 96);
            store(o, v0);
            store(o + 32, v1);
            store(o + 64, v2);
            store(o + 96, v3);
        }
        for (; k >= 8; k -= 8, o += 32, s -= 32) store(o, LoadReversed(s));
        if (k > 0) store(d + 4 * static_cast<ptrdiff_t>(n - 8), LoadReversed(rowStart));
    }
}

#endif

// The row loops of processors without 32-byte vectors, and of 16-bit
// pixels: out of line, so that the registers they need are not saved by
// every checked blit on the way to the vector loops.
template <typename Word>
[[gnu::noinline]] void ReverseRowsNarrow(uint8_t* d, ptrdiff_t dstStep, const uint8_t* last, ptrdiff_t srcStep,
                                         int rows, int n, const ColorKey* key) {
    const size_t rowBytes = static_cast<size_t>(n) * sizeof(Word);
    uint8_t* reversed = key ? StagingRow(rowBytes) : nullptr;
    for (; rows > 0; --rows, d += dstStep, last += srcStep) {
        if (!key) {
            ReverseRow<Word>(d, last, n);
            continue;
        }
        ReverseRow<Word>(reversed, last, n);
        KeyedWords<Word>(d, reversed, n, *key);
    }
}

// Mirrored rows without a table of columns, for rectangles of one width.
template <typename Word>
[[gnu::always_inline]] inline void ReverseRows(uint8_t* d, ptrdiff_t dstStep, const uint8_t* last,
                                               ptrdiff_t srcStep, int rows, int n, const ColorKey* key) {
#if defined(MORVANE_WIDE_VECTORS)
    if constexpr (sizeof(Word) == 4) {
        if (detail::wideVectors) {
            // Unkeyed rows of up to four steps run ahead a row.
            if (!key && n > 8 && n <= 32) {
                if (n <= 16) return ReverseShortRows<2>(d, dstStep, last, srcStep, rows, n);
                if (n <= 24) return ReverseShortRows<3>(d, dstStep, last, srcStep, rows, n);
                return ReverseShortRows<4>(d, dstStep, last, srcStep, rows, n);
            }
            if (n == 8) {
                if (!key) return ReverseRowsOfEight<false, false>(d, dstStep, last, srcStep, rows, ColorKey{});
                if (key->low == key->high)
                    return ReverseRowsOfEight<true, false>(d, dstStep, last, srcStep, rows, *key);
                return ReverseRowsOfEight<true, true>(d, dstStep, last, srcStep, rows, *key);
            }
            if (key) return ReverseRowsWide<true>(d, dstStep, last, srcStep, rows, n, *key);
            return ReverseRowsWide<false>(d, dstStep, last, srcStep, rows, n, ColorKey{});
        }
    }
#endif
    ReverseRowsNarrow<Word>(d, dstStep, last, srcStep, rows, n, key);
}

// Destination positions lo .. hi - 1 whose sample, shifted or reflected
// from its position, falls inside [low, high): one run, as sampling is
// monotonic. 64 bits, as the rectangles may reach the ends of int.
struct Run {
    int64_t first;
    int64_t last;
};

[[gnu::always_inline]] inline Run SameSizeRun(int lo, int hi, int64_t dstStart, int64_t dstEnd, int64_t srcStart,
                                              bool mirror, int low, int high) {
    if (!mirror) {
        const int64_t shift = srcStart - dstStart;
        return Run{std::max<int64_t>(lo, low - shift), std::min<int64_t>(hi, high - shift)};
    }
    const int64_t mirrorAt = srcStart + dstEnd - 1;  // the sample is mirrorAt - position
    return Run{std::max<int64_t>(lo, mirrorAt - high + 1), std::min<int64_t>(hi, mirrorAt - low + 1)};
}

// A stretch between rectangles of the same size, the game's mirrored blit:
// each sample is its destination position shifted or reflected, so no
// table of samples is made and rows are copied or reversed whole. False
// where the general path is wanted: other pixel sizes, or source and
// destination sharing memory.
bool StretchSameSize(const SurfaceView& dst, const Rect& dstRect, const ConstSurfaceView& src, const Rect& srcRect,
                     const Rect& area, const StretchOptions& options) {
    const int bytes = src.BytesPerPixel();
    if (bytes != dst.BytesPerPixel() || (bytes != 2 && bytes != 4)) return false;
    const Rect& readable = src.Clip();
    const Run across = SameSizeRun(area.left, area.right, dstRect.left, dstRect.right, srcRect.left, options.mirrorX,
                                   readable.left, readable.right);
    const Run down = SameSizeRun(area.top, area.bottom, dstRect.top, dstRect.bottom, srcRect.top, options.mirrorY,
                                 readable.top, readable.bottom);
    if (across.last <= across.first || down.last <= down.first) return true;
    const int x = static_cast<int>(across.first), y = static_cast<int>(down.first);
    const int n = static_cast<int>(across.last - across.first), rows = static_cast<int>(down.last - down.first);
    // The samples of the first destination pixel, and the last row's.
    const auto sample = [](int64_t at, int64_t dstStart, int64_t dstEnd, int64_t srcStart, bool mirror) {
        return static_cast<int>(mirror ? srcStart + dstEnd - 1 - at : srcStart + at - dstStart);
    };
    const int sx = sample(x, dstRect.left, dstRect.right, srcRect.left, options.mirrorX);
    const int sy = sample(y, dstRect.top, dstRect.bottom, srcRect.top, options.mirrorY);
    const int syLast = sample(y + rows - 1, dstRect.top, dstRect.bottom, srcRect.top, options.mirrorY);
    const int leftColumn = options.mirrorX ? sx - n + 1 : sx;
    const size_t readBytes = static_cast<size_t>(std::abs(syLast - sy)) * static_cast<size_t>(src.Stride()) +
                             static_cast<size_t>(n) * static_cast<size_t>(bytes);
    const size_t writeBytes = static_cast<size_t>(rows - 1) * static_cast<size_t>(dst.Stride()) +
                              static_cast<size_t>(n) * static_cast<size_t>(bytes);
    if (detail::Overlap(src.At(leftColumn, std::min(sy, syLast)), readBytes, dst.At(x, y), writeBytes)) return false;

    // An empty range hides nothing, which is what no key does, quicker.
    const ColorKey* key = options.key && options.key->low <= options.key->high ? &*options.key : nullptr;
    uint8_t* d = dst.At(x, y);
    const uint8_t* s = src.At(sx, sy);
    const ptrdiff_t dstStep = dst.Stride();
    const ptrdiff_t srcStep = options.mirrorY ? -static_cast<ptrdiff_t>(src.Stride()) : src.Stride();
    if (options.mirrorX) {
        if (bytes == 4)
            ReverseRows<uint32_t>(d, dstStep, s, srcStep, rows, n, key);
        else
            ReverseRows<uint16_t>(d, dstStep, s, srcStep, rows, n, key);
        return true;
    }
    if (key && bytes == 4) {
        CopyKeyedRows32(d, dstStep, s, srcStep, rows, n, *key);
        return true;
    }
    for (int i = 0; i < rows; ++i, d += dstStep, s += srcStep) {
        if (!key)
            CopyBytes(d, s, static_cast<size_t>(n) * static_cast<size_t>(bytes));
        else if (bytes == 4)
            KeyedWords<uint32_t>(d, s, n, *key);
        else
            KeyedWords<uint16_t>(d, s, n, *key);
    }
    return true;
}

// One source row of 32-bit pixels, each repeated `factor` times.
void WidenRow(uint8_t* d, const uint8_t* s, int n, int factor) {
    int j = 0;
#if defined(__SSE2__)
    if (factor == 2) {
        for (; j + 4 <= n; j += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * j));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8 * j), _mm_unpacklo_epi32(v, v));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8 * j + 16), _mm_unpackhi_epi32(v, v));
        }
    }
#endif
    for (; j < n; ++j) {
        uint32_t v;
        std::memcpy(&v, s + 4 * j, 4);
        for (int k = 0; k < factor; ++k) std::memcpy(d + 4 * (j * factor + k), &v, 4);
    }
}

#if defined(MORVANE_WIDE_VECTORS)
// Rows doubled across, each source row written to the fy rows it fills
// straight from the registers: n of at least eight, whose last step
// overlaps the one before with the same values. For a small sprite the
// loop, not its pixels, is the cost: a call per row to widen it and
// another to copy it down cost twice the pixels.
[[gnu::target("avx2")]] void DoubledRows(uint8_t* d, ptrdiff_t dstStep, const uint8_t* s, ptrdiff_t srcStep,
                                         int rows, int n, int fy) {
    const __m256i low = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i high = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    const auto step = [&](uint8_t* o, const uint8_t* from) __attribute__((target("avx2"))) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i a = _mm256_permutevar8x32_epi32(v, low), b = _mm256_permutevar8x32_epi32(v, high);
        for (int k = 0; k < fy; ++k, o += dstStep) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), a);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32), b);
        }
    };
    for (; rows > 0; --rows, d += fy * dstStep, s += srcStep) {
        int j = 0;
        for (; j + 8 <= n; j += 8) step(d + 8 * j, s + 4 * j);
        if (j < n) step(d + 8 * static_cast<ptrdiff_t>(n - 8), s + 4 * static_cast<ptrdiff_t>(n - 8));
    }
}
#endif

// A stretch by whole factors, the game's zoomed sprites: every source pixel
// becomes a block, so no table of samples is made and each source row is
// widened once for all the rows it fills. False where the general path is
// wanted: mirrors, other pixel sizes, clipped rectangles, shared memory.
bool StretchWholeFactors(const SurfaceView& dst, const Rect& dstRect, const ConstSurfaceView& src, const Rect& srcRect,
                         const Rect& area, const StretchOptions& options) {
    if (options.mirrorX || options.mirrorY || src.BytesPerPixel() != 4 || dst.BytesPerPixel() != 4) return false;
    if (!(area == dstRect)) return false;
    const Rect& readable = src.Clip();
    if (srcRect.left < readable.left || srcRect.top < readable.top || srcRect.right > readable.right ||
        srcRect.bottom > readable.bottom)
        return false;
    const int64_t sw = int64_t{srcRect.right} - srcRect.left, sh = int64_t{srcRect.bottom} - srcRect.top;
    const int64_t dw = int64_t{dstRect.right} - dstRect.left, dh = int64_t{dstRect.bottom} - dstRect.top;
    if (sw <= 0 || sh <= 0 || dw < sw || dh < sh) return false;
    // Two 64-bit integer divides cost more than a small sprite's rows. The
    // sizes are exact in double, so is the quotient where there is a whole
    // one, and the product tells whether there is.
    const int64_t wholeX = static_cast<int64_t>(static_cast<double>(dw) / static_cast<double>(sw));
    const int64_t wholeY = static_cast<int64_t>(static_cast<double>(dh) / static_cast<double>(sh));
    if (wholeX * sw != dw || wholeY * sh != dh) return false;
    const int fx = static_cast<int>(wholeX), fy = static_cast<int>(wholeY);
    const int n = static_cast<int>(sw), rows = static_cast<int>(sh);
    const size_t rowBytes = static_cast<size_t>(dw) * 4;
    const size_t readBytes = static_cast<size_t>(rows - 1) * static_cast<size_t>(src.Stride()) + static_cast<size_t>(n) * 4;
    const size_t writeBytes = static_cast<size_t>(dh - 1) * static_cast<size_t>(dst.Stride()) + rowBytes;
    const uint8_t* s = src.At(srcRect.left, srcRect.top);
    uint8_t* d = dst.At(dstRect.left, dstRect.top);
    if (detail::Overlap(s, readBytes, d, writeBytes)) return false;

    const ColorKey* key = options.key && options.key->low <= options.key->high ? &*options.key : nullptr;
    uint8_t* wide = key ? StagingRow(rowBytes) : nullptr;
    const ptrdiff_t dstStep = dst.Stride();
#if defined(MORVANE_WIDE_VECTORS)
    if (!key && fx == 2 && n >= 8 && detail::wideVectors) {
        DoubledRows(d, dstStep, s, src.Stride(), rows, n, fy);
        return true;
    }
#endif
    for (int i = 0; i < rows; ++i, s += src.Stride()) {
        if (key) {
            WidenRow(wide, s, n, fx);
            for (int k = 0; k < fy; ++k, d += dstStep) CopyKeyedRow32(d, wide, static_cast<int>(dw), *key);
            continue;
        }
        WidenRow(d, s, n, fx);
        for (int k = 1; k < fy; ++k) CopyBytes(d + k * dstStep, d, rowBytes);
        d += fy * dstStep;
    }
    return true;
}

void StretchPixels(const SurfaceView& dst, const Rect& area, SourceRows src, int srcBytes,
                   const std::vector<int>& columns, const std::vector<int>& rows, const std::optional<ColorKey>& key) {
    const int dstBytes = dst.BytesPerPixel();
    for (int i = 0; i < area.Height(); ++i) {
        const uint8_t* s = src.origin + rows[i] * src.stride;
        uint8_t* d = dst.At(area.left, area.top + i);
        for (int j = 0; j < area.Width(); ++j) {
            const uint8_t* p = s + static_cast<ptrdiff_t>(columns[j]) * srcBytes;
            uint32_t v = 0;
            if (srcBytes >= 2 && srcBytes <= 4)
                for (int b = 0; b < srcBytes; ++b) v |= static_cast<uint32_t>(p[b]) << (8 * b);
            if (key && key->Hides(v)) continue;
            for (int b = 0; b < dstBytes; ++b) d[j * dstBytes + b] = b < 4 ? static_cast<uint8_t>(v >> (8 * b)) : 0;
        }
    }
}

// The rows of a 32-bit stretch between rectangles of one size that lie
// inside both buffers and share no memory. s is the sample of the first
// destination pixel: the source's far column or row of whatever is
// mirrored.
[[gnu::always_inline]] inline void SameSizeRows32(uint8_t* d, ptrdiff_t dstStride, const uint8_t* s,
                                                  ptrdiff_t srcStride, int h, int w, const StretchOptions& options) {
    // An empty range hides nothing, which is what no key does, quicker.
    const ColorKey* key = options.key && options.key->low <= options.key->high ? &*options.key : nullptr;
    const ptrdiff_t srcStep = options.mirrorY ? -srcStride : srcStride;
    if (options.mirrorX) return ReverseRows<uint32_t>(d, dstStride, s, srcStep, h, w, key);
    if (key) return CopyKeyedRows32(d, dstStride, s, srcStep, h, w, *key);
    CopyRowsApart(d, dstStride, s, srcStep, h, static_cast<size_t>(w) * 4);
}

constexpr bool Within(const Rect& r, const Rect& clip) {
    return r.left >= clip.left && r.top >= clip.top && r.right <= clip.right && r.bottom <= clip.bottom;
}

// Everything but a sprite inside both clips: out of line, so that the
// frame this needs is not set up for every sprite.
[[gnu::noinline]] void StretchClipped(const SurfaceView& dst, const Rect& dstRect, const ConstSurfaceView& src,
                                      const Rect& srcRect, const StretchOptions& options, int64_t dstW, int64_t dstH) {
    Rect area = Intersect(dstRect, dst.Clip());
    if (area.Width() <= 0) return;
    if (int64_t{srcRect.right} - srcRect.left == dstW && int64_t{srcRect.bottom} - srcRect.top == dstH &&
        StretchSameSize(dst, dstRect, src, srcRect, area, options))
        return;
    if (StretchWholeFactors(dst, dstRect, src, srcRect, area, options)) return;

    const int srcBytes = src.BytesPerPixel();
    const int dstBytes = dst.BytesPerPixel();
    std::vector<int>& columns =
        srcBytes == 2 && dstBytes == 2 ? StretchRows<unsigned short>() : StretchRows<unsigned int>();
    thread_local std::vector<int> rows;
    const Rect& readable = src.Clip();
    const Axis across = Sample(columns, area.left, area.right, dstRect.left, dstRect.right, srcRect.left, srcRect.right,
                               options.mirrorX, readable.left, readable.right);
    const Axis down = Sample(rows, area.top, area.bottom, dstRect.top, dstRect.bottom, srcRect.top, srcRect.bottom,
                             options.mirrorY, readable.top, readable.bottom);
    area = Rect{across.first, down.first, across.last, down.last};
    if (area.Width() <= 0 || area.Height() <= 0) return;

    SourceRows from{src.Row(0), src.Stride()};
    // The part of the source read, by its corners.
    // Values, not the references std::minmax(a, b) gives: the tables are
    // shifted below, and a bound read through a reference would move with
    // the first entry shifted, leaving the rest unshifted.
    const int minColumn = std::min(columns.front(), columns.back());
    const int maxColumn = std::max(columns.front(), columns.back());
    const int minRow = std::min(rows.front(), rows.back());
    const int maxRow = std::max(rows.front(), rows.back());
    const uint8_t* first = src.At(minColumn, minRow);
    const size_t readBytes = static_cast<size_t>(maxRow - minRow) * static_cast<size_t>(src.Stride()) +
                             static_cast<size_t>(maxColumn - minColumn + 1) * static_cast<size_t>(srcBytes);
    const size_t writeBytes = static_cast<size_t>(area.Height() - 1) * static_cast<size_t>(dst.Stride()) +
                              static_cast<size_t>(area.Width()) * static_cast<size_t>(dstBytes);
    if (detail::Overlap(first, readBytes, dst.At(area.left, area.top), writeBytes)) {
        thread_local std::vector<uint8_t> copy;
        const size_t rowBytes = static_cast<size_t>(maxColumn - minColumn + 1) * static_cast<size_t>(srcBytes);
        copy.resize(rowBytes * static_cast<size_t>(maxRow - minRow + 1));
        for (int y = minRow; y <= maxRow; ++y)
            CopyBytes(copy.data() + static_cast<size_t>(y - minRow) * rowBytes, src.At(minColumn, y), rowBytes);
        for (int& c : columns) c -= minColumn;
        for (int& r : rows) r -= minRow;
        from = SourceRows{copy.data(), static_cast<ptrdiff_t>(rowBytes)};
    }

    // An empty range hides nothing, which is what no key does, quicker.
    std::optional<ColorKey> key = options.key;
    if (key && key->low > key->high) key.reset();
    const int step = int64_t{srcRect.right} - srcRect.left != dstW ? 0 : options.mirrorX ? -1 : 1;
    if (srcBytes == 2 && dstBytes == 2) return StretchWords<uint16_t>(dst, area, from, columns, rows, key, step);
    if (srcBytes == 4 && dstBytes == 4) return StretchWords<uint32_t>(dst, area, from, columns, rows, key, step);
    StretchPixels(dst, area, from, srcBytes, columns, rows, key);
}

}  // namespace

void Stretch(const SurfaceView& dst, const Rect& dstRect, const ConstSurfaceView& src, const Rect& srcRect,
             const StretchOptions& options) {
    const int64_t dstW = int64_t{dstRect.right} - dstRect.left;
    const int64_t dstH = int64_t{dstRect.bottom} - dstRect.top;
    if (dstW <= 0 || dstH <= 0 || dst.Empty() || src.Empty()) return;
    // A sprite drawn at its own size wholly inside both clips, the
    // commonest blit of all, needs none of the clipping, which cost more
    // than a small sprite's rows.
    if (int64_t{srcRect.right} - srcRect.left == dstW && int64_t{srcRect.bottom} - srcRect.top == dstH &&
        src.BytesPerPixel() == 4 && dst.BytesPerPixel() == 4 && Within(dstRect, dst.Clip()) &&
        Within(srcRect, src.Clip())) {
        const int w = static_cast<int>(dstW), h = static_cast<int>(dstH);
        uint8_t* d = dst.At(dstRect.left, dstRect.top);
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        const size_t readBytes = static_cast<size_t>(h - 1) * static_cast<size_t>(src.Stride()) + rowBytes;
        const size_t writeBytes = static_cast<size_t>(h - 1) * static_cast<size_t>(dst.Stride()) + rowBytes;
        if (!detail::Overlap(src.At(srcRect.left, srcRect.top), readBytes, d, writeBytes)) {
            const uint8_t* s = src.At(options.mirrorX ? srcRect.right - 1 : srcRect.left,
                                      options.mirrorY ? srcRect.bottom - 1 : srcRect.top);
            return SameSizeRows32(d, dst.Stride(), s, src.Stride(), h, w, options);
        }
    }
    StretchClipped(dst, dstRect, src, srcRect, options, dstW, dstH);
}

namespace {
// Out of line, so that the checked blit itself makes no views.
[[gnu::noinline]] void StretchViews(PixelBuffer& dst, const Rect& dstRect, const PixelBuffer& src, const Rect& srcRect,
                                    const StretchOptions& options) {
    Stretch(View(dst), dstRect, View(src), srcRect, options);
}
}  // namespace

void StretchChecked(PixelBuffer& dst, const Rect& dstRect, const PixelBuffer& src, const Rect& srcRect,
                    const StretchOptions& options) {
    const int w = dstRect.Width(), h = dstRect.Height();
    // A buffer blitted onto itself may overlap: the general path stages that.
    if (dst.format.BytesPerPixel() != 4 || src.format.BytesPerPixel() != 4 || w <= 0 || h <= 0 ||
        srcRect.Width() != w || srcRect.Height() != h || &dst == &src || dst.pixels.data() == src.pixels.data())
        return StretchViews(dst, dstRect, src, srcRect, options);
    const uint8_t* s =
        src.At(options.mirrorX ? srcRect.right - 1 : srcRect.left, options.mirrorY ? srcRect.bottom - 1 : srcRect.top);
    SameSizeRows32(dst.At(dstRect.left, dstRect.top), dst.stride, s, src.stride, h, w, options);
}

void Stretch(PixelBuffer& dst, const Rect& dstRect, const PixelBuffer& src, const Rect& srcRect,
             const StretchOptions& options, const Rect& clip) {
    Stretch(View(dst).Clipped(clip), dstRect, View(src), srcRect, options);
}

}  // namespace morvane::gfx
