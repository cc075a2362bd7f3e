#pragma once
// The party panel. So far only what the screen flow calls of it (its timer
// step) and the party size the chat line asks, answered for no party.

#include <utility>
#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "runtime/system/AnsiString.h"

class GroupController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();
    // At logout: no members.
    void Clear() { listDirty = 1; }

    // What the bottom panel repaints: the member list and its scroll buttons.
    bool TestAndClearListDirty() { return TestAndClear(listDirty); }
    bool TestAndClearScrollDirty() { return TestAndClear(scrollDirty); }
    void MarkListDirty() { listDirty = 1; }
    unsigned char listDirty = 0;
    unsigned char scrollDirty = 0;

    MoveTrace moves;  // the router's moves the panel heard

    // Who asked to join the party or invited to one, for the box that asks.
    int GetRequesterId() const { return requesterId; }
    int requesterId = 0;

    int GetMemberCount() const { return static_cast<int>(members.size()); }
    // The member list comes with the party packets; no id is a member yet.
    void SetMemberLevel(int, int) {}
    // Stand-in until the party packets land: there are no members to remove.
    void RemoveMember(int) {}
    // Stand-ins until the party panel lands whole: its cooldowns in ticks,
    // the members and its presses.
    bool IsInviteCoolingDown() const { return inviteCooldown > 0; }
    void SetInviteCooldown(int ticks) { inviteCooldown = ticks; }
    bool IsListRequestCoolingDown() const { return listRequestCooldown > 0; }
    void SetListRequestCooldown(int ticks) { listRequestCooldown = ticks; }
    bool HasMember(int id) const;
    System::AnsiString GetMemberName(int id) const;
    void MouseDown(int x, int y) { presses.Hear(x, y); }
    void MouseUp() {}
    int inviteCooldown = 0;
    int listRequestCooldown = 0;
    std::vector<std::pair<int, System::AnsiString>> members;  // (player id, name)
    MoveTrace presses;
};
