#pragma once
// Draws the synthetic bitmaps of the art table so that a screenshot shows
// which bitmap sits where: a colour of its own per file and id, a light
// border, the id in dark digits, sheets cell by cell, ground tiles as a
// checker. Sixteen-colour bitmaps keep the data folder small.

#include <cstdint>
#include <vector>

#include "ArtTable.h"

class ArtWriter {
public:
    // The packed bitmap of one id of a row.
    static std::vector<std::uint8_t> Bitmap(const ArtRow& row, int id);
    // A graphics file with every bitmap the table gives for that file number.
    static std::vector<std::uint8_t> GraphicsFile(int file);

    // A bitmap's own colours (0x00RRGGBB): its base, and the cells of a
    // sheet or the squares of a ground tile's checker from cell 0 on.
    static std::uint32_t BaseColour(int file, int id);
    static std::uint32_t CellColour(int file, int id, int cell);

    // Colours the pictures use besides their own (0x00RRGGBB).
    static constexpr std::uint32_t kBorder = 0xF0F0F0;
    static constexpr std::uint32_t kInk = 0x181818;
    static constexpr std::uint32_t kPixelKey = 0xFF00FF;
};
