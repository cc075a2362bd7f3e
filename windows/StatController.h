#pragma once
// The stats window. So far only what the screen flow calls of it: its open flag, closing and its
// timer step.

#include "input/MoveTrace.h"

class StatController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Close();
    void Open() { open = 1; }

    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard
    // Ends the window's own drags, which come with the window.
    void MouseUp() {}
};
