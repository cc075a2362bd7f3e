#include "runtime/gfx/Stretch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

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
    return static_cast<int>(std::clamp<int64_t>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
void Quotients(std::vector<int>& out, int64_t from0, int count, int64_t srcStart, int64_t srcExtent,
               int64_t dstExtent, At at) {
    if (srcExtent < 0) {
        for (int k = 0; k < count; ++k) out[at(k)] = SourceIndex(srcStart, srcExtent, from0 + k, dstExtent);
        return;
    }
    const int64_t whole = srcExtent / dstExtent;
    const int64_t part = srcExtent % dstExtent;
    const Wide numerator = Wide{srcExtent} * from0;
    int64_t q = srcStart + static_cast<int64_t>(numerator / dstExtent);
    int64_t r = static_cast<int64_t>(numerator % dstExtent);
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

template <typename Word>
void StretchWords(const SurfaceView& dst, const Rect& area, SourceRows src, const std::vector<int>& columns,
                  const std::vector<int>& rows, const std::optional<ColorKey>& key) {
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
        const Word* s = reinterpret_cast<const Word*>(src.origin + rows[i] * src.stride);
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

}  // namespace

void Stretch(const SurfaceView& dst, const Rect& dstRect, const ConstSurfaceView& src, const Rect& srcRect,
             const StretchOptions& options) {
    const int64_t dstW = int64_t{dstRect.right} - dstRect.left;
    const int64_t dstH = int64_t{dstRect.bottom} - dstRect.top;
    if (dstW <= 0 || dstH <= 0 || dst.Empty() || src.Empty()) return;
    Rect area = Intersect(dstRect, dst.Clip());
    if (area.Width() <= 0) return;

    const int srcBytes = src.BytesPerPixel();
    const int dstBytes = dst.BytesPerPixel();
    std::vector<int>& columns =
        srcBytes == 2 && dstBytes == 2 ? StretchRows<unsigned short>() : StretchRows<unsigned int>();
    thread_local std::vector<int> rows;
    const Rect& readable = src.Clip();
    const Axis across = Sample(columns, area.left, area.right, dstRect.left, dstRect.right, srcRect.left,
                               srcRect.right, options.mirrorX, readable.left, readable.right);
    const Axis down = Sample(rows, area.top, area.bottom, dstRect.top, dstRect.bottom, srcRect.top,
                             srcRect.bottom, options.mirrorY, readable.top, readable.bottom);
    area = Rect{across.first, down.first, across.last, down.last};
    if (area.Width() <= 0 || area.Height() <= 0) return;

    SourceRows from{src.Row(0), src.Stride()};
    // The part of the source read, by its corners.
    const auto [minColumn, maxColumn] = std::minmax(columns.front(), columns.back());
    const auto [minRow, maxRow] = std::minmax(rows.front(), rows.back());
    const uint8_t* first = src.At(minColumn, minRow);
    const size_t readBytes = static_cast<size_t>(maxRow - minRow) * static_cast<size_t>(src.Stride()) +
                             static_cast<size_t>(maxColumn - minColumn + 1) * static_cast<size_t>(srcBytes);
    const size_t writeBytes =
        static_cast<size_t>(area.Height() - 1) * static_cast<size_t>(dst.Stride()) +
        static_cast<size_t>(area.Width()) * static_cast<size_t>(dstBytes);
    if (detail::Overlap(first, readBytes, dst.At(area.left, area.top), writeBytes)) {
        thread_local std::vector<uint8_t> copy;
        const size_t rowBytes = static_cast<size_t>(maxColumn - minColumn + 1) * static_cast<size_t>(srcBytes);
        copy.resize(rowBytes * static_cast<size_t>(maxRow - minRow + 1));
        for (int y = minRow; y <= maxRow; ++y)
            std::memcpy(copy.data() + static_cast<size_t>(y - minRow) * rowBytes, src.At(minColumn, y), rowBytes);
        for (int& c : columns) c -= minColumn;
        for (int& r : rows) r -= minRow;
        from = SourceRows{copy.data(), static_cast<ptrdiff_t>(rowBytes)};
    }

    if (srcBytes == 2 && dstBytes == 2)
        return StretchWords<uint16_t>(dst, area, from, columns, rows, options.key);
    if (srcBytes == 4 && dstBytes == 4)
        return StretchWords<uint32_t>(dst, area, from, columns, rows, options.key);
    StretchPixels(dst, area, from, srcBytes, columns, rows, options.key);
}

void Stretch(PixelBuffer& dst, const Rect& dstRect, const PixelBuffer& src, const Rect& srcRect,
             const StretchOptions& options, const Rect& clip) {
    Stretch(View(dst).Clipped(clip), dstRect, View(src), srcRect, options);
}

}  // namespace morvane::gfx
