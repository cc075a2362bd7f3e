#pragma once
// The cache of map objects, freed after 1000 undrawn ageing passes. Object g
// is picture g + 100 of graphics file 4; an animated object 20000 + k is the
// twelve frames 12k + 101 to 12k + 112 of graphics file 28, loaded in one
// step. It keeps no file handle.

#include "world/GraphicCache.h"
#include "world/ObjectWrapper.h"

class ObjectGraphics : public GraphicCache<ObjectWrapper, 1000> {
public:
    static constexpr int kStaticFile = 4;
    static constexpr int kAnimatedFile = 28;
    static constexpr int kFirstAnimated = 20000;
    static constexpr int kLastAnimated = 24999;
    static constexpr int kAnimatedFrames = 12;

    explicit ObjectGraphics(char = 0) {}
    void LoadPendingGraphic();

private:
    bool LoadStaticFrame(ObjectWrapper& entry);
    void LoadAnimatedFrames(ObjectWrapper& entry);
};
