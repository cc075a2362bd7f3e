/*
 * Turns the server's answers about chests and the player's locker into changes of their windows,
 * the inventory, the gold and the carried weight. An answer to moving an item has a head, applied
 * by ApplyMoveHead to inventory and status, and then a list of 5-byte records from which the
 * window is filled again. Putting in and taking out differ in the width of the head's amount, and
 * that width also decides whether the amount replaces the held one or is added to it. Controllers
 * are looked up for each packet, and a missing one skips just its own part of the work.
 */
#include "dispatch/LockerReplies.h"

#include <cstdint>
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
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "windows/BankController.h"
#include "windows/ChestController.h"
#include "windows/LockerController.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kGoldItem = 1;
// Two bytes of item id and three of amount, the same in chest and locker lists.
constexpr std::size_t kRecordBytes = 5;
constexpr int kOpenSound = 4, kTradeSound = 26;
constexpr int kChestText = 111, kLockerText = 147, kOpenedText = 116, kLockerTitleText = 146;
constexpr int kLockedText = 112, kNeedsKeyText = 114, kChestNoticeText = 117, kUpgradeText = 434;
constexpr int kLockedDialog = 45, kNeedsKeyDialog = 43, kFullDialog = 59;
constexpr int kOpenKind = 2, kRefusalKind = 3, kNoticeKind = 4;
constexpr int kSystemIcon = 16;
constexpr int kInventorySubState = 6;
// The item-move heads: the amount's width in each, and the bytes they take.
constexpr int kHeldWidth = 4, kAddedWidth = 3;

// Null until the controller is built; the lookups below pass that null on, so callers test only
// the final pointer.
AnimationController* Flow() { return MainForm->AnimationController; }
InterfaceController* Panels() { return Flow() != nullptr ? Flow()->panelOwner : nullptr; }
ChestController* Chest() { return Flow() != nullptr ? Flow()->chest : nullptr; }
LockerController* Locker() { return Flow() != nullptr ? Flow()->locker : nullptr; }

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body) : AnsiString();
}

void ShowStatus(int kind, const AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

void ShowBox(const AnsiString& title, const AnsiString& text) {
    if (Flow() != nullptr && Flow()->game != nullptr) Flow()->game->ShowMessageBox(1, 0, title, text);
}

// Every whole 5-byte record from 1-based position `start` on; a cut last
// record is left out.
template <class Add>
void ReadContents(const AnsiString& payload, std::size_t start, Add add) {
    const std::string_view bytes = payload.view();
    // A start of 0 would wrap around in start - 1, and a start past the end means that no list
    // came. Reading from 8 in a 13-byte payload leaves 6 bytes: one record is added and the odd
    // byte is ignored.
    if (start == 0 || start > bytes.size()) return;
    PayloadReader records(bytes.substr(start - 1));
    const std::size_t count = records.Size() / kRecordBytes;
    for (std::size_t k = 0; k < count; ++k) {
        const int item = records.Number(2);
        const int amount = LockerReplies::ReadAmount(records, 3);
        add(item, amount);
    }
}

struct MoveHead {
    int item;
    int amount;
};

// The head of an answer to putting an item in (the amount now held) or
// taking one out (the amount added); a payload too short for it is dropped
// before anything changes.
MoveHead ApplyMoveHead(const AnsiString& payload, int width) {
    // Two bytes of item, the amount, then one byte each of weight and maximum: 8 bytes for a put,
    // 7 for a take. The records start right after, at position 9 or 8.
    const std::size_t headBytes = static_cast<std::size_t>(4 + width);
    if (static_cast<std::size_t>(payload.Length()) < headBytes) throw std::out_of_range("item move answer cut short");
    PayloadReader fields(payload.view());
    const int item = fields.Number(2);
    const int amount = LockerReplies::ReadAmount(fields, width);
    const int weight = fields.Number(1);
    const int maximum = fields.Number(1);
    InterfaceController* panels = Panels();
    // Without panels there is no inventory to change, but the head is still returned so that the
    // caller can go on to fill its window.
    if (panels == nullptr) return {item, amount};
    // The width stands for the meaning here: four bytes carry the total now held, three the amount
    // to add. A caller passing the wrong one would both misread the head and change the inventory
    // the wrong way.
    if (width == kHeldWidth) {
        if (item == kGoldItem) panels->status->gold = amount;
        panels->inventory->SetItemAmount(item, amount);
    } else {
        // Gold is kept in the status as well as in the inventory, so both must change. The new
        // total is taken from the inventory before the add below, or the amount could count twice.
        // The 64-bit sum keeps a large total from overflowing before Saturated brings it back to
        // an int.
        if (item == kGoldItem)
            panels->status->gold =
                PacketProcessor::Saturated(std::int64_t{panels->inventory->GetItemAmount(kGoldItem)} + amount);
        panels->inventory->AddItemQuietly(item, amount);
    }
    panels->status->weight = weight;
    panels->status->maxWeight = maximum;
    panels->status->MarkDirty();
    return {item, amount};
}

void RefillChest(const AnsiString& payload, std::size_t start) {
    ChestController* chest = Chest();
    if (chest == nullptr) return;
    // Clearing comes first because the list is the chest's whole contents: an answer without
    // records leaves it empty.
    chest->ClearItems();
    ReadContents(payload, start, [chest](int item, int amount) { chest->AddItem(item, amount); });
}

void ChestMoved(const AnsiString& payload, int width) {
    ApplyMoveHead(payload, width);
    // 5 + width is the first position after the head, 9 for a put and 8 for a take. A short head
    // has already thrown by now, so the chest keeps its items then.
    RefillChest(payload, static_cast<std::size_t>(5 + width));
    MainForm->viewportRedraw = 1;
}

}  // namespace

int LockerReplies::ReadAmount(PayloadReader& fields, int width) {
    return PacketProcessor::UnsignedField(fields.Number(width));
}

void LockerReplies::ChestItemPut(PacketProcessor&, PacketPair, const AnsiString& payload) {
    ChestMoved(payload, kHeldWidth);
}

void LockerReplies::ChestItemTaken(PacketProcessor&, PacketPair, const AnsiString& payload) {
    ChestMoved(payload, kAddedWidth);
}

void LockerReplies::ChestContents(PacketProcessor&, PacketPair, const AnsiString& payload) {
    ChestController* chest = Chest();
    // Less than one item id means an empty chest, and it is cleared whether or not its window is
    // open. A real list is taken only while the window is open.
    if (payload.Length() < 2) {
        if (chest != nullptr) chest->ClearItems();
        return;
    }
    if (chest != nullptr && chest->open != 0) RefillChest(payload, 1);
    MainForm->viewportRedraw = 1;
}

void LockerReplies::ChestOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (payload.Length() < 2) return;
    PayloadReader fields(payload.view());
    const int x = fields.Number(1);
    const int y = fields.Number(1);
    PlaySound(kOpenSound);
    if (ChestController* chest = Chest()) chest->Open(0, x, y);
    ShowStatus(kOpenKind, Text(kChestText) + " " + Text(kOpenedText));
    // A payload of just the two coordinates leaves the items as Open left them; from a third byte
    // on the list replaces them.
    if (payload.Length() >= 3) RefillChest(payload, 3);
}

void LockerReplies::ChestLocked(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PlaySound(kOpenSound);
    // Without a two-byte key id the chest is merely locked; with one, the status line also names
    // the key needed. The box shows its fixed text either way.
    if (payload.Length() <= 1) {
        ShowStatus(kRefusalKind, Text(kLockedText));
        ShowBox(DialogText(kLockedDialog, false), DialogText(kLockedDialog, true));
        return;
    }
    PayloadReader fields(payload.view());
    const int key = fields.Number(2);
    const AnsiString keyName = MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetKeyName(key) : AnsiString();
    ShowStatus(kRefusalKind, Text(kNeedsKeyText) + " - " + keyName);
    ShowBox(DialogText(kNeedsKeyDialog, false), DialogText(kNeedsKeyDialog, true));
}

void LockerReplies::ChestNotice(PacketProcessor&, PacketPair, const AnsiString&) {
    ShowStatus(kRefusalKind, Text(kChestNoticeText));
}

void LockerReplies::LockerItemPut(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const MoveHead head = ApplyMoveHead(payload, kHeldWidth);
    if (LockerController* locker = Locker()) {
        // The locker list is updated in place: the flags are cleared, each record sent updates its
        // item, and whatever stayed unseen is removed. Clearing the flags later, or removing
        // earlier, would drop items that are still there.
        locker->ClearSeenFlags();
        ReadContents(payload, 9, [locker](int item, int amount) { locker->UpdateItem(item, amount); });
        locker->RemoveUnseenItems();
        // Scrolling waits until the list has its final rows, so that the item just put in is found
        // at its place.
        locker->ScrollToItem(head.item);
    }
    if (Flow() != nullptr && Flow()->GetSubState() == kInventorySubState && Panels() != nullptr)
        Panels()->inventory->RefreshHover();
    MainForm->viewportRedraw = 1;
}

void LockerReplies::LockerItemTaken(PacketProcessor&, PacketPair, const AnsiString& payload) {
    ApplyMoveHead(payload, kAddedWidth);
    if (LockerController* locker = Locker()) {
        // Taking out rebuilds the list from nothing instead of matching it row by row, so the
        // scroll thumb is set again once the new length is known.
        locker->ClearList();
        ReadContents(payload, 8, [locker](int item, int amount) { locker->AddItem(item, amount); });
        locker->UpdateScrollThumb();
    }
    MainForm->viewportRedraw = 1;
}

void LockerReplies::LockerOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (payload.Length() < 2) return;
    PayloadReader fields(payload.view());
    const int x = fields.Number(1);
    const int y = fields.Number(1);
    AnsiString name;
    // The name needs both the player list and the client's own id; without either the title starts
    // with a bare "'s".
    if (MainForm->Players != nullptr && MainForm->Client != nullptr)
        name = Client::Capitalize(MainForm->Players->GetName(MainForm->Client->GetPlayerId()));
    LockerController* locker = Locker();
    if (locker != nullptr) locker->Open(name + "'s " + Text(kLockerTitleText), 0, x, y);
    PlaySound(kOpenSound);
    ShowStatus(kOpenKind, Text(kLockerText) + " " + Text(kOpenedText));
    // The window is opened first and filled after. With only the coordinates sent, its items are
    // not cleared here.
    if (locker != nullptr && payload.Length() >= 3) {
        locker->ClearItems();
        ReadContents(payload, 3, [locker](int item, int amount) { locker->AddItem(item, amount); });
    }
}

void LockerReplies::LockerUpgradeBought(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int gold = ReadAmount(fields, 4);
    const int level = fields.Number(1);
    // The check stands before the first change, so an answer of fewer than five bytes leaves gold
    // and upgrade level alone.
    if (fields.Failed()) throw std::out_of_range("locker upgrade answer cut short");
    PlaySound(kTradeSound);
    if (Flow() != nullptr && Flow()->bank != nullptr) Flow()->bank->upgradeLevel = level;
    if (InterfaceController* panels = Panels()) {
        // The server sends the gold left after paying, not the price, so it replaces the amount in
        // both the inventory and the status.
        panels->inventory->SetItemAmount(kGoldItem, gold);
        panels->inventory->MarkItemsDirty();
        panels->status->gold = gold;
        panels->status->MarkDirty();
        panels->chat->AddSystemMessage(kSystemIcon, 0, Text(kUpgradeText), true);
        panels->ShowStatusMessage(kNoticeKind, Text(kUpgradeText));
    }
    MainForm->viewportRedraw = 1;
}

void LockerReplies::LockerFull(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int level = fields.Number(1);
    if (fields.Failed()) throw std::out_of_range("locker full notice cut short");
    // Room grows by 5 for each upgrade level from a base of 25: level 0 gives 25, level 3 gives
    // 40.
    const std::string number = std::to_string(5 * level + 25);
    std::string body = DialogText(kFullDialog, true).str();
    // The dialog text is written for the base size, so its first "25" is swapped for the real
    // number. A text without it gets the number put in front, so the player sees the limit in any
    // case.
    if (const std::size_t at = body.find("25"); at != std::string::npos) {
        body.replace(at, 2, number);
    } else {
        body.insert(0, number);
    }
    ShowBox(DialogText(kFullDialog, false), AnsiString(body));
    ShowStatus(kRefusalKind, AnsiString(body));
}

void LockerReplies::LockerStackLimit(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // Exactly three bytes or nothing: a payload of another length keeps the limit already set.
    if (payload.Length() != 3) return;
    PayloadReader fields(payload.view());
    if (LockerController* locker = Locker()) locker->stackLimit = ReadAmount(fields, 3);
}
