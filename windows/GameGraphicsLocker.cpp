// The locker, chest and bank windows, drawn into the off-screen surface at
// the corners their controllers keep. Their own pieces stand at screen
// points, as the presses and the texts do; only the item pictures go to the
// clipped copy with the cell's numbers as view points, and land 9 and 8
// pixels right of and below them, as they always have.

#include <string>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/BankController.h"
#include "windows/BankGraphics.h"
#include "windows/ChestController.h"
#include "windows/ChestGraphics.h"
#include "windows/GameGraphics.h"
#include "windows/LockerController.h"
#include "windows/ShopGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/ItemGraphics.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;

// The same size as the hovered cell below, 90 by 28, so the button keeps its place when the
// picture changes.
constexpr Rect kCloseButton{0, 29, 90, 57};
constexpr Rect kCloseButtonHovered{91, 29, 181, 57};
// One pixel wider than kCellWidth, so the tint reaches the edge of the next column; its height is
// one less than the row's.
constexpr Rect kLockerCell{0, 0, 58, 36};
constexpr Rect kRowHighlight{0, 0, 232, 36};
// Goes index by index with kBankIconTops, so a change to one array needs the same change in the
// other.
constexpr Rect kBankIcons[3] = {{62, 291, 94, 322}, {93, 291, 125, 322}, {155, 291, 187, 322}};
constexpr int kBankIconTops[3] = {57, 94, 131};
constexpr int kHighlightAlpha = 12;
constexpr int kCellWidth = 57, kRowHeight = 37;
constexpr int kGoldItem = 1;
// The gold pile's picture by the amount it shows: below each bound, one picture.
struct GoldPile {
    // `below` is exclusive: an amount equal to it belongs to the next pile.
    int below, picture;
};
// Bounds must rise, because the first one above the amount wins. An amount of 1 gives picture 134,
// 2 gives 135, 100 gives 136 and 10000 gives 137.
constexpr GoldPile kGoldPiles[] = {{2, 134}, {100, 135}, {10000, 136}, {100000, 137}};
// For amounts of 100000 and more, which pass each bound in the table.
constexpr int kLargestGoldPile = 138;

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }
GfxController* Gfx() { return MainForm != nullptr ? MainForm->GfxController : nullptr; }
InterfaceGraphics* Hud() { return Gfx() != nullptr ? Gfx()->interfaceGraphics : nullptr; }

// Uses MainForm without a check, so callers test Flow() first; a non-null flow means the form
// exists.
AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

// Has the same precondition as Text(). Lower case suits its place in the middle of the bank's
// lines.
AnsiString GoldName() {
    return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGoldItem).LowerCase() : AnsiString();
}

// The picture of an item on the ground, or -1.
int GroundPicture(int item, int amount) {
    // Gold is the one item whose picture depends on the amount; for others the amount is ignored.
    if (item == kGoldItem) {
        for (const GoldPile& pile : kGoldPiles)
            if (amount < pile.below) return pile.picture;
        return kLargestGoldPile;
    }
    // The item table's graphic number is one more than the picture number, so graphic 5 becomes
    // picture 4, and a graphic of 0 becomes -1, the same value as for a missing table.
    return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetGraphic(item) - 1 : -1;
}

}  // namespace

void GameGraphics::DrawLockerWindow() {
    AnimationController* flow = Flow();
    const ShopGraphics* shop = Gfx() != nullptr ? Gfx()->shopGraphics : nullptr;
    // The background and the item slot both come from the shop's graphics, so without them nothing
    // is drawn.
    if (flow == nullptr || flow->locker == nullptr || shop == nullptr) return;
    const LockerController& locker = *flow->locker;
    const int x = locker.left, y = locker.top;
    BlitClippedOpaque(ViewX(x), ViewY(y), shop->background.Surface(), shop->background.rect);
    // hoveredIndex decides whether a cell is tinted, column and row decide where. Column 2, row 1
    // lands at x+130, y+86.
    if (locker.hoveredIndex >= 0)
        BlitClippedAlpha(ViewX(x + 16 + kCellWidth * locker.hoveredColumn), ViewY(y + 49 + kRowHeight * locker.hoveredRow),
                         highlight, kLockerCell, kHighlightAlpha);
    const int count = static_cast<int>(locker.items.size());
    // Scrolling goes by whole rows, so the first item shown is the top row times the number of
    // columns.
    const int first = locker.GetTopRow() * LockerController::kColumns;
    // Ends with the items or with the last visible row, whichever comes first. Cells without an
    // item get no slot picture.
    for (int k = first; k < count && k < first + LockerController::kColumns * LockerController::kVisibleRows; ++k) {
        // Counted from `first`, not from 0, so the grid starts in the upper left cell however far
        // the list is scrolled.
        const int c = (k - first) % LockerController::kColumns, r = (k - first) / LockerController::kColumns;
        // The slot goes under the item, so it has to be drawn before DrawItemCentred.
        BlitClipped(ViewX(x + 16 + kCellWidth * c), ViewY(y + 50 + kRowHeight * r), shop->itemSlot.Surface(),
                    shop->itemSlot.rect);
        const int picture =
            MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetGraphic(locker.items[k].itemId) - 1 : -1;
        // The point is left unconverted on purpose. Passing it through ViewX and ViewY would move
        // the picture away from its slot.
        DrawItemCentred(x + 37 + kCellWidth * c, y + 58 + kRowHeight * r, picture);
    }
    // The arrows use the same icon numbers as the other scrolling windows. The thumb's offset is
    // asked of the locker itself, and the thumb is drawn after both arrows.
    if (InterfaceGraphics* hud = Hud(); hud != nullptr) {
        BlitClippedOpaque(ViewX(x + 252), ViewY(y + 44), hud->scrollIcons,
                          InterfaceGraphics::GetScrollIconRect(locker.scroll.upHover != 0 ? 11 : 10));
        BlitClippedOpaque(ViewX(x + 252), ViewY(y + 228), hud->scrollIcons,
                          InterfaceGraphics::GetScrollIconRect(locker.scroll.downHover != 0 ? 9 : 8));
        BlitClippedOpaque(ViewX(x + 252), ViewY(y + 60 + locker.GetScrollThumbOffset()), hud->scrollIcons,
                          InterfaceGraphics::GetScrollIconRect(7));
    }
}

void GameGraphics::DrawLockerButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->locker == nullptr) return;
    const LockerController& locker = *flow->locker;
    // Stands at x+96, while the chest's and the bank's close buttons use x+92.
    BlitClipped(ViewX(locker.left + 96), ViewY(locker.top + 252), buttonSheet,
                locker.closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}

void GameGraphics::DrawLockerText() {
    AnimationController* flow = Flow();
    Fonts* fonts = GameGraphics::DialogFont();
    if (flow == nullptr || flow->locker == nullptr || fonts == nullptr) return;
    const LockerController& locker = *flow->locker;
    const int x = locker.left, y = locker.top;
    const int count = static_cast<int>(locker.items.size());
    // The count covers the whole locker, not just the rows in view: 12 items give the title
    // followed by [12].
    fonts->DrawString(static_cast<short>(x + 22), static_cast<short>(y + 17),
                      locker.title + " [" + AnsiString(count) + "]");
    const FileThemes* themes = MainForm->FileThemes;
    // Walks the same items in the same cells as DrawLockerWindow. The two loops have to change
    // together, or amounts would appear under the wrong pictures.
    const int first = locker.GetTopRow() * LockerController::kColumns;
    for (int k = first; k < count && k < first + LockerController::kColumns * LockerController::kVisibleRows; ++k) {
        const LockerItem& item = locker.items[k];
        const int c = (k - first) % LockerController::kColumns, r = (k - first) / LockerController::kColumns;
        // An item with a running countdown gets the highlight colour. The colour is chosen for
        // each item, so one highlighted amount does not tint those after it. Without themes the
        // font keeps the colour it had.
        if (themes != nullptr) fonts->colour = item.countdown > 0 ? themes->LOCKERITEMHIGHLIGHT : themes->LOCKERITEM;
        // The width of "+" is measured here because it depends on the current font. The result
        // carries the text to show and how far to move it sideways.
        const LockerController::AmountLabel label = LockerController::LabelAmount(item.amount, fonts->TextWidth("+"));
        // An empty label means there is no amount to show for this item, and the loop moves on to
        // the next cell.
        if (label.text.IsEmpty()) continue;
        // In column 1 the label starts at x+116 plus its shift.
        const int tx = x + 59 + kCellWidth * c + label.shift;
        fonts->DrawString(static_cast<short>(tx), static_cast<short>(y + 73 + kRowHeight * r), label.text);
    }
}

void GameGraphics::DrawChestWindow() {
    AnimationController* flow = Flow();
    const ChestGraphics* chest = Gfx() != nullptr ? Gfx()->chestGraphics : nullptr;
    if (flow == nullptr || flow->chest == nullptr || chest == nullptr) return;
    const ChestController& window = *flow->chest;
    const int x = window.left, y = window.top;
    BlitClippedOpaque(ViewX(x), ViewY(y), chest->background.Surface(), chest->background.rect);
    // Row 1 is tinted at y+60, 4 pixels above the top of its slot at y+64. Slots and items follow,
    // so they lie on top of the tint.
    if (window.hoveredRow >= 0)
        BlitClippedAlpha(ViewX(x + 18), ViewY(y + 23 + kRowHeight * window.hoveredRow), highlight, kRowHighlight,
                         kHighlightAlpha);
    // The chest does not scroll: entries from kShownItems on are not drawn.
    for (std::size_t k = 0; k < window.items.size() && k < ChestController::kShownItems; ++k) {
        const int dy = kRowHeight * static_cast<int>(k);
        BlitClipped(ViewX(x + 18), ViewY(y + 27 + dy), chest->itemSlot.Surface(), chest->itemSlot.rect);
        // Gold in a chest is shown as a pile that grows with the amount, whereas the locker looks
        // up each item's plain graphic.
        DrawItemCentred(x + 40, y + 35 + dy, GroundPicture(window.items[k].itemId, window.items[k].amount));
    }
}

void GameGraphics::DrawChestButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->chest == nullptr) return;
    const ChestController& window = *flow->chest;
    BlitClipped(ViewX(window.left + 92), ViewY(window.top + 227), buttonSheet,
                window.closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}

void GameGraphics::DrawChestText() {
    AnimationController* flow = Flow();
    Fonts* fonts = GameGraphics::DialogFont();
    // The item table is required here because each line starts from an item's name. Without it the
    // chest shows its pictures but no text.
    if (flow == nullptr || flow->chest == nullptr || fonts == nullptr || MainForm->ItemValues == nullptr) return;
    const ChestController& window = *flow->chest;
    const ItemValues& values = *MainForm->ItemValues;
    // Keeps the cap and the row height of DrawChestWindow, so each name stands beside its picture.
    for (std::size_t k = 0; k < window.items.size() && k < ChestController::kShownItems; ++k) {
        const InventoryItem& item = window.items[k];
        const int dy = kRowHeight * static_cast<int>(k);
        // Name and amount form a pair 15 pixels apart, at 30 and 45 in the first row and 67 and 82
        // in the second.
        fonts->DrawString(static_cast<short>(window.left + 76), static_cast<short>(window.top + 30 + dy),
                          Client::Capitalize(values.GetName(item.itemId)));
        // The suffix is looked up by item, so it can differ from row to row.
        fonts->DrawString(static_cast<short>(window.left + 76), static_cast<short>(window.top + 45 + dy),
                          "x " + AnsiString(item.amount) + GenderSuffix(item.itemId));
    }
}

void GameGraphics::DrawBankWindow() {
    AnimationController* flow = Flow();
    const BankGraphics* bank = Gfx() != nullptr ? Gfx()->bankGraphics : nullptr;
    if (flow == nullptr || flow->bank == nullptr || bank == nullptr) return;
    const BankController& window = *flow->bank;
    const int x = window.left, y = window.top;
    BlitClippedOpaque(ViewX(x), ViewY(y), bank->surface.Surface(), bank->surface.rect);
    // Row 1 is tinted at y+92 and its icon follows at y+94. The tint comes first so that the
    // opaque icons are not dulled by it.
    if (window.hoveredRow >= 0)
        BlitClippedAlpha(ViewX(x + 19), ViewY(y + 55 + kRowHeight * window.hoveredRow), highlight, kRowHighlight,
                         kHighlightAlpha);
    // Without the interface's sheets the bank still shows its background and highlight.
    if (InterfaceGraphics* hud = Hud(); hud != nullptr)
        for (int k = 0; k < 3; ++k)
            BlitClippedOpaque(ViewX(x + 26), ViewY(y + kBankIconTops[k]), hud->controlSheet, kBankIcons[k]);
}

void GameGraphics::DrawBankButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->bank == nullptr) return;
    const BankController& window = *flow->bank;
    BlitClipped(ViewX(window.left + 92), ViewY(window.top + 191), buttonSheet,
                window.closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}

void GameGraphics::DrawBankText() {
    AnimationController* flow = Flow();
    Fonts* fonts = GameGraphics::DialogFont();
    if (flow == nullptr || flow->bank == nullptr || fonts == nullptr) return;
    const BankController& window = *flow->bank;
    const int x = window.left, y = window.top;
    // Turned into text once, because the width and the drawing both need it.
    const AnsiString gold(window.bankGold);
    // Right-aligned to x+240: a balance 40 pixels wide starts at x+200, and longer numbers grow to
    // the left.
    fonts->DrawString(static_cast<short>(x + 240 - fonts->TextWidth(gold)), static_cast<short>(y + 22), gold);
    // Three pairs of heading and detail. In the first two the gold's name is set between two texts
    // to make one line, with the spaces added here; the third needs no name.
    const AnsiString lines[6] = {
        Text(127), Text(139) + " " + GoldName() + " " + Text(140),
        Text(126), Text(137) + " " + GoldName() + " " + Text(138),
        Text(432), Text(433),
    };
    // Matches `lines` entry by entry. Each pair is 14 pixels apart and the pairs are 37 apart, the
    // row height used for the icons and the highlight, so all three have to move together.
    constexpr int kLineTops[6] = {60, 74, 97, 111, 134, 148};
    for (int k = 0; k < 6; ++k)
        fonts->DrawString(static_cast<short>(x + 76), static_cast<short>(y + kLineTops[k]), lines[k]);
}
