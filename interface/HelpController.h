#pragma once
// The help panel. So far only what the screen flow calls of it: its timer step.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class HelpController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();

    MoveTrace moves;  // the router's moves the panel heard
    // Stand-ins until the panel lands whole: the page it shows.
    void LoadPage(System::AnsiString page) {
        this->page = page;
        ++pageLoads;
    }
    void MarkTextDirty() { textDirty = 1; }
    void MouseDown(int x, int y) { presses.Hear(x, y); }
    void MouseUp() {}
    System::AnsiString page;
    int pageLoads = 0;
    unsigned char textDirty = 0;
    MoveTrace presses;
};
