#pragma once
// The picture of an item on the ground and in the windows' item lists.

#include <utility>

#include "world/ResourceSurface.h"

class ItemResource {
public:
    // Fills the resource from a bitmap of a graphics file and answers its
    // width and height, (-1, -1) when the bitmap is missing.
    std::pair<int, int> LoadSurface(int file, int id) { return picture.Load(file, id); }
    const morvane::gfx::Rect& GetFrameRect(int) const { return picture.rect; }

    ResourceSurface picture;
};
