#pragma once
// The two map overlays drawn over the map view: the radar, a diamond of
// 23 x 23 cells around the own character in a corner of the view, and the
// full map, a large diamond of the whole map that moves with the view. Both
// are walks over the cells that hand each piece of the minimap-tiles sheet
// to a sink; the drawing sink blends it into the view, tests collect it.

#include <functional>
#include <utility>
#include <vector>

#include "runtime/gfx/Rect.h"
#include "world/Npcs.h"
#include "world/Players.h"

class MapController;
class NpcValues;
class TMainForm;

class Minimap {
public:
    using Rect = morvane::gfx::Rect;

    static constexpr int kRadarCells = 23;
    static constexpr int kRadarHalf = 11;
    static constexpr int kNotShownState = 85;  // an NPC of this state value is on neither overlay

    enum Blend : unsigned char { kHalf, kAlpha };

    // One piece of the sheet at view coordinates.
    struct Piece {
        int x, y;
        Rect rect;
        Blend blend;
        int alpha;  // for kAlpha
        bool operator==(const Piece&) const = default;
    };
    using Sink = std::function<void(const Piece&)>;

    // What the walks read, taken from the form or set by a test.
    struct Sources {
        const MapController* map = nullptr;
        const std::vector<Players::Player>* players = nullptr;
        const std::vector<Npcs::Npc>* npcs = nullptr;
        const NpcValues* npcData = nullptr;
        int ownId = 0;
        int radarPosition = 0;
        bool bossBarShown = false;
        bool icons = false;
        bool grid = false;
    };
    static Sources FromForm(const TMainForm& form);

    // The radar's base point in the view for a radar position.
    static std::pair<int, int> RadarBase(int position, bool bossBarShown);
    // The own player's cell, false when the own player is not in the list.
    static bool FindOwn(const Sources& in, int& x, int& y, int& direction);

    static void Radar(const Sources& in, const Sink& sink);
    static void FullMap(const Sources& in, const Sink& sink);

    // The four pieces an NPC is marked with: radar first and second pass,
    // full map first and second pass.
    struct NpcMarks {
        Rect radar, radarIcon, full, fullIcon;
    };
    static NpcMarks MarksOf(int behaviour, int bossRank, int markValue, int direction);

private:
    static NpcMarks MarksOf(const Sources& in, const Npcs::Npc& npc);
};
