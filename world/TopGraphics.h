#pragma once
// The cache of top-layer graphics: graphic g is picture g + 100 of graphics
// file 7, freed after 500 undrawn ageing passes.

#include "world/GraphicCache.h"
#include "world/GraphicWrapper.h"
#include "world/TopResource.h"

using TopWrapper = GraphicWrapper<TopResource>;

class TopGraphics : public GraphicCache<TopWrapper, 500> {
public:
    static constexpr int kGraphicsFile = 7;

    explicit TopGraphics(char = 0) {}
    void LoadPendingGraphic();

private:
    int fileHandle = 0;  // as the last loading step opened the file
};
