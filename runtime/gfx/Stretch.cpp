#include "runtime/gfx/Stretch.h"

#include <cstdint>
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

int SourceIndex(int srcStart, int srcExtent, int dstFrom, int dstExtent) {
    return srcStart + static_cast<int>(static_cast<int64_t>(srcExtent) * dstFrom / dstExtent);
}

template <typename Word>
void StretchWords(PixelBuffer& dst, const Rect& area, const PixelBuffer& src, const std::vector<int>& columns,
                  const std::vector<int>& rows, const std::optional<ColorKey>& key) {
    const int width = area.Width();
    for (int i = 0; i < area.Height(); ++i) {
        const Word* s = reinterpret_cast<const Word*>(src.Row(rows[i]));
        Word* d = reinterpret_cast<Word*>(dst.At(area.left, area.top + i));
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

}  // namespace

void Stretch(PixelBuffer& dst, const Rect& dstRect, const PixelBuffer& src, const Rect& srcRect,
             const StretchOptions& options, const Rect& clip) {
    const int dstW = dstRect.Width();
    const int dstH = dstRect.Height();
    if (dstW <= 0 || dstH <= 0) return;
    const Rect area = Intersect(Intersect(dstRect, clip), Bounds(dst));
    if (area.Width() <= 0 || area.Height() <= 0) return;

    const int srcBytes = src.format.BytesPerPixel();
    const int dstBytes = dst.format.BytesPerPixel();
    std::vector<int>& columns =
        srcBytes == 2 && dstBytes == 2 ? StretchRows<uint16_t>() : StretchRows<uint32_t>();
    columns.resize(static_cast<size_t>(area.Width()));
    for (int x = area.left; x < area.right; ++x) {
        const int from = options.mirrorX ? dstRect.right - 1 - x : x - dstRect.left;
        columns[x - area.left] = SourceIndex(srcRect.left, srcRect.Width(), from, dstW);
    }
    thread_local std::vector<int> rows;
    rows.resize(static_cast<size_t>(area.Height()));
    for (int y = area.top; y < area.bottom; ++y) {
        const int from = options.mirrorY ? dstRect.bottom - 1 - y : y - dstRect.top;
        rows[y - area.top] = SourceIndex(srcRect.top, srcRect.Height(), from, dstH);
    }

    if (srcBytes == 2 && dstBytes == 2) return StretchWords<uint16_t>(dst, area, src, columns, rows, options.key);
    if (srcBytes == 4 && dstBytes == 4) return StretchWords<uint32_t>(dst, area, src, columns, rows, options.key);
    for (int i = 0; i < area.Height(); ++i)
        for (int j = 0; j < area.Width(); ++j) {
            const uint32_t v = src.Get(columns[j], rows[i]);
            if (!(options.key && options.key->Hides(v))) dst.Set(area.left + j, area.top + i, v);
        }
}

}  // namespace morvane::gfx
