#pragma once
// The picture of an open picture document, made and filled by the graphics
// controller while the window is open; the window draws from it.

#include <utility>

#include "world/ResourceSurface.h"

class VisualDocGraphics {
public:
    // The document's picture from bitmap `id` of the open graphics file;
    // answers its width and height, (-1, -1) when it is missing.
    std::pair<int, int> LoadSurface(int file, int id) { return surface.Load(file, id); }

    ResourceSurface surface;
};
