/*
 * Holds the party list and turns mouse input on it into removal requests. Member lookups go by id
 * through Find, while the mouse works by row, which RemovalRowAt derives from the point and the
 * scroll position. The scrollbar is built over the same two dirty flags that the list changes
 * raise, and Tick drives both the cool-downs and the scrollbar.
 */
#include "interface/GroupController.h"

#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "net/Client.h"

namespace {

constexpr int kRemoveSound = 3;
constexpr int kPartyFamily = 24, kRemoveAction = 4;

}  // namespace

void GroupController::Clear() {
    members.clear();
    ownIsLeader = 0;
    scroll.Reset();
    listDirty = 1;
    scrollDirty = 1;
}

// Ids are not checked for duplicates: a second entry with the same id is listed too, but lookups
// and RemoveMember reach only the first.
void GroupController::AddMember(int id, System::AnsiString name, int level, int leader, int health, int own) {
    GroupMember member;
    member.id = id;
    member.name = std::move(name);
    member.level = level;
    member.leader = leader;
    member.health = health;
    member.removable = own > 0 ? 1 : 0;
    members.push_back(std::move(member));
    listDirty = 1;
}

void GroupController::MarkMembersRemovable() {
    for (GroupMember& member : members) member.removable = 1;
    listDirty = 1;
}

void GroupController::SetMemberHealth(int id, int percent) {
    if (GroupMember* member = Find(id)) {
        member->health = percent;
        listDirty = 1;
    }
}

void GroupController::SetMemberLevel(int id, int level) {
    if (GroupMember* member = Find(id)) {
        member->level = level;
        listDirty = 1;
    }
}

void GroupController::RemoveMember(int id) {
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->id != id) continue;
        // The erase invalidates the iterator, so the method must return after this entry and not
        // go on with the loop.
        members.erase(it);
        // A shorter list may no longer reach the old top row.
        const int last = GetMemberCount() - ListScrollbar::kRows;
        if (scroll.topLine > (last > 0 ? last : 0)) scroll.Reset();
        listDirty = 1;
        scrollDirty = 1;
        return;
    }
}

int GroupController::GetMemberLeaderFlag(int id) const {
    // An unknown id gives -1, which keeps it apart from the 0 of a member who does not lead.
    const GroupMember* member = Find(id);
    return member != nullptr ? member->leader : -1;
}

System::AnsiString GroupController::GetMemberName(int id) const {
    const GroupMember* member = Find(id);
    return member != nullptr ? member->name : System::AnsiString();
}

const GroupMember* GroupController::Find(int id) const {
    for (const GroupMember& member : members)
        if (member.id == id) return &member;
    return nullptr;
}

GroupMember* GroupController::Find(int id) {
    for (GroupMember& member : members)
        if (member.id == id) return &member;
    return nullptr;
}

int GroupController::RemovalRowAt(int x, int y) const {
    if (x < kRemoveLeft || x > kRemoveRight || y < kRemoveTop || y > kRemoveBottom) return -1;
    // The bounds test above keeps the difference from going negative; adding the top line turns
    // the row on screen into an index into members. Empty rows below a short list give -1.
    const int row = (y - kRemoveTop) / ListScrollbar::kRowHeight + scroll.topLine;
    return row < GetMemberCount() ? row : -1;
}

void GroupController::MouseDown(int x, int y) {
    if (scroll.MouseDown(x, y, GetMemberCount())) return;
    const int row = RemovalRowAt(x, y);
    if (row < 0 || members[row].removable == 0) return;
    // A press only asks the server, naming the member by id. The entry stays in the list until
    // RemoveMember or Clear takes it out.
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(kRemoveSound);
    if (MainForm != nullptr && MainForm->Client != nullptr)
        MainForm->Client->SendPacket(kRemoveAction, kPartyFamily,
                                     Client::EncodeNumber(static_cast<unsigned>(members[row].id), 2));
    listDirty = 1;
}

void GroupController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    scroll.MouseMove(x, y, GetMemberCount());
    const int row = RemovalRowAt(x, y);
    // Row -1 matches no index, so leaving the area clears the old hover. The list is marked for
    // repainting only when a flag really changes.
    for (int i = 0; i < GetMemberCount(); ++i) {
        const unsigned char hover = i == row ? 1 : 0;
        if (members[i].hover == hover) continue;
        members[i].hover = hover;
        listDirty = 1;
    }
}

void GroupController::Tick() {
    if (inviteCooldown > 0) --inviteCooldown;
    if (listRequestCooldown > 0) --listRequestCooldown;
    scroll.Tick(GetMemberCount());
}
