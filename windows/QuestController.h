#pragma once
// The quest window. So far only what the screen flow calls of it: its open flag, closing and its
// timer step.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class QuestController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Close();

    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard
    // Stand-ins until the window lands whole: the dialog a press on a quest
    // NPC asks for.
    void MouseUp() {}
    System::AnsiString npcName;
    int npcIndex = 0;
    int requestHoldOff = 0;  // game steps before another dialog may be asked for
};
