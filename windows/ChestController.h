#pragma once
// The chest window. So far only what the screen flow calls of it: its open flag, closing and its
// timer step.

#include "input/MoveTrace.h"

class ChestController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Close();

    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard
    // Stand-ins until the window lands whole: what a drop on it reads.
    void MouseUp() {}
    int left = 0, top = 0;
    int cellX = 0, cellY = 0;  // the chest's cell
};
