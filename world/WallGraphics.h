#pragma once
// The cache of walls: graphic g is picture g + 100 of graphics file 6, freed
// after 2000 undrawn ageing passes.

#include "world/GraphicCache.h"
#include "world/GraphicWrapper.h"
#include "world/WallResource.h"

using WallWrapper = SizedGraphicWrapper<WallResource>;

class WallGraphics : public GraphicCache<WallWrapper, 2000> {
public:
    static constexpr int kGraphicsFile = 6;

    explicit WallGraphics(char = 0) {}
    void LoadPendingGraphic();
    // Loads wall g at once unless it has an entry; an opening door shows
    // its open graphic on the same frame.
    void LoadGraphicNow(int g);

private:
    int fileHandle = 0;  // as the last loading step opened the file
};
