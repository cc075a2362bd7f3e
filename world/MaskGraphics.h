#pragma once
// The cache of overlays (masks): graphic g is picture g + 100 of graphics file
// 5, freed after 1000 undrawn ageing passes.

#include "world/GraphicCache.h"
#include "world/GraphicWrapper.h"
#include "world/MaskResource.h"

using MaskWrapper = SizedGraphicWrapper<MaskResource>;

class MaskGraphics : public GraphicCache<MaskWrapper, 1000> {
public:
    static constexpr int kGraphicsFile = 5;

    explicit MaskGraphics(char = 0) {}
    void LoadPendingGraphic();

private:
    int fileHandle = 0;  // as the last loading step opened the file
};
