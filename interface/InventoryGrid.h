#pragma once
// The occupancy of one inventory page: four row masks, bit c of mask r set
// when cell (c, r) is taken. It is never kept: every search builds it afresh
// from the stack lists, so it cannot drift from them.

#include <array>
#include <cstdint>

#include "interface/InventoryItem.h"

// How many cells an item's size code covers; a code outside 0..7 (an
// unknown item reads -1) covers none, and such a stack fits nowhere.
struct Footprint {
    int width = 0;
    int height = 0;
    bool valid = false;

    static constexpr Footprint Of(int sizeCode) {
        if (sizeCode < 0 || sizeCode > 7) return {};
        return {1 + (sizeCode >= 4 ? 1 : 0), sizeCode % 4 + 1, true};
    }
};

class InventoryGrid {
public:
    static constexpr int kColumns = 17;
    static constexpr int kRows = 4;
    static constexpr int kPages = 2;
    static constexpr int kCellsPerPage = kColumns * kRows;

    // The item's size code from the item data; -1 without it.
    static int SizeOf(int itemId);

    static bool InBounds(int column, int row, Footprint f) {
        return f.valid && column >= 0 && row >= 0 && column + f.width <= kColumns && row + f.height <= kRows;
    }
    bool IsFree(int column, int row, Footprint f) const;
    void Mark(int column, int row, Footprint f);
    // Marks the rectangle when it is in bounds and free; false otherwise.
    bool MarkIfFree(int column, int row, Footprint f);
    bool MarkIfFree(const InventoryItem& stack) {
        return MarkIfFree(stack.column, stack.row, Footprint::Of(SizeOf(stack.itemId)));
    }

    // Puts the stack on the first free position, top row first and left to
    // right, so the top row fills before anything goes lower.
    static bool PlaceFirst(InventoryGrid& grid, InventoryItem& stack);
    static bool PlaceFirst(InventoryGrid& grid, InventoryItem& stack, Footprint f);

    std::array<std::uint32_t, kRows> rows{};
};
