#include "runtime/gfx/Copy.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane::gfx {

namespace {

template <typename Word>
void CopyKeyedWords(PixelBuffer& dst, int x, int y, const PixelBuffer& src, const Rect& r, ColorKey key) {
    const int columns = r.Width();
    const bool none = key.low > key.high;  // an empty range hides nothing
    const uint32_t low = key.low;
    const uint32_t span = key.high - key.low;
    for (int i = 0; i < r.Height(); ++i) {
        const Word* s = reinterpret_cast<const Word*>(src.At(r.left, r.top + i));
        Word* d = reinterpret_cast<Word*>(dst.At(x, y + i));
        int j = 0;
#if defined(__SSE2__)
        if constexpr (sizeof(Word) == 4) {
            // Sprites mix keyed and opaque pixels too finely for branches to
            // guess, so four pixels at a time are blended by a mask. SSE2
            // compares signed only: flipping the top bit makes the unsigned
            // range test v - low <= span a signed one.
            const __m128i bias = _mm_set1_epi32(static_cast<int>(0x80000000u));
            const __m128i lowV = _mm_set1_epi32(static_cast<int>(low));
            const __m128i spanV = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(span)), bias);
            const __m128i all = _mm_set1_epi32(-1);
            const __m128i visibleAlways = none ? all : _mm_setzero_si128();
            for (; j + 4 <= columns; j += 4) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
                const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
                const __m128i offset = _mm_xor_si128(_mm_sub_epi32(v, lowV), bias);
                const __m128i visible = _mm_or_si128(_mm_cmpgt_epi32(offset, spanV), visibleAlways);
                const __m128i out = _mm_or_si128(_mm_and_si128(visible, v), _mm_andnot_si128(visible, old));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), out);
            }
        }
#endif
        for (; j < columns; ++j) {
            const Word v = s[j];
            if (none || static_cast<uint32_t>(v) - low > span) d[j] = v;
        }
    }
}

}  // namespace

void Copy(PixelBuffer& dst, int x, int y, const PixelBuffer& src, const Rect& r,
          const std::optional<ColorKey>& key) {
    const int rows = r.Height();
    const int columns = r.Width();
    if (rows < 1 || columns < 1) return;
    const int srcBytes = src.format.BytesPerPixel();
    if (!key) {
        const size_t rowBytes = static_cast<size_t>(columns) * srcBytes;
        if (rowBytes == 0) return;
        // Whole rows of unpadded buffers lie end to end: one block.
        if (x == 0 && r.left == 0 && rowBytes == static_cast<size_t>(src.stride) && src.stride == dst.stride) {
            std::memmove(dst.Row(y), src.Row(r.top), rowBytes * static_cast<size_t>(rows));
            return;
        }
        for (int i = 0; i < rows; ++i)
            std::memmove(dst.Row(y + i) + static_cast<size_t>(x) * srcBytes,
                         src.Row(r.top + i) + static_cast<size_t>(r.left) * srcBytes, rowBytes);
        return;
    }
    const int dstBytes = dst.format.BytesPerPixel();
    if (dstBytes == srcBytes && srcBytes == 4) return CopyKeyedWords<uint32_t>(dst, x, y, src, r, *key);
    if (dstBytes == srcBytes && srcBytes == 2) return CopyKeyedWords<uint16_t>(dst, x, y, src, r, *key);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const uint32_t v = src.Get(r.left + j, r.top + i);
            if (!key->Hides(v)) dst.Set(x + j, y + i, v);
        }
}

}  // namespace morvane::gfx
