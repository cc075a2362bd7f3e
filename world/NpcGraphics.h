#pragma once
// The cache of NPC sheets: NPC graphic g is the pictures 40g + 61 to 40g + 78
// of graphics file 21, loaded in stages, freed after 1000 undrawn ageing
// passes.

#include "world/GraphicCache.h"
#include "world/NpcWrapper.h"

class NpcGraphics : public GraphicCache<NpcWrapper, 1000> {
public:
    static constexpr int kGraphicsFile = 21;
    // Entries whose stage runs in one loading step.
    static constexpr int kTakenPerStep = 2;
    static constexpr int kLoadedStage = 5;

    explicit NpcGraphics(char = 0) {}
    // One stage of up to two waiting NPCs.
    void LoadPendingGraphic();
    // Loads the standing frames of g at once, so a new NPC shows on the
    // frame it appears; the other stages follow from the loading steps.
    bool LoadGraphicNow(int unused, int g);

    static int FirstBitmap(int g) { return 40 * g + 61; }

private:
    enum class Outcome { Failed, Advanced, EndsStep };

    Outcome RunStage(NpcWrapper& entry);
    Outcome CreateSheets(NpcWrapper& entry);
    bool LoadStandingFrames(NpcWrapper& entry);
    void LoadWalkFrames(NpcWrapper& entry);
    bool LoadAttackFrames(NpcWrapper& entry);
    bool LoadFramePair(NpcWrapper& entry, int frame, int frontId, int backId);

    int fileHandle = 0;  // as the last loading step opened the file
};
