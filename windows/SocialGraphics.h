#pragma once
// The picture of the friend and ignore list window while it is open.

#include <utility>

#include "runtime/gfx/Rect.h"
#include "windows/HolderPicture.h"
#include "world/ResourceSurface.h"

class SocialGraphics {
public:
    // Fills the picture from bitmap `id` of the open graphics file `file`,
    // unkeyed: the bitmap's width and height, or (-1, -1).
    std::pair<int, int> LoadSurface(int file, int id) { return LoadHolderPicture(surface, file, id, HolderKey::None); }

    ResourceSurface surface;
};
