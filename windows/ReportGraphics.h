#pragma once
// The pictures of the report window, which has a background of its own: the
// background, copied whole, and the keyed item slot.

#include <utility>

#include "windows/HolderPicture.h"
#include "world/ResourceSurface.h"

class ReportGraphics {
public:
    // Each fills its picture from bitmap `id` of the open graphics file
    // `file`: the bitmap's width and height, or (-1, -1).
    std::pair<int, int> LoadBackground(int file, int id) {
        return LoadHolderPicture(background, file, id, HolderKey::None);
    }
    std::pair<int, int> LoadItemSlot(int file, int id) {
        return LoadHolderPicture(itemSlot, file, id, HolderKey::OnceLoaded);
    }

    ResourceSurface background;
    ResourceSurface itemSlot;
};
