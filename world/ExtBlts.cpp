#include "world/ExtBlts.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(MORVANE_WIDE_VECTORS)
#include <immintrin.h>
#endif

#include "runtime/dx/TDDPixelFormat.h"
#include "runtime/dx/TDx_DrawSurface.h"

using morvane::gfx::ConstSurfaceView;
using morvane::gfx::Rect;
using morvane::gfx::SurfaceView;

namespace {

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
uint32_t Load16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
void Store16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
uint32_t Load24(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16); }
void Store24(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
}

// d + floor((s - d) * a / 256) for the red and blue bytes at once and then
// green: the borrow of a negative lane lands below the next lane's byte,
// which the mask drops. The fourth byte carries no colour and keeps d's.
uint32_t Alpha32(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t drb = d & 0xFF00FFu, dg = d & 0xFF00u;
    const uint32_t rb = ((((s & 0xFF00FFu) - drb) * a >> 8) + drb) & 0xFF00FFu;
    const uint32_t g = ((((s & 0xFF00u) - dg) * a >> 8) + dg) & 0xFF00u;
    return rb | g | (d & 0xFF000000u);
}

uint32_t Half32(uint32_t d, uint32_t s) {
    return (((d >> 1) & 0x7F7F7Fu) + ((s >> 1) & 0x7F7F7Fu)) | (d & 0xFF000000u);
}

// Eight pixels at a time: d + floor((s - d) a / 256) is (d (256 - a) + s a)
// >> 8, whose terms are never negative and sum to at most 65280, so it fits
// unsigned 16-bit lanes exactly.
void AlphaRow32(uint8_t* dst, const uint8_t* src, int n, uint32_t a) {
    int j = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(a));
    const __m128i rest = _mm_set1_epi16(static_cast<short>(256 - a));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const auto blend = [&](__m128i d, __m128i s) {
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), rest),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), alpha));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), rest),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), alpha));
        const __m128i mixed = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        // Black sources keep the whole destination pixel, the others its top byte.
        const __m128i hidden = _mm_cmpeq_epi32(_mm_and_si128(s, colour), zero);
        const __m128i keep = _mm_or_si128(hidden, _mm_andnot_si128(colour, _mm_set1_epi32(-1)));
        return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, mixed));
    };
    for (; j + 4 <= n; j += 4) {
        auto* pd = reinterpret_cast<__m128i*>(dst + 4 * j);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * j));
        _mm_storeu_si128(pd, blend(_mm_loadu_si128(pd), s));
    }
#endif
    for (; j < n; ++j) {
        const uint32_t s = Load32(src + 4 * j);
        if ((s & 0xFFFFFFu) != 0) Store32(dst + 4 * j, Alpha32(Load32(dst + 4 * j), s, a));
    }
}

void HalfRow32(uint8_t* dst, const uint8_t* src, int n) {
    int j = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i halves = _mm_set1_epi32(0x7F7F7F);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; j + 4 <= n; j += 4) {
        auto* pd = reinterpret_cast<__m128i*>(dst + 4 * j);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * j));
        const __m128i d = _mm_loadu_si128(pd);
        const __m128i mixed = _mm_or_si128(
            _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(d, 1), halves), _mm_and_si128(_mm_srli_epi32(s, 1), halves)),
            _mm_and_si128(d, top));
        const __m128i hidden = _mm_cmpeq_epi32(_mm_and_si128(s, colour), zero);
        _mm_storeu_si128(pd, _mm_or_si128(_mm_and_si128(hidden, d), _mm_andnot_si128(hidden, mixed)));
    }
#endif
    for (; j < n; ++j) {
        const uint32_t s = Load32(src + 4 * j);
        if ((s & 0xFFFFFFu) != 0) Store32(dst + 4 * j, Half32(Load32(dst + 4 * j), s));
    }
}

// A 16-bit layout by its channels' shifts and widths.
struct Layout16 {
    uint32_t shift[3];
    uint32_t mask[3];  // in place
};

// One channel at a time with the plain formula: single pixels, and every
// pixel of a layout that is not worked in pairs.
uint32_t Alpha16Plain(uint32_t d, uint32_t s, int a, const Layout16& l) {
    uint32_t out = d & ~(l.mask[0] | l.mask[1] | l.mask[2]);
    for (int c = 0; c < 3; ++c) {
        const int dc = static_cast<int>((d & l.mask[c]) >> l.shift[c]);
        const int sc = static_cast<int>((s & l.mask[c]) >> l.shift[c]);
        // >> of a negative product is the floor here: arithmetic shift.
        const int v = dc + (((sc - dc) * a) >> 8);
        out |= (static_cast<uint32_t>(v) << l.shift[c]) & l.mask[c];
    }
    return out;
}

// Pairs in 16-bit lanes: each lane holds one pixel's channel, biased by 64
// so that no lane goes negative and no carry crosses into the next; the
// bias costs floor(a / 4) back, which can leave a channel one above the
// plain formula.
uint32_t Alpha16Lane(uint32_t dc, uint32_t sc, uint32_t a) { return dc + (((sc - dc + 64) * a) >> 8) - (a >> 2); }

void AlphaRow16(uint8_t* dst, const uint8_t* src, int n, uint32_t a, const Layout16& l) {
    int j = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(a));
    const __m128i bias = _mm_set1_epi16(64);
    const __m128i back = _mm_set1_epi16(static_cast<short>(a >> 2));
    const __m128i rest = _mm_set1_epi16(static_cast<short>(~(l.mask[0] | l.mask[1] | l.mask[2])));
    for (; j + 8 <= n; j += 8) {
        auto* pd = reinterpret_cast<__m128i*>(dst + 2 * j);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * j));
        const __m128i d = _mm_loadu_si128(pd);
        __m128i mixed = _mm_and_si128(d, rest);
        for (int c = 0; c < 3; ++c) {
            const __m128i m = _mm_set1_epi16(static_cast<short>(l.mask[c] >> l.shift[c]));
            const __m128i count = _mm_cvtsi32_si128(static_cast<int>(l.shift[c]));
            const __m128i dc = _mm_and_si128(_mm_srl_epi16(d, count), m);
            const __m128i sc = _mm_and_si128(_mm_srl_epi16(s, count), m);
            const __m128i t = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_add_epi16(sc, bias), dc), alpha), 8);
            const __m128i v = _mm_sub_epi16(_mm_add_epi16(dc, t), back);
            mixed = _mm_or_si128(mixed, _mm_sll_epi16(_mm_and_si128(v, m), count));
        }
        const __m128i hidden = _mm_cmpeq_epi16(s, zero);
        _mm_storeu_si128(pd, _mm_or_si128(_mm_and_si128(hidden, d), _mm_andnot_si128(hidden, mixed)));
    }
#endif
    const uint32_t others = ~(l.mask[0] | l.mask[1] | l.mask[2]) & 0xFFFFu;
    for (; j + 2 <= n; j += 2) {
        for (int k = j; k < j + 2; ++k) {
            const uint32_t s = Load16(src + 2 * k);
            if (s == 0) continue;
            const uint32_t d = Load16(dst + 2 * k);
            uint32_t out = d & others;
            for (int c = 0; c < 3; ++c)
                out |= (Alpha16Lane((d & l.mask[c]) >> l.shift[c], (s & l.mask[c]) >> l.shift[c], a) << l.shift[c]) &
                       l.mask[c];
            Store16(dst + 2 * k, out);
        }
    }
    if (j < n) {
        const uint32_t s = Load16(src + 2 * j);
        if (s != 0) Store16(dst + 2 * j, Alpha16Plain(Load16(dst + 2 * j), s, static_cast<int>(a), l));
    }
}

void AlphaRow16Plain(uint8_t* dst, const uint8_t* src, int n, int a, const Layout16& l) {
    for (int j = 0; j < n; ++j) {
        const uint32_t s = Load16(src + 2 * j);
        if (s != 0) Store16(dst + 2 * j, Alpha16Plain(Load16(dst + 2 * j), s, a, l));
    }
}

void HalfRow16(uint8_t* dst, const uint8_t* src, int n, uint32_t halves) {
    int j = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_set1_epi16(static_cast<short>(halves));
    for (; j + 8 <= n; j += 8) {
        auto* pd = reinterpret_cast<__m128i*>(dst + 2 * j);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * j));
        const __m128i d = _mm_loadu_si128(pd);
        const __m128i mixed =
            _mm_add_epi16(_mm_and_si128(_mm_srli_epi16(d, 1), m), _mm_and_si128(_mm_srli_epi16(s, 1), m));
        const __m128i hidden = _mm_cmpeq_epi16(s, zero);
        _mm_storeu_si128(pd, _mm_or_si128(_mm_and_si128(hidden, d), _mm_andnot_si128(hidden, mixed)));
    }
#endif
    for (; j < n; ++j) {
        const uint32_t s = Load16(src + 2 * j);
        if (s != 0) Store16(dst + 2 * j, ((Load16(dst + 2 * j) >> 1) & halves) + ((s >> 1) & halves));
    }
}

void AlphaRow24(uint8_t* dst, const uint8_t* src, int n, uint32_t a) {
    for (int j = 0; j < n; ++j) {
        const uint32_t s = Load24(src + 3 * j);
        if (s != 0) Store24(dst + 3 * j, Alpha32(Load24(dst + 3 * j), s, a) & 0xFFFFFFu);
    }
}

void HalfRow24(uint8_t* dst, const uint8_t* src, int n) {
    for (int j = 0; j < n; ++j) {
        const uint32_t s = Load24(src + 3 * j);
        if (s != 0) Store24(dst + 3 * j, Half32(Load24(dst + 3 * j), s) & 0xFFFFFFu);
    }
}

// The view corners tinted, in screen coordinates, by corner number 1..4.
constexpr Rect kTintSquares[] = {
    {9, 8, 129, 128},
    {509, 8, 629, 128},
    {9, 188, 129, 308},
    {509, 188, 629, 308},
};
constexpr int kTintSide = 120;

// The tinted run of row i of a corner's square, and where along a table of
// strengths by distance from the diagonal (rising, or falling when
// `falling`) its first pixel's strength lies; the strength then steps one
// entry per pixel.
struct TintRun {
    int first, last;  // columns, last exclusive
    bool falling;
    int entry;
};

TintRun RunOf(int corner, int i) {
    switch (corner) {
        case 1:
            return {0, kTintSide - i, true, i};  // i + j < 120: 120 - i - j
        case 2:
            return {i + 1, kTintSide, false, 1};  // j > i: j - i
        case 3:
            return {0, i, true, kTintSide - i};  // j < i: i - j
        default:
            return {std::min(kTintSide + 1 - i, kTintSide), kTintSide, false, 1};  // i + j > 120
    }
}

#if defined(MORVANE_WIDE_VECTORS)
// As TintRow below, eight pixels a step where the processor has 32-byte
// vectors. The byte unpacks work within each 16-byte half, so the low
// pixels of a step are 0, 1, 4 and 5 and the strengths are gathered to
// match. Returns the pixels it did.
[[gnu::target("avx2")]] int TintRowWide(uint8_t* row, int n, const int16_t* twice, uint32_t colour) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i target = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour & 0xFFFFFFu)), zero);
    const auto strengths = [&](const int16_t* f) __attribute__((target("avx2"))) {
        return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(f + 16), reinterpret_cast<const __m128i*>(f));
    };
    const auto mix = [&](__m256i c, __m256i f) __attribute__((target("avx2"))) {
        const __m256i step = _mm256_slli_epi16(_mm256_sub_epi16(target, c), 7);
        return _mm256_add_epi16(c, _mm256_mulhi_epi16(step, f));
    };
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        auto* p = reinterpret_cast<__m256i*>(row + 4 * j);
        const __m256i px = _mm256_loadu_si256(p);
        const __m256i lo = mix(_mm256_unpacklo_epi8(px, zero), strengths(twice + 4 * j));
        const __m256i hi = mix(_mm256_unpackhi_epi8(px, zero), strengths(twice + 4 * j + 8));
        _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
    }
    return j;
}
#endif

// c + floor((t - c) f / 256) per channel. In 16-bit lanes that is the
// high half of ((t - c) << 7) x 2f, exact and never out of range; each
// pixel's own 2f lies in the lanes of its channels, and 0 in its fourth
// byte's lane, which so keeps its value.
void TintRow(uint8_t* row, int n, const int16_t* twice, uint32_t colour) {
    int j = 0;
#if defined(MORVANE_WIDE_VECTORS)
    if (morvane::gfx::detail::wideVectors) j = TintRowWide(row, n, twice, colour);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i target = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour & 0xFFFFFFu)), zero);
    const auto mix = [&](__m128i c, const int16_t* f) {
        const __m128i step = _mm_slli_epi16(_mm_sub_epi16(target, c), 7);
        return _mm_add_epi16(c, _mm_mulhi_epi16(step, _mm_loadu_si128(reinterpret_cast<const __m128i*>(f))));
    };
    for (; j + 4 <= n; j += 4) {
        auto* p = reinterpret_cast<__m128i*>(row + 4 * j);
        const __m128i px = _mm_loadu_si128(p);
        const __m128i lo = mix(_mm_unpacklo_epi8(px, zero), twice + 4 * j);
        const __m128i hi = mix(_mm_unpackhi_epi8(px, zero), twice + 4 * j + 8);
        _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; j < n; ++j)
        Store32(row + 4 * j, Alpha32(Load32(row + 4 * j), colour, static_cast<uint32_t>(twice[4 * j] / 2)));
}

}  // namespace

ExtBlts::ExtBlts(TDx_DrawSurface* surface) {
    TDDPixelFormat pixel(nullptr);
    if (surface != nullptr && surface->GetPixelFormat(&pixel)) {
        redMask_ = pixel.redMask;
        greenMask_ = pixel.greenMask;
        blueMask_ = pixel.blueMask;
        switch (pixel.bitCount) {
            case 16:
                if (redMask_ == 0x7C00 && greenMask_ == 0x3E0 && blueMask_ == 0x1F)
                    format = kFormat555;
                else if (redMask_ == 0xF800 && greenMask_ == 0x7E0 && blueMask_ == 0x1F)
                    format = kFormat565;
                else
                    format = kFormat16;
                break;
            case 24:
                format = kFormat24;
                break;
            case 32:
                format = kFormat32;
                break;
            default:
                format = kFormatNone;
                break;
        }
    }
    GetMaskShiftAndWidth(static_cast<int>(redMask_), redShift, redWidth);
    GetMaskShiftAndWidth(static_cast<int>(greenMask_), greenShift, greenWidth);
    GetMaskShiftAndWidth(static_cast<int>(blueMask_), blueShift, blueWidth);
}

void ExtBlts::GetMaskShiftAndWidth(int mask, uint16_t& shift, uint16_t& width) {
    const auto m = static_cast<uint32_t>(mask);
    uint16_t s = 0;
    while (s < 31 && !(m >> s & 1u)) ++s;
    uint16_t w = 1;
    while (s + w < 32 && (m >> (s + w) & 1u)) ++w;
    shift = s;
    width = w;
}

int ExtBlts::MakeColor(int r, int g, int b) const {
    // 64 bits: a channel 32 bits wide must not shift by the whole word.
    const auto channel = [](int v, uint16_t width, uint16_t shift) {
        return ((static_cast<uint64_t>(static_cast<uint32_t>(v)) << width) >> 8) << shift;
    };
    return static_cast<int>(static_cast<uint32_t>(channel(r, redWidth, redShift) | channel(g, greenWidth, greenShift) |
                                                  channel(b, blueWidth, blueShift)));
}

int ExtBlts::FormatBytes() const {
    switch (format) {
        case kFormat32:
            return 4;
        case kFormat24:
            return 3;
        case kFormat16:
        case kFormat555:
        case kFormat565:
            return 2;
        default:
            return 0;
    }
}

int ExtBlts::ReadPixel(int x, int y, TDx_DrawSurface* surface) {
    if (surface == nullptr) return 0;
    const Rect point{x, y, x + 1, y + 1};
    if (x == INT32_MAX || y == INT32_MAX || !surface->Lock(&point, &dstDesc_, 0, nullptr)) return 0;
    // Only the pixel's own bytes: three from a 16-bit pixel at the end of
    // the buffer would read past it.
    const auto* p = static_cast<const uint8_t*>(dstDesc_.raw->surface);
    const int bytes = std::min(3, static_cast<int>(dstDesc_.raw->pixelFormat.bitCount / 8));
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    surface->Unlock(&point);
    return static_cast<int>(v);
}

bool ExtBlts::LockPair(int x, int y, TDx_DrawSurface* dst, TDx_DrawSurface* src, const Rect& srcRect, SurfaceView& to,
                       ConstSurfaceView& from) {
    if (dst == nullptr || src == nullptr) return false;
    const int64_t right = int64_t{x} + srcRect.Width();
    const int64_t bottom = int64_t{y} + srcRect.Height();
    if (right > INT32_MAX || bottom > INT32_MAX) return false;
    lockRect = Rect{x, y, static_cast<int>(right), static_cast<int>(bottom)};
    if (!dst->Lock(&lockRect, &dstDesc_, 0, nullptr)) return false;
    if (!src->Lock(&srcRect, &srcDesc_, 0, nullptr)) {
        dst->Unlock(&lockRect);
        return false;
    }
    // The loops step by the detected format's pixel size; a surface of
    // another size would be walked past its end.
    const int bytes = FormatBytes();
    if (bytes == 0 || dst->View().BytesPerPixel() != bytes || src->View().BytesPerPixel() != bytes) {
        UnlockPair(dst, src);
        return false;
    }
    to = dst->View().Sub(lockRect);
    from = src->View().Sub(srcRect);
    return true;
}

void ExtBlts::UnlockPair(TDx_DrawSurface* dst, TDx_DrawSurface* src) {
    src->Unlock(nullptr);
    dst->Unlock(&lockRect);
}

int ExtBlts::AlphaBlt(int x, int y, TDx_DrawSurface* dst, TDx_DrawSurface* src, const Rect& srcRect, int alpha) {
    if (srcRect.Width() <= 0 || srcRect.Height() <= 0) return 0;
    SurfaceView to;
    ConstSurfaceView from;
    if (!LockPair(x, y, dst, src, srcRect, to, from)) return 0;
    AlphaBlend(to, 0, 0, from, Rect{0, 0, from.Width(), from.Height()}, alpha);
    UnlockPair(dst, src);
    return 0;
}

int ExtBlts::HalfBlendBlt(int x, int y, TDx_DrawSurface* dst, TDx_DrawSurface* src, const Rect& srcRect) {
    if (srcRect.Width() <= 0 || srcRect.Height() <= 0) return 0;
    SurfaceView to;
    ConstSurfaceView from;
    if (!LockPair(x, y, dst, src, srcRect, to, from)) return 0;
    HalfBlend(to, 0, 0, from, Rect{0, 0, from.Width(), from.Height()});
    UnlockPair(dst, src);
    return 0;
}

void ExtBlts::AlphaBlend(const SurfaceView& dst, int x, int y, const ConstSurfaceView& src, const Rect& srcRect,
                         int alpha) const {
    const int bytes = FormatBytes();
    if (bytes == 0 || dst.BytesPerPixel() != bytes || src.BytesPerPixel() != bytes) return;
    const auto a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    const Layout16 layout{{redShift, greenShift, blueShift}, {redMask_, greenMask_, blueMask_}};
    using morvane::gfx::ForEachCopiedRow;
    switch (format) {
        case kFormat32:
            ForEachCopiedRow(dst, x, y, src, srcRect,
                             [a](uint8_t* d, const uint8_t* s, int n) { AlphaRow32(d, s, n, a); });
            break;
        case kFormat24:
            ForEachCopiedRow(dst, x, y, src, srcRect,
                             [a](uint8_t* d, const uint8_t* s, int n) { AlphaRow24(d, s, n, a); });
            break;
        case kFormat565:
        case kFormat555:
            ForEachCopiedRow(dst, x, y, src, srcRect,
                             [a, &layout](uint8_t* d, const uint8_t* s, int n) { AlphaRow16(d, s, n, a, layout); });
            break;
        default:
            ForEachCopiedRow(dst, x, y, src, srcRect, [a, &layout](uint8_t* d, const uint8_t* s, int n) {
                AlphaRow16Plain(d, s, n, static_cast<int>(a), layout);
            });
            break;
    }
}

void ExtBlts::HalfBlend(const SurfaceView& dst, int x, int y, const ConstSurfaceView& src, const Rect& srcRect) const {
    const int bytes = FormatBytes();
    if (bytes == 0 || dst.BytesPerPixel() != bytes || src.BytesPerPixel() != bytes) return;
    using morvane::gfx::ForEachCopiedRow;
    if (format == kFormat32) {
        ForEachCopiedRow(dst, x, y, src, srcRect, [](uint8_t* d, const uint8_t* s, int n) { HalfRow32(d, s, n); });
        return;
    }
    if (format == kFormat24) {
        ForEachCopiedRow(dst, x, y, src, srcRect, [](uint8_t* d, const uint8_t* s, int n) { HalfRow24(d, s, n); });
        return;
    }
    // Each channel without its lowest bit, moved down by one.
    const uint32_t lowest = (1u << redShift | 1u << greenShift | 1u << blueShift);
    const uint32_t halves = (((redMask_ | greenMask_ | blueMask_) & ~lowest) >> 1) & 0xFFFFu;
    ForEachCopiedRow(dst, x, y, src, srcRect,
                     [halves](uint8_t* d, const uint8_t* s, int n) { HalfRow16(d, s, n, halves); });
}

int ExtBlts::TintScreen(TDx_DrawSurface* surface, uint8_t corner, int amount, int colour) {
    if (amount < 1) return -1;
    if (surface == nullptr || corner < 1 || corner > 4) return 0;
    const int d = std::min(amount, 100);
    const float k = static_cast<float>(d) * 0.02125f;
    const Rect& square = kTintSquares[corner - 1];
    if (!surface->Lock(&square, &dstDesc_, 0, nullptr)) return 0;
    const SurfaceView view = surface->View().Sub(square);
    if (format != kFormat32 || view.BytesPerPixel() != 4 || view.Width() != kTintSide || view.Height() != kTintSide) {
        surface->Unlock(&square);
        return 0;
    }
    // The strength by distance from the diagonal, truncated in single
    // precision as the gradient always was; as lanes, rising and falling.
    constexpr int kEntries = kTintSide + 1;
    int16_t rising[4 * kEntries], falling[4 * kEntries];
    for (int v = 0; v < kEntries; ++v) {
        const auto twice = static_cast<int16_t>(2 * static_cast<int>(static_cast<float>(v) * k));
        const int back = 4 * (kTintSide - v);
        for (int ch = 0; ch < 4; ++ch) rising[4 * v + ch] = falling[back + ch] = ch < 3 ? twice : int16_t{0};
    }
    const auto c = static_cast<uint32_t>(colour);
    for (int i = 0; i < kTintSide; ++i) {
        const TintRun run = RunOf(corner, i);
        if (run.last <= run.first) continue;
        TintRow(view.Row(i) + 4 * run.first, run.last - run.first, (run.falling ? falling : rising) + 4 * run.entry, c);
    }
    surface->Unlock(&square);
    return 0;
}

// No darkness level other than none is ever set, so the light stage has
// nothing to do; these exist for the frame drawing's calls.
void ExtBlts::ResetDarkness(int, int) { darknessLevel = 255; }
void ExtBlts::AddLight(int, int, int, int) {}
void ExtBlts::AddMapLights() {}
void ExtBlts::ApplyDarkness(TDx_DrawSurface*) {}
void ExtBlts::DrawMapEffects(TDx_DrawSurface*) {}
