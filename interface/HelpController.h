#pragma once
// The help panel. So far only what the screen flow calls of it: its timer step.

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "runtime/system/AnsiString.h"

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
    // Stand-ins until the panel lands whole: the page it shows.
    void LoadPage(System::AnsiString page) {
        this->page = page;
        ++pageLoads;
    }
    void MouseDown(int x, int y) { presses.Hear(x, y); }
    void MouseUp() {}
    System::AnsiString page;
    int pageLoads = 0;
    MoveTrace presses;
};
