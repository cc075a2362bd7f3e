#pragma once
// The pictures of the crafting window, made and filled by the graphics controller
// while the window is open; the window draws from them.

#include "world/ResourceSurface.h"

class CrafterGraphics {
public:
    // Each loader fills its picture from bitmap `id` of the open graphics
    // file `file`; false when the bitmap is missing.
    bool LoadBackground(int file, int id) { return background.Load(file, id).first != -1; }
    bool LoadParts(int file, int id) { return parts.Load(file, id).first != -1; }

    ResourceSurface background;
    ResourceSurface parts;
};
