#pragma once
// The NPCs in view, in draw order (by y, then x), the steps the timers call,
// and the placement of each NPC graphic that its sheets are loaded by.

#include <unordered_map>
#include <vector>

#include "app/DrawRate.h"
#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "world/NpcPlacement.h"

class Npcs {
public:
    struct Npc {
        int index = 0;  // as the server numbers the NPCs of the map
        int npcId = 0;  // 1-based record id in the NPC data set
        int graphic = 0;
        unsigned char idleCounter = 0;
        bool dying = false;
        short deathTimer = 0;
        bool hoverLabelShown = false;
        System::AnsiString name;
        unsigned char redraw = 0;
        bool walkRequested = false;
        bool walking = false;
        int walkDirection = 0;
        MorvaneWalkFrame walkFrame;
        bool attackRequested = false;
        bool attacking = false;
        int attackDirection = 0;
        int attackFrame = 0;
        bool effectStarting = false;
        bool effectPlaying = false;
        int effect = 0;
        int effectFrame = 0;
        int effectLastFrame = 0;
        int effectLoopsLeft = 0;
        bool effectLayers[3] = {};
        int targetX = 0;
        int targetY = 0;
        int targetDirection = 0;
        int targetWalkDirection = 0;
        int x = 0;
        int y = 0;
        int direction = 0;  // 0 down, 1 left, 2 up, 3 right
        bool barShown = false;
        bool barRequested = false;
        unsigned char barKind = 0;
        int barTimer = 0;
        unsigned char barFill[3] = {};
        bool damageShown = false;
        bool damageRequested = false;
        int damageDigits = 0;
        int damageTimer = 0;
        int damageAmount = 0;
        unsigned char damageKind = 0;
    };

    // The NPC graphics there are.
    static constexpr int kFirstGraphic = 1;
    static constexpr int kLastGraphic = 1636;

    explicit Npcs(char preloadGraphics);

    // The pointer over the map view; for now it only notes what it heard.
    void SetMousePosition(int x, int y) { moves.Hear(x, y); }
    void Animate();
    void RemoveExpiredNpcs();
    void Clear();
    // An NPC the server reports on the map. A listed index comes back to
    // life with the new graphic, name and direction (its data id kept) and
    // moves when its cell changed; a graphic there is none of is ignored.
    void AddNpc(int index, int npcId, int graphic, System::AnsiString name, int x, int y, int direction);
    // The data-set id of the NPC with the index, dying or not; -1 for none.
    int GetNpcId(int index) const;
    // True when a living NPC has the index.
    bool HasNpc(int index) const;
    Npc GetNpc(int listIndex) const { return list[static_cast<size_t>(listIndex)]; }
    // Clears the first set redraw flag and answers true; false when none is set.
    bool ConsumeRedraw();
    int GetCount() const { return static_cast<int>(list.size()); }
    // The graphic's placement; one without an entry stands on its cell,
    // lifted by 12 for the graphics from 240 on.
    NpcPlacement GetPlacement(int graphic) const;

    unsigned char preloadGraphics;
    bool npcHovered = false;  // stand-in for the NPC hover pass; drop at merge
    std::vector<Npc> list;
    std::unordered_map<int, NpcPlacement> placements;
    MoveTrace moves;  // the router's moves the NPCs heard
};
