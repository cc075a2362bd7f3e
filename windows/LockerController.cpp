/*
 * Keeps the player's stored stacks in a grid four wide and turns presses, drops and pointer moves
 * into requests, status lines and redraws. A right press or a deposit sends at most a request for
 * the map cell and leaves items as they are; the grid changes when the list methods are called. A
 * stack's index in items is its place in the grid, and scroll.topRow decides which rows show. Open
 * empties the list, so stacks have to be added after it.
 */
#include "windows/LockerController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "windows/CrafterController.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/LawController.h"
#include "windows/MemoController.h"
#include "windows/SharedWindowGraphics.h"
#include "windows/ShopController.h"
#include "world/GfxController.h"

using System::AnsiString;

const ScrollNumbers LockerController::kScroll{
    .visibleRows = kVisibleRows,
    .thumbRange = 152,
    .repeatDelay = 4,
    .columnLeft = 252,
    .columnRight = 267,
    .upTop = 44,
    .upBottom = 59,
    .downTop = 228,
    .downBottom = 243,
    .thumbTop = 58,
    .thumbHeight = 15,
    .thumbDividesFirst = false,
    .follow = ThumbFollow::Anywhere,
    .bandTop = 0,
    .bandBottom = 0,
};
const DragLimits LockerController::kDrag{10, 346, 8, 19};

namespace {

constexpr int kCellWidth = 57, kRowHeight = 37;
// The pressable area reaches a little past the cells, which start at 17 and 50. A pointer at x 16
// gives (16 - 17) / 57, which C++ rounds toward zero, so it still counts as column 0.
constexpr int kGridLeft = 16, kGridRight = 249, kGridTop = 44, kGridBottom = 242;
constexpr int kCellsLeft = 17, kRowsTop = 50;
constexpr int kWidth = 284, kHeight = 290;
constexpr int kChangedSteps = 3;
constexpr int kFirstItem = 2;  // ids below it are gold
constexpr int kGoldText = 60, kStackText = 58;
constexpr int kFullTitle = 40, kFullText = 86;
constexpr int kRefusalKind = 3, kHoverKind = 10;

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
GameController* Game() { return Flow() != nullptr ? Flow()->game : nullptr; }
InterfaceController* Panels() { return Flow() != nullptr ? Flow()->panelOwner : nullptr; }
StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }

PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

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

int Weight(int id) {
    return MainForm != nullptr && MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetWeight(id) : 0;
}

void ShowBox(const AnsiString& title, const AnsiString& text) {
    if (GameController* game = Game()) game->ShowMessageBox(1, 0, title, text);
    if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

void ShowStatus(int kind, const AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

bool InGrid(int x, int y, int wx, int wy) {
    return y - wy >= kGridTop && y - wy <= kGridBottom && x - wx >= kGridLeft && x - wx <= kGridRight;
}

}  // namespace

LockerController::LockerController() : tooltip(76, 50, 2), scroll(kScroll), drag(kDrag) {
    tooltip.SetFlipEdge(630, 63);
}

void LockerController::Open(AnsiString name, int value, int tileX, int tileY) {
    // The windows sharing this window's background give way; only their
    // flags, as they have always been closed by one another.
    if (AnimationController* flow = Flow()) {
        flow->crafter->open = 0;
        flow->shop->open = 0;
        flow->guild->open = 0;
        flow->memo->open = 0;
        flow->law->open = 0;
        flow->inn->open = 0;
    }
    // The flag stays down while the graphics load and the old list is cleared, and goes up once
    // the title, value and cell belong to the new locker.
    open = 0;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateShopGraphics();
        MainForm->GfxController->LoadShopGraphics();
    }
    items.clear();
    scroll.Reset();
    hoveredIndex = -1;
    title = name;
    openValue = value;
    cellX = tileX;
    cellY = tileY;
    open = 1;
    Redraw();
}

void LockerController::Close() {
    tooltip.Hide();
    open = 0;
    openValue = -1;
    hoveredIndex = -1;
    // The last window drawing from the shared background frees it, so that
    // one still open never draws from a freed picture.
    SharedWindowGraphics::ReleaseShopGraphics();
    Redraw();
}

// Appends without looking for the item, so a second call with the same id makes a second stack,
// while Find and UpdateItem see only the first.
void LockerController::AddItem(int itemId, int amount) { items.push_back({itemId, amount, 0, 1}); }

// Sets the amount rather than adding to it. When it differs, anyItemChanged must be raised along
// with the countdown, because Tick passes over the list while that flag is 0. An unchanged amount
// still sets seen, which keeps the stack through RemoveUnseenItems.
void LockerController::UpdateItem(int itemId, int amount) {
    auto it = std::find_if(items.begin(), items.end(), [itemId](const LockerItem& e) { return e.itemId == itemId; });
    if (it == items.end()) {
        AddItem(itemId, amount);
        return;
    }
    if (it->amount != amount) {
        Redraw();
        anyItemChanged = 1;
        it->countdown = kChangedSteps;
    }
    it->amount = amount;
    it->seen = 1;
}

// Sends the scroll back to the top, whereas ClearList keeps topRow, so a list refilled after that
// one starts at the same row.
void LockerController::ClearItems() {
    items.clear();
    scroll.Reset();
}

void LockerController::ClearList() {
    items.clear();
    // The hovered index pointed into the old list; kept, the tooltip would go
    // on showing a stack taken out, and the next move over the same cell
    // would not look again at the stack that lies there now.
    ForgetHover();
}

// The first of three steps that match the list to an answer: clear the flags, call UpdateItem for
// each stack named, then RemoveUnseenItems. Without this step stacks that are gone would stay,
// since seen starts at 1.
void LockerController::ClearSeenFlags() {
    for (LockerItem& e : items) e.seen = 0;
}

void LockerController::RemoveUnseenItems() {
    std::erase_if(items, [](const LockerItem& e) { return e.seen == 0; });
}

// Moves topRow by the least that brings the stack into view. With topRow 0, index 23 is in row 5,
// just below the visible rows 0 to 4, so topRow becomes 5 - 4 = 1.
void LockerController::ScrollToItem(int itemId) {
    const auto it =
        std::find_if(items.begin(), items.end(), [itemId](const LockerItem& e) { return e.itemId == itemId; });
    if (it == items.end()) return;
    const int row = static_cast<int>(it - items.begin()) / kColumns;
    int& topRow = scroll.topRow;
    if (row < topRow) {
        topRow = row;
    } else if (row >= topRow + kVisibleRows) {
        topRow = row - (kVisibleRows - 1);
    } else {
        return;
    }
    if (RowCount() > kVisibleRows) scroll.LineToThumb(RowCount());
}

// Belongs after a change in the number of stacks. A list that fits returns to the top; otherwise
// topRow steps back by at most one row a call. With 6 rows and topRow 2, the last full view starts
// at 1, so topRow becomes 1.
void LockerController::UpdateScrollThumb() {
    const int rows = RowCount();
    if (rows <= kVisibleRows) {
        scroll.Reset();
        return;
    }
    if (scroll.topRow > rows - kVisibleRows) --scroll.topRow;
    scroll.LineToThumb(rows);
}

const LockerItem* LockerController::Find(int itemId) const {
    for (const LockerItem& e : items)
        if (e.itemId == itemId) return &e;
    return nullptr;
}

// The result is never negative. With a limit of 200, 150 held leaves 50 and 230 held leaves 0; a
// negative stored amount counts as nothing held.
int LockerController::Room(int itemId) const {
    const LockerItem* kept = Find(itemId);
    const int held = kept != nullptr ? std::max(kept->amount, 0) : 0;
    if (held > stackLimit) return 0;
    return stackLimit - held;
}

void LockerController::StartDeposit(int itemId, int amountHeld) {
    // Gold, a single piece and a full stack go straight on, where the refusal
    // or the request follows; only a choice of amount needs the box.
    const int room = Room(itemId);
    if (itemId < kFirstItem || amountHeld <= 1 || room == 0) {
        SubmitDeposit(itemId, amountHeld);
        return;
    }
    // The box offers no more than can be both given and kept: with room for 50 and 80 held, its
    // maximum is 50.
    if (GameController* game = Game()) game->OpenAmountBox(kDepositAmountAction, std::min(room, amountHeld), itemId, 0);
}

void LockerController::SubmitDeposit(int itemId, int amount) {
    if (amount < 1) return;
    if (itemId < kFirstItem) {
        ShowBox(DialogText(kGoldText, false), DialogText(kGoldText, true));
        return;
    }
    // Worked out here again, because amounts that skipped the box arrive too and the list may have
    // changed since StartDeposit. It is all or nothing: with room for 50, a deposit of 60 is
    // refused, not cut down.
    const int room = Room(itemId);
    if (room >= amount) {
        if (PacketOperator* requests = Requests())
            requests->SendLockerAddItem(Windows::TPoint{cellX, cellY}, itemId, amount);
        return;
    }
    ShowBox(DialogText(kStackText, false), "This locker stack can hold " + AnsiString(stackLimit) + " of this item. " +
                                               AnsiString(room) + " can still be deposited.");
}

// An amount of 7 gives "7" moved right by 2, 42 stands at the usual place, 999 is the last one
// shown in full, and 1000 becomes "999+".
LockerController::AmountLabel LockerController::LabelAmount(int amount, int plusWidth) {
    if (amount <= 1) return {AnsiString(), 0};
    // The "+" hangs past where the digits usually end.
    if (amount >= 1000) return {"999+", -plusWidth};
    return {AnsiString(amount), amount < 10 ? 2 : 0};
}

void LockerController::Tick() {
    const int rows = RowCount();
    if (scroll.Tick(rows)) {
        tooltip.Hide();
        Redraw();
    }
    if (anyItemChanged == 0) return;
    // Dropped first and raised again by a stack still counting, so the list is walked only while
    // something is highlighted. A change starts at 3; the steps leave 2, 1 and 0, and the last
    // asks for the redraw.
    anyItemChanged = 0;
    for (LockerItem& e : items) {
        if (e.countdown <= 0) continue;
        if (--e.countdown == 0) Redraw();
        if (e.countdown > 0) anyItemChanged = 1;
    }
}

void LockerController::ScrollUp() {
    if (!scroll.LineUp(RowCount())) return;
    tooltip.Hide();
    Redraw();
}

void LockerController::ScrollDown() {
    if (!scroll.LineDown(RowCount())) return;
    tooltip.Hide();
    Redraw();
}

void LockerController::MouseDown(int x, int y, int button) {
    if (button == 1 && InGrid(x, y, left, top)) {
        drag.Stop();
        // An offset of 249 from the corner gives 232 / 57 = 4, one past the last column, so it is
        // held at 3.
        const int column = std::min((x - left - kCellsLeft) / kCellWidth, kColumns - 1);
        const int index = ((y - top - kRowsTop) / kRowHeight + scroll.topRow) * kColumns + column;
        if (index >= 0 && index < static_cast<int>(items.size())) {
            const int item = items[static_cast<std::size_t>(index)].itemId;
            StatusController* status = Status();
            // Tests the weight of one piece; the request names no amount. With a maximum of 70 and
            // 69 carried, an item of weight 2 is refused and one of weight 1 passes.
            if (status != nullptr && status->maxWeight < status->weight + Weight(item)) {
                ShowBox(Text(kFullTitle), Text(kFullText));
                ShowStatus(kRefusalKind, Text(kFullText));
            } else if (PacketOperator* requests = Requests()) {
                requests->SendLockerTakeItem(Windows::TPoint{cellX, cellY}, item);
            }
        }
    }
    bool changed = false;
    const bool thumb = scroll.Press(x, y, left, top, RowCount(), changed);
    if (changed) {
        // An arrow's row step takes the tooltip away; a thumb press does not.
        if (!thumb) tooltip.Hide();
        Redraw();
    }
    // A press that took hold of the thumb must not start a window drag as well, or both would
    // follow the pointer.
    if (x >= left && x <= left + kWidth && y >= top && y <= top + kHeight && scroll.thumbDragging == 0)
        drag.Start(x, y, left, top);
}

void LockerController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    if (scroll.Hover(x, y, left, top, RowCount())) Redraw();
    if (drag.Follow(x, y, left, top)) Redraw();
    // Tested after Follow, which may have moved the window's corner. Checking hoveredIndex in the
    // other branch makes leaving the grid forget the stack once, not on every move.
    if (InGrid(x, y, left, top) && drag.dragging == 0 && scroll.thumbDragging == 0) {
        HoverGrid(x, y);
    } else if (hoveredIndex >= 0) {
        ForgetHover();
    }
    const unsigned char close = OnClose(x, y);
    if (close != closeHover) Redraw();
    closeHover = close;
}

void LockerController::ForgetHover() {
    hoveredIndex = -1;
    tooltip.Hide();
    Redraw();
}

void LockerController::HoverGrid(int x, int y) {
    const int row = std::clamp((y - top - kRowsTop) / kRowHeight, 0, kVisibleRows - 1);
    const int column = std::clamp((x - left - kCellsLeft) / kCellWidth, 0, kColumns - 1);
    const int index = (scroll.topRow + row) * kColumns + column;
    if (index < 0 || index >= static_cast<int>(items.size())) {
        hoveredIndex = -1;
        if (tooltip.Hide()) Redraw();
        return;
    }
    // Moves within one cell end here, so the tooltip and status line are not rebuilt for each
    // pixel.
    if (index == hoveredIndex) return;
    hoveredIndex = index;
    hoveredColumn = column;
    hoveredRow = row;
    Redraw();
    const LockerItem& item = items[static_cast<std::size_t>(index)];
    tooltip.SetAnchorX(left + kCellWidth * column);
    tooltip.SetAnchorY(top + kRowHeight * row);
    tooltip.ShowItemCount(item.itemId, item.amount);
    ShowHoverStatus(item);
}

void LockerController::ShowHoverStatus(const LockerItem& item) {
    if (MainForm == nullptr || MainForm->ItemValues == nullptr) return;
    const int weight = Weight(item.itemId);
    // Ends in a comma because the weight text follows. Ten pieces of weight 3 read "3 weight, 30
    // total, " after the name.
    AnsiString line = MainForm->ItemValues->GetName(item.itemId) + ", " + AnsiString(weight) + " weight, ";
    // In 64 bits: a kept stack may be large enough to pass 32 bits with its weight.
    if (item.amount > 1 && weight != 0) line += AnsiString(static_cast<long long>(item.amount) * weight) + " total, ";
    if (StatusController* status = Status()) line += status->GetWeightText();
    ShowStatus(kHoverKind, line);
}

void LockerController::MouseUp() {
    drag.Stop();
    scroll.Release();
}
