// The map effects: what an effect starts with, the frames it shows step by
// step, its end and its removal.

#include "world/Effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/HeadlessForm.h"

namespace {

using morvane::test::HeadlessForm;

// The list is sorted by the second coordinate, then by the first, then by order of adding: effect
// 239 at (9, 1) comes first, 30 at (1, 2) next, then 2 and 0, which share (5, 2). Ids 0 and 239
// are the accepted ends of the range.
TEST(Effects, AnEffectStartsFromTheTablesAndTheListStaysInDrawOrder) {
    Effects effects;
    effects.AddEffect(5, 2, 2);
    effects.AddEffect(1, 2, 30);
    effects.AddEffect(9, 1, 239);
    effects.AddEffect(5, 2, 0);  // same cell as the first: after it
    effects.AddEffect(0, 0, 240);
    effects.AddEffect(0, 0, -1);
    ASSERT_EQ(effects.GetCount(), 4) << "ids outside 0..239 are ignored";
    std::vector<int> order;
    for (int i = 0; i < effects.GetCount(); ++i) order.push_back(effects.GetEffect(i).effect);
    EXPECT_EQ(order, (std::vector<int>{239, 30, 2, 0}));
    // Index 2 is effect 2, the first one added, because two others sort before it.
    const Effects::MapEffect e = effects.GetEffect(2);
    EXPECT_TRUE(e.starting);
    EXPECT_FALSE(e.finished);
    EXPECT_EQ(e.effectFrame, 0);
    EXPECT_EQ(e.effectLastFrame, 6);  // 8 frames
    EXPECT_EQ(e.effectLoopsLeft, 1);
    EXPECT_FALSE(e.effectLayers[0]);
    EXPECT_TRUE(e.effectLayers[1]);
    EXPECT_TRUE(e.effectLayers[2]);
}

// The frames shown before each step and the step on which the effect ends.
TEST(Effects, AnEffectShowsEveryFrameOfEachLoopAndThenFinishes) {
    // Animate sets viewportRedraw on the form, so a form must exist before the first step.
    HeadlessForm form;
    struct Row {
        const char* name;
        int effect;
        int frames, loops;
    };
    const Row rows[] = {
        {"fifteen_frames_once", 30, 15, 1},
        {"four_frames_eight_times", 11, 4, 8},
        {"unlisted_four_frames_twice", 100, 4, 2},
    };
    for (const Row& row : rows) {
        Effects effects;
        effects.AddEffect(3, 3, row.effect);
        std::vector<int> shown;
        int steps = 0;
        // The longest row needs 4 x 8 = 32 steps; the bound of 1000 only stops the loop if an
        // effect never finishes.
        while (!effects.GetEffect(0).finished && steps < 1000) {
            // Recorded before the step, otherwise the opening frame 0 would be missed.
            shown.push_back(effects.GetEffect(0).effectFrame);
            effects.Animate();
            EXPECT_FALSE(effects.GetEffect(0).starting) << row.name;
            ++steps;
        }
        // Frame 0 until the first step, then 1..n-1; each later loop 0..n-1.
        std::vector<int> expected;
        for (int loop = 0; loop < row.loops; ++loop)
            for (int f = 0; f < row.frames; ++f) expected.push_back(f);
        EXPECT_EQ(steps, row.frames * row.loops) << row.name;
        EXPECT_EQ(shown, expected) << row.name;
        // A copy, so the extra step below cannot change the value it is compared with.
        const Effects::MapEffect done = effects.GetEffect(0);
        effects.Animate();
        EXPECT_EQ(effects.GetEffect(0).effectFrame, done.effectFrame) << row.name << ": a finished effect stays";
    }
}

TEST(Effects, FinishedEffectsLeaveAtTheNextRemovalAndAnyEffectAsksForARedraw) {
    HeadlessForm form;
    Effects effects;
    // Starts from 0 so that a later 1 can only have come from Animate.
    form->viewportRedraw = 0;
    effects.Animate();
    EXPECT_EQ(form->viewportRedraw, 0) << "no effect, nothing to redraw";
    effects.AddEffect(1, 1, 27);  // 4 frames once
    effects.AddEffect(2, 1, 30);
    // Four steps use up the 4 frames of effect 27, while effect 30 is still within its 15.
    for (int step = 0; step < 4; ++step) effects.Animate();
    EXPECT_EQ(form->viewportRedraw, 1);
    // At (1, 1) effect 27 sorts before the one at (2, 1). It stays in the list, marked finished,
    // until RemoveFinished is called.
    ASSERT_TRUE(effects.GetEffect(0).finished);
    effects.RemoveFinished();
    ASSERT_EQ(effects.GetCount(), 1);
    EXPECT_EQ(effects.GetEffect(0).effect, 30);
    effects.Clear();
    EXPECT_EQ(effects.GetCount(), 0);
}

}  // namespace
