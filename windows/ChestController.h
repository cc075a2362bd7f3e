#pragma once
// The chest window: the first five stacks of a chest on the map, each with
// its icon, name and amount. A right press on a stack takes it; dropping an
// inventory stack on the window (the mouse router) puts it in. The window is
// dragged by a press anywhere else inside it.

#include <vector>

#include "input/MoveTrace.h"
#include "interface/InventoryItem.h"
#include "windows/WindowDrag.h"

class ChestController {
public:
    static constexpr int kShownItems = 5;
    static constexpr int kPutAmountAction = 5;
    static const DragLimits kDrag;

    ChestController() : drag(kDrag) {}

    void Open(int openValue, int tileX, int tileY);
    void Close();
    void AddItem(int itemId, int amount);
    void ClearItems();

    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp() { drag.Stop(); }
    // The router's close button, offsets from the window's corner, edges included.
    bool OnClose(int x, int y) const { return x >= left + 92 && x <= left + 182 && y >= top + 231 && y <= top + 254; }

    std::vector<InventoryItem> items;
    unsigned char closeHover = 0;
    unsigned char open = 0;
    int hoveredRow = -1;
    int left = 35, top = 23;
    int openValue = -1;
    int cellX = -1, cellY = -1;  // the chest's map cell, sent with every request
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    int RowAt(int x, int y) const;
};
