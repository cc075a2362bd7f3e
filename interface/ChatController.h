#pragma once
// The chat panel. So far only what the screen flow calls of it: its timer step.

#include "input/MoveTrace.h"

class ChatController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void OnMouseMove(int x, int y) { moves.Hear(x, y); }
    void OnTimer();

    MoveTrace moves;  // the router's moves the panel heard
};
