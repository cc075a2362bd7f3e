/*
 * Drives the object graphics cache through requests, single load steps, ageing passes and purges,
 * with no graphics files behind it. A request enters a number and reports whether it is loaded, a
 * load step then works on a waiting entry, and the tests read the result back through lookups and
 * counts. Ageing and purging act on loaded entries, while waiting ones stay.
 */
#include "world/ObjectGraphics.h"

#include <gtest/gtest.h>

namespace {

// Without a form no graphics file opens: a static object fails like one
// missing from file 4, an animated one finds none of its frames in file 28.
TEST(ObjectGraphics, StaticObjectsFailTwiceAnimatedOnesLoadWithoutFrames) {
    struct Row {
        const char* what;
        int graphic;
        int steps;
        bool answer;  // RequestGraphic after the steps
        int failedAttempts;
        int pending;
    };
    const Row rows[] = {
        {"a static object fails once per step", 7, 1, false, 1, 1},
        {"after two failures it leaves the pending count", 7, 2, false, 2, 0},
        {"and is skipped, not marked given up", 7, 5, false, 2, 0},
        {"the first animated object loads in one step", ObjectGraphics::kFirstAnimated, 1, true, 0, 0},
        {"so does the last", ObjectGraphics::kLastAnimated, 1, true, 0, 0},
        {"one past the last is a static object", ObjectGraphics::kLastAnimated + 1, 1, false, 1, 1},
        {"numbers are 32 bits wide", 65536 + 7, 2, false, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ObjectGraphics cache;
        // The first request enters the number and answers false even where one step is enough to
        // load it; the request after the steps finds the same entry, so the count stays at 1.
        EXPECT_FALSE(cache.RequestGraphic(row.graphic));
        for (int i = 0; i < row.steps; ++i) cache.LoadPendingGraphic();
        EXPECT_EQ(cache.RequestGraphic(row.graphic), row.answer);
        EXPECT_EQ(cache.GetGraphicCount(), 1);
        const ObjectWrapper& entry = *cache.FindGraphic(row.graphic);
        EXPECT_EQ(entry.failedAttempts, row.failedAttempts);
        EXPECT_EQ(cache.PendingCount(), row.pending);
        EXPECT_TRUE(entry.frames.empty());
        if (row.graphic > 65535) {
            // 65543 cut to 16 bits would be 7, so an entry under 7 would mean the number was
            // shortened.
            EXPECT_EQ(cache.FindGraphic(row.graphic - 65536), nullptr) << "not cut to 16 bits";
        }
    }
}

TEST(ObjectGraphics, AnAnimatedObjectWithoutFramesAgesAndIsPurgedAtAThousand) {
    ObjectGraphics cache;
    cache.RequestGraphic(20001);
    cache.RequestGraphic(7);
    cache.LoadPendingGraphic();
    ASSERT_NE(cache.GetGraphic(20001), nullptr);
    // The fetch above counts as a draw, so this pass adds no age and the loop counts undrawn
    // passes from 1: 999 keep the entry, the thousandth lets the purge take it.
    cache.AgeGraphics();  // the pass it was drawn on
    for (int undrawn = 1; undrawn <= 1000; ++undrawn) {
        cache.AgeGraphics();
        if (undrawn == 999) {
            cache.PurgeUnusedGraphics();
            EXPECT_EQ(cache.GetGraphicCount(), 2) << "999 undrawn passes";
        }
    }
    cache.PurgeUnusedGraphics();
    EXPECT_EQ(cache.FindGraphic(20001), nullptr);
    EXPECT_NE(cache.FindGraphic(7), nullptr) << "a waiting entry never ages";
    cache.ReleaseGraphics();
    EXPECT_EQ(cache.GetGraphicCount(), 0);
    EXPECT_EQ(cache.PendingCount(), 0);
}

}  // namespace
