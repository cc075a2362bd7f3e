#pragma once
// The pictures of the friend and ignore window, made and filled by the graphics controller
// while the window is open; the window draws from them.

#include "world/ResourceSurface.h"

class SocialGraphics {
public:
    // Each loader fills its picture from bitmap `id` of the open graphics
    // file `file`; false when the bitmap is missing.
    bool LoadSurface(int file, int id) { return surface.Load(file, id).first != -1; }

    ResourceSurface surface;
};
