#pragma once
// The NPC information window. So far only what the screen flow calls of it: its open flag, closing
// and its timer step.

#include "input/MoveTrace.h"

struct ItemValue;
struct NpcValue;

class MemoController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();
    void Close();
    // The record the window shows; its drawing comes with the window.
    void ShowItem(const ItemValue& item);
    void ShowNpc(const NpcValue& npc);

    unsigned char open = 0;  // the window is shown
    int shownItemId = 0;     // the record shown, 0 for none
    int shownNpcId = 0;
    MoveTrace moves;         // the router's moves the window heard
    // Ends the window's own drags, which come with the window.
    void MouseUp() {}
};
