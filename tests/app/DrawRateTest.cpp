/*
 * Checks how walkers and scrolling are placed between two game steps, with the tick count and the
 * clock set by hand. BeforeIdle opens a drawing pass, the drawing helpers then work from how far
 * the step has run, and AfterIdle closes the pass and puts back what an extra frame used up. The
 * helpers are free functions that share state, so each test closes the passes it opens.
 */
#include "app/DrawRate.h"

#include <gtest/gtest.h>

#include "app/AnimationController.h"
#include "data/Config.h"
#include "runtime/compat/RandomState.h"
#include "runtime/legacy/Scheduler.h"
#include "tests/support/HeadlessForm.h"
#include "world/Players.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::Settings;
namespace drawrate = morvane::drawrate;

// A form with smooth walking on and what drawing reads of it; each case sets
// the tick count and the host clock relative to the last multimedia tick.
class DrawRateTest : public ::testing::Test {
protected:
    void SetUp() override { f.With<Config>().With<AnimationController>().With<Players>(); }

    HeadlessForm f{Settings{{"SmoothWalking", "on"}}};

    // Takes an absolute time, so callers add their offset to the last multimedia tick. It has to
    // come before BeforeIdle.
    void At(int tickCount, uint64_t nowMs) {
        f.Form().tickCount = tickCount;
        f.Host().SetNow(nowMs);
    }
};

TEST_F(DrawRateTest, AlphaRunsThroughTheStepAndStaysInRange) {
    const uint64_t base = static_cast<uint64_t>(morvane::legacy::LastMultimediaTickMs());
    // The cast drops fractions, so this makes sure the offsets below are exact milliseconds after
    // the tick.
    ASSERT_EQ(static_cast<double>(base), morvane::legacy::LastMultimediaTickMs());
    struct Row {
        const char* name;
        int tickCount;
        uint64_t sinceTick;
        double alpha;
    };
    // Alpha is the share of a 20-tick step. Ten ticks give 10 / 20 = 0.5, and 3 ms more are half a
    // tick, 10.5 / 20 = 0.525. The 60 ms of the last row count as one tick, so 19 + 1 makes 1.0
    // and not more.
    const Row rows[] = {
        {"right after a game step", 0, 0, 0.0},
        {"half way", 10, 0, 0.5},
        {"half a tick further", 10, 3, 0.525},
        {"a late tick counts as one whole tick", 19, 60, 1.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        At(r.tickCount, base + r.sinceTick);
        drawrate::BeforeIdle();
        EXPECT_NEAR(drawrate::Alpha(), r.alpha, 1e-9);
        drawrate::AfterIdle();
    }
}

TEST_F(DrawRateTest, WalkFramesAreInterpolatedOnlyInsideAPass) {
    const MorvaneWalkFrame walk{4, true};
    EXPECT_EQ(walk.Times(8), 32) << "no pass running";
    At(10, static_cast<uint64_t>(morvane::legacy::LastMultimediaTickMs()));
    drawrate::BeforeIdle();
    // Three whole frames and half of the fourth, 24 + 4 = 28; a frame whose flag is false stays at
    // 32.
    EXPECT_EQ(walk.Times(8), 8 * 3 + 4);
    EXPECT_EQ((MorvaneWalkFrame{4, false}.Times(8)), 32);
    drawrate::AfterIdle();
    f.Form().Config->SetSmoothWalking(false);
    drawrate::BeforeIdle();
    EXPECT_EQ(walk.Times(8), 32) << "the setting off";
    drawrate::AfterIdle();
}

TEST_F(DrawRateTest, AScrollJumpIsDrawnAtOnce) {
    At(10, static_cast<uint64_t>(morvane::legacy::LastMultimediaTickMs()));
    MorvaneScrollPassed(100, 50);
    // The last two positions are the ends between which drawing interpolates: half way from 100 to
    // 108 is 104, from 50 to 54 is 52.
    MorvaneScrollPassed(108, 54);
    drawrate::BeforeIdle();
    EXPECT_EQ(MorvaneDrawnScroll(108, 0), 104);
    EXPECT_EQ(MorvaneDrawnScroll(54, 1), 52);
    EXPECT_EQ(MorvaneDrawnScroll(77, 0), 77) << "not the recorded position";
    MorvaneScrollPassed(300, 54);
    EXPECT_EQ(MorvaneDrawnScroll(300, 0), 300) << "a warp is not interpolated";
    drawrate::AfterIdle();
}

TEST_F(DrawRateTest, AnExtraFrameKeepsTheChangeNotificationsOfTheNextStep) {
    TMainForm& form = f.Form();
    form.AnimationController->SetScreenMode(AnimationController::kGame);
    form.Players->list.resize(2);
    form.Players->list[0].redraw = 1;
    At(10, static_cast<uint64_t>(morvane::legacy::LastMultimediaTickMs()));
    drawrate::BeforeIdle();
    EXPECT_FALSE(MorvaneDrawExtra()) << "nothing moved in the last real frame";
    // A moving walk frame has to be asked for within a real frame before an extra one is granted.
    MorvaneBeginViewportFrame();
    (void)MorvaneWalkFrame{4, true}.Times(1);
    ASSERT_TRUE(MorvaneDrawExtra());
    EXPECT_EQ(form.viewportRedraw, 1);
    // The extra frame draws from a copy of the random state of the last
    // real frame and consumes flags.
    auto* drawing = compat::borland::ThreadState();
    form.Players->ConsumeRedraw();
    // The list grows while the extra frame is open, so putting the flags back must cope with an
    // entry that had none saved.
    Players::Player added;
    added.redraw = true;
    form.Players->list.push_back(added);
    drawrate::AfterIdle();
    EXPECT_NE(compat::borland::ThreadState(), drawing);
    EXPECT_EQ(form.Players->list[0].redraw, 1);
    EXPECT_EQ(form.Players->list[2].redraw, 1) << "an entry added meanwhile keeps its own flag";
}

TEST_F(DrawRateTest, CachesAgeOncePerGameStep) {
    At(5, static_cast<uint64_t>(morvane::legacy::LastMultimediaTickMs()));
    drawrate::BeforeIdle();
    EXPECT_TRUE(MorvaneAgeThisFrame());
    // Asking changes the answer: the first call in the pass takes it, and the second is told no.
    EXPECT_FALSE(MorvaneAgeThisFrame());
    drawrate::AfterIdle();
}

}  // namespace
