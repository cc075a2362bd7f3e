#pragma once
// The picture of an open picture document, made and filled by the graphics
// controller while the window is open; the window draws from it.

#include <utility>

#include "runtime/ProjectValues.h"
#include "world/GfxTransfers.h"
#include "world/ResourceSurface.h"

class VisualDocGraphics {
public:
    // The document's picture from bitmap `id` of the open graphics file;
    // answers its width and height, (-1, -1) when it is missing. A picture
    // whose side is 0 or above the largest kept is answered with its size
    // but no surface is made for it: the document number comes from data
    // the server can replace.
    std::pair<int, int> LoadSurface(int file, int id) {
        GfxTransfers* transfers = ResourceSurface::Transfers();
        if (transfers == nullptr || !transfers->LoadResourceBitmap(file, id)) return {-1, -1};
        const int w = transfers->loadedWidth, h = transfers->loadedHeight;
        if (!Fits(w, h)) return {w, h};
        surface.Make(w, h);
        surface.rect = {0, 0, w, h};
        const bool drawn = surface.DrawLoaded();
        surface.KeyBlack();
        return drawn ? std::pair<int, int>{w, h} : std::pair<int, int>{-1, -1};
    }
    static bool Fits(int w, int h) {
        return w > 0 && h > 0 && w <= morvane::values::kMaxDocumentSide && h <= morvane::values::kMaxDocumentSide;
    }

    ResourceSurface surface;
};
