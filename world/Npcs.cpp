#include "world/Npcs.h"

#include <algorithm>
#include <utility>

namespace {

struct PlacementRow {
    int graphic;
    NpcPlacement placement;
};

// The placements known so far; the rest of the built-in table comes with the
// NPC list, and until then those graphics stand as the defaults say.
// clang-format off
constexpr PlacementRow kPlacementRows[] = {
    {  1, {  0, 16,  0,   4, false, false}},
    {  2, {  0, 18, -6,   0, false, false}},
    {  8, {  0,  0, -2,  75, false, false}},
    { 22, {  0, 11,  0,  45, true,  false}},
    { 85, {  0, 18, -10, 50, true,  true }},
    {171, {  0,  0,  0,   0, false, true }},
    {240, {  0, 12,  0,  54, true,  false}},
    {269, {  0, 18,  0,   0, true,  false}},
    {271, {-31,  4, -4, 138, false, false}},
};
// clang-format on

constexpr int kLiftedFrom = 240;
constexpr int16_t kLiftedY = 12;

}  // namespace

Npcs::Npcs(char preloadGraphics) : preloadGraphics(static_cast<unsigned char>(preloadGraphics)) {
    for (const PlacementRow& row : kPlacementRows) placements[row.graphic] = row.placement;
}

NpcPlacement Npcs::GetPlacement(int graphic) const {
    const auto found = placements.find(graphic);
    if (found != placements.end()) return found->second;
    NpcPlacement none;
    if (graphic >= kLiftedFrom) none.y = kLiftedY;
    return none;
}

void Npcs::Animate() {}

void Npcs::RemoveExpiredNpcs() {}

void Npcs::Clear() { list.clear(); }

namespace {

bool Before(const Npcs::Npc& a, const Npcs::Npc& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

}  // namespace

void Npcs::AddNpc(int index, int npcId, int graphic, System::AnsiString name, int x, int y, int direction) {
    if (graphic < kFirstGraphic || graphic > kLastGraphic) return;
    for (Npc& n : list) {
        if (n.index != index) continue;
        n.dying = false;
        n.walkRequested = n.walking = false;
        n.attackRequested = n.attacking = false;
        n.effectStarting = n.effectPlaying = false;
        n.barShown = n.barRequested = false;
        // A damage number still shown goes at the next step.
        n.damageTimer = 0;
        n.barTimer = 0;
        n.graphic = graphic;
        n.name = std::move(name);
        n.direction = direction;
        if (n.x != x || n.y != y) {
            n.x = x;
            n.y = y;
            std::stable_sort(list.begin(), list.end(), Before);
        }
        return;
    }
    Npc npc;
    npc.index = index;
    npc.npcId = npcId;
    npc.graphic = graphic;
    npc.name = std::move(name);
    npc.x = x;
    npc.y = y;
    npc.direction = direction;
    // Before any NPC on the same cell, after every one drawn earlier.
    const auto at = std::lower_bound(list.begin(), list.end(), npc, Before);
    list.insert(at, std::move(npc));
}

int Npcs::GetNpcId(int index) const {
    for (const Npc& n : list)
        if (n.index == index) return n.npcId;
    return -1;
}

bool Npcs::HasNpc(int index) const {
    for (const Npc& n : list)
        if (n.index == index && !n.dying) return true;
    return false;
}

bool Npcs::HasNpcAt(int x, int y) const {
    for (const Npc& n : list)
        if (n.x == x && n.y == y && !n.dying) return true;
    return false;
}

bool Npcs::ConsumeRedraw() {
    for (Npc& n : list) {
        if (n.redraw == 0) continue;
        n.redraw = 0;
        return true;
    }
    return false;
}
