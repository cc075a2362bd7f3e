/*
 * Runs the shop window from its menu to the buy, sell and craft lists. Open empties the lists, the
 * Add methods then fill them, and a press on the menu copies or filters one of them into shown,
 * which drawing, scrolling and presses on rows all work from. A press on a row stores the
 * selection and opens an amount or confirmation box, or hands a recipe to the crafter window.
 * Presses outside the rows go to the scroll bar or start a window drag, and state changes ask for
 * a redraw through the main form.
 */
#include "windows/ShopController.h"

#include <algorithm>
#include <limits>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "windows/CrafterController.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/SharedWindowGraphics.h"
#include "world/GfxController.h"

using System::AnsiString;

// Because the thumb follows anywhere, Hover accepts each move during a drag and the two band
// limits at the end have no effect.
const ScrollNumbers ShopController::kScroll{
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
const DragLimits ShopController::kDrag{10, 346, 8, 19};

namespace {

constexpr int kRowHeight = 37;
constexpr int kRowsTop = 50;  // the first row's top, below the window's top
// Bounds of the list area measured from the window's corner, edges included; MouseDown and
// MouseMove both test against them.
constexpr int kListLeft = 18, kListRight = 251, kListTop = 44, kListBottom = 242;
constexpr int kIconColumnRight = 76;
constexpr int kWidth = 284, kHeight = 290;
constexpr int kGoldItem = 1;
constexpr int kOnePiece = 1;
constexpr int kRefusalKind = 3, kHoverKind = 4;
constexpr int kEmptyBuyText = 53, kEmptySellText = 55, kShortGoldText = 56;
constexpr int kFullText = 109, kFullTitle = 40, kBuyTitle = 123, kSellTitle = 124;
constexpr int kBuyWords = 141, kSellWords = 142, kForWords = 143;

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
GameController* Game() { return Flow() != nullptr ? Flow()->game : nullptr; }
InterfaceController* Panels() { return Flow() != nullptr ? Flow()->panelOwner : nullptr; }
StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }
InventoryController* Inventory() { return Panels() != nullptr ? Panels()->inventory : nullptr; }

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

AnsiString ItemName(int id) {
    return MainForm != nullptr && MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(id) : AnsiString();
}

AnsiString GoldName() { return ItemName(kGoldItem); }

void ShowBox(int type, int action, const AnsiString& title, const AnsiString& text) {
    if (GameController* game = Game()) game->ShowMessageBox(type, action, title, text);
    if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

void ShowStatus(int kind, const AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

// The amount box for a row; the inventory's layout counts as settled while
// it is open, as for every amount box the router opens over it.
void OpenAmountBox(int action, int maximum, int itemId) {
    if (GameController* game = Game()) game->OpenAmountBox(action, maximum, itemId, 0);
    if (InventoryController* inventory = Inventory()) inventory->ready = 1;
}

// Without an inventory the answer is 0, so the sell page then finds nothing to sell.
int HeldAmount(int id) {
    InventoryController* inventory = Inventory();
    return inventory != nullptr ? inventory->GetItemAmount(id) : 0;
}

// The six pixels above the first row count as row 0: the division truncates
// toward zero.
int RowAt(int py, int wy) { return (py - wy - kRowsTop) / kRowHeight; }

}  // namespace

ShopController::ShopController() : tooltip(76, 50, 2), scroll(kScroll), drag(kDrag) { tooltip.SetFlipEdge(630, 63); }

void ShopController::Open(AnsiString name, int id) {
    // The windows sharing this window's background give way; only their
    // flags, as they have always been closed by one another.
    if (AnimationController* flow = Flow()) {
        flow->locker->open = 0;
        flow->guild->open = 0;
        flow->law->open = 0;
        flow->learn->open = 0;
        flow->memo->open = 0;
        flow->inn->open = 0;
    }
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateShopGraphics();
        MainForm->GfxController->LoadShopGraphics();
    }
    title = name;
    dialogId = id;
    page = kMenu;
    // The scroll position and all four lists start empty, so trade and craft items must be added
    // after Open; anything added earlier is lost here.
    scroll.Reset();
    shown.clear();
    buyList.clear();
    sellList.clear();
    craftList.clear();
    open = 1;
    Redraw();
}

bool ShopController::SharedGraphicsInUse() { return SharedWindowGraphics::ShopGraphicsInUse(); }

void ShopController::Close() {
    // Cleared before the release below, which would otherwise find this window still open and keep
    // the pictures.
    open = 0;
    dialogId = -1;
    // Mended: the windows sharing the background can be open together (the
    // law office and the inn, say); freeing it under another would leave that
    // one drawing from a freed picture. The last to close frees it.
    SharedWindowGraphics::ReleaseShopGraphics();
    Redraw();
}

void ShopController::AddTradeItem(int kind, int itemId, int, int price, int amount) {
    std::vector<ShopItem>& list = kind == 1 ? buyList : sellList;
    // An item appears once in a list. A repeat adds to its amount and leaves the first price: 5 at
    // price 10 and then 3 at price 12 become 8 at price 10.
    for (ShopItem& entry : list) {
        if (entry.itemId != itemId) continue;
        // Summed in 64 bits and held to the int range: many offers of one
        // item must not wrap the limit round to a negative one.
        entry.amount = static_cast<int>(std::clamp<long long>(static_cast<long long>(entry.amount) + amount,
                                                              std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
        return;
    }
    list.push_back({itemId, price, amount});
}

void ShopController::AddCraftItem(int resultId, int id1, int amount1, int id2, int amount2, int id3, int amount3,
                                  int id4, int amount4) {
    // The first recipe for a result stays and later ones for it are dropped, which lets PressCraft
    // find a recipe by its result id alone.
    for (const CraftItem& recipe : craftList) {
        if (recipe.resultId == resultId) return;
    }
    craftList.push_back({resultId, {id1, id2, id3, id4}, {amount1, amount2, amount3, amount4}});
}

// Builds the rows from what the player holds now. The amount in sellList is not used: each row
// carries the held count, and items not held are left out.
void ShopController::RefreshSellList() {
    shown.clear();
    for (const ShopItem& entry : sellList) {
        const int held = HeldAmount(entry.itemId);
        if (held > 0) shown.push_back({entry.itemId, entry.price, held});
    }
    // Fit rather than Reset, so the list stays near its place after a sale: with top row 3 and 6
    // items left, one row is hidden and the top becomes 1.
    scroll.Fit(ShownCount());
    // A different item may now lie under the pointer, so the hover and tooltip are dropped and the
    // next move sets them afresh.
    hoveredRow = -1;
    tooltip.Hide();
    Redraw();
}

// Counts against the inventory without touching shown, so it can be asked on any page.
int ShopController::CountSellableItems() const {
    return static_cast<int>(
        std::count_if(sellList.begin(), sellList.end(), [](const ShopItem& e) { return HeldAmount(e.itemId) > 0; }));
}

void ShopController::Tick() {
    if (scroll.Tick(ShownCount())) Redraw();
}

void ShopController::ScrollUp() {
    if (scroll.LineUp(ShownCount())) Redraw();
}

void ShopController::ScrollDown() {
    if (scroll.LineDown(ShownCount())) Redraw();
}

void ShopController::ResetScroll() {
    scroll.Reset();
    hoveredRow = -1;
    Redraw();
}

void ShopController::MouseUp() {
    drag.Stop();
    scroll.Release();
}

void ShopController::MouseDown(int px, int py, int button) {
    if (button <= 1 && py - y >= kListTop && py - y <= kListBottom && px - x >= kListLeft && px - x <= kListRight) {
        drag.Stop();
        // The visible row plus the top row gives the index in shown: a press on visible row 2 with
        // top row 3 means entry 5.
        const int r = RowAt(py, y) + scroll.topRow;
        if (page == kMenu) {
            if (r >= 0 && r <= 2) {
                PressMenu(r);
                return;
            }
        } else if (r >= 0 && r < ShownCount()) {
            // A copy, so the row stays valid even if shown changes while the press is handled.
            const ShopItem row = shown[r];
            if (page == kBuyPage) PressBuy(row);
            if (page == kSellPage) PressSell(row);
            if (page == kCraftPage) PressCraft(row);
            return;
        }
    }
    // Reached by presses outside the list and by those in it that hit no entry, so the space below
    // a short list can still drag the window.
    PressColumn(px, py);
}

void ShopController::PressMenu(int r) {
    if (r == 0) {
        if (buyList.empty()) {
            ShowBox(1, 0, DialogText(kEmptyBuyText, false), DialogText(kEmptyBuyText, true));
            return;
        }
        shown = buyList;
        page = kBuyPage;
    } else if (r == 1) {
        // The comma operator fills shown only when the shop buys something at all, then tests the
        // result. The same message covers a shop that buys nothing and a player who holds none of
        // what it buys.
        if (sellList.empty() || (RefreshSellList(), shown.empty())) {
            ShowBox(1, 0, DialogText(kEmptySellText, false), DialogText(kEmptySellText, true));
            return;
        }
        page = kSellPage;
    } else {
        if (craftList.empty()) return;
        // Recipes are shown through the same row type as goods: the price field carries the number
        // of ingredients and the amount is 0. Code that reads a row's price must therefore check
        // the page first.
        shown.clear();
        for (const CraftItem& recipe : craftList) shown.push_back({recipe.resultId, recipe.CountIngredients(), 0});
        page = kCraftPage;
    }
    Redraw();
}

// The total is 64 bits wide because amount times price can pass the int range: 100000 pieces at
// 30000 make 3000000000.
AnsiString ShopController::ConfirmText(int n, int amount, int itemId, long long total) {
    return Text(n) + " " + AnsiString(amount) + " " + ItemName(itemId) + " " + Text(kForWords) + " " +
           AnsiString(total) + " " + GoldName().LowerCase() + " ?";
}

bool ShopController::MayBuy(long long total) {
    StatusController* status = Status();
    if (status == nullptr) return false;
    // Looks only at the weight carried now, not at what the purchase adds: 69 of 70 passes and 70
    // of 70 is refused. This test comes before the gold test, so a player short of both is told
    // about the weight.
    if (status->weight >= status->maxWeight) {
        ShowStatus(kRefusalKind, Text(kFullText));
        ShowBox(1, 0, Text(kFullTitle), Text(kFullText));
        return false;
    }
    // Gold equal to the total is enough.
    if (status->gold < total) {
        ShowBox(1, 0, DialogText(kShortGoldText, false),
                DialogText(kShortGoldText, true) + " " + GoldName().LowerCase());
        return false;
    }
    return true;
}

// The selection is stored before the check, so it is set even when the purchase is refused. Only
// the price of one piece is tested here, since the amount is not yet known; a larger total needs
// MayBuy again. One piece on offer goes straight to the confirmation, more open the amount box
// with the offer as its maximum, and zero or less opens nothing.
void ShopController::PressBuy(const ShopItem& row) {
    selectedItem = row.itemId;
    selectedAmount = 1;
    selectedPrice = row.price;
    if (!MayBuy(row.price)) return;
    if (row.amount == 1) {
        ShowBox(3, kBuyConfirmAction, Text(kBuyTitle), ConfirmText(kBuyWords, 1, row.itemId, row.price));
    } else if (row.amount > 1) {
        OpenAmountBox(kBuyAmountAction, row.amount, row.itemId);
    }
}

// Works as PressBuy does but without a gold or weight check. The row's amount is the count held
// when the list was last refreshed, and it becomes the maximum of the amount box.
void ShopController::PressSell(const ShopItem& row) {
    selectedItem = row.itemId;
    selectedAmount = 1;
    selectedPrice = row.price;
    if (row.amount == 1) {
        ShowBox(3, kSellConfirmAction, Text(kSellTitle), ConfirmText(kSellWords, 1, row.itemId, row.price));
    } else if (row.amount > 1) {
        OpenAmountBox(kSellAmountAction, row.amount, row.itemId);
    }
}

void ShopController::PressCraft(const ShopItem& row) {
    tooltip.Hide();
    AnimationController* flow = Flow();
    if (flow == nullptr) return;
    // MainForm needs no check of its own here, because Flow returns null without it.
    if (MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateCrafterGraphics();
        MainForm->GfxController->LoadCrafterGraphics();
    }
    CrafterController& crafter = *flow->crafter;
    // Open comes before the ingredients and Layout after them, so the layout is made with the full
    // recipe in place.
    crafter.Open(ItemName(row.itemId), row.itemId, dialogId);
    for (const CraftItem& recipe : craftList) {
        if (recipe.resultId != row.itemId) continue;
        for (int k = 0; k < CraftItem::kPairs; ++k) {
            // A recipe has room for a fixed number of pairs; unused ones are skipped rather than
            // passed on as ingredients.
            if (recipe.PairUsed(k))
                crafter.AddIngredient(ItemName(recipe.ingredients[k]), recipe.ingredients[k], recipe.amounts[k]);
        }
        break;
    }
    crafter.Layout();
}

void ShopController::PressColumn(int px, int py) {
    bool changed = false;
    const bool thumb = scroll.Press(px, py, x, y, ShownCount(), changed);
    if (changed) Redraw();
    // Press returns true only when it took the thumb, so one pointer movement cannot drag both the
    // thumb and the window.
    if (!thumb && px >= x && px <= x + kWidth && py >= y && py <= y + kHeight) drag.Start(px, py, x, y);
}

void ShopController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    if (scroll.Hover(px, py, x, y, ShownCount())) Redraw();
    // Dragging changes x and y, so the row and button tests below run against the window's new
    // corner.
    if (drag.Follow(px, py, x, y)) Redraw();
    // No row is hovered during a window drag; the branch below also clears a row that was lit when
    // the drag began.
    if (drag.dragging == 0 && py - y >= kListTop && py - y <= kListBottom && px - x >= kListLeft &&
        px - x <= kListRight) {
        HoverRow(px, py);
    } else if (hoveredRow >= 0) {
        hoveredRow = -1;
        Redraw();
    }
    HoverButtons(px, py);
}

void ShopController::HoverRow(int px, int py) {
    // On the list pages five rows of 37 pixels from 50 end at 234. The limit of 235 below keeps
    // the strip down to 242 from counting as a sixth row, since (235 - 50) / 37 is 5. On the menu,
    // row 2 responds only when there are recipes.
    int v = RowAt(py, y);
    if (page == kMenu) {
        if (!(v <= 1 || (v == 2 && !craftList.empty()))) v = -1;
    } else if (!(v < ShownCount() && py < y + 235)) {
        v = -1;
    }
    // The status line is written only when the row changes, not on each move within it.
    if (v != hoveredRow) {
        // With no row and a top row of 1 the index would be 0, a real entry, so v is tested as
        // well as the index.
        const int index = v + scroll.topRow;
        if (page != kMenu && v >= 0 && index < ShownCount()) ShowRowStatus(shown[index]);
        hoveredRow = v;
        Redraw();
    }
    const int index = v + scroll.topRow;
    // The tooltip belongs to the icon column on the buy and craft pages; further right, or on the
    // sell page, it is hidden. This runs on each move, since the pointer can leave the icon
    // without leaving the row.
    if ((page == kBuyPage || page == kCraftPage) && v >= 0 && index < ShownCount() && px < x + kIconColumnRight) {
        tooltip.SetAnchorX(x);
        // Anchored to the visible row, not the index: row 2 gives y + 74 however far the list is
        // scrolled.
        tooltip.SetAnchorY(y + kRowHeight * v);
        tooltip.ShowItemCount(shown[index].itemId, kOnePiece);
        Redraw();
    } else if (tooltip.Hide()) {
        Redraw();
    }
}

void ShopController::ShowRowStatus(const ShopItem& row) {
    AnsiString line = Client::Capitalize(ItemName(row.itemId));
    // Only the buy page adds the price; on the craft page that field holds the number of
    // ingredients.
    if (page == kBuyPage) line += ", " + AnsiString(row.price) + " " + GoldName();
    if (MainForm != nullptr && MainForm->ItemValues != nullptr) {
        // A requirement of 0 means no class part is added, and requirement 3 reads class record 2.
        const int requirement = MainForm->ItemValues->GetClassRequirement(row.itemId);
        // The class records are counted from 0, the requirements from 1.
        if (requirement > 0 && MainForm->ClassValues != nullptr)
            line += ", " + MainForm->ClassValues->GetRecord(requirement - 1)->name;
        const int weight = MainForm->ItemValues->GetWeight(row.itemId);
        if (weight > 0) {
            line += ", " + AnsiString(weight) + " weight";
            if (page == kBuyPage && Status() != nullptr) line += ", " + Status()->GetWeightText();
        }
    }
    ShowStatus(kHoverKind, line);
}

void ShopController::HoverButtons(int px, int py) {
    // The menu has a single close button with its own place, while the list pages have back and
    // close side by side, so the page decides which areas are tested.
    const unsigned char close = page == kMenu ? OnMenuClose(px, py) : OnClose(px, py);
    const unsigned char back = page != kMenu && OnBack(px, py);
    // Compared with the old values before they are overwritten, so a redraw is asked for only when
    // a button lights up or goes dark.
    if (close != closeHover || back != backHover) Redraw();
    closeHover = close;
    backHover = back;
}
