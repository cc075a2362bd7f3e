#pragma once
// The news panel. So far only what the screen flow calls of it: its timer step.

#include "input/MoveTrace.h"

class NewslistController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();

    MoveTrace moves;  // the router's moves the panel heard
};
