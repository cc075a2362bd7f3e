#pragma once
// The NPCs in view, in draw order (by y, then x), the steps the timers call,
// and the placement of each NPC graphic that its sheets are loaded by.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/DrawRate.h"
#include "input/MoveTrace.h"
#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"
#include "world/NpcPlacement.h"

class Balloon;
class NpcResource;

class Npcs {
public:
    // A plain value: a copy shares the balloon pointer without owning it.
    // Only the list frees the balloon, when the entry leaves it.
    struct Npc {
        static constexpr int kQueuedBalloons = 6;

        int index = 0;  // as the server numbers the NPCs of the map
        int npcId = 0;  // 1-based record id in the NPC data set
        int graphic = 0;
        unsigned char idleCounter = 0;
        bool dying = false;
        unsigned char killedByHit = 0;  // a player's hit killed it: its boss bar dies with it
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
        short balloonTimer = 0;
        bool balloonShown = false;
        ::Balloon* balloon = nullptr;
        System::AnsiString queuedTexts[kQueuedBalloons];
        int queuedKinds[kQueuedBalloons] = {};
        int queuedCount = 0;

        // Balloons: one shown, up to six waiting behind it.
        void ShowBalloon(const System::AnsiString& speaker, const System::AnsiString& text, int kind);
        void FreeBalloon();
        void ShowNextBalloon();
        void DrawBalloon() const;

        // Frame 0..8 of the sheets the NPC shows now.
        int GetSpriteFrame() const;
        bool IsFrontFacing() const { return direction == 0 || direction == 3; }
        bool IsMirrored() const { return direction >= 2; }
        // The point moved by the walk step or the attack lunge.
        std::pair<int, int> GetAnimatedPosition(int px, int py) const;
        // The point moved by the graphic's placement, then as above.
        std::pair<int, int> GetSpriteAnchor(int px, int py) const;
        // Whether a screen point lies on the visible part of the sprite.
        bool HitTest(int mouseX, int mouseY) const;
    };

    // The NPC graphics there are.
    static constexpr int kFirstGraphic = 1;
    static constexpr int kLastGraphic = 1636;
    // From this graphic on, a graphic without a placement stands 12 higher
    // and its label height is measured from its sprite.
    static constexpr int kLiftedFrom = 240;
    static constexpr char kPlacementFile[] = "./data/npc-placement.csv";

    explicit Npcs(char preloadGraphics);
    ~Npcs();
    Npcs(const Npcs&) = delete;
    Npcs& operator=(const Npcs&) = delete;

    // Placement.
    NpcPlacement GetPlacement(int graphic) const;
    int GetLabelHeight(int graphic) const;
    // Reads one placement table: the first line is a header; every valid
    // row replaces its graphic's entry, invalid rows are passed over.
    void ReadPlacementTable(std::string_view text);

    // The list.
    void AddNpc(int index, int npcId, int graphic, System::AnsiString name, int x, int y, int direction);
    void Clear();
    void RemoveExpiredNpcs();
    int GetCount() const { return static_cast<int>(list.size()); }
    // A snapshot; an empty record with index -1 past the list.
    Npc GetNpc(int listIndex) const;
    // The data-set id of the NPC with the index, dying or not; -1 for none.
    int GetNpcId(int index) const;
    // True when a living NPC has the index, or stands on the cell.
    bool HasNpc(int index) const;
    bool HasNpcAt(int x, int y) const;
    // Clears the first set redraw flag and answers true; false when none is set.
    bool ConsumeRedraw();
    // The NPC under a screen point, top-most first; null for none.
    const Npc* FindAt(int mouseX, int mouseY) const;
    void SetMousePosition(int x, int y);

    // Starters, run by the next game step.
    void StartWalk(int index, int x, int y, int direction);
    void StartAttack(int index, int direction);
    void StartEffect(int index, int effect);
    void KillNpc(int index, int killer);
    void KillNpcsById(int npcId);
    void ShowDamage(int index, int amount, int kind);
    void ShowHealthBar(int index, int percent, int duration);
    void ShowBar(int index, int kind, int percent, int duration);
    void ShowBalloon(int index, const System::AnsiString& text);

    // Once a game step.
    void Animate();
    // Ascending y, then x; equal cells keep their order.
    void SortByPosition();

    unsigned char preloadGraphics;
    bool npcHovered = false;
    std::vector<Npc> list;
    std::unordered_map<int, NpcPlacement> placements;
    int mouseX = 0;
    int mouseY = 0;
    MoveTrace moves;  // the router's moves the NPCs heard

private:
    Npc* Find(int index);
    const Npc* Find(int index) const;
    void Erase(size_t at);
    void AnimateOne(Npc& n, bool& walked);
    void UpdateHover();
};
