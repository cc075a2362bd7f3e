/*
 * Packs each page row into one mask, so testing or marking a rectangle costs one bit operation per
 * row it covers. PlaceFirst tries positions with IsFree, marks the one it takes and writes it into
 * the stack, so repeated calls on one grid never overlap.
 */
#include "interface/InventoryGrid.h"

#include "app/TMainForm.h"
#include "data/pub/ItemValues.h"

namespace {

// Needs a column that InBounds has passed. Column 3 with width 2 gives 3 << 3 = 24, bits 3 and 4.
std::uint32_t RowBits(int column, Footprint f) { return ((1u << f.width) - 1u) << column; }

}  // namespace

int InventoryGrid::SizeOf(int itemId) {
    if (MainForm == nullptr || MainForm->ItemValues == nullptr) return -1;
    return MainForm->ItemValues->GetSize(itemId);
}

bool InventoryGrid::IsFree(int column, int row, Footprint f) const {
    if (!InBounds(column, row, f)) return false;
    for (int r = row; r < row + f.height; ++r)
        if ((rows[static_cast<std::size_t>(r)] & RowBits(column, f)) != 0) return false;
    return true;
}

void InventoryGrid::Mark(int column, int row, Footprint f) {
    if (!InBounds(column, row, f)) return;
    for (int r = row; r < row + f.height; ++r) rows[static_cast<std::size_t>(r)] |= RowBits(column, f);
}

bool InventoryGrid::MarkIfFree(int column, int row, Footprint f) {
    if (!IsFree(column, row, f)) return false;
    Mark(column, row, f);
    return true;
}

bool InventoryGrid::PlaceFirst(InventoryGrid& grid, InventoryItem& stack) {
    return PlaceFirst(grid, stack, Footprint::Of(SizeOf(stack.itemId)));
}

// Leaves the stack's page alone, and on false its cell too, so the page is the caller's to set.
bool InventoryGrid::PlaceFirst(InventoryGrid& grid, InventoryItem& stack, Footprint f) {
    if (!f.valid) return false;
    for (int row = 0; row + f.height <= kRows; ++row) {
        for (int column = 0; column + f.width <= kColumns; ++column) {
            if (!grid.IsFree(column, row, f)) continue;
            grid.Mark(column, row, f);
            stack.column = column;
            stack.row = row;
            return true;
        }
    }
    return false;
}
