/*
 * Fills the two lists of online players and carries out server messages about a player leaving, a
 * player notice and doors. The list readers empty their list first and then add one row per
 * complete group of texts, up to the count sent. The handlers with fixed fields read all of them,
 * call Require, and only then touch the world, so a short packet changes nothing. Controllers are
 * looked up through MainForm on each call, and a missing one leaves out its part of the work.
 */
#include "dispatch/OnlineLists.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "dispatch/PacketProcessor.h"
#include "interface/ChatController.h"
#include "interface/GroupController.h"
#include "interface/PlayerlistController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "runtime/ProjectValues.h"
#include "windows/SocialController.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kPlayerListSubState = 12;
constexpr int kListedText = 19;
constexpr int kDoorSound = 24;
constexpr int kLockedSound = 25;
constexpr int kNoticeSound = 5;
constexpr int kLockedText = 115;
constexpr int kLockedDialog = 44;
constexpr int kNoticeIcon = 7;
// Counted from 1: the first three bytes of a row's info are single numbers, and the tag takes
// positions 4 to 6.
constexpr std::size_t kGuildTagAt = 4;
constexpr std::size_t kGuildTagBytes = 3;

// The sender of the notices, kept in stored form like the client's other
// fixed chat words.
constexpr auto kNoticeSender = Client::ObscureLiteral(morvane::values::kPlayerNoticeSender);

struct NoticeRow {
    int action;
    int text;
};
// Pairs a packet action with the number of the text that follows the player's name. A new notice
// needs a row here, because an action without one falls back to text 0.
constexpr NoticeRow kNotices[] = {
    {240, 431},
    {241, 430},
    {242, 429},
};

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

// Mended: a cut packet would act on zeros (remove player 0, open the door
// at cell 0, name key 0); it is dropped whole instead.
void Require(const PayloadReader& fields) {
    if (fields.Failed()) throw std::out_of_range("packet shorter than its fields");
}

AnsiString ShownGuildTag(std::string_view tag) {
    // These are the forms in which a player without a guild arrives: no bytes, a zero with or
    // without padding, or three blanks. The list shows a dash for them.
    if (tag.empty() || tag == "0" || tag == "0  " || tag == "   ") return "-";
    return AnsiString(tag);
}

}  // namespace

void OnlineLists::ReadOnlinePlayers(const AnsiString& payload) {
    InterfaceController* panels = Panels();
    PlayerlistController* list = panels != nullptr ? panels->playerlist : nullptr;
    if (list == nullptr) return;
    // Old rows and the old filter go before anything is read, so even an empty payload leaves a
    // cleared list. Without a list the function has already returned and the panel is not opened.
    list->Clear();
    list->SetFilter(0);
    PayloadReader texts(payload.view());
    const int count = texts.NumberAt(1, 2);
    // The count was read by position from the first text. Taking that text here moves the reader
    // on to the first name; without it, the count would be shown as a player.
    texts.Text();
    // Mended: the count is only an upper bound. Trusting it would add up to
    // 64008 empty rows from a short packet; the rows stop with the texts.
    for (int n = 0; n < count; ++n) {
        const std::string_view name = texts.Text();
        const std::string_view title = texts.Text();
        const std::string_view info = texts.Text();
        // Tested after all three texts of a row, so a player cut off halfway is left out and not
        // shown with empty fields.
        if (texts.Failed()) break;
        PayloadReader fields(info);
        const int icon = fields.Number(1);
        const int classId = fields.Number(1);
        const int number = fields.Number(1);
        // The size test keeps substr from starting past the end, which would throw. An info of 5
        // bytes still gives a tag, of two bytes.
        const std::string_view tag = info.size() >= kGuildTagAt ? info.substr(kGuildTagAt - 1, kGuildTagBytes) : "";
        list->AddPlayer(AnsiString(icon), classId, AnsiString(name), AnsiString(title), ShownGuildTag(tag), number);
    }
    // Runs once after the last row, so the filter works on the full list.
    list->ApplyFilter();
    if (MainForm->GfxController != nullptr) MainForm->GfxController->LoadPlayerlistPanel();
    if (MainForm->AnimationController != nullptr) MainForm->AnimationController->SetSubState(kPlayerListSubState);
    // No null test is needed here, since a list was found and it can only come from existing
    // panels.
    panels->ShowStatusMessage(2, Text(kListedText));
    panels->Invalidate();
    list->MarkListDirty();
    // The list the button asked for is in: it may ask again at once.
    panels->panelInputEnabled = 1;
}

// Works like the player list, but with a single text per entry after the count. It opens no panel
// and only asks for a redraw.
void OnlineLists::ReadOnlineNames(const AnsiString& payload) {
    AnimationController* flow = MainForm->AnimationController;
    SocialController* social = flow != nullptr ? flow->social : nullptr;
    if (social == nullptr) return;
    social->ClearOnlineNames();
    PayloadReader texts(payload.view());
    // A count of 0 or less skips the loop and leaves the names empty.
    const int count = texts.NumberAt(1, 2);
    texts.Text();
    // Mended as the player list: no empty names beyond the payload.
    for (int n = 0; n < count; ++n) {
        const std::string_view name = texts.Text();
        if (texts.Failed()) break;
        social->AddOnlineName(AnsiString(name));
    }
    MainForm->viewportRedraw = 1;
}

void OnlineLists::OnlineNames(PacketProcessor&, PacketPair, const AnsiString& payload) { ReadOnlineNames(payload); }

void OnlineLists::PlayerRemoved(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int id = fields.Number(2);
    Require(fields);
    InterfaceController* panels = Panels();
    if (panels != nullptr && panels->group != nullptr) {
        panels->group->RemoveMember(id);
        // A group of one is no group: when one of two members leaves, the count falls to 1 and the
        // rest is cleared as well.
        if (panels->group->GetMemberCount() <= 1) panels->group->Clear();
    }
    // Done whether or not the player was in the group, as the packet is about leaving the view.
    if (MainForm->Players != nullptr) MainForm->Players->RemovePlayer(id);
    MainForm->viewportRedraw = 1;
}

void OnlineLists::EntitiesInView(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    processor.ParseNearbyEntities(payload);
}

void OnlineLists::OnlinePlayers(PacketProcessor&, PacketPair, const AnsiString& payload) { ReadOnlinePlayers(payload); }

void OnlineLists::PlayerNotice(PacketProcessor&, PacketPair pair, const AnsiString& payload) {
    int textNumber = 0;
    for (const NoticeRow& row : kNotices)
        if (row.action == pair.action) textNumber = row.text;
    const AnsiString text = Client::Capitalize(payload) + Text(textNumber);
    // Played before the chat is looked up, so the notice is heard even when there is nowhere to
    // write it.
    PlaySound(kNoticeSound);
    InterfaceController* panels = Panels();
    if (panels == nullptr || panels->chat == nullptr) return;
    // The stored form is turned back into readable text only when a notice is shown.
    const AnsiString sender = Client::DeobfuscateString(AnsiString(kNoticeSender.data(), kNoticeSender.size()));
    panels->chat->AddLocalMessage(kNoticeIcon, 0, sender, text, true);
}

void OnlineLists::DoorOpened(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int x = fields.Number(1);
    const int y = fields.Number(1);
    // Both coordinates must have arrived before the sound and the door, which are independent of
    // each other: either happens without the other's controller.
    Require(fields);
    if (MainForm->SfxController != nullptr) {
        SfxController& sfx = *MainForm->SfxController;
        // One-byte cells: -1 to 253, well inside 16 bits.
        sfx.PlaySfxAt(kDoorSound,
                      static_cast<int16_t>(sfx.GetDistanceVolume(static_cast<int16_t>(x), static_cast<int16_t>(y))));
    }
    if (MainForm->MapController != nullptr) MainForm->MapController->OpenDoor(x, y);
}

void OnlineLists::DoorLocked(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int key = fields.Number(2);
    Require(fields);
    // The packet names the kind of key and not the door, so the message can tell the player which
    // key is needed.
    const AnsiString keyName = MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetKeyName(key) : AnsiString();
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(3, Text(kLockedText) + " - " + keyName);
    AnimationController* flow = MainForm->AnimationController;
    // The dialog texts are fetched straight from the container, unlike those that go through Text,
    // so its pointer is tested here too.
    if (flow != nullptr && flow->game != nullptr && MainForm->StringContainer != nullptr) {
        flow->game->ShowMessageBox(1, 0, MainForm->StringContainer->GetDialogText(kLockedDialog, false),
                                   MainForm->StringContainer->GetDialogText(kLockedDialog, true));
    }
    PlaySound(kLockedSound);
}
