#include "world/Npcs.h"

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

bool Npcs::ConsumeRedraw() {
    for (Npc& n : list) {
        if (n.redraw == 0) continue;
        n.redraw = 0;
        return true;
    }
    return false;
}
