#pragma once
// The inventory panel. So far only what the screen flow calls of it: its timer step and the
// dragged-thing flag the drawing pass asks.

#include <utility>
#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"

class InventoryController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();
    bool TestAndClearDragDirty();
    // At logout: an empty inventory.
    void Clear();

    // What the bottom panel repaints: the grid with its text, and the buttons
    // under the pointer.
    bool TestAndClearItemsDirty() { return TestAndClear(itemsDirty); }
    bool TestAndClearHoverDirty() { return TestAndClear(hoverDirty); }
    void MarkItemsDirty() { itemsDirty = 1; }
    void MarkHoverDirty() { hoverDirty = 1; }
    unsigned char itemsDirty = 0;
    unsigned char hoverDirty = 0;

    unsigned char dragDirty = 0;  // the dragged thing moved since the last ask
    MoveTrace moves;              // the router's moves the panel heard

    // The items the server says the character carries, waiting to be put on
    // the grid (item id, amount), in the order they came.
    void AddLoadedItem(int item, int amount) {
        loadedItems.emplace_back(item, amount);
        itemsDirty = 1;
    }
    std::vector<std::pair<int, int>> loadedItems;

    // Stand-in until the inventory lands; drop at merge. The loaded items
    // stand for the grid; an amount of 0 removes an item, but gold stays.
    void SetItemAmount(int item, int amount) {
        for (auto it = loadedItems.begin(); it != loadedItems.end(); ++it) {
            if (it->first != item) continue;
            if (amount <= 0 && item != 1)
                loadedItems.erase(it);
            else
                it->second = amount;
            return;
        }
        if (amount > 0 || item == 1) loadedItems.emplace_back(item, amount);
    }
    int GetItemAmount(int item) const {
        for (const auto& [id, amount] : loadedItems)
            if (id == item) return amount;
        return 0;
    }
};
