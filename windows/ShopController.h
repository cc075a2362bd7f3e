#pragma once
// The shop window: a menu of buying, selling and crafting, and a list of five
// 37-pixel rows per page with an item icon each. A purchase or sale goes
// through the amount box and a confirmation box; the mouse router carries
// those out with the selection this window leaves behind.

#include <vector>

#include "input/MoveTrace.h"
#include "interface/Tooltip.h"
#include "runtime/system/AnsiString.h"
#include "windows/CraftItem.h"
#include "windows/ScrollModel.h"
#include "windows/ShopItem.h"
#include "windows/WindowDrag.h"

class ShopController {
public:
    // Pages.
    static constexpr int kMenu = 0, kBuyPage = 1, kSellPage = 2, kCraftPage = 3;
    // The boxes' action codes the router carries out for this window.
    static constexpr int kBuyAmountAction = 8, kSellAmountAction = 9;
    static constexpr int kBuyConfirmAction = 9, kSellConfirmAction = 10;
    static constexpr int kVisibleRows = 5;
    static const ScrollNumbers kScroll;
    static const DragLimits kDrag;

    ShopController();

    void Open(System::AnsiString title, int dialogId);
    void Close();
    // kind 1 the buy list, any other the sell list; the third number is not used.
    void AddTradeItem(int kind, int itemId, int, int price, int amount);
    void AddCraftItem(int resultId, int id1, int amount1, int id2, int amount2, int id3, int amount3, int id4,
                      int amount4);
    void RefreshSellList();
    int CountSellableItems() const;

    void Tick();
    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();
    void ScrollUp();
    void ScrollDown();
    void ResetScroll();

    int GetTopRow() const { return scroll.topRow; }
    int GetScrollThumbOffset() const { return scroll.thumbOffset; }
    // A confirmation's body: text n, the amount, the item's name, text 143,
    // the total and the gold's name in lower case, then " ?".
    static System::AnsiString ConfirmText(int n, int amount, int itemId, long long total);
    // The questions and refusals a purchase meets, both on the row's click
    // and again on the confirmation: true when the purchase may go on.
    static bool MayBuy(long long total);
    // True while any window drawing from the shared shop background is open.
    static bool SharedGraphicsInUse();
    int ShownCount() const { return static_cast<int>(shown.size()); }

    // The router's buttons, offsets from the window's corner, edges included.
    bool OnMenuClose(int x, int y) const { return In(x, y, 92, 182); }
    bool OnClose(int x, int y) const { return In(x, y, 144, 234); }
    bool OnBack(int x, int y) const { return In(x, y, 48, 138); }

    std::vector<ShopItem> shown;
    std::vector<ShopItem> buyList, sellList;
    std::vector<CraftItem> craftList;
    unsigned char closeHover = 0, backHover = 0;
    Tooltip tooltip;
    unsigned char open = 0;
    int hoveredRow = -1;  // the visible row 0..4 under the pointer
    int x = 49, y = 13;   // kept across openings; only dragging moves it
    System::AnsiString title;
    int page = kMenu;
    int dialogId = -1;
    int selectedItem = 0, selectedAmount = 0, selectedPrice = 0;
    ScrollModel scroll;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    bool In(int px, int py, int left, int right) const {
        return px >= x + left && px <= x + right && py >= y + 253 && py <= y + 279;
    }
    void PressMenu(int row);
    void PressBuy(const ShopItem& row);
    void PressSell(const ShopItem& row);
    void PressCraft(const ShopItem& row);
    void PressColumn(int px, int py);
    void HoverRow(int px, int py);
    void ShowRowStatus(const ShopItem& row);
    void HoverButtons(int px, int py);
};
