/*
 * Runs the bank window: Open stores what the bank NPC offered and loads the window's pictures,
 * then MouseMove and MouseDown turn the pointer's offset from the window's corner into one of
 * three rows. A row press first checks an amount against a limit, then ends in a refusal, a
 * request to the server, an amount box or a confirm box. The lookup helpers return null or an
 * empty string when a part of MainForm is absent. dialogId goes with each transfer request, and
 * Close sets it back to -1.
 */
#include "windows/BankController.h"

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "world/GfxController.h"

using System::AnsiString;

const DragLimits BankController::kDrag{10, 358, 8, 74};

namespace {

constexpr int kGoldItem = 1;
constexpr int kRowHeight = 37;
constexpr int kRowsLeft = 18, kRowsRight = 251, kRowsTop = 51, kRowsBottom = 169;
constexpr int kDepositBottom = 88, kWithdrawBottom = 125, kUpgradeBottom = 162;
constexpr int kHoverTop = 52, kHoverReach = 110;
constexpr int kWidth = 270, kHeight = 235;
constexpr int kNoGoldText = 52, kEmptyBankText = 51, kTopLevelText = 138, kShortGoldText = 56, kUpgradeText = 137;
constexpr int kRefusalKind = 3;

GameController* Game() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->game
                                                                           : nullptr;
}

InventoryController* Inventory() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr &&
                   MainForm->AnimationController->panelOwner != nullptr
               ? MainForm->AnimationController->panelOwner->inventory
               : nullptr;
}

PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

AnsiString DialogText(int n, bool body) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr
               ? MainForm->StringContainer->GetDialogText(n, body)
               : AnsiString();
}

// Lower case because the name is set into a sentence, after a price or a dialog text.
AnsiString GoldName() {
    return MainForm != nullptr && MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGoldItem).LowerCase()
                                                                  : AnsiString();
}

void ShowBox(int type, int action, const AnsiString& title, const AnsiString& text) {
    if (GameController* game = Game()) game->ShowMessageBox(type, action, title, text);
    if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

void Refuse(int n) {
    ShowBox(1, 0, DialogText(n, false), DialogText(n, true));
    if (MainForm->AnimationController->panelOwner != nullptr)
        MainForm->AnimationController->panelOwner->ShowStatusMessage(kRefusalKind, DialogText(n, true));
}

// A deposit or a withdrawal of up to `most`: one piece goes at once, more
// asks how many.
void Transfer(int most, int action, int dialogId, bool deposit, int refusal) {
    // `most` is the gold carried for a deposit and the gold banked for a withdrawal, so with
    // nothing to move the press is refused before any request.
    if (most <= 0) {
        Refuse(refusal);
        return;
    }
    if (most == 1) {
        if (PacketOperator* requests = Requests())
            deposit ? requests->SendBankDeposit(dialogId, 1) : requests->SendBankWithdraw(dialogId, 1);
        return;
    }
    // No request goes out on this path: the box is given the action, 6 for a deposit or 7 for a
    // withdrawal, which tells the two apart, and `most` as its limit.
    if (GameController* game = Game()) game->OpenAmountBox(action, most, kGoldItem, 0);
    if (InventoryController* inventory = Inventory()) inventory->ready = 1;
}

}  // namespace

// Close frees the pictures, so each opening has to create and load them again.
void BankController::Open(int id, int gold, int level, AnsiString name) {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateBankGraphics();
        MainForm->GfxController->LoadBankGraphics();
    }
    dialogId = id;
    bankGold = gold;
    upgradeLevel = level;
    title = name;
    hoveredRow = -1;
    open = 1;
    Redraw();
}

void BankController::Close() {
    open = 0;
    dialogId = -1;
    hoveredRow = -1;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeBankGraphics();
    Redraw();
}

// Without an inventory the carried gold counts as 0, so the press ends in the refusal.
void BankController::PressDeposit() {
    const InventoryController* inventory = Inventory();
    Transfer(inventory != nullptr ? inventory->GetItemAmount(kGoldItem) : 0, kDepositAmountAction, dialogId, true,
             kNoGoldText);
}

void BankController::PressWithdraw() { Transfer(bankGold, kWithdrawAmountAction, dialogId, false, kEmptyBankText); }

// Only asks; no request is sent from here. Level 0 costs 1000 and level 6 costs 7000, while level
// 7 stops at the first test. Gold equal to the price is enough.
void BankController::PressUpgrade() {
    if (upgradeLevel >= kTopUpgradeLevel) {
        ShowBox(1, 0, DialogText(kTopLevelText, false), DialogText(kTopLevelText, true));
        return;
    }
    const int price = UpgradePrice(upgradeLevel);
    const InventoryController* inventory = Inventory();
    const int gold = inventory != nullptr ? inventory->GetItemAmount(kGoldItem) : 0;
    if (gold < price) {
        ShowBox(1, 0, DialogText(kShortGoldText, false), DialogText(kShortGoldText, true) + " " + GoldName());
        return;
    }
    ShowBox(3, kUpgradeConfirmAction, DialogText(kUpgradeText, false),
            DialogText(kUpgradeText, true) + AnsiString(price) + " " + GoldName() + "?");
}

// The limits are tested from the top row down: offsets 51 to 88 deposit, 89 to 125 withdraw and
// 126 to 162 upgrade. Offsets 163 to 169 belong to no row, so a press there can only start a drag.
void BankController::MouseDown(int x, int y, int) {
    const int dy = y - top;
    if (dy >= kRowsTop && dy <= kRowsBottom && x - left >= kRowsLeft && x - left <= kRowsRight) {
        if (dy <= kDepositBottom) {
            PressDeposit();
            return;
        }
        if (dy <= kWithdrawBottom) {
            PressWithdraw();
            return;
        }
        if (dy <= kUpgradeBottom) PressUpgrade();
    }
    if (x >= left && x <= left + kWidth && y >= top && y <= top + kHeight) drag.Start(x, y, left, top);
}

void BankController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    if (drag.Follow(x, y, left, top)) {
        Redraw();
    } else {
        int row = -1;
        const int dy = y - top;
        // Integer division picks the row: dy 88 gives 36 / 37 = 0, dy 89 gives 37 / 37 = 1 and dy
        // 162 gives 110 / 37 = 2. dy 51 gives -1 / 37, which truncates to 0 and still lights the
        // first row. These edges match the press limits in MouseDown, so a new kRowHeight means
        // new limits there too.
        if (dy >= kRowsTop && dy <= kRowsBottom && x - left >= kRowsLeft && x - left <= kRowsRight)
            row = dy - kHoverTop > kHoverReach ? -1 : (dy - kHoverTop) / kRowHeight;
        if (row != hoveredRow) Redraw();
        hoveredRow = row;
    }
    const unsigned char close = x >= left + 91 && x <= left + 181 && y >= top + 192 && y <= top + 218;
    if (close != closeHover) Redraw();
    closeHover = close;
}
