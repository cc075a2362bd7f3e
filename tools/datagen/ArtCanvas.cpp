/*
 * Paints shapes and pixel text into a flat array of colours and turns the finished picture into a
 * packed bitmap. The shapes end in Set, which clips to the picture and skips kNone, so none of
 * them can erase what lies below. Reads outside the picture give kNone, which lets Outline look at
 * neighbours without bounds tests of its own. Packed counts the distinct colours to choose a bit
 * depth, so it belongs after the last drawing call.
 */
#include "ArtCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/support/DibWriter.h"

namespace {

// The 3 by 5 font: five rows a glyph, top to bottom, high bit on the left.
struct Glyph {
    // Matched exactly by Find, so a small letter needs Upper first unless the table holds it, as
    // it does 'x'.
    char c;
    // In the 3-column table 4 is the left pixel, 1 the right and 7 the full row; the narrow signs
    // use bit 0 alone.
    std::uint8_t rows[5];
};
// clang-format off
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}},
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'+', {0, 2, 7, 2, 0}}, {'/', {1, 1, 2, 4, 4}}, {'!', {2, 2, 2, 0, 2}},
    {'?', {6, 1, 2, 0, 2}}, {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}}, {'@', {7, 5, 7, 4, 7}},
    {'%', {5, 1, 2, 4, 5}}, {'x', {0, 5, 2, 5, 0}},
};
// Narrow signs: one column.
constexpr Glyph kNarrow[] = {
    {'.', {0, 0, 0, 0, 1}}, {':', {0, 1, 0, 1, 0}}, {'\'', {1, 1, 0, 0, 0}}, {',', {0, 0, 0, 1, 1}},
};
// clang-format on

const Glyph* Find(const Glyph* table, std::size_t n, char c) {
    for (std::size_t i = 0; i < n; ++i)
        if (table[i].c == c) return &table[i];
    return nullptr;
}

// Leaves 'x' alone because it has a glyph of its own, lower and smaller than the capital.
char Upper(char c) { return (c >= 'a' && c <= 'z' && c != 'x') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Each step can be undone, so different inputs give different hashes. An input of 0 stays 0.
std::uint32_t ArtCanvas::Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

ArtCanvas::ArtCanvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, kNone) {}

std::uint32_t ArtCanvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return kNone;
    return px_[static_cast<std::size_t>(y) * w_ + x];
}

// Keeps the low 24 bits only, so stored colours compare equal whatever the top byte held.
void ArtCanvas::Set(int x, int y, std::uint32_t colour) {
    if (colour == kNone || x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<std::size_t>(y) * w_ + x] = colour & 0xFFFFFF;
}

void ArtCanvas::Clear(int x, int y) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = kNone;
}

// Clips before looping, so an oversized rectangle costs no more than the canvas; a zero or
// negative size draws nothing.
void ArtCanvas::Fill(int x0, int y0, int w, int h, std::uint32_t colour) {
    for (int y = std::max(y0, 0); y < std::min(y0 + h, h_); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, w_); ++x) Set(x, y, colour);
}

void ArtCanvas::Frame(int x, int y, int w, int h, std::uint32_t colour) {
    Fill(x, y, w, 1, colour);
    Fill(x, y + h - 1, w, 1, colour);
    Fill(x, y, 1, h, colour);
    Fill(x + w - 1, y, 1, h, colour);
}

// Draws one ring per pixel of width and stops when the rings meet: a 5 by 5 box takes three at
// most. Dark comes after light and so owns the top right and bottom left corners.
void ArtCanvas::Bevel(int x, int y, int w, int h, std::uint32_t light, std::uint32_t dark, int width) {
    for (int i = 0; i < width && 2 * i < std::min(w, h); ++i) {
        Fill(x + i, y + i, w - 2 * i, 1, light);
        Fill(x + i, y + i, 1, h - 2 * i, light);
        Fill(x + i, y + h - 1 - i, w - 2 * i, 1, dark);
        Fill(x + w - 1 - i, y + i, 1, h - 2 * i, dark);
    }
}

// Bresenham's line: err tracks the distance from the true line, and x0, y0 serve as the moving
// point. Both ends are drawn, and equal ends give one dot.
void ArtCanvas::Line(int x0, int y0, int x1, int y1, std::uint32_t colour, int thickness) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // Splits the thickness round the line, with the odd pixel to the right and below: 3 covers -1
    // to 1, while 2 covers 0 to 1.
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    for (;;) {
        for (int oy = lo; oy <= hi; ++oy)
            for (int ox = lo; ox <= hi; ++ox) Set(x0 + ox, y0 + oy, colour);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use this one value, so a step can move in x and y together.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void ArtCanvas::Ellipse(int cx, int cy, int rx, int ry, std::uint32_t colour) {
    // A zero radius makes a straight bar: rx 0 and ry 3 give one column of seven pixels.
    if (rx <= 0 || ry <= 0) {
        Fill(cx - rx, cy - ry, 2 * rx + 1, 2 * ry + 1, colour);
        return;
    }
    // The extra rx * ry rounds the shape off. With both radii 3 the limit is 81 + 9 = 90, which
    // lets in (3, 1) at exactly 90; without it each side would end in a single-pixel tip.
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry + rx * ry) Set(cx + x, cy + y, colour);
}

// From kNone it fills the undrawn pixels; to kNone it changes nothing, because Set ignores that
// colour.
void ArtCanvas::Recolour(int x0, int y0, int w, int h, std::uint32_t from, std::uint32_t to) {
    for (int y = std::max(y0, 0); y < std::min(y0 + h, h_); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, w_); ++x)
            if (At(x, y) == from) Set(x, y, to);
}

// The choice hangs on the seed and the canvas position, not on the rectangle, so overlapping calls
// agree on the texture. `every` must not be 0, since it divides; 1 paints all matching pixels.
void ArtCanvas::Speckle(int x0, int y0, int w, int h, std::uint32_t over, std::uint32_t colour, int every,
                        std::uint32_t seed) {
    for (int y = std::max(y0, 0); y < std::min(y0 + h, h_); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, w_); ++x)
            if (At(x, y) == over && Mix(seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(y * 4099 + x)) %
                                            static_cast<std::uint32_t>(every) ==
                                        0)
                Set(x, y, colour);
}

void ArtCanvas::Outline(int x0, int y0, int w, int h, std::uint32_t colour) {
    // Collected first and painted afterwards: a pixel painted during the scan would count as drawn
    // for its neighbour, and the outline would spread across the row.
    std::vector<std::pair<int, int>> edge;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, h_); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, w_); ++x) {
            if (At(x, y) != kNone) continue;
            // Only the four straight neighbours count, so outer corners stay open.
            const bool touches =
                At(x - 1, y) != kNone || At(x + 1, y) != kNone || At(x, y - 1) != kNone || At(x, y + 1) != kNone;
            if (touches) edge.emplace_back(x, y);
        }
    for (auto [x, y] : edge) Set(x, y, colour);
}

// Must keep the same advances as Text. "A:1" at scale 1 takes 4 + 2 + 4, less the last gap, so 9.
// An unknown sign takes three columns, as in Text.
int ArtCanvas::TextWidth(std::string_view text, int scale, int gap) {
    if (gap < 0) gap = scale;
    int w = 0;
    for (char c : text) {
        if (c == ' ')
            w += 2 * scale + gap;
        else if (Find(kNarrow, std::size(kNarrow), c) != nullptr)
            w += scale + gap;
        else
            w += 3 * scale + gap;
    }
    return w > 0 ? w - gap : 0;
}

int ArtCanvas::Text(int x, int y, std::string_view text, std::uint32_t colour, int scale, int gap) {
    if (gap < 0) gap = scale;
    const int start = x;
    for (char raw : text) {
        const char c = Upper(raw);
        if (c == ' ') {
            x += 2 * scale + gap;
            continue;
        }
        const Glyph* narrow = Find(kNarrow, std::size(kNarrow), c);
        const Glyph* g = narrow != nullptr ? narrow : Find(kGlyphs, std::size(kGlyphs), c);
        const int columns = narrow != nullptr ? 1 : 3;
        if (g != nullptr)
            for (int r = 0; r < 5; ++r)
                for (int col = 0; col < columns; ++col)
                    if ((g->rows[r] >> (columns - 1 - col)) & 1)
                        Fill(x + col * scale, y + r * scale, scale, scale, colour);
        x += columns * scale + gap;
    }
    return x - start - gap;
}

void ArtCanvas::Stamp(int x, int y, int file, int id, std::uint32_t colour) {
    Text(x, y, std::to_string(file) + ":" + std::to_string(id), colour);
}

// Undrawn pixels of the other picture are skipped by Set, so what lies below shows through.
void ArtCanvas::Draw(const ArtCanvas& other, int x0, int y0) {
    for (int y = 0; y < other.h_; ++y)
        for (int x = 0; x < other.w_; ++x) Set(x0 + x, y0 + y, other.At(x, y));
}

std::vector<std::uint32_t> ArtCanvas::Colours() const {
    std::vector<std::uint32_t> seen;
    for (std::uint32_t c : px_)
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
            seen.push_back(c);
            // Stops at 65 entries, enough to tell that there are more than 64.
            if (seen.size() > 64) break;
        }
    return seen;
}

std::vector<std::uint8_t> ArtCanvas::Packed() const {
    std::vector<std::uint32_t> palette;
    bool fits = true;
    for (std::uint32_t c : px_) {
        if (std::find(palette.begin(), palette.end(), c) != palette.end()) continue;
        // Reached only by a colour not yet listed, so exactly 16 still fit and the 17th forces 24
        // bits. kNone counts as one of them.
        if (palette.size() == 16) {
            fits = false;
            break;
        }
        palette.push_back(c);
    }
    if (!fits) {
        morvane::test::DibWriter dib(w_, h_, 24);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) dib.Pixel(x, y, At(x, y));
        return dib.Packed();
    }
    morvane::test::DibWriter dib(w_, h_, 4);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Cannot miss, since the palette was gathered from these same pixels.
            const auto slot = std::find(palette.begin(), palette.end(), At(x, y)) - palette.begin();
            dib.Pixel(x, y, static_cast<std::uint32_t>(slot));
        }
    return dib.Palette(std::move(palette)).Packed();
}
