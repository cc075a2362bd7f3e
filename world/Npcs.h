#pragma once
// The NPCs in view. So far only the list of redraw flags the drawing pass
// and the draw-rate unit use, the steps the timers call, and the placement
// of each NPC graphic that its sheets are loaded by.

#include <unordered_map>
#include <vector>

#include "input/MoveTrace.h"
#include "world/NpcPlacement.h"

class Npcs {
public:
    struct Npc {
        unsigned char redraw = 0;
    };

    explicit Npcs(char preloadGraphics);

    // The pointer over the map view; for now it only notes what it heard.
    void SetMousePosition(int x, int y) { moves.Hear(x, y); }
    void Animate();
    void RemoveExpiredNpcs();
    void Clear();
    // Clears the first set redraw flag and answers true; false when none is set.
    bool ConsumeRedraw();
    int GetCount() const { return static_cast<int>(list.size()); }
    // The graphic's placement; one without an entry stands on its cell,
    // lifted by 12 for the graphics from 240 on.
    NpcPlacement GetPlacement(int graphic) const;

    unsigned char preloadGraphics;
    std::vector<Npc> list;
    std::unordered_map<int, NpcPlacement> placements;
    MoveTrace moves;  // the router's moves the NPCs heard
};
