#include "runtime/gfx/Copy.h"

#include <cstring>

namespace morvane::gfx {

namespace {

template <typename Word>
void CopyKeyedWords(PixelBuffer& dst, int x, int y, const PixelBuffer& src, const Rect& r, ColorKey key) {
    const int columns = r.Width();
    for (int i = 0; i < r.Height(); ++i) {
        const Word* s = reinterpret_cast<const Word*>(src.At(r.left, r.top + i));
        Word* d = reinterpret_cast<Word*>(dst.At(x, y + i));
        for (int j = 0; j < columns; ++j)
            if (!key.Hides(s[j])) d[j] = s[j];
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
