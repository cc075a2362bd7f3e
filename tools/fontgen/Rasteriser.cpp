/*
 * Turns each byte of the 8-bit code page into a glyph cell as tall as the text line, by way of
 * FreeType. Both render methods pass their glyphs through the same cell copy, so outline and
 * strike glyphs share one layout with the baseline at the metrics' ascent. Embolden works on a
 * finished set and needs the cell height that set was rendered with. If FreeType fails to start,
 * that shows only later, when a render method returns false.
 */
#include "Rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace fontgen {

namespace {

// Indexed by the byte minus 0x80, so byte 0x80 gives 0x20AC; a 0 entry becomes an empty glyph.
constexpr std::uint16_t kHighHalf[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }

// Places the slot's bitmap into a full-line cell with the baseline at the
// metrics' ascent; rows outside the cell are cut.
void ToCell(FT_GlyphSlot slot, const FaceMetrics& m, CellGlyph& g) {
    const FT_Bitmap& bm = slot->bitmap;
    // FreeType counts in 1/64 pixel, and adding 32 rounds to the nearest: 480 (7.5 pixels) becomes
    // 8.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.width = static_cast<int>(bm.width);
    g.coverage.assign(static_cast<std::size_t>(g.width) * m.height, 0);
    // bitmap_top counts rows up from the baseline: with ascent 13 and bitmap_top 9 the bitmap
    // starts at row 4.
    const int top = m.ascent - slot->bitmap_top;
    for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
        const int y = top + r;
        if (y < 0 || y >= m.height) continue;
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            std::uint8_t v = 0;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels share a byte, leftmost in the highest bit: x = 10 reads byte 1
                // shifted right by 5.
                v = ((row[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
            } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                v = static_cast<std::uint8_t>(bm.num_grays == 256 ? row[x] : row[x] * 255 / (bm.num_grays - 1));
            }
            g.coverage[static_cast<std::size_t>(y) * g.width + x] = v;
        }
    }
    if (g.width == 0) g.coverage.clear();
}

}  // namespace

std::uint32_t CodePointOf(std::uint8_t byte) {
    if (byte < 0x20 || byte == 0x7F) return 0;
    if (byte >= 0x80 && byte < 0xA0) return kHighHalf[byte - 0x80];
    // The remaining bytes have the same value in Unicode as in the code page.
    return byte;
}

Rasteriser::Rasteriser() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

Rasteriser::~Rasteriser() {
    if (library_ != nullptr) FT_Done_FreeType(Lib(library_));
}

bool Rasteriser::RenderScalable(const std::string& path, int size, bool mono, const FaceMetrics& m, GlyphSet& out,
                                std::string& error) {
    FT_Face face = nullptr;
    if (library_ == nullptr || FT_New_Face(Lib(library_), path.c_str(), 0, &face) != 0) {
        error = "cannot open " + path;
        return false;
    }
    // The size is in 1/64 points and a width of 0 means the same as the height; 12 points at 96
    // dpi give a 16-pixel em.
    bool ok = FT_IS_SCALABLE(face) && FT_Set_Char_Size(face, 0, size * 64, 96, 96) == 0;
    const FT_Int32 load = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    const FT_Render_Mode mode = mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    for (int b = 0; ok && b < 256; ++b) {
        CellGlyph& g = out[b];
        // Clearing first leaves a skipped byte empty with no advance, even when the caller reuses
        // a set.
        g = CellGlyph{};
        const std::uint32_t cp = CodePointOf(static_cast<std::uint8_t>(b));
        // Index 0 is the font's missing-glyph shape, which is skipped, not drawn.
        const FT_UInt index = cp == 0 ? 0 : FT_Get_Char_Index(face, cp);
        if (index == 0) continue;
        if (FT_Load_Glyph(face, index, load) != 0 || FT_Render_Glyph(face->glyph, mode) != 0) {
            ok = false;
            break;
        }
        ToCell(face->glyph, m, g);
    }
    if (!ok && error.empty()) error = "cannot render " + path;
    FT_Done_Face(face);
    return ok;
}

// Leaves the error untouched when no strike fits, which the caller takes as leave to fall back on
// outlines; an error is set only when a matching strike fails to render.
bool Rasteriser::RenderStrike(const std::string& path, const FaceMetrics& m, GlyphSet& out, std::string& error) {
    if (library_ == nullptr) return false;
    for (FT_Long i = 0;; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(Lib(library_), path.c_str(), i, &face) != 0) return false;
        const FT_Long faces = face->num_faces;
        bool match = false;
        // The size must be selected before its metrics are read below.
        if (face->num_fixed_sizes > 0 && face->num_charmaps > 0 && FT_Select_Size(face, 0) == 0 &&
            FT_Set_Charmap(face, face->charmaps[0]) == 0) {
            match = (face->size->metrics.height >> 6) == m.height && (face->size->metrics.ascender >> 6) == m.ascent;
        }
        if (match) {
            bool ok = true;
            for (int b = 0; ok && b < 256; ++b) {
                CellGlyph& g = out[b];
                g = CellGlyph{};
                // The strike's own character map is the 8-bit code page.
                if (CodePointOf(static_cast<std::uint8_t>(b)) == 0) continue;
                const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(b));
                if (index == 0) continue;
                ok = FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0;
                if (ok) ToCell(face->glyph, m, g);
            }
            FT_Done_Face(face);
            if (!ok) error = "cannot render " + path;
            return ok;
        }
        FT_Done_Face(face);
        if (i + 1 >= faces) return false;
    }
}

void Embolden(GlyphSet& glyphs, int cellHeight) {
    for (CellGlyph& g : glyphs) {
        if (g.width == 0) continue;
        const int w = g.width + 1;
        std::vector<std::uint8_t> bold(static_cast<std::size_t>(w) * cellHeight, 0);
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint8_t here = x < g.width ? g.coverage[static_cast<std::size_t>(y) * g.width + x] : 0;
                // Beyond either edge counts as blank, so a row 0, 255, 0 becomes 0, 255, 255, 0.
                const std::uint8_t left = x > 0 ? g.coverage[static_cast<std::size_t>(y) * g.width + x - 1] : 0;
                bold[static_cast<std::size_t>(y) * w + x] = std::max(here, left);
            }
        }
        // Replaced only now, since the loops above index the old coverage by the old width.
        g.width = w;
        g.coverage = std::move(bold);
    }
}

}  // namespace fontgen
