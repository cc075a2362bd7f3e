#pragma once
// The hotkey bar's window. So far only its open flag and closing.

#include "input/MoveTrace.h"

class HotkeysController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Close();
    void Open() { open = 1; }
    // n: 0 to 7; the second row with Shift or left Alt.
    void UseHotkey(int, bool) {}

    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard
};
