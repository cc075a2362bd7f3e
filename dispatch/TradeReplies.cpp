/*
 * Turns the server's trade packets into changes of the trade window, the inventory and the status
 * panel. The opening, the offers and the exchange come as two texts split by byte FF, each led by
 * a two-byte player id, and comparing that id with the client's own decides which side is which. A
 * request only raises a question box; the later stages arrive as separate packets and share the
 * one TradeController. It is reached through helpers that throw when the game flow or the window
 * is missing.
 */
#include "dispatch/TradeReplies.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/StringContainer.h"
#include "dispatch/PacketProcessor.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "windows/ChestController.h"
#include "windows/TradeController.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kGold = 1;
constexpr std::size_t kIdBytes = 2;
constexpr std::size_t kRecordBytes = 6;
constexpr int kAnnouncedAction = 17;
constexpr int kTwoButtonBox = 3, kOneButtonBox = 1;
constexpr int kAcceptTradeAction = 7;
constexpr int kRequestDialog = 41, kDoneDialog = 42;
constexpr int kNoticeKind = 2;
constexpr int kTradingWithText = 99, kOpenedText = 116, kLeftText = 104;
constexpr int kAgreedText = 105;
constexpr int kChangeSound = 4, kCloseSound = 3;

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body) : AnsiString();
}

AnimationController& Flow() {
    if (MainForm->AnimationController == nullptr) throw std::logic_error("no game flow");
    return *MainForm->AnimationController;
}

TradeController& Trade() {
    if (Flow().trade == nullptr) throw std::logic_error("no trade window");
    return *Flow().trade;
}

InterfaceController* Panels() { return Flow().panelOwner; }

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void Redraw() { MainForm->viewportRedraw = 1; }

void TypingOff() {
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

void ShowStatus(int kind, const AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

// Belongs between the last fixed field and the first use of the values, so that a short packet
// ends the handler before it has changed anything.
void Require(const PayloadReader& fields) {
    if (fields.Failed()) throw std::out_of_range("trade packet shorter than its fields");
}

// The first two texts of the payload; a payload without a separator has an
// empty second one.
struct Tokens {
    std::string_view first, second;
};

// Text after a second separator is dropped: AB, FF, CD, FF, EF gives AB and CD.
Tokens SplitTokens(std::string_view payload) {
    const std::size_t cut = payload.find('\xFF');
    if (cut == std::string_view::npos) return {payload, {}};
    const std::string_view rest = payload.substr(cut + 1);
    return {payload.substr(0, cut), rest.substr(0, rest.find('\xFF'))};
}

int TokenId(std::string_view token) { return PayloadReader(token).Number(kIdBytes); }

// The own side is the first token only when it carries the own id;
// otherwise the second is, whatever id it names.
struct Sides {
    TradeReplies::Side own, partner;
};

// Both tokens must have passed Whole first, since cutting two bytes off a shorter text throws
// std::out_of_range.
Sides DecideSides(const Tokens& tokens) {
    TradeReplies::Side first{TokenId(tokens.first), TradeReplies::ReadOffers(tokens.first.substr(kIdBytes))};
    TradeReplies::Side second{TokenId(tokens.second), TradeReplies::ReadOffers(tokens.second.substr(kIdBytes))};
    if (first.playerId == OwnId()) return {first, second};
    return {second, first};
}

// An id with nothing after it is whole, so an empty offer of two bytes passes, while a payload
// without a separator does not.
bool Whole(const Tokens& tokens) { return tokens.first.size() >= kIdBytes && tokens.second.size() >= kIdBytes; }

// The status panel's gold, held inside the int range whatever the trade moves.
void ChangeGold(StatusController& status, long long by) {
    // Added in 64 bits, because a large amount on top of the present gold can pass the int range
    // before the clamp sees it: 100 gold less 300 gives 0, and INT_MAX plus 1 stays INT_MAX.
    status.gold = static_cast<int>(std::clamp<long long>(static_cast<long long>(status.gold) + by, 0, INT_MAX));
}

}  // namespace

std::vector<TradeReplies::Offered> TradeReplies::ReadOffers(std::string_view records) {
    std::vector<Offered> offers;
    // Fourteen bytes give the records at 0 and 6; a third would end at 18, so the last two bytes
    // stay unread.
    for (std::size_t at = 0; at + kRecordBytes <= records.size(); at += kRecordBytes) {
        PayloadReader fields(records.substr(at, kRecordBytes));
        const int item = fields.Number(2);
        // Mended: four bytes reach about four billion, which a signed read
        // turns negative; read unsigned, the amount is held at the int top.
        offers.push_back({item, PacketProcessor::UnsignedField(fields.Number(4))});
    }
    return offers;
}

void TradeReplies::TradeRequest(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (MainForm->Config == nullptr || !MainForm->Config->GetAcceptRequests()) return;
    InterfaceController* panels = Panels();
    if (panels == nullptr) return;
    PayloadReader fields(payload);
    fields.Number(1);
    const int requester = fields.Number(2);
    Require(fields);
    const AnsiString name(fields.Rest());
    // Noted even when no box can open for this request, whereas tradeBoxRequester changes only
    // together with the box.
    panels->SetTradeRequesterId(requester);
    GameController* game = Flow().game;
    const ChestController* chest = Flow().chest;
    // A request is dropped without an answer while a message box, a trade or a chest is open, so
    // the question does not replace that box or interrupt either window.
    if (game == nullptr || game->messageBoxOpen != 0 || Trade().open != 0 || (chest != nullptr && chest->open != 0))
        return;
    game->ShowMessageBox(kTwoButtonBox, kAcceptTradeAction, DialogText(kRequestDialog, false),
                         Client::Capitalize(name) + " " + DialogText(kRequestDialog, true));
    // Mended: the box answers the player it names; a request that came while
    // another box stood open would otherwise be the one accepted.
    panels->tradeBoxRequester = requester;
    TypingOff();
}

void TradeReplies::TradeOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const Tokens tokens = SplitTokens(payload);
    if (!Whole(tokens)) throw std::out_of_range("trade opening without both traders");
    const int firstId = TokenId(tokens.first), secondId = TokenId(tokens.second);
    const AnsiString firstName = Client::Capitalize(AnsiString(tokens.first.substr(kIdBytes)));
    const AnsiString secondName = Client::Capitalize(AnsiString(tokens.second.substr(kIdBytes)));
    // With own id 7, tokens for 7 and 12 make 12 the partner; with 12 sent first the names and ids
    // swap, so Open receives the own trader first either way.
    const bool firstIsOwn = firstId == OwnId();
    const AnsiString& partner = firstIsOwn ? secondName : firstName;
    ShowStatus(kNoticeKind, Text(kTradingWithText) + " " + partner + " " + Text(kOpenedText));
    Trade().Open(firstIsOwn ? firstName : secondName, partner, firstIsOwn ? firstId : secondId,
                 firstIsOwn ? secondId : firstId);
}

void TradeReplies::TradeOffers(PacketProcessor&, PacketPair pair, const AnsiString& payload) {
    TradeController& trade = Trade();
    // Runs before the tokens are checked, so the window hears of the change even when the payload
    // lacks a trader and both lists stay as they were.
    trade.ChangeOffers(pair.action == kAnnouncedAction);
    const Tokens tokens = SplitTokens(payload);
    if (!Whole(tokens)) return;
    // Taken before the lists are emptied, because PartnerCountAfterChange needs the old count once
    // the new records are in.
    const int before = trade.PartnerCount();
    // The packet carries both offers in full, so the lists are rebuilt; left standing, the earlier
    // items would be added a second time.
    trade.partnerList.clear();
    trade.ownList.clear();
    trade.ResetScroll();
    // The first token's records go in before the second's.
    const int firstId = TokenId(tokens.first);
    const std::vector<Offered> first = ReadOffers(tokens.first.substr(kIdBytes));
    const std::vector<Offered> second = ReadOffers(tokens.second.substr(kIdBytes));
    const bool firstIsOwn = firstId == OwnId();
    for (const Offered& o : first)
        trade.AddItem(firstIsOwn ? TradeController::kOwnSide : TradeController::kPartnerSide, o.itemId, o.amount);
    for (const Offered& o : second)
        trade.AddItem(firstIsOwn ? TradeController::kPartnerSide : TradeController::kOwnSide, o.itemId, o.amount);
    Redraw();
    PlaySound(kChangeSound);
    trade.PartnerCountAfterChange(before);
}

void TradeReplies::TraderAgreement(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload);
    const int player = fields.Number(2);
    const int state = fields.Number(1);
    Require(fields);
    Trade().TraderAgreement(player, state);
}

void TradeReplies::OwnTradeAgreement(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload);
    const int value = fields.Number(1);
    Require(fields);
    // Only 1 counts as agreement; a 0, a 2 or another value withdraws it.
    Trade().ownAgreed = value == 1 ? 1 : 0;
}

void TradeReplies::TradeDone(PacketProcessor&, PacketPair, const AnsiString& payload) {
    TradeController& trade = Trade();
    trade.ownStateText = Text(kAgreedText);
    trade.partnerStateText = Text(kAgreedText);
    trade.ownAgreed = 1;
    InterfaceController* panels = Panels();
    InventoryController* inventory = panels != nullptr ? panels->inventory : nullptr;
    StatusController* status = panels != nullptr ? panels->status : nullptr;
    const Tokens tokens = SplitTokens(payload);
    // Without two whole tokens no item moves and the window stays open, though the agreement texts
    // above and the weight below are still set.
    if (Whole(tokens)) {
        trade.partnerList.clear();
        trade.ownList.clear();
        trade.ResetScroll();
        const Sides sides = DecideSides(tokens);
        // The sides no longer tell which token came first, and the ready flag below depends on
        // that order.
        const bool firstIsOwn = TokenId(tokens.first) == OwnId();
        if (inventory != nullptr) {
            inventory->RestoreLayoutBackup();
            // With the own records first, no waiting stack takes a cell
            // before every given item has left its own.
            if (firstIsOwn) inventory->ready = 0;
            // The own records are what the player gives away, the partner's are what comes in.
            // Gold is item 1 and also a number on the status panel, so it is moved in both places:
            // giving 300 of 1000 leaves 700 on the panel.
            for (const Offered& o : sides.own.records) {
                inventory->RemoveItem(o.itemId, o.amount);
                if (o.itemId == kGold && status != nullptr) ChangeGold(*status, -static_cast<long long>(o.amount));
            }
            for (const Offered& o : sides.partner.records) {
                inventory->AddItemQuietly(o.itemId, o.amount);
                if (o.itemId == kGold && status != nullptr) ChangeGold(*status, o.amount);
            }
            if (firstIsOwn) inventory->ready = 1;
        }
        trade.Close();
        if (GameController* game = Flow().game)
            game->ShowMessageBox(kOneButtonBox, 0, DialogText(kDoneDialog, false), DialogText(kDoneDialog, true));
        TypingOff();
        if (inventory != nullptr) inventory->MarkItemsDirty();
        Redraw();
    }
    // The weight is taken from the finished inventory, after removals and additions, instead of
    // being counted along with each record.
    if (status != nullptr && inventory != nullptr) {
        status->weight = inventory->GetTotalWeight();
        status->MarkDirty();
    }
}

void TradeReplies::TradeClosed(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload);
    const int player = fields.Number(2);
    Require(fields);
    TradeController& trade = Trade();
    if (trade.open == 0) return;
    // An id that belongs to neither trader leaves the window as it is, but a drag in progress is
    // still cancelled below.
    if (player == trade.ownId || player == trade.partnerId) {
        PlaySound(kCloseSound);
        trade.Close();
        Redraw();
        ShowStatus(kNoticeKind, Text(kLeftText));
    }
    InterfaceController* panels = Panels();
    if (panels != nullptr && panels->inventory != nullptr && panels->inventory->dragging != 0)
        panels->inventory->CancelDrag();
}
