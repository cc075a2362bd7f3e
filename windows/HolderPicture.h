#pragma once
// How a window's holder fills one of its pictures: a missing bitmap changes
// nothing; otherwise the surface is made again at the bitmap's size, its
// rectangle set and the bitmap drawn, and the answer is the bitmap's width
// and height, or (-1, -1) when it is missing or cannot be drawn. Holders
// differ only in when black becomes the picture's key.

#include <utility>

#include "world/GfxTransfers.h"
#include "world/ResourceSurface.h"

enum class HolderKey {
    None,        // a background, copied whole
    OnceLoaded,  // item slots and parts: keyed even when the drawing fails
    OnceDrawn,   // the crafting background: keyed only when drawn
};

inline std::pair<int, int> LoadHolderPicture(ResourceSurface& picture, int file, int id, HolderKey key) {
    GfxTransfers* transfers = ResourceSurface::Transfers();
    if (transfers == nullptr || !transfers->LoadResourceBitmap(file, id)) return {-1, -1};
    const int width = transfers->loadedWidth;
    const int height = transfers->loadedHeight;
    // Made again, the surface has no key until one is set.
    picture.Make(width, height);
    picture.rect = {0, 0, width, height};
    const bool drawn = picture.DrawLoaded();
    if (key == HolderKey::OnceLoaded || (key == HolderKey::OnceDrawn && drawn)) picture.KeyBlack();
    return drawn ? std::pair<int, int>{width, height} : std::pair<int, int>{-1, -1};
}
