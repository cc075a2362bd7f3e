#pragma once
// The help panel. So far only what the screen flow calls of it: its timer step.

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"

class HelpController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();

    // What the bottom panel repaints: the list with its text, and the scroll buttons.
    bool TestAndClearTextDirty() { return TestAndClear(textDirty); }
    bool TestAndClearScrollDirty() { return TestAndClear(scrollDirty); }
    void MarkTextDirty() { textDirty = 1; }
    unsigned char textDirty = 0;
    unsigned char scrollDirty = 0;

    MoveTrace moves;  // the router's moves the panel heard
};
