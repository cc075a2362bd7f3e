#pragma once
// The cache of shadows (blends): graphic g is picture g + 100 of graphics file
// 22, freed after 1000 undrawn ageing passes.

#include "world/BlendResource.h"
#include "world/GraphicCache.h"
#include "world/GraphicWrapper.h"

using BlendWrapper = SizedGraphicWrapper<BlendResource>;

class BlendGraphics : public GraphicCache<BlendWrapper, 1000> {
public:
    static constexpr int kGraphicsFile = 22;

    explicit BlendGraphics(char = 0) {}
    void LoadPendingGraphic();

private:
    int fileHandle = 0;  // as the last loading step opened the file
};
