/*
 * Runs the trade window: two item lists, an agreement mark for each side, and the presses and
 * moves over them. Open clears lists and marks, AddItem fills the lists, and Close ends the
 * showing. The player's agreement takes two steps: PressAgree asks in a message box and
 * ConfirmAgree sends it. ChangeOffers takes both marks back, and TraderAgreement sets them from
 * the player id and state it is given. A right press on an own item only sends a request and
 * leaves the list as it is.
 */
#include "windows/TradeController.h"

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

// Both lists share one scrollbar layout and differ only in its column: 252 to 267 for the
// partner's list, 518 to 533 for the own.
constexpr ScrollNumbers ListScroll(int columnLeft) {
    return {
        .visibleRows = TradeController::kVisibleRows,
        .thumbRange = 152,
        .repeatDelay = 4,
        .columnLeft = columnLeft,
        .columnRight = columnLeft + 15,
        .upTop = 44,
        .upBottom = 59,
        .downTop = 228,
        .downBottom = 243,
        .thumbTop = 58,
        .thumbHeight = 15,
        .thumbDividesFirst = false,
        .follow = ThumbFollow::ColumnAndBand,
        .bandTop = 58,
        .bandBottom = 229,
    };
}

// The lists' rows, offsets from the window's corner.
constexpr int kRowsTop = 50;
constexpr int kListTop = 44, kListBottom = 242;
constexpr int kOwnListLeft = 281, kOwnListRight = 514;
constexpr int kPartnerIconLeft = 11, kPartnerIconRight = 73;
// A row counts for hover only above this line: the last row's lower part
// lies under the list's frame.
constexpr int kLastHoverY = 235;
// The own list's scrollbar begins at 518, right of this area, so a press there cannot start a
// drag; the partner's lies inside it, which is why MouseDown also asks whether a thumb was taken.
constexpr int kDragWidth = 500, kDragHeight = 280;
constexpr int kButtonTop = 254, kButtonBottom = 281;
// With five rows an item can still be taken back; with six the press is refused.
constexpr int kMostToRemoveFrom = 5;

constexpr int kCloseSound = 3, kChangeSound = 4, kWithdrawSound = 16, kAgreeSound = 17;
constexpr int kNoticeKind = 2, kRefusalKind = 3;
constexpr int kAgreedText = 105, kNotAgreedText = 106;
constexpr int kOwnAgreedText = 101, kWithdrawnText = 103, kLeftText = 104;
constexpr int kPartnerAgreedText = 100, kPartnerWithdrewText = 102;
constexpr int kEmptyOfferText = 166, kRefusalTitle = 40, kChangedText = 110;
constexpr int kAgreeDialog = 48, kChangedDialog = 49, kShortenedDialog = 64, kTooManyDialog = 63;
constexpr int kWarnAtShortenings = 2;

// Flow, Game and Panels give null as soon as one link of the chain is missing, and the helpers
// that use them then do nothing.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
GameController* Game() { return Flow() != nullptr ? Flow()->game : nullptr; }
InterfaceController* Panels() { return Flow() != nullptr ? Flow()->panelOwner : nullptr; }

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

AnsiString DialogText(int n, bool body) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr
               ? MainForm->StringContainer->GetDialogText(n, body)
               : AnsiString();
}

void TypingOff() {
    if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

void ShowBox(int type, int action, const AnsiString& title, const AnsiString& text) {
    if (GameController* game = Game()) game->ShowMessageBox(type, action, title, text);
}

void ShowDialogBox(int dialog) { ShowBox(1, 0, DialogText(dialog, false), DialogText(dialog, true)); }

bool MessageBoxOpen() {
    const GameController* game = Game();
    return game != nullptr && game->messageBoxOpen != 0;
}

void ShowStatus(int kind, const AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

// The six pixels above the first row count as row 0: the division truncates
// toward zero.
int RowAt(int py, int wy) { return (py - wy - kRowsTop) / TradeController::kRowHeight; }

}  // namespace

const ScrollNumbers TradeController::kPartnerScroll = ListScroll(252);
const ScrollNumbers TradeController::kOwnScroll = ListScroll(518);
const DragLimits TradeController::kDrag{10, 80, 8, 19};

TradeController::TradeController()
    : tooltip(76, 49, 2), partnerScroll(kPartnerScroll), ownScroll(kOwnScroll), drag(kDrag) {
    tooltip.SetFlipEdge(630, 63);
}

void TradeController::Open(AnsiString own, AnsiString partner, int ownPlayer, int partnerPlayer) {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateTradeGraphics();
        MainForm->GfxController->LoadTradeGraphics();
    }
    ownName = own;
    partnerName = partner;
    ownId = ownPlayer;
    partnerId = partnerPlayer;
    changeWarningArmed = 1;
    partnerShortenings = 0;
    partnerScroll.Reset();
    ownScroll.Reset();
    ownStateText = Text(kNotAgreedText);
    partnerStateText = Text(kNotAgreedText);
    // Close leaves the lists filled, so the items of the last trade have to go here, before
    // AddItem brings new ones.
    partnerList.clear();
    ownList.clear();
    hoveredOwnRow = hoveredPartnerRow = -1;
    open = 1;
    ownAgreed = 0;
    partnerAgreed = 0;
    Redraw();
}

void TradeController::Close() {
    tooltip.Hide();
    open = 0;
    ownId = partnerId = -1;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeTradeGraphics();
    Redraw();
}

// Each call adds a row, even for an item already listed. Any side other than kPartnerSide goes to
// the own list.
void TradeController::AddItem(int side, int itemId, int amount) {
    InventoryItem item(itemId);
    item.amount = amount;
    (side == kPartnerSide ? partnerList : ownList).push_back(item);
}

void TradeController::ResetScroll() {
    partnerScroll.Reset();
    ownScroll.Reset();
}

void TradeController::Tick() {
    // Counts down whether or not the window is open, and stops at zero.
    if (acceptDelay > 0) --acceptDelay;
    if (partnerScroll.Tick(PartnerCount())) Redraw();
    if (ownScroll.Tick(OwnCount())) Redraw();
}

void TradeController::MouseDown(int px, int py, int button) {
    // A right press on the own list ends in this branch, so it never reaches the scrollbars or
    // starts a drag. The area stops at 514, short of the scrollbar column at 518.
    if (button == 1 && py - top >= kListTop && py - top <= kListBottom && px - left >= kOwnListLeft &&
        px - left <= kOwnListRight) {
        drag.Stop();
        PressOwnItem(py);
        return;
    }
    bool changed = false;
    const bool partnerThumb = partnerScroll.Press(px, py, left, top, PartnerCount(), changed);
    if (changed) Redraw();
    // Both scrollbars get each press that comes this far. If `changed` is still true from the
    // first, the redraw flag is merely set again.
    const bool ownThumb = ownScroll.Press(px, py, left, top, OwnCount(), changed);
    if (changed) Redraw();
    if (!partnerThumb && !ownThumb && px >= left && px <= left + kDragWidth && py >= top && py <= top + kDragHeight)
        drag.Start(px, py, left, top);
}

// A long own offer scrolls under the pointer, so that a right press there
// could take back another item than the one meant: it is refused whole.
void TradeController::PressOwnItem(int py) {
    if (OwnCount() > kMostToRemoveFrom) {
        ShowDialogBox(kTooManyDialog);
        TypingOff();
        return;
    }
    // RowAt gives the drawn row and topRow turns it into a list entry; a press below the last item
    // ends at the range test.
    const int index = RowAt(py, top) + ownScroll.topRow;
    if (index < 0 || index >= OwnCount()) return;
    SetAcceptDelay(kAcceptDelaySteps);
    // The request names the item by its id alone, without an amount, and the row stays in ownList
    // for now.
    if (PacketOperator* requests = Requests()) requests->SendTradeRemoveItem(ownList[index].itemId);
}

void TradeController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    if (partnerScroll.Hover(px, py, left, top, PartnerCount())) Redraw();
    if (ownScroll.Hover(px, py, left, top, OwnCount())) Redraw();
    if (drag.Follow(px, py, left, top)) Redraw();
    HoverPartnerTooltip(px, py);
    HoverOwnRow(px, py);
    HoverButtons(px, py);
}

void TradeController::HoverPartnerTooltip(int px, int py) {
    // Outside the list this can be negative or too large; it is used only once the tests below
    // have passed.
    const int v = RowAt(py, top);
    if (py - top >= kListTop && py - top <= kListBottom && drag.dragging == 0 && px - left >= kPartnerIconLeft &&
        px - left <= kPartnerIconRight && v < PartnerCount() && py < top + kLastHoverY) {
        const int index = v + partnerScroll.topRow;
        if (index >= 0 && index < PartnerCount()) {
            tooltip.SetAnchorX(left);
            // The anchor follows the drawn row and the contents the list entry: with topRow at 3,
            // drawn row 2 shows entry 5 but stays beside row 2.
            tooltip.SetAnchorY(top + kRowHeight * v);
            tooltip.ShowItemCount(partnerList[index].itemId, partnerList[index].amount);
            Redraw();
            return;
        }
    }
    // Each failed test ends up here. Asking Hide for its result keeps moves elsewhere from causing
    // a redraw every time.
    if (tooltip.Hide()) Redraw();
}

void TradeController::HoverOwnRow(int px, int py) {
    int row = -1;
    if (py - top >= kListTop && py - top <= kListBottom && px - left >= kOwnListLeft && px - left <= kOwnListRight &&
        drag.dragging == 0) {
        // The drawn row is kept, without topRow added, so after scrolling it is not an index into
        // ownList.
        const int v = RowAt(py, top);
        if (v < OwnCount() && py < top + kLastHoverY) row = v;
    }
    if (row == hoveredOwnRow) return;
    hoveredOwnRow = row;
    Redraw();
}

void TradeController::HoverButtons(int px, int py) {
    const bool rows = py >= top + kButtonTop && py <= top + kButtonBottom;
    const unsigned char agree = rows && px >= left + 357 && px <= left + 445;
    const unsigned char cancel = rows && px >= left + 450 && px <= left + 538;
    if (agree == agreeHover && cancel == cancelHover) return;
    agreeHover = agree;
    cancelHover = cancel;
    Redraw();
}

void TradeController::MouseUp() {
    drag.Stop();
    partnerScroll.Release();
    ownScroll.Release();
}

void TradeController::PressAgree() {
    // An offer missing on either side is told twice, in the status line and in a box, and no
    // question follows.
    if (partnerList.empty() || ownList.empty()) {
        ShowStatus(kRefusalKind, Text(kEmptyOfferText));
        ShowBox(1, 0, Text(kRefusalTitle), Text(kEmptyOfferText));
        TypingOff();
        return;
    }
    if (BothAgreed() || IsAcceptDelayed()) return;
    // Nothing is agreed yet: the box only carries kAgreeAction, and the agreement itself is made
    // in ConfirmAgree.
    ShowBox(3, kAgreeAction, DialogText(kAgreeDialog, false), DialogText(kAgreeDialog, true));
    TypingOff();
}

// The marks and the delay are tested again although PressAgree did so, because ChangeOffers and
// TraderAgreement can change them while the box waits for its answer.
void TradeController::ConfirmAgree() {
    // Mended: a box still open when the trade ended would agree to a trade
    // that no longer exists.
    if (open == 0 || ownList.empty() || BothAgreed() || IsAcceptDelayed()) return;
    SetAcceptDelay(kAcceptDelaySteps);
    PlaySound(kAgreeSound);
    // The mark is set at once, without waiting for the server; TraderAgreement or ChangeOffers can
    // still take it back.
    ownAgreed = 1;
    ownStateText = Text(kAgreedText);
    ShowStatus(kNoticeKind, Text(kOwnAgreedText));
    if (PacketOperator* requests = Requests()) requests->SendTradeAgree();
}

void TradeController::PressCancel() {
    // Leaving after having agreed takes two presses: the first withdraws the agreement and keeps
    // the window open, the second closes it and tells the server.
    if (ownAgreed != 0) {
        PlaySound(kWithdrawSound);
        ownAgreed = 0;
        ownStateText = Text(kNotAgreedText);
        if (PacketOperator* requests = Requests()) requests->SendTradeDisagree();
        ShowStatus(kNoticeKind, Text(kWithdrawnText));
    } else {
        PlaySound(kCloseSound);
        Close();
        if (PacketOperator* requests = Requests()) requests->SendTradeClose();
        ShowStatus(kNoticeKind, Text(kLeftText));
    }
    Redraw();
}

// Every change of either offer withdraws both agreements; one the player
// was told of, or one that undid the own agreement, is shown in a box.
void TradeController::ChangeOffers(bool announced) {
    SetAcceptDelay(kAcceptDelaySteps);
    // The own mark has to be read before it is cleared below. An unannounced change that undoes
    // only the partner's agreement passes without a box.
    if (announced || ownAgreed != 0) {
        ShowDialogBox(kChangedDialog);
        ShowStatus(kRefusalKind, Text(kChangedText));
    }
    ownStateText = Text(kNotAgreedText);
    partnerStateText = Text(kNotAgreedText);
    ownAgreed = 0;
    partnerAgreed = 0;
}

// The warning comes once a trade, at the second update that takes something
// out of the partner's offer.
void TradeController::PartnerCountAfterChange(int before) {
    // `before` is the row count ahead of the update, so partnerList must already hold the new
    // offer. Going from 5 rows to 2 counts as one shortening; a smaller amount in an unchanged
    // number of rows counts as none.
    if (PartnerCount() >= before) return;
    ++partnerShortenings;
    // Going from 4 rows to 3 and then to 2 warns at the second step. If another box is open at
    // that moment the warning stays armed and can come with a later shortening.
    if (partnerShortenings >= kWarnAtShortenings && !MessageBoxOpen() && changeWarningArmed != 0) {
        ShowDialogBox(kShortenedDialog);
        changeWarningArmed = 0;
    }
}

void TradeController::TraderAgreement(int playerId, int state) {
    // The open test is needed besides the ids: Close sets both to -1, and a message with that id
    // would otherwise match.
    if (open == 0 || (playerId != ownId && playerId != partnerId)) return;
    // Mended: the own id's agreement is the own side's; shown under the
    // partner's name it would tell the player the partner had agreed.
    const bool own = playerId == ownId && playerId != partnerId;
    AnsiString& stateText = own ? ownStateText : partnerStateText;
    unsigned char& agreed = own ? ownAgreed : partnerAgreed;
    // A state other than 0 or 1 leaves mark and text alone and only asks for a redraw.
    if (state == 0) {
        PlaySound(kWithdrawSound);
        stateText = Text(kNotAgreedText);
        agreed = 0;
        // For the own side no status line is shown here, since PressCancel and ConfirmAgree show
        // one when the player acts.
        if (!own) ShowStatus(kNoticeKind, Text(kPartnerWithdrewText));
    } else if (state == 1) {
        PlaySound(kAgreeSound);
        stateText = Text(kAgreedText);
        agreed = 1;
        if (!own) ShowStatus(kNoticeKind, Text(kPartnerAgreedText));
    }
    Redraw();
}
