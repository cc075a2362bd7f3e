#include "ArtWriter.h"

#include <algorithm>
#include <string>

#include "tests/support/DibWriter.h"
#include "tests/support/PeWriter.h"

namespace {

// Palette slots.
constexpr std::uint32_t kBase = 0, kBorderSlot = 1, kInkSlot = 2, kKeySlot = 3, kFirstCell = 4;
constexpr int kCellColours = 12;
// A piece has no keying pixel: its key slot holds the black around it,
// which the composer leaves transparent.
constexpr std::uint32_t kBlackSlot = kKeySlot;
// Neighbouring cells, across and down, differ by 1 and by 5 slots of 12.
constexpr int kRowStep = 5;
constexpr int kCheckerSquare = 8;

// Rows of 3-pixel digits, top to bottom, high bit on the left.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Channels stay within 0x38..0xD7: never black, never the key or border colour.
std::uint32_t ColourOf(int file, int id, int salt) {
    const std::uint32_t h = Mix(static_cast<std::uint32_t>(file) * 0x9E3779B1u ^
                                Mix(static_cast<std::uint32_t>(id) * 0x85EBCA6Bu + static_cast<std::uint32_t>(salt)));
    auto channel = [h](int shift) { return 0x38u + ((h >> shift) & 0xFFu) % 0xA0u; };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

class Picture {
public:
    Picture(int w, int h) : w_(w), h_(h), dib_(w, h, 4) {}

    void Set(int x, int y, std::uint32_t slot) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) dib_.Pixel(x, y, slot);
    }
    void Fill(int x0, int y0, int w, int h, std::uint32_t slot) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Set(x, y, slot);
    }
    void Outline(int x0, int y0, int w, int h, std::uint32_t slot) {
        Fill(x0, y0, w, 1, slot);
        Fill(x0, y0 + h - 1, w, 1, slot);
        Fill(x0, y0, 1, h, slot);
        Fill(x0 + w - 1, y0, 1, h, slot);
    }
    // The number centred in the area, as large as fits; nothing when even
    // the smallest size does not fit inside the border.
    void Number(int x0, int y0, int w, int h, int value) {
        const std::string text = std::to_string(value);
        const int n = static_cast<int>(text.size());
        const int scale = std::min({(w - 4) / (4 * n), (h - 4) / 6, 8});
        if (scale < 1) return;
        const int left = x0 + (w - (4 * n - 1) * scale) / 2, top = y0 + (h - 5 * scale) / 2;
        for (int i = 0; i < n; ++i) {
            const auto& glyph = kDigits[text[static_cast<std::size_t>(i)] - '0'];
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 3; ++c)
                    if ((glyph[r] >> (2 - c)) & 1)
                        Fill(left + (4 * i + c) * scale, top + r * scale, scale, scale, kInkSlot);
        }
    }
    morvane::test::DibWriter& Dib() { return dib_; }

private:
    int w_, h_;
    morvane::test::DibWriter dib_;
};

}  // namespace

std::uint32_t ArtWriter::BaseColour(int file, int id) { return ColourOf(file, id, 0); }

std::uint32_t ArtWriter::CellColour(int file, int id, int cell) { return ColourOf(file, id, cell % kCellColours + 1); }

std::vector<std::uint8_t> ArtWriter::Bitmap(const ArtRow& row, int id) {
    std::vector<std::uint32_t> palette = {ColourOf(row.file, id, 0), kBorder, kInk, kPixelKey};
    for (int k = 0; k < kCellColours; ++k) palette.push_back(ColourOf(row.file, id, k + 1));
    if (row.kind == ArtKind::Piece) palette[kBlackSlot] = 0;
    Picture picture(row.width, row.height);
    picture.Fill(0, 0, row.width, row.height, kBase);
    switch (row.kind) {
        case ArtKind::Flat:
            picture.Outline(0, 0, row.width, row.height, kBorderSlot);
            picture.Number(0, 0, row.width, row.height, id);
            break;
        case ArtKind::Checker:
            for (int y = 0; y < row.height; y += kCheckerSquare)
                for (int x = 0; x < row.width; x += kCheckerSquare)
                    if ((x / kCheckerSquare + y / kCheckerSquare) % 2 != 0)
                        picture.Fill(x, y, kCheckerSquare, kCheckerSquare, kFirstCell);
            picture.Outline(0, 0, row.width, row.height, kBorderSlot);
            picture.Number(0, 0, row.width, row.height, id);
            break;
        case ArtKind::Sheet:
        case ArtKind::Strip:
            for (int cy = 0; cy * row.cellHeight < row.height; ++cy) {
                for (int cx = 0; cx * row.cellWidth < row.width; ++cx) {
                    const int x = cx * row.cellWidth, y = cy * row.cellHeight;
                    picture.Fill(x, y, row.cellWidth, row.cellHeight,
                                 kFirstCell + static_cast<std::uint32_t>((cx + kRowStep * cy) % kCellColours));
                    picture.Outline(x, y, row.cellWidth, row.cellHeight, kBorderSlot);
                    // More frames than cell colours: the number tells them apart.
                    if (row.kind == ArtKind::Strip) picture.Number(x, y, row.cellWidth, row.cellHeight, cx);
                }
            }
            if (row.kind == ArtKind::Sheet)
                picture.Number(0, 0, std::min(row.cellWidth, row.width), std::min(row.cellHeight, row.height), id);
            break;
        case ArtKind::Cells:
            for (int cy = 0; cy * row.cellHeight < row.height; ++cy) {
                for (int cx = 0; cx * row.cellWidth < row.width; ++cx) {
                    const int x = cx * row.cellWidth, y = cy * row.cellHeight, half = row.cellHeight / 2;
                    picture.Fill(x, y, row.cellWidth, row.cellHeight,
                                 kFirstCell + static_cast<std::uint32_t>((cx + kRowStep * cy) % kCellColours));
                    picture.Outline(x, y, row.cellWidth, row.cellHeight, kBorderSlot);
                    picture.Number(x, y, row.cellWidth, half, cx);
                    picture.Number(x, y + half, row.cellWidth, row.cellHeight - half, cy);
                }
            }
            break;
        case ArtKind::Regions:
            for (int i = 0; i < row.regionCount; ++i) {
                const ArtRegion& r = row.regions[i];
                const int w = r.right - r.left, h = r.bottom - r.top;
                picture.Fill(r.left, r.top, w, h, kFirstCell + static_cast<std::uint32_t>(i % kCellColours));
                // Boxes too thin for a border stay one colour.
                if (w > 2 && h > 2) picture.Outline(r.left, r.top, w, h, kBorderSlot);
                if (r.number >= 0) picture.Number(r.left, r.top, w, h, r.number);
            }
            break;
        case ArtKind::Piece:
            picture.Fill(0, 0, row.width, row.height, kBlackSlot);
            picture.Fill(row.keyX, row.keyY, row.cellWidth, row.cellHeight, kBase);
            picture.Outline(row.keyX, row.keyY, row.cellWidth, row.cellHeight, kBorderSlot);
            picture.Number(row.keyX, row.keyY, row.cellWidth, row.cellHeight, id);
            break;
    }
    if (row.key == ArtKey::Pixel) picture.Set(row.keyX, row.keyY, kKeySlot);
    return picture.Dib().Palette(std::move(palette)).Packed();
}

std::vector<std::uint8_t> ArtWriter::GraphicsFile(int file) {
    morvane::test::PeWriter pe;
    for (const ArtRow& row : kArtRows) {
        if (row.file != file) continue;
        for (int id = row.firstId; id <= row.lastId; ++id)
            pe.AddBitmap(static_cast<std::uint16_t>(id), Bitmap(row, id));
    }
    return pe.Write();
}
