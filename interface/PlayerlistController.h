#pragma once
// The player-list panel. So far only what the screen flow calls of it: its timer step.

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"

class PlayerlistController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();

    // What the bottom panel repaints: the list and its scroll buttons.
    bool TestAndClearListDirty() { return TestAndClear(listDirty); }
    bool TestAndClearScrollDirty() { return TestAndClear(scrollDirty); }
    void MarkListDirty() { listDirty = 1; }
    unsigned char listDirty = 0;
    unsigned char scrollDirty = 0;

    MoveTrace moves;  // the router's moves the panel heard
    // Stand-ins until the panel lands whole.
    void Clear() { ++clears; }
    void MouseDown(int x, int y, int) { presses.Hear(x, y); }
    void MouseUp() {}
    int clears = 0;
    MoveTrace presses;
};
