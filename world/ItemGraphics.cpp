/*
 * Loads ground and inventory pictures through one shared file handle, which the opener sets and
 * both loaders read.
 */
#include "world/ItemGraphics.h"

void ItemGraphics::LoadPendingGraphics() {
    const auto open = [this] { fileHandle = OpenGraphicsFile(kGraphicsFile); };
    // Odd pictures are ground, even ones inventory: graphic 5 is picture 111 on the ground and 112
    // in the inventory.
    ground.LoadOnePending(
        open, [this](ItemWrapper& entry) { return LoadEntrySurface(entry, fileHandle, 2 * entry.graphic + 101); });
    inventory.LoadOnePending(
        open, [this](SubItemWrapper& entry) { return LoadEntrySurface(entry, fileHandle, 2 * entry.graphic + 102); });
}

void ItemGraphics::PurgeUnusedGraphics() {
    ground.PurgeUnusedGraphics();
    inventory.PurgeUnusedGraphics();
}

bool ItemGraphics::LoadSubItemGraphicNow(int g) {
    if (RequestSubItemGraphic(g)) return true;
    fileHandle = OpenGraphicsFile(kGraphicsFile);
    return inventory.LoadNow(
        g, [this](SubItemWrapper& entry) { return LoadEntrySurface(entry, fileHandle, 2 * entry.graphic + 102); });
}
