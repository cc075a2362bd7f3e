#pragma once
// The party panel: the members the server reported, in arrival order, with
// their removal buttons while the own character leads; the party cool-downs
// and the player whose party request awaits an answer.

#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "interface/ListScrollbar.h"
#include "runtime/system/AnsiString.h"

struct GroupMember {
    int id = 0;
    System::AnsiString name;
    int level = 0;
    int leader = 0;  // above 0: the party leader
    int health = 0;  // percent
    unsigned char removable = 0;
    unsigned char hover = 0;
};

class GroupController {
public:
    // The removal buttons' press and hover area.
    static constexpr int kRemoveLeft = 460, kRemoveRight = 520;
    static constexpr int kRemoveTop = 350;
    // Only the first six rows take presses; the seventh button is drawn alone.
    static constexpr int kRemoveBottom = 428;
    static constexpr int kListRequestSteps = 50;

    GroupController() : scroll(listDirty, scrollDirty) {}
    GroupController(const GroupController&) = delete;
    GroupController& operator=(const GroupController&) = delete;

    void Clear();
    // `own` is what the reader decided for the row: 1 makes it removable.
    void AddMember(int id, System::AnsiString name, int level, int leader, int health, int own);
    void MarkMembersRemovable();
    void SetMemberHealth(int id, int percent);
    void SetMemberLevel(int id, int level);
    void RemoveMember(int id);
    void SetRequesterId(int id) { requesterId = id; }
    int GetRequesterId() const { return requesterId; }
    int GetBoxRequesterId() const { return boxRequesterId; }
    int GetMemberLeaderFlag(int id) const;
    System::AnsiString GetMemberName(int id) const;
    bool HasMember(int id) const { return Find(id) != nullptr; }
    int GetMemberCount() const { return static_cast<int>(members.size()); }
    const GroupMember* Find(int id) const;

    bool IsInviteCoolingDown() const { return inviteCooldown > 0; }
    void SetInviteCooldown(int ticks) { inviteCooldown = ticks; }
    bool IsListRequestCoolingDown() const { return listRequestCooldown > 0; }
    void SetListRequestCooldown(int ticks) { listRequestCooldown = ticks; }

    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp() { scroll.MouseUp(); }
    void ScrollUp() { scroll.ScrollUp(GetMemberCount()); }
    void ScrollDown() { scroll.ScrollDown(GetMemberCount()); }
    void Tick();

    // What the bottom panel repaints: the member list and its scroll buttons.
    bool TestAndClearListDirty() { return TestAndClear(listDirty); }
    bool TestAndClearScrollDirty() { return TestAndClear(scrollDirty); }
    void MarkListDirty() { listDirty = 1; }
    int GetTopRow() const { return scroll.topLine; }
    int GetScrollThumbOffset() const { return scroll.thumbOffset; }

    unsigned char listDirty = 0;
    unsigned char scrollDirty = 0;
    std::vector<GroupMember> members;
    unsigned char ownIsLeader = 0;
    int requesterId = 0;
    // The requester the open request box names; its accept answers this one.
    int boxRequesterId = 0;
    int inviteCooldown = 0;
    int listRequestCooldown = 0;
    ListScrollbar scroll;
    MoveTrace moves;  // the router's moves the panel heard

private:
    GroupMember* Find(int id);
    // The member row under a point of the removal area, or -1.
    int RemovalRowAt(int x, int y) const;
};
