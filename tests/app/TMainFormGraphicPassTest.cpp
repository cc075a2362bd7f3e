// Which graphic caches each drawing pass gives a loading step. No graphics
// file is read yet, so a queued graphic is given up on its cache's third
// step: three passes of one slot empty the pending count of exactly the
// caches that slot loads.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/TMainForm.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxController.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::Settings;

constexpr int kGraphic = 7;  // a static object, not an animated one

template <auto cache>
int QueuedThenPending(::GfxController& g, bool queue) {
    if (queue) (g.*cache).RequestGraphic(kGraphic);
    return (g.*cache).PendingCount();
}
int GroundItemsPending(::GfxController& g, bool queue) {
    if (queue) g.itemGraphics.RequestGraphic(kGraphic);
    return g.itemGraphics.GroundPendingCount();
}
int InventoryItemsPending(::GfxController& g, bool queue) {
    if (queue) g.itemGraphics.RequestSubItemGraphic(kGraphic);
    return g.itemGraphics.InventoryPendingCount();
}

struct CacheRow {
    const char* name;
    int (*pending)(::GfxController&, bool queue);
    std::set<int> slots;  // pass numbers modulo 4 that load it
};

// The NPC cache's staged loading loads nothing yet, so it is not listed.
const CacheRow kCaches[] = {
    {"tiles", &QueuedThenPending<&GfxController::tileGraphics>, {1, 2, 3}},
    {"tops", &QueuedThenPending<&GfxController::topGraphics>, {1, 2}},
    {"blends", &QueuedThenPending<&GfxController::blendGraphics>, {1, 2}},
    {"ground items", &GroundItemsPending, {1, 2, 3}},
    {"inventory items", &InventoryItemsPending, {1, 2, 3}},
    {"walls", &QueuedThenPending<&GfxController::wallGraphics>, {2, 3}},
    {"objects", &QueuedThenPending<&GfxController::objectGraphics>, {2, 3}},
    {"effects", &QueuedThenPending<&GfxController::effectGraphics>, {2, 3}},
    {"masks", &QueuedThenPending<&GfxController::maskGraphics>, {3}},
    {"icons", &QueuedThenPending<&GfxController::iconGraphics>, {3}},
};

// Queues the graphic in every cache, runs three passes of the slot and
// answers, per cache, whether its graphic still waits.
std::set<std::string> StillWaitingAfterThreePasses(const Settings& settings, int slot) {
    HeadlessForm f(settings, HeadlessForm::StartUp{});
    TMainForm& form = f.Form();
    for (const CacheRow& row : kCaches) EXPECT_EQ(row.pending(*form.GfxController, true), 1) << row.name;
    for (int i = 0; i < 3; ++i) {
        form.drawPass = slot;
        form.Timer1Timer(&form);
    }
    std::set<std::string> waiting;
    for (const CacheRow& row : kCaches)
        if (row.pending(*form.GfxController, false) != 0) waiting.insert(row.name);
    return waiting;
}

TEST(MainFormGraphicPass, EachSlotLoadsItsOwnCaches) {
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE("pass slot " + std::to_string(slot));
        std::set<std::string> expected;
        for (const CacheRow& row : kCaches)
            if (row.slots.count(slot) == 0) expected.insert(row.name);
        EXPECT_EQ(StillWaitingAfterThreePasses({}, slot), expected);
    }
}

TEST(MainFormGraphicPass, TheDebugSettingLoadsNoCache) {
    std::set<std::string> all;
    for (const CacheRow& row : kCaches) all.insert(row.name);
    for (int slot = 1; slot < 4; ++slot) {
        SCOPED_TRACE("pass slot " + std::to_string(slot));
        EXPECT_EQ(StillWaitingAfterThreePasses({{"DEBUG", "on"}}, slot), all);
    }
}

}  // namespace
