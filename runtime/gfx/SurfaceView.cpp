#include "runtime/gfx/SurfaceView.h"

#include <algorithm>
#include <vector>

#if defined(MORVANE_WIDE_VECTORS)
#include <immintrin.h>
#endif

namespace morvane::gfx {

namespace {

// Pixels of one value laid end to end: 48 bytes hold a whole number of
// pixels of 1, 2, 3 and 4 bytes, and 16-byte pieces of it repeat for the
// 2- and 4-byte sizes.
struct FillPattern {
    uint8_t bytes[48];
};

// Made for every fill, small ones included, so by words where it can be.
FillPattern PatternOf(uint32_t value, int bytesPerPixel) {
    FillPattern p{};
    if (bytesPerPixel == 1 || bytesPerPixel == 2 || bytesPerPixel == 4) {
        const uint32_t word = bytesPerPixel == 1   ? (value & 0xFF) * 0x01010101u
                              : bytesPerPixel == 2 ? (value & 0xFFFF) * 0x00010001u
                                                   : value;
        for (int i = 0; i < 48; i += 4) std::memcpy(p.bytes + i, &word, 4);
        return p;
    }
    for (int i = 0; i + bytesPerPixel <= 48; i += bytesPerPixel)
        for (int k = 0; k < bytesPerPixel && k < 4; ++k) p.bytes[i + k] = static_cast<uint8_t>(value >> (8 * k));
    return p;
}

void FillBytes(uint8_t* d, size_t n, const FillPattern& p) {
    size_t i = 0;
    for (; i + 48 <= n; i += 48) std::memcpy(d + i, p.bytes, 48);
    // The pattern repeats every 48 bytes, so byte i of the row is byte i % 48
    // of it; i stays a multiple of 16 and then of 4, so each piece also lies
    // inside it.
    for (; i + 16 <= n; i += 16) std::memcpy(d + i, p.bytes + i % 48, 16);
    for (; i + 4 <= n; i += 4) std::memcpy(d + i, p.bytes + i % 48, 4);
    for (; i < n; ++i) d[i] = p.bytes[i % 48];
}

// Rows of n bytes of pixels of 1, 2 or 4 bytes, in pieces of Piece bytes
// of the word repeated: such a pattern reads the same from any pixel, so
// the last piece may end at the row's end, over bytes already written.
template <size_t Piece>
void FillRowsOfWords(uint8_t* d, ptrdiff_t step, int rows, size_t n, uint32_t word) {
    uint8_t piece[Piece];
    for (size_t i = 0; i < Piece; i += 4) std::memcpy(piece + i, &word, 4);
    for (; rows > 0; --rows, d += step) {
        for (size_t i = 0; i + Piece < n; i += Piece) std::memcpy(d + i, piece, Piece);
        std::memcpy(d + n - Piece, piece, Piece);
    }
}

#if defined(MORVANE_WIDE_VECTORS)
template <int Vectors>
[[gnu::target("avx")]] void FillRowsWide(uint8_t* d, ptrdiff_t step, int rows, size_t n, uint32_t word) {
    constexpr size_t kPiece = 32 * Vectors;
    const __m256i v = _mm256_set1_epi32(static_cast<int>(word));
    const auto put = [v](uint8_t * p) __attribute__((target("avx"))) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    };
    for (; rows > 0; --rows, d += step) {
        for (size_t i = 0; i + kPiece < n; i += kPiece) {
#pragma GCC unroll 4
            for (int k = 0; k < Vectors; ++k) put(d + i + 32 * k);
        }
#pragma GCC unroll 4
        for (int k = 0; k < Vectors; ++k) put(d + n - kPiece + 32 * k);
    }
}
#endif

}  // namespace

// The piece size chosen once for the whole fill. Rows below 4 bytes hold
// one 2-byte pixel or up to three 1-byte ones.
void FillWordRows(uint8_t* d, ptrdiff_t step, int rows, size_t n, uint32_t word) {
#if defined(MORVANE_WIDE_VECTORS)
    if (detail::wideVectors && n >= 32) {
        if (n >= 128) return FillRowsWide<4>(d, step, rows, n, word);
        if (n >= 64) return FillRowsWide<2>(d, step, rows, n, word);
        return FillRowsWide<1>(d, step, rows, n, word);
    }
#endif
    if (n >= 64) return FillRowsOfWords<64>(d, step, rows, n, word);
    if (n >= 16) return FillRowsOfWords<16>(d, step, rows, n, word);
    if (n >= 4) return FillRowsOfWords<4>(d, step, rows, n, word);
    for (; rows > 0; --rows, d += step) std::memcpy(d, &word, n);
}

template <typename Byte>
uint32_t BasicSurfaceView<Byte>::Get(int x, int y) const {
    if (!Inside(x, y)) return 0;
    const Byte* p = At(x, y);
    switch (BytesPerPixel()) {
        case 2:
            return static_cast<uint32_t>(p[0] | p[1] << 8);
        case 3:
            return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
        case 4: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default:
            return 0;
    }
}

template class BasicSurfaceView<uint8_t>;
template class BasicSurfaceView<const uint8_t>;

void Fill(const SurfaceView& dst, const Rect& r, uint32_t value) {
    if (dst.Empty()) return;
    const Rect area = Intersect(r, dst.Clip());
    if (area.Width() <= 0) return;
    const int bpp = dst.BytesPerPixel();
    if (bpp == 1 || bpp == 2 || bpp == 4) {
        const uint32_t word = bpp == 1   ? (value & 0xFF) * 0x01010101u
                              : bpp == 2 ? (value & 0xFFFF) * 0x00010001u
                                         : value;
        return FillWordRows(dst.At(area.left, area.top), dst.Stride(), area.Height(),
                            static_cast<size_t>(area.Width()) * static_cast<size_t>(bpp), word);
    }
    const FillPattern pattern = PatternOf(value, bpp);
    const size_t bytes = static_cast<size_t>(area.Width()) * static_cast<size_t>(bpp);
    for (int y = area.top; y < area.bottom; ++y) FillBytes(dst.At(area.left, y), bytes, pattern);
}

uint8_t* StagingRow(size_t n) {
    thread_local std::vector<uint8_t> row;
    if (row.size() < n) row.resize(n);
    return row.data();
}

}  // namespace morvane::gfx
