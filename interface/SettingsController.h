#pragma once
// The settings panel. So far only what the screen flow calls of it: its construction.

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"

class SettingsController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }

    // What the bottom panel repaints: the markers and texts.
    bool TestAndClearDirty() { return TestAndClear(dirty); }
    void MarkDirty() { dirty = 1; }
    unsigned char dirty = 0;

    MoveTrace moves;  // the router's moves the panel heard
    // Stand-ins until the panel lands whole.
    void MouseDown(int x, int y) { presses.Hear(x, y); }
    MoveTrace presses;
};
