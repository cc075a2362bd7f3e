#pragma once
// The hotkey bar's window. So far only its open flag and closing.

#include <vector>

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
    // Stand-ins until the window lands whole: the drops it takes, (id, x, y).
    void DropItem(int item, int x, int y) { droppedItems.push_back({item, x, y}); }
    void DropSpell(int spell, int x, int y) { droppedSpells.push_back({spell, x, y}); }
    void MouseDown(int x, int y, int) { presses.Hear(x, y); }
    void MouseUp() {}
    struct Drop {
        int id, x, y;
    };
    int left = 0, top = 0;
    std::vector<Drop> droppedItems, droppedSpells;
    MoveTrace presses;
};
