#pragma once
// The party panel. So far only what the screen flow calls of it (its timer
// step) and the party size the chat line asks, answered for no party.

#include "input/MoveTrace.h"

class GroupController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();

    MoveTrace moves;  // the router's moves the panel heard

    int GetMemberCount() const { return 0; }
    // The member list comes with the party packets; no id is a member yet.
    void SetMemberLevel(int, int) {}
    // Stand-ins until the party packets land: there are no members to remove.
    void RemoveMember(int) {}
    void Clear() {}
};
