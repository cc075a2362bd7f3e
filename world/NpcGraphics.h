#pragma once
// The cache of NPC sheets: NPC graphic g is the pictures 40g + 61 to 40g + 78
// of graphics file 21, loaded in stages, freed after 1000 undrawn ageing
// passes.

#include "world/GraphicCache.h"
#include "world/NpcWrapper.h"

class NpcGraphics : public GraphicCache<NpcWrapper, 1000> {
public:
    static constexpr int kGraphicsFile = 21;

    explicit NpcGraphics(char = 0) {}
    // The staged loading (up to two NPCs a step) comes with the NPC sheets;
    // until then nothing loads.
    void LoadPendingGraphic();
};
