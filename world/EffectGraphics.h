#pragma once
// The cache of spell effects: effect e is the up to three layers 3e + 101 to
// 3e + 103 of graphics file 24, freed after 1000 undrawn ageing passes. Its
// size is that of one frame.

#include "world/EffectResource.h"
#include "world/GraphicCache.h"
#include "world/GraphicWrapper.h"

using EffectWrapper = SizedGraphicWrapper<EffectResource>;

class EffectGraphics : public GraphicCache<EffectWrapper, 1000> {
public:
    static constexpr int kGraphicsFile = 24;

    explicit EffectGraphics(char = 0) {}
    void LoadPendingGraphic();
    // Effects stay until the program ends, also across logouts.
    void ReleaseGraphics() = delete;
    void ReopenLibrary() = delete;
    int GetGraphicCount() const = delete;

private:
    int fileHandle = 0;  // as the last loading step opened the file
};
