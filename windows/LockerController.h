#pragma once
// The locker window: the stacks the player keeps, four to a row and five
// rows shown, with a scroll bar. A right press on a stack asks for it back;
// an inventory stack dropped on the grid is deposited, no more of one item
// than the locker's stack capacity leaves room for.

#include <vector>

#include "input/MoveTrace.h"
#include "interface/Tooltip.h"
#include "runtime/system/AnsiString.h"
#include "windows/LockerItem.h"
#include "windows/ScrollModel.h"
#include "windows/WindowDrag.h"

class LockerController {
public:
    static constexpr int kColumns = 4;
    static constexpr int kVisibleRows = 5;
    static constexpr int kDepositAmountAction = 10;
    static const ScrollNumbers kScroll;
    static const DragLimits kDrag;

    LockerController();

    void Open(System::AnsiString title, int openValue, int tileX, int tileY);
    void Close();
    void AddItem(int itemId, int amount);
    void UpdateItem(int itemId, int amount);
    void ClearItems();
    void ClearList();
    void ClearSeenFlags();
    void RemoveUnseenItems();
    void ScrollToItem(int itemId);
    void UpdateScrollThumb();
    // From a drop on the grid with what the inventory holds of the item.
    void StartDeposit(int itemId, int amountHeld);
    void SubmitDeposit(int itemId, int amount);
    // What one more deposit of the item may add before its stack is full.
    int Room(int itemId) const;

    void Tick();
    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();
    void ScrollUp();
    void ScrollDown();

    int GetTopRow() const { return scroll.topRow; }
    int GetScrollThumbOffset() const { return scroll.thumbOffset; }
    // The amount a cell shows and how far right of the cell's usual amount
    // place it starts, given the width of "+"; empty for one piece or none.
    struct AmountLabel {
        System::AnsiString text;
        int shift;
    };
    static AmountLabel LabelAmount(int amount, int plusWidth);
    int RowCount() const { return (static_cast<int>(items.size()) + kColumns - 1) / kColumns; }
    // The router's close button, offsets from the window's corner, edges included.
    bool OnClose(int x, int y) const { return x >= left + 92 && x <= left + 182 && y >= top + 253 && y <= top + 279; }

    std::vector<LockerItem> items;
    unsigned char closeHover = 0;
    Tooltip tooltip;
    unsigned char open = 0;
    int hoveredIndex = -1;
    int hoveredColumn = 0, hoveredRow = 0;
    int left = 49, top = 13;  // kept across openings; only dragging moves it
    System::AnsiString title;
    int openValue = -1;
    int cellX = 0, cellY = 0;  // the locker's map cell, sent with every request
    int stackLimit = 200;      // the most pieces of one item a stack may hold
    unsigned char anyItemChanged = 0;
    ScrollModel scroll;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    const LockerItem* Find(int itemId) const;
    void HoverGrid(int x, int y);
    void ShowHoverStatus(const LockerItem& item);
    void ForgetHover();
};
