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

    // Stand-ins until the inventory panel lands whole: what the mouse router
    // and the player's actions read of it and call on it.
    bool HasKey(int key) const;
    bool HasRoomForItem(int id) const { return id > 0 && (GetItemAmount(id) > 0 || roomForNewStack); }
    int GetItemAmount(int id) const;
    // Ends a drag and puts the stack back where it was lifted from.
    void CancelDrag();
    void MouseDown(int x, int y, int) { presses.Hear(x, y); }
    void MouseUp() { ++releases; }
    unsigned char dragging = 0;           // a stack is on the mouse
    int dragItem = 0;                     // its item id
    unsigned char dragFromPaperdoll = 0;  // it was lifted off the paperdoll
    unsigned char ready = 1;              // the panel takes presses again
    bool roomForNewStack = true;              // a new stack would find a place
    std::vector<int> keys;                    // the key numbers of the keys carried
    std::vector<std::pair<int, int>> stacks;  // placed stacks (item id, amount)
    MoveTrace presses;
    int releases = 0;
    // An amount of 0 removes an item, but gold stays.
    void SetItemAmount(int item, int amount) {
        for (auto it = stacks.begin(); it != stacks.end(); ++it) {
            if (it->first != item) continue;
            if (amount <= 0 && item != 1)
                stacks.erase(it);
            else
                it->second = amount;
            return;
        }
        if (amount > 0 || item == 1) stacks.emplace_back(item, amount);
    }
};
