#pragma once
// The friends and ignore lists window. So far only what the screen flow calls of it: its open
// flag, closing and its timer step.

#include <vector>

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class SocialController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void OnMouseMove(int x, int y) { moves.Hear(x, y); }
    void OnTimer();
    void CloseWindow();

    // The names the server reports online, replaced whole by each report.
    void ClearOnlineNames() { onlineNames.clear(); }
    void AddOnlineName(System::AnsiString name) { onlineNames.push_back(std::move(name)); }
    // Stand-in until the friend list lands: nobody is on it.
    bool IsFriend(const System::AnsiString&) const { return false; }
    // The ignore list: names compared without regard to case. Its file and
    // window come with the lists.
    bool IsIgnored(const System::AnsiString& name) const {
        for (const System::AnsiString& entry : ignoredNames)
            if (entry.AnsiCompareIC(name) == 0) return true;
        return false;
    }
    std::vector<System::AnsiString> ignoredNames;

    std::vector<System::AnsiString> onlineNames;
    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard
    // Stand-ins until the window lands whole.
    void ToggleFriend(System::AnsiString name) { toggledFriends.push_back(name); }
    void ToggleIgnore(System::AnsiString name) { toggledIgnores.push_back(name); }
    void OpenWindow() { open = 1; }
    void StopDragging() {}
    System::AnsiString title;
    int listMode = 0;  // 0 the friends, 1 the ignored names
    std::vector<System::AnsiString> toggledFriends, toggledIgnores;
};
