#pragma once
// The picture of the message board and the quest list while one is open: two
// 484 x 290 frames one above the other.

#include <utility>

#include "runtime/gfx/Rect.h"
#include "windows/HolderPicture.h"
#include "world/ResourceSurface.h"

class MsgBoardGraphics {
public:
    // Fills the picture from bitmap `id` of the open graphics file `file`,
    // unkeyed: the bitmap's width and height, or (-1, -1).
    std::pair<int, int> LoadSurface(int file, int id) { return LoadHolderPicture(surface, file, id, HolderKey::None); }

    // The first frame for n = 0, the second for any n above.
    static constexpr morvane::gfx::Rect GetFrameRect(int n) {
        const int m = n > 0 ? 1 : 0;
        return {0, 290 * m, 484, 290 * m + 290};
    }

    ResourceSurface surface;
};
