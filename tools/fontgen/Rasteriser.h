#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "FaceKind.h"

namespace fontgen {

struct CellGlyph {
    int advance = 0;
    int left = 0;
    int width = 0;
    std::vector<std::uint8_t> coverage;  // width * cell height, rows from the line top
};

using GlyphSet = std::array<CellGlyph, 256>;

// Renders the 256 byte values of Windows-1252 text with FreeType, either
// from a scalable outline font or from a bitmap strike of a raster font.
class Rasteriser {
public:
    Rasteriser();
    ~Rasteriser();
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;

    // Outline font at `size` points, 96 dpi; antialiased unless mono.
    bool RenderScalable(const std::string& path, int size, bool mono, const FaceMetrics& m, GlyphSet& out,
                        std::string& error);
    // The strike of a raster font file whose cell height and ascent equal
    // the metrics'; false when the file has none.
    bool RenderStrike(const std::string& path, const FaceMetrics& m, GlyphSet& out, std::string& error);

private:
    void* library_ = nullptr;
};

// Synthetic bold of a raster face: every row ORed with itself one pixel to
// the right; the advance stays (the face's overhang pays for the column).
void Embolden(GlyphSet& glyphs, int cellHeight);

// The Unicode code point of a Windows-1252 byte, 0 for the bytes that get
// an empty glyph (controls, DEL and the five unassigned bytes).
std::uint32_t CodePointOf(std::uint8_t byte);

}  // namespace fontgen
