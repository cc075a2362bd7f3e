#pragma once
// The pictures of the musician window, made and filled by the graphics controller
// while the window is open; the window draws from them.

#include "runtime/gfx/Rect.h"
#include "world/ResourceSurface.h"

class MusicianGraphics {
public:
    // Each loader fills its picture from bitmap `id` of the open graphics
    // file `file`; false when the bitmap is missing.
    bool LoadBackground(int file, int id) { return background.Load(file, id).first != -1; }
    bool LoadCellSheet(int file, int id) { return cellSheet.Load(file, id).first != -1; }

    // One note cell of the cell sheet.
    static morvane::gfx::Rect GetCellRect(int column, int row) {
        return {20 * column, 20 * row, 20 * column + 20, 20 * row + 20};
    }

    ResourceSurface background;
    ResourceSurface cellSheet;
};
