/*
 * Applies the party packets to the group panel and tells the player about them through the status
 * line, the chat's system tab and sounds. Requests, notices, departures and health updates read
 * their numbers and call Require before they change anything, so a cut packet throws to the
 * dispatcher with the party untouched. Both list handlers clear the party and refill it through
 * ReadPartyMembers, which only adds. The group controller's ownIsLeader is shared state: once set,
 * rows added later must be marked removable too.
 */
#include "dispatch/PartyReplies.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/StringContainer.h"
#include "dispatch/NpcReplies.h"
#include "dispatch/PacketProcessor.h"
#include "interface/ChatController.h"
#include "interface/Edits.h"
#include "interface/GroupController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kLeftSound = 16, kListSound = 17;
constexpr int kTwoButtonBox = 3;
constexpr int kAcceptJoinAction = 3, kAcceptInviteAction = 4;
constexpr int kJoinDialog = 37, kInviteDialog = 38;
constexpr int kRefusalKind = 3, kNoticeKind = 4;
constexpr int kLeftText = 37, kJoinedText = 35, kListText = 34;
// The shortest member record: id, leader, level, health and a name byte.
constexpr std::size_t kMemberBytes = 5;
// Two bytes of id, four of experience and one of level.
constexpr std::size_t kSharedRecordBytes = 7;

struct NoticeRow {
    int code;
    int text;
    // True when the text follows the player's name.
    bool named;
};
constexpr NoticeRow kNotices[] = {
    {0, 36, true},
    {1, 30, true},
    {2, 42, false},
};

AnsiString Text(int n) {
    // Without a string container the text is empty, and a message is then left with just the name
    // and a space.
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body) : AnsiString();
}

InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

GroupController* Party() { return Panels() != nullptr ? Panels()->group : nullptr; }

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

// The status line and the system tab carry the same text.
void Tell(int kind, int icon, int colour, const AnsiString& text, bool quiet) {
    InterfaceController* panels = Panels();
    if (panels == nullptr) return;
    panels->ShowStatusMessage(kind, text);
    if (panels->chat != nullptr) panels->chat->AddSystemMessage(icon, colour, text, quiet);
}

// Mended: a cut packet would act on player 0; it is dropped whole instead.
void Require(const PayloadReader& fields) {
    if (fields.Failed()) throw std::out_of_range("packet shorter than its fields");
}

struct MemberRecord {
    int id = 0;
    int leader = 0;
    int level = 0;
    int health = 0;
    AnsiString name;
};

// The numbers take 2 + 1 + 1 + 1 = 5 bytes and the name is everything after them, so the bytes
// passed in must be one record alone. Lengths are not checked here: the callers refuse anything
// under kMemberBytes.
MemberRecord ReadMember(std::string_view bytes) {
    PayloadReader fields(bytes);
    MemberRecord record;
    record.id = fields.Number(2);
    record.leader = fields.Number(1);
    record.level = fields.Number(1);
    record.health = fields.Number(1);
    record.name = Client::Capitalize(AnsiString(fields.Rest()));
    return record;
}

// Adds one member; true when the own character leads, so that every row,
// also those read before, gets its removal button.
bool AddMember(GroupController& party, const MemberRecord& record) {
    const bool own = record.id == OwnId();
    if (own && record.leader > 0) party.ownIsLeader = 1;
    party.AddMember(record.id, record.name, record.level, record.leader, record.health, own ? 1 : 0);
    // Marking is repeated for each member added once the own character is known to lead, because
    // the rows that follow its own need the button as well.
    if (party.ownIsLeader == 0) return false;
    party.MarkMembersRemovable();
    return true;
}

}  // namespace

void PartyReplies::ReadPartyMembers(const AnsiString& list) {
    // Adds to whatever the party holds, so a caller that wants a fresh list clears it first.
    GroupController* party = Party();
    if (party == nullptr) return;
    const std::string_view bytes(list);
    std::size_t at = 0;
    while (at <= bytes.size()) {
        // With no separator left, find returns npos and min turns that into the end of the text.
        // For records of 8 and 9 bytes the ends are 8 and 18, and the next start, 19, is past the
        // end and stops the loop.
        const std::size_t end = std::min(bytes.find('\xFF', at), bytes.size());
        const std::string_view token = bytes.substr(at, end - at);
        // Ends the whole list, not just this record; members already added stay. The empty token
        // after a closing separator ends here too.
        if (token.size() < kMemberBytes) return;
        AddMember(*party, ReadMember(token));
        at = end + 1;
    }
}

void PartyReplies::PartyRequest(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (MainForm->Config == nullptr || !MainForm->Config->GetAcceptRequests()) return;
    GroupController* party = Party();
    if (party == nullptr) return;
    PayloadReader fields(payload);
    const int kind = fields.Number(1);
    const int requester = fields.Number(2);
    Require(fields);
    const AnsiString name(fields.Rest());
    // Stored even when no box can be shown, so this id follows the latest request while
    // boxRequesterId stays with the player named in the open box.
    party->SetRequesterId(requester);
    // Party() gave a group, which it can only reach through the animation controller, so that
    // pointer needs no check.
    GameController* game = MainForm->AnimationController->game;
    if (game == nullptr || game->messageBoxOpen != 0) return;
    if (kind != 0 && kind != 1) return;
    const int dialog = kind == 0 ? kJoinDialog : kInviteDialog;
    game->ShowMessageBox(kTwoButtonBox, kind == 0 ? kAcceptJoinAction : kAcceptInviteAction, DialogText(dialog, false),
                         Client::Capitalize(name) + " " + DialogText(dialog, true));
    // Mended: the box answers the player it names; a later request while it
    // is open would otherwise be the one accepted.
    party->boxRequesterId = requester;
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

void PartyReplies::PartyRequestNotice(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload);
    const int code = fields.Number(1);
    Require(fields);
    const AnsiString name(fields.Rest());
    // Code 1 gives the name followed by text 30, code 2 gives text 42 alone, and a code outside
    // the table is ignored without a message.
    for (const NoticeRow& row : kNotices) {
        if (row.code != code) continue;
        const AnsiString text = row.named ? Client::Capitalize(name) + " " + Text(row.text) : Text(row.text);
        Tell(kRefusalKind, 2, 3, text, false);
        return;
    }
}

void PartyReplies::PartyMemberLeft(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload);
    const int id = fields.Number(2);
    Require(fields);
    GroupController* party = Party();
    if (party == nullptr) return;
    // The name and the leader flag are fetched before the removal, since the member's row is gone
    // after it.
    const AnsiString name = party->GetMemberName(id);
    const int leader = party->GetMemberLeaderFlag(id);
    party->RemoveMember(id);
    PlaySound(kLeftSound);
    if (!name.IsEmpty()) Tell(kNoticeKind, 11, 1, Client::Capitalize(name) + " " + Text(kLeftText), false);
    // A party ends when its leader or the own character leaves, or when at most one member
    // remains. If a plain member leaves a party of three, two are left and it goes on; when
    // another leaves, it is cleared.
    if (party->GetMemberCount() <= 1 || leader > 0 || id == OwnId()) party->Clear();
}

void PartyReplies::PartyMemberHealth(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload);
    const int id = fields.Number(2);
    const int health = fields.Number(1);
    Require(fields);
    if (GroupController* party = Party()) party->SetMemberHealth(id, health);
}

void PartyReplies::PartyList(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PlaySound(kListSound);
    // Cleared before the new list is read, so members missing from it disappear and a list cut
    // short leaves only the members read so far.
    if (GroupController* party = Party()) party->Clear();
    ReadPartyMembers(payload);
    Tell(kNoticeKind, 10, 1, Text(kListText), false);
}

void PartyReplies::PartyMemberJoined(PacketProcessor&, PacketPair, const AnsiString& payload) {
    GroupController* party = Party();
    if (party == nullptr) return;
    const std::string_view bytes(payload);
    // The payload is a single record without a separator. ReadMember does not check the length, so
    // it is checked here, before the party changes.
    if (bytes.size() < kMemberBytes) throw std::out_of_range("member record shorter than its fields");
    const MemberRecord record = ReadMember(bytes);
    const bool own = record.id == OwnId();
    if (own && record.leader != 0) party->ownIsLeader = 1;
    party->AddMember(record.id, record.name, record.level, record.leader, record.health, own ? 1 : 0);
    Tell(kNoticeKind, 10, 1, record.name + " " + Text(kJoinedText), false);
    // Done after the member is added, so that the new row gets its removal button as well.
    if (party->ownIsLeader != 0) party->MarkMembersRemovable();
}

void PartyReplies::PartyEmptied(PacketProcessor&, PacketPair, const AnsiString&) {
    GroupController* party = Party();
    if (party == nullptr) return;
    party->Clear();
    party->MarkListDirty();
}

void PartyReplies::PartyListQuiet(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // The same refill as PartyList, without the sound and the message.
    if (GroupController* party = Party()) party->Clear();
    ReadPartyMembers(payload);
}

void PartyReplies::PartyExperience(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const std::string_view all(payload);
    GroupController* party = Party();
    StatusController* status = Panels() != nullptr ? Panels()->status : nullptr;
    // With the flag set, the level in the group panel is not changed here; the level-up effect and
    // the own character's level still follow the packet.
    const bool extended = MainForm->Client != nullptr && MainForm->Client->progressionFlag != 0;
    std::size_t at = 0;
    // The first record is read whatever the length; a short one reads zeros.
    do {
        PayloadReader fields(all.substr(std::min(at, all.size())));
        const int id = fields.Number(2);
        // Four bytes reach past the int range: the gain is read unsigned and
        // summed in 64 bits.
        const std::int64_t experience = static_cast<std::uint32_t>(fields.Number(4));
        const int level = fields.Number(1);
        // A level of 0 means that this record brings no new level, only experience.
        if (level > 0) {
            if (!extended && party != nullptr) party->SetMemberLevel(id, level);
            if (MainForm->Players != nullptr) MainForm->Players->StartLevelUpEffect(id);
        }
        if (id == OwnId() && status != nullptr) {
            // The record carries a gain, not a total, so it is added to the experience held now.
            if (experience > 0) NpcReplies::UpdateExperience(std::int64_t{status->experience} + experience);
            if (level > 0) status->SetLevel(level);
            status->MarkDirty();
        }
        // The loop goes on only for another whole record: 14 bytes give two passes, since 14 > 13
        // after the first, while 13 bytes give one and the last six are ignored.
        at += kSharedRecordBytes;
    } while (all.size() > at + kSharedRecordBytes - 1);
}
