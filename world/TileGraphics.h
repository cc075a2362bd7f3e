#pragma once
// The cache of ground tiles: graphic g is picture g + 100 of graphics file 3,
// freed after 1000 undrawn ageing passes.

#include "world/GraphicCache.h"
#include "world/GraphicWrapper.h"
#include "world/TileResource.h"

using TileWrapper = GraphicWrapper<TileResource>;

class TileGraphics : public GraphicCache<TileWrapper, 1000> {
public:
    static constexpr int kGraphicsFile = 3;

    explicit TileGraphics(char = 0) {}
    void LoadPendingGraphic();

private:
    int fileHandle = 0;  // as the last loading step opened the file
};
