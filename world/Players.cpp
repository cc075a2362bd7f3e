#include "world/Players.h"

Players::Players(char preloadGraphics) : preloadGraphics(static_cast<unsigned char>(preloadGraphics)) {}

void Players::Animate() {}

void Players::LoadPendingGraphics() {}

void Players::RemoveExpiredPlayers(int, int) {}

void Players::Clear() { list.clear(); }

bool Players::ConsumeRedraw() {
    bool any = false;
    for (Player& p : list) {
        any = any || p.redraw != 0;
        p.redraw = 0;
    }
    return any;
}
