/*
 * Lists the stacks of one chest and turns pointer positions into rows. Open empties the list and
 * records the map cell, AddItem then fills it stack by stack, and a press on a row sends a request
 * built from that cell and the item id. The request leaves the list as it is; Open, AddItem and
 * ClearItems are what change it here. MouseDown and MouseMove share RowAt, so the row lit is the
 * row taken.
 */
#include "windows/ChestController.h"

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
#include "world/GfxController.h"

using System::AnsiString;

const DragLimits ChestController::kDrag{10, 358, 8, 39};

namespace {

constexpr int kRowHeight = 37;
// Offsets from the window's corner. Rows are counted from 18 but presses are accepted from 25, so
// row 0 is shorter: it covers 25 to 54, row 1 covers 55 to 91.
constexpr int kListLeft = 18, kListRight = 251, kListTop = 25, kListBottom = 242, kRowsTop = 18;
constexpr int kSize = 270;
constexpr int kFullTitle = 40, kFullText = 86;
constexpr int kRefusalKind = 3;

InterfaceController* Panels() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->panelOwner
                                                                           : nullptr;
}

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

}  // namespace

void ChestController::Open(int value, int tileX, int tileY) {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateChestGraphics();
        MainForm->GfxController->LoadChestGraphics();
    }
    // Close leaves the old stacks in place, so they go here; AddItem calls for the new chest must
    // follow.
    items.clear();
    hoveredRow = -1;
    openValue = value;
    cellX = tileX;
    cellY = tileY;
    open = 1;
    Redraw();
}

void ChestController::Close() {
    open = 0;
    openValue = -1;
    cellX = cellY = -1;
    hoveredRow = -1;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeChestGraphics();
    Redraw();
}

void ChestController::AddItem(int itemId, int amount) {
    InventoryItem item(itemId);
    item.amount = amount;
    items.push_back(item);
}

void ChestController::ClearItems() { items.clear(); }

// The row of the list under the pointer, -1 past the stacks. The list
// reaches two rows below the five drawn, and those stacks are taken too,
// but the close button lies over the last of them: there the press is the
// button's, or a press meant to close would take a stack.
int ChestController::RowAt(int x, int y) const {
    if (y - top < kListTop || y - top > kListBottom || x - left < kListLeft || x - left > kListRight) return -1;
    if (OnClose(x, y)) return -1;
    // An offset of 100 gives (100 - 18) / 37 = 2, the third stack. The lowest accepted offset,
    // 242, gives 6, so the size still has to be tested.
    const int row = (y - top - kRowsTop) / kRowHeight;
    return row < static_cast<int>(items.size()) ? row : -1;
}

void ChestController::MouseDown(int x, int y, int button) {
    const bool inList =
        y - top >= kListTop && y - top <= kListBottom && x - left >= kListLeft && x - left <= kListRight;
    if (button == 1 && inList) {
        const int row = RowAt(x, y);
        // A right press on an empty row or on the close button ends here and starts no drag.
        if (row < 0) return;
        const int item = items[static_cast<std::size_t>(row)].itemId;
        InterfaceController* panels = Panels();
        const int weight =
            MainForm != nullptr && MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetWeight(item) : 0;
        // Adds the item's weight once, whatever the stack's amount. Reaching the limit exactly
        // passes: with a limit of 70 and an item of 2, 68 carried sends the request and 69 is
        // refused.
        if (panels != nullptr && panels->status->maxWeight < panels->status->weight + weight) {
            if (MainForm->AnimationController->game != nullptr)
                MainForm->AnimationController->game->ShowMessageBox(1, 0, Text(kFullTitle), Text(kFullText));
            if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
            panels->ShowStatusMessage(kRefusalKind, Text(kFullText));
        } else if (MainForm != nullptr && MainForm->Client != nullptr) {
            MainForm->Client->Requests().SendChestTakeItem(Windows::TPoint{cellX, cellY}, item);
        }
        return;
    }
    if (x >= left && x <= left + kSize && y >= top && y <= top + kSize) drag.Start(x, y, left, top);
}

void ChestController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    if (drag.Follow(x, y, left, top)) {
        Redraw();
    } else {
        const int row = RowAt(x, y);
        // Compared before hoveredRow is overwritten, so resting on one row asks for no redraw.
        if (row != hoveredRow) Redraw();
        hoveredRow = row;
    }
    const unsigned char close = OnClose(x, y);
    if (close != closeHover) Redraw();
    closeHover = close;
}
