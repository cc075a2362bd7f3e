#pragma once
// One stack the player carries: where it lies on the two inventory pages,
// which item it is and how many.

struct InventoryItem {
    InventoryItem() = default;
    explicit InventoryItem(int id) : itemId(id) {}

    int column = 0;  // left cell, 0..16
    int row = 0;     // top cell, 0..3
    int page = 0;    // 0 or 1
    int itemId = 0;  // 1-based item record; 1 is gold
    int amount = 0;
    unsigned char visible = 1;  // 0 while lifted by a drag: neither drawn nor hovered
    unsigned char placed = 0;   // of a loaded stack: it went back to its saved cell

    bool operator==(const InventoryItem&) const = default;
};
