#pragma once
// The cache of spell and skill icon sheets: graphic g is picture g + 100 of
// graphics file 25, never freed.

#include "world/GraphicCache.h"
#include "world/GraphicWrapper.h"
#include "world/IconResource.h"

using IconWrapper = GraphicWrapper<IconResource>;

class IconGraphics : public GraphicCache<IconWrapper, kNeverPurged> {
public:
    static constexpr int kGraphicsFile = 25;

    explicit IconGraphics(char = 0) {}
    void LoadPendingGraphic();
    // Icons stay until the program ends, also across logouts; the age
    // still restarts whenever one is drawn.
    IconWrapper* GetGraphic(int g);
    void ReleaseGraphics() = delete;
    void ReopenLibrary() = delete;
    int GetGraphicCount() const = delete;

private:
    int fileHandle = 0;  // as the last loading step opened the file
};
