#pragma once
// Draws the synthetic bitmaps of the art table as the things they stand
// for: the map's ground, walls and objects (ArtMap), the figures of the
// characters and NPCs (ArtSheets), items and icons (ArtItems), and the
// interface's panels, buttons and sheets (ArtUi). Each picture keeps its
// file and id in small digits where it has room, and the key file of the
// folder names every bitmap.

#include <cstdint>
#include <string>
#include <vector>

#include "ArtTable.h"

class ArtWriter {
public:
    // The packed bitmap of one id of a row.
    static std::vector<std::uint8_t> Bitmap(const ArtRow& row, int id);
    // A graphics file with every bitmap the table gives for that file number.
    static std::vector<std::uint8_t> GraphicsFile(int file);
    // The same file in the sample theme's colours: red and blue change
    // places, so that every picture is there and the theme shows that it
    // took (black stays black, and no two colours of a picture meet).
    static std::vector<std::uint8_t> ThemeGraphicsFile(int file);
    // Every colour the bitmaps of a graphics file draw with.
    static std::vector<std::uint32_t> Colours(int file);
    // Every colour one bitmap draws with.
    static std::vector<std::uint32_t> ColoursOf(int file, int id);
    // The colour (0x00RRGGBB) a bitmap has at a point; 0 where it draws
    // nothing or has no such bitmap.
    static std::uint32_t PixelOf(int file, int id, int x, int y);
    // What each file's bitmaps show, a line a row of the table.
    static std::string Key();

    // A panel's or window's own colour (0x00RRGGBB), and the cells of a
    // sheet or the boxes of a cut sheet from cell 0 on: each bitmap its own.
    static std::uint32_t BaseColour(int file, int id);
    static std::uint32_t CellColour(int file, int id, int cell);
    // The main colour of a hair bitmap of a style and colour.
    static std::uint32_t HairColour(int style, int colour);
};
