#include "runtime/host/FrameCopy.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "runtime/gfx/Copy.h"
#include "runtime/gfx/SurfaceView.h"
#if defined(MORVANE_WIDE_VECTORS)
#include <immintrin.h>
#endif

namespace morvane::host {

namespace {

// The frame's bytes are not uint32_t objects; a copy of four bytes is the
// one store the compiler makes of it anyway.
inline void Put(uint8_t* row, int x, uint32_t value) { std::memcpy(row + static_cast<size_t>(x) * 4, &value, 4); }

// The 16-bit format the runtime knows, in arithmetic the compiler does many
// pixels at a time; it gives what the tables would.
template <bool kReplicate>
[[gnu::always_inline]] inline void Widen565(uint8_t* out, const uint8_t* in, int columns) {
    for (int j = 0; j < columns; ++j) {
        uint16_t v;
        std::memcpy(&v, in + static_cast<size_t>(j) * 2, 2);
        const uint32_t r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
        uint32_t r8 = r << 3, g8 = g << 2, b8 = b << 3;
        if constexpr (kReplicate) {
            r8 |= r >> 2;
            g8 |= g >> 4;
            b8 |= b >> 2;
        }
        Put(out, j, r8 << 16 | g8 << 8 | b8);
    }
}

// The same loop built again where the processor has 32-byte vectors, which
// the compiler then fills with twice the pixels a step.
#if defined(MORVANE_WIDE_VECTORS)
template <bool kReplicate>
[[gnu::target("avx2")]] void Widen565Wide(uint8_t* out, const uint8_t* in, int columns) {
    Widen565<kReplicate>(out, in, columns);
}
#endif

template <bool kReplicate>
void Widen565Any(uint8_t* out, const uint8_t* in, int columns) {
#if defined(MORVANE_WIDE_VECTORS)
    if (gfx::detail::wideVectors) return Widen565Wide<kReplicate>(out, in, columns);
#endif
    Widen565<kReplicate>(out, in, columns);
}

// Three bytes in the frame's own channel order (bitmaps read from disk) only
// gain a fourth, zero byte.
void Widen24(uint8_t* out, const uint8_t* in, int columns) {
    for (int j = 0; j < columns; ++j, in += 3)
        Put(out, j, uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16);
}

#if defined(MORVANE_WIDE_VECTORS)
// The same eight pixels a step, where the processor has 32-byte shuffles:
// a pixel at a time, the row cost three times the upload of the frame.
// Each 16-byte half takes the next twelve bytes and spreads them over four
// pixels. A step reads 28 bytes from its first
// pixel, so it stops short of the row's end and the rest goes one by one.
[[gnu::target("avx2")]] void Widen24Wide(uint8_t* out, const uint8_t* in, int columns) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int j = 0;
    for (; 3 * j + 28 <= 3 * columns; j += 8) {
        const uint8_t* p = in + static_cast<ptrdiff_t>(j) * 3;
        const __m256i v = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + static_cast<ptrdiff_t>(j) * 4),
                            _mm256_shuffle_epi8(v, spread));
    }
    Widen24(out + static_cast<ptrdiff_t>(j) * 4, in + static_cast<ptrdiff_t>(j) * 3, columns - j);
}
#endif

void Widen24Row(uint8_t* out, const uint8_t* in, int columns) {
#if defined(MORVANE_WIDE_VECTORS)
    if (gfx::detail::wideVectors) return Widen24Wide(out, in, columns);
#endif
    Widen24(out, in, columns);
}

}  // namespace

void FrameCopy::PrepareTables(const gfx::PixelFormat& format) {
    const gfx::Expansion expansion = gfx::CurrentExpansion();
    // The expansion is process-wide and may change between frames.
    if (tablesReady_ && tableFormat_ == format && tableExpansion_ == expansion) return;
    const int bytes = format.BytesPerPixel();
    for (int k = 0; k < bytes && k < 4; ++k)
        for (uint32_t b = 0; b < 256; ++b)
            tables_[k][b] = gfx::FromColorRef(gfx::ToColorRef(b << (8 * k), format), gfx::kFormatXrgb32);
    tableFormat_ = format;
    tableExpansion_ = expansion;
    tablesReady_ = true;
}

void FrameCopy::Into(gfx::PixelBuffer& frame, const gfx::PixelBuffer& buffer, const gfx::Rect& rect, uint8_t* mirror,
                     int mirrorPitch) {
    const int rows = std::clamp(std::min(rect.Height(), frame.height), 0, buffer.height);
    const int columns = std::clamp(std::min(rect.Width(), frame.width), 0, buffer.width);
    const size_t copied = static_cast<size_t>(columns) * 4;
    const size_t rowBytes = static_cast<size_t>(frame.width) * 4;
    const int bytes = buffer.format.BytesPerPixel();
    const bool raw = buffer.format == frame.format;
    const bool rgb565 = buffer.format == gfx::kFormatRgb565;
    const bool rgb24 = buffer.format == gfx::kFormatBgr24;
    const bool replicate = gfx::CurrentExpansion() == gfx::Expansion::Replicate;
    if (!raw && !rgb565 && !rgb24 && columns > 0) PrepareTables(buffer.format);
    const auto& t = tables_;
    // Rows and fills go through the runtime's own loops, never the C
    // library's: a row of the frame is of a size where its copy, on some
    // processors, is many times slower for some placements of the rows.
    const int covered = columns > 0 ? rows : 0;
    for (int i = 0; i < covered; ++i) {
        uint8_t* out = frame.Row(i);
        uint8_t* mirrorRow = mirror != nullptr ? mirror + static_cast<ptrdiff_t>(i) * mirrorPitch : nullptr;
        const uint8_t* in = buffer.At(rect.left, rect.top + i);
        // A raw row goes to the texture from the loads that fill the kept
        // frame: reading the kept row back cost a tenth of the pass.
        const bool both = raw && mirrorRow != nullptr;
        if (both) {
            gfx::CopyByteRowTwice(out, mirrorRow, in, copied);
        } else if (raw) {
            gfx::CopyByteRows(out, 0, in, 0, 1, copied);
        } else if (rgb565) {
            if (replicate)
                Widen565Any<true>(out, in, columns);
            else
                Widen565Any<false>(out, in, columns);
        } else if (rgb24) {
            Widen24Row(out, in, columns);
        } else {
            switch (bytes) {
                case 2:
                    for (int j = 0; j < columns; ++j, in += 2) Put(out, j, t[0][in[0]] | t[1][in[1]]);
                    break;
                case 3:
                    for (int j = 0; j < columns; ++j, in += 3) Put(out, j, t[0][in[0]] | t[1][in[1]] | t[2][in[2]]);
                    break;
                case 4:
                    for (int j = 0; j < columns; ++j, in += 4)
                        Put(out, j, t[0][in[0]] | t[1][in[1]] | t[2][in[2]] | t[3][in[3]]);
                    break;
                default:
                    // Pixels narrower than a byte read as 0, whose colour is black.
                    gfx::FillWordRows(out, 0, 1, copied, 0);
                    break;
            }
        }
        if (copied < rowBytes) {
            gfx::FillWordRows(out + copied, 0, 1, rowBytes - copied, 0);
            if (both) gfx::FillWordRows(mirrorRow + copied, 0, 1, rowBytes - copied, 0);
        }
        // A converted row while it is still in the cache.
        if (mirrorRow != nullptr && !both) gfx::CopyByteRows(mirrorRow, 0, out, 0, 1, rowBytes);
    }
    // Rows below the rectangle are black.
    const int below = frame.height - covered;
    if (below <= 0) return;
    gfx::FillWordRows(frame.Row(covered), frame.stride, below, rowBytes, 0);
    if (mirror != nullptr)
        gfx::FillWordRows(mirror + static_cast<ptrdiff_t>(covered) * mirrorPitch, mirrorPitch, below, rowBytes, 0);
}

}  // namespace morvane::host
