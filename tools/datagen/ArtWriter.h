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

    // Colours the pictures use besides their own (0x00RRGGBB).
    static constexpr std::uint32_t kBorder = 0xF0F0F0;
    static constexpr std::uint32_t kInk = 0x181818;
    static constexpr std::uint32_t kPixelKey = 0xFF00FF;
};
