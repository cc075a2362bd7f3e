#pragma once
// The cache of item pictures, two lists read from graphics file 23: the
// ground list (picture 2g + 101, shown on the map and in the windows' item
// lists, freed after 2000 undrawn ageing passes) and the inventory list
// (picture 2g + 102, shown in the inventory, the paperdoll, drags and
// notifications, freed after 3000). The inventory list's operations are the
// sub-item twins of the ground list's.

#include <utility>

#include "world/GraphicCache.h"
#include "world/GraphicWrapper.h"
#include "world/ItemResource.h"
#include "world/SubItemResource.h"

using ItemWrapper = SizedGraphicWrapper<ItemResource>;
using SubItemWrapper = SizedGraphicWrapper<SubItemResource>;

class ItemGraphics {
public:
    static constexpr int kGraphicsFile = 23;

    explicit ItemGraphics(char = 0) {}

    bool RequestGraphic(int g) { return ground.RequestGraphic(g); }
    void QueueGraphic(int g) { ground.QueueGraphic(g); }
    ItemWrapper* GetGraphic(int g) { return ground.GetGraphic(g); }
    std::pair<int, int> GetGraphicSize(int g) const { return ground.GetGraphicSize(g); }
    void AgeGraphics() { ground.AgeGraphics(); }
    void ReleaseGraphics() { ground.ReleaseGraphics(); }
    void ReopenLibrary() {}
    int GetGraphicCount() const { return ground.GetGraphicCount(); }

    bool RequestSubItemGraphic(int g) { return inventory.RequestGraphic(g); }
    void QueueSubItemGraphic(int g) { inventory.QueueGraphic(g); }
    SubItemWrapper* GetSubItemGraphic(int g) { return inventory.GetGraphic(g); }
    void AgeSubItemGraphics() { inventory.AgeGraphics(); }
    void ReleaseSubItemGraphics() { inventory.ReleaseGraphics(); }
    int GetSubItemGraphicCount() const { return inventory.GetGraphicCount(); }
    // Loads the inventory picture of g at once, ahead of those waiting; true
    // when it is loaded.
    bool LoadSubItemGraphicNow(int g);
    SubItemWrapper* FindSubItemGraphic(int g) { return inventory.FindGraphic(g); }

    // One attempt on each list in the same step, whatever the first gave.
    void LoadPendingGraphics();
    void PurgeUnusedGraphics();

    int GroundPendingCount() const { return ground.PendingCount(); }
    int InventoryPendingCount() const { return inventory.PendingCount(); }

private:
    GraphicCache<ItemWrapper, 2000> ground;
    GraphicCache<SubItemWrapper, 3000> inventory;
    int fileHandle = 0;  // as the last loading step opened the file
};
