#pragma once
// The pictures of the shop and report windows, made and filled by the graphics controller
// while the window is open; the window draws from them.

#include "world/ResourceSurface.h"

class ShopGraphics {
public:
    // Each loader fills its picture from bitmap `id` of the open graphics
    // file `file`; false when the bitmap is missing.
    bool LoadBackground(int file, int id) { return background.Load(file, id).first != -1; }
    bool LoadItemSlot(int file, int id) { return itemSlot.Load(file, id).first != -1; }

    ResourceSurface background;
    ResourceSurface itemSlot;
};
