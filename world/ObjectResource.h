#pragma once
// One frame of a map object; the ink test refuses an all-black bitmap.

#include <utility>

#include "world/ResourceSurface.h"

class ObjectResource {
public:
    // Fills the resource from a bitmap of a graphics file and answers its
    // width and height, (-1, -1) when the bitmap is missing (or, with the ink
    // test, blank).
    std::pair<int, int> LoadSurface(int file, int id, bool inkTest) { return picture.Load(file, id, inkTest); }
    const morvane::gfx::Rect& GetFrameRect(int) const { return picture.rect; }

    ResourceSurface picture;
};
