#pragma once
// Draws NPCs: the sprite frame from the NPC's sheets, the damage number and
// the health bar over it, and the quest markers over quest NPCs, which are
// gathered while the NPCs are drawn and drawn together once the world is.

#include <chrono>
#include <cstdint>
#include <vector>

#include "world/Npcs.h"
#include "world/ResourceSurface.h"

class NpcGlobalGraphics {
public:
    using Clock = std::chrono::steady_clock;

    // Where one marker goes: the drawn sprite's visible part, in view
    // coordinates, and the marker kind.
    struct QuestMarkerDraw {
        int32_t left, top, right, bottom;
        int32_t kind;
    };
    static constexpr int kMarkerFile = 27;
    static constexpr int kFirstKindIcon = 103;
    static constexpr int kOtherKindIcon = 102;
    static constexpr int kQuestBehaviour = 15;

    // (x, y): the cell's point, sx + 32 (cx - cy) + 310 and sy + 16 (cx + cy)
    // + 173 in view coordinates; shift the screen shake; alpha 255 opaque.
    void DrawNpc(int x, int y, const Npcs::Npc& npc, int shift, int alpha);
    void DrawDamageNumber(int x, int y, const Npcs::Npc& npc);
    void DrawHealthBar(int x, int y, int kind, int fill);
    void DrawQuestMarkers() { DrawQuestMarkersAt(Clock::now()); }
    void DrawQuestMarkersAt(Clock::time_point now);
    // True when markers were drawn and their bob has moved since.
    bool QuestMarkersNeedRedraw() const { return QuestMarkersNeedRedrawAt(Clock::now()); }
    bool QuestMarkersNeedRedrawAt(Clock::time_point now) const;

    // The vertical bob of the markers: -3..3 pixels, about 1.45 s a period.
    static int BobAt(Clock::time_point now);

    std::vector<QuestMarkerDraw> markerDraws;
    ResourceSurface firstKindIcon;
    int32_t firstKindWidth = 0;
    int32_t firstKindHeight = 0;
    ResourceSurface otherKindIcon;
    int32_t otherKindWidth = 0;
    int32_t otherKindHeight = 0;
    bool iconsLoaded = false;
    bool markersDrawn = false;
    int32_t bobOffset = 0;

private:
    void LoadMarkerIcons();
};
