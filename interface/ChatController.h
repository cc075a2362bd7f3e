#pragma once
// The chat panel. So far only what the screen flow calls of it (its timer
// step) and what the chat line asks of it, which answers as an empty panel
// on its local tab.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class ChatController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void OnMouseMove(int x, int y) { moves.Hear(x, y); }
    void OnTimer();

    MoveTrace moves;  // the router's moves the panel heard

    bool IsDrunk() const { return false; }
    int GetActiveTab() const { return 0; }
    System::AnsiString GetPrivatePartner(int) const { return {}; }
    void OpenPrivateTab(System::AnsiString) {}
    int FindPrivateTab(System::AnsiString) const { return -1; }
    void AddPrivateMessage(int, int, System::AnsiString, System::AnsiString) {}
    void AddLine(int, int, int, System::AnsiString, System::AnsiString, bool) {}
};
