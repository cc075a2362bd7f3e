/*
 * Queues two ids in the ground list and one in the inventory list of a fresh cache, lets a row's
 * action step or release it, then compares the entries and the pending pictures left in each list.
 */
#include "world/ItemGraphics.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemGraphics, EachListIsQueuedStepsAndIsReleasedOnItsOwn) {
    struct Row {
        const char* what;
        void (*act)(ItemGraphics&);
        int ground;     // entries left
        int inventory;  // entries left
        int groundPending;
        int inventoryPending;
    };
    const Row rows[] = {
        {"queued in both lists", [](ItemGraphics&) {}, 2, 1, 2, 1},
        {"each step tries both lists: three give up one picture of each",
         [](ItemGraphics& c) {
             // Three steps take the ground queue from 2 pending to 1 and the inventory queue from
             // 1 to 0, while the entries themselves stay in both lists.
             for (int i = 0; i < 3; ++i) c.LoadPendingGraphics();
         },
         2, 1, 1, 0},
        {"the ground release keeps the inventory list", [](ItemGraphics& c) { c.ReleaseGraphics(); }, 0, 1, 0, 1},
        {"the inventory release keeps the ground list", [](ItemGraphics& c) { c.ReleaseSubItemGraphics(); }, 2, 0, 2,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ItemGraphics cache;
        // Id 3 goes into both lists, so a release that reached across by id would show up in the
        // other list's count.
        EXPECT_FALSE(cache.RequestGraphic(3));
        EXPECT_FALSE(cache.RequestGraphic(4));
        EXPECT_FALSE(cache.RequestSubItemGraphic(3));
        row.act(cache);
        EXPECT_EQ(cache.GetGraphicCount(), row.ground);
        EXPECT_EQ(cache.GetSubItemGraphicCount(), row.inventory);
        EXPECT_EQ(cache.GroundPendingCount(), row.groundPending);
        EXPECT_EQ(cache.InventoryPendingCount(), row.inventoryPending);
    }
}

}  // namespace
