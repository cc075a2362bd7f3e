#pragma once
// The player-list panel. So far only what the screen flow calls of it: its timer step.

#include "input/MoveTrace.h"

class PlayerlistController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();

    MoveTrace moves;  // the router's moves the panel heard
    // Stand-ins until the panel lands whole.
    void Clear() { ++clears; }
    void MarkListDirty() { listDirty = 1; }
    void MouseDown(int x, int y, int) { presses.Hear(x, y); }
    void MouseUp() {}
    int clears = 0;
    unsigned char listDirty = 0;
    MoveTrace presses;
};
