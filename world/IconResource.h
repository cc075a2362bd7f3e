#pragma once
// One sheet of spell and skill icons, in 34 by 32 cells.

#include <utility>

#include "world/ResourceSurface.h"

class IconResource {
public:
    // Fills the resource from a bitmap of a graphics file and answers its
    // width and height, (-1, -1) when the bitmap is missing.
    std::pair<int, int> LoadSurface(int file, int id) { return picture.Load(file, id); }
    // Icons 0 and 1 have cells of their own; any other number shows the
    // first cell.
    static morvane::gfx::Rect GetIconRect(int icon) {
        const int left = (icon == 0 || icon == 1) ? 34 * icon : 0;
        return {left, 0, left + 34, 32};
    }

    ResourceSurface picture;
};
