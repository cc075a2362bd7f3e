#pragma once
// The chat panel. So far only what the screen flow calls of it (its timer
// step) and what the chat line asks of it, which answers as an empty panel
// on its local tab.

#include "runtime/system/AnsiString.h"

class ChatController {
public:
    void OnTimer();

    bool IsDrunk() const { return false; }
    int GetActiveTab() const { return 0; }
    System::AnsiString GetPrivatePartner(int) const { return {}; }
    void OpenPrivateTab(System::AnsiString) {}
    int FindPrivateTab(System::AnsiString) const { return -1; }
    void AddPrivateMessage(int, int, System::AnsiString, System::AnsiString) {}
    void AddLine(int, int, int, System::AnsiString, System::AnsiString, bool) {}
};
