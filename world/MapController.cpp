#include "world/MapController.h"

void MapController::Animate() {}

void MapController::AdvanceTileFrame() { tileFrame = (tileFrame + 1) % 4; }

bool MapController::ConsumeCursorMoved() {
    const bool moved = cursorMoved != 0;
    cursorMoved = 0;
    return moved;
}
