#include "world/Npcs.h"

Npcs::Npcs(char preloadGraphics) : preloadGraphics(static_cast<unsigned char>(preloadGraphics)) {}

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
