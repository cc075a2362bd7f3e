#include "app/AnimationController.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/IntroController.h"
#include "app/MenuController.h"
#include "tests/support/FakeHost.h"
#include "windows/QuestController.h"
#include "windows/ShopController.h"

namespace {

// The controller alone, without a main form: what it asks of the form is
// skipped, and what it shows lands on its own panel owner.
class AnimationControllerTest : public ::testing::Test {
protected:
    morvane::test::FakeHost host;
    AnimationController flow{1};

    void Steps(int n) {
        for (int i = 0; i < n; ++i) flow.UpdateTimers();
    }
};

TEST_F(AnimationControllerTest, TheSeventhChatMessageIsRefusedUntilOneDecays) {
    Steps(1);  // the decay runs from here
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(flow.IsChatAllowed()) << "message " << i + 1;
        flow.RecordChatMessage();
    }
    EXPECT_FALSE(flow.IsChatAllowed());
    EXPECT_EQ(flow.panelOwner->statusKind, 3);
    Steps(25);
    EXPECT_FALSE(flow.IsChatAllowed());
    Steps(1);
    EXPECT_TRUE(flow.IsChatAllowed()) << "one message is forgotten every 26 steps";
}

TEST_F(AnimationControllerTest, GlobalMessagesCountZeroOneTwoFour) {
    flow.globalDecay = 550;
    flow.RecordGlobalMessage();
    EXPECT_TRUE(flow.IsGlobalMessageAllowed());
    flow.RecordGlobalMessage();
    EXPECT_FALSE(flow.IsGlobalMessageAllowed());
    flow.RecordGlobalMessage();
    EXPECT_EQ(flow.globalCount, 4);
    // Four takes two decay periods to fall below two.
    Steps(551);
    EXPECT_EQ(flow.globalCount, 3);
    Steps(551);
    EXPECT_EQ(flow.globalCount, 2);
    EXPECT_FALSE(flow.IsGlobalMessageAllowed());
    Steps(551);
    EXPECT_TRUE(flow.IsGlobalMessageAllowed());
}

TEST_F(AnimationControllerTest, ReplyTimeoutIsLimitedToTenSecondsToTenMinutes) {
    static constexpr struct {
        short seconds;
        int ms;
    } kRows[] = {{5, 10000}, {10, 10000}, {120, 120000}, {600, 600000}, {700, 600000}, {-3, 10000}};
    for (const auto& r : kRows) {
        flow.SetServerReplyTimeout(r.seconds);
        EXPECT_EQ(flow.replyTimeout, r.ms) << r.seconds << " s";
    }
}

TEST_F(AnimationControllerTest, FastDelaysRunOutInTimerSteps) {
    struct Row {
        const char* name;
        void (AnimationController::*start)();
        bool (AnimationController::*delayed)() const;
        int steps;
    };
    static const Row kRows[] = {
        {"object click", &AnimationController::StartObjectClickDelay, &AnimationController::IsObjectClickDelayed, 4},
        {"tile use", &AnimationController::StartTileUseDelay, &AnimationController::IsTileUseDelayed, 14},
        {"walk block", &AnimationController::BlockWalking, &AnimationController::IsWalkingBlocked, 14},
        {"restart command delay", &AnimationController::RestartCommandDelay, &AnimationController::IsCommandDelayed,
         600},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        (flow.*r.start)();
        Steps(r.steps - 1);
        EXPECT_TRUE((flow.*r.delayed)());
        Steps(1);
        EXPECT_FALSE((flow.*r.delayed)());
    }
    flow.StartChatDelay();
    EXPECT_FALSE(flow.CanSendChat());
    Steps(5);
    EXPECT_TRUE(flow.CanSendChat());
    flow.SetCommandDelay(2);
    EXPECT_EQ(flow.commandDelay, 30);
    flow.SetCommandDelay(INT_MAX);
    EXPECT_EQ(flow.commandDelay, INT_MAX) << "a delay too long for an int is held at its limit";
    EXPECT_EQ(flow.commandDelayReload, INT_MAX);
}

TEST_F(AnimationControllerTest, SlowDelaysClearAfterTheirSteps) {
    flow.StartSitDelay(3);
    flow.StartEmoteDelay(0);
    flow.UpdateIntroAndDelays();
    EXPECT_FALSE(flow.IsEmoteDelayed()) << "a count of 0 ends at the first step";
    flow.UpdateIntroAndDelays();
    EXPECT_TRUE(flow.IsSitDelayed());
    flow.UpdateIntroAndDelays();
    EXPECT_FALSE(flow.IsSitDelayed());
}

TEST_F(AnimationControllerTest, SkipIntroStartsInTheMainMenu) {
    EXPECT_EQ(flow.GetScreenMode(), AnimationController::kMenus);
    EXPECT_EQ(flow.GetSubState(), 1);
    EXPECT_EQ(flow.frameCounter, 54);
    EXPECT_EQ(flow.commandDelay, 600);
    EXPECT_EQ(flow.replyTimeout, 120000);
}

TEST(AnimationControllerIntro, StepsWhiteThenPictureThenWhiteThenMenu) {
    morvane::test::FakeHost host;
    AnimationController flow(0);
    ASSERT_EQ(flow.GetScreenMode(), AnimationController::kIntro);
    struct Seen {
        int step;
        bool fill, picture;
        int mode;
    };
    static constexpr Seen kSeen[] = {
        {1, true, false, 1},  {2, true, false, 1},  {3, false, true, 1},   {12, false, false, 1},
        {13, true, false, 1}, {15, true, false, 1}, {18, false, false, 1}, {19, false, false, 2},
    };
    int step = 0;
    for (const Seen& s : kSeen) {
        while (step < s.step) {
            flow.intro->fillPending = flow.intro->picturePending = 0;
            flow.UpdateIntroAndDelays();
            ++step;
        }
        SCOPED_TRACE("step " + std::to_string(s.step));
        EXPECT_EQ(flow.intro->fillPending != 0, s.fill);
        EXPECT_EQ(flow.intro->picturePending != 0, s.picture);
        EXPECT_EQ(flow.GetScreenMode(), s.mode);
    }
    EXPECT_EQ(flow.GetSubState(), 1);
    EXPECT_EQ(flow.menu->menuStartFlag, 1);
}

TEST(AnimationControllerLoading, TheGameIsEnteredOnTheEleventhStep) {
    morvane::test::FakeHost host;
    AnimationController flow(1);
    flow.menu->loadingBoxOpen = 1;
    flow.StartReplyTimeout();
    for (int i = 0; i < 10; ++i) flow.UpdateIntroAndDelays();
    EXPECT_EQ(flow.menu->enteringGame, 0);
    flow.UpdateIntroAndDelays();
    EXPECT_EQ(flow.menu->enteringGame, 1);
    EXPECT_EQ(flow.menu->requestDelay, 1);
    EXPECT_EQ(flow.loadingSteps, 0);
    EXPECT_EQ(flow.menu->loadingFrame, 11 % 8);
}

TEST_F(AnimationControllerTest, EscapeClosesOnlyTheTopmost) {
    flow.game->messageBoxOpen = 1;
    flow.shop->open = 1;
    flow.quest->open = 1;
    flow.CloseTopWindow();
    EXPECT_EQ(flow.game->messageBoxOpen, 0);
    EXPECT_EQ(flow.shop->open, 1);
    flow.CloseTopWindow();
    EXPECT_EQ(flow.shop->open, 0) << "the shop comes before the quest window";
    EXPECT_EQ(flow.quest->open, 1);
    flow.CloseTopWindow();
    EXPECT_EQ(flow.quest->open, 0);
    flow.game->playerMenuOpen = 1;
    flow.CloseTopWindow();
    EXPECT_EQ(flow.game->playerMenuOpen, 0);
}

TEST_F(AnimationControllerTest, AccountProgressWaitsItsTimeAtAnyUptime) {
    // Host clocks on either side of the 32-bit millisecond wraps.
    for (uint64_t start : {uint64_t{0}, (uint64_t{1} << 31) - 200, (uint64_t{1} << 32) + 5}) {
        SCOPED_TRACE(start);
        host.SetNow(start);
        flow.menu->messageBoxOpen = 1;
        flow.StartAccountProgress();
        flow.replyTimeout = 1000;
        host.Advance(500);
        flow.UpdateIntroAndDelays();
        EXPECT_EQ(flow.GetAccountProgress(), 128);
        EXPECT_EQ(flow.accountProgressActive, 1) << "the request waits for the timeout";
        host.Advance(500);
        flow.UpdateIntroAndDelays();
        EXPECT_EQ(flow.accountProgressActive, 0);
    }
}

TEST_F(AnimationControllerTest, AccountProgressEndsWhenTheBoxIsCancelled) {
    flow.menu->messageBoxOpen = 1;
    flow.StartAccountProgress();
    flow.replyTimeout = 1000;
    host.Advance(500);
    flow.UpdateIntroAndDelays();
    EXPECT_EQ(flow.GetAccountProgress(), 128);
    flow.menu->messageBoxOpen = 0;
    flow.UpdateIntroAndDelays();
    EXPECT_EQ(flow.accountProgressActive, 0);
    EXPECT_EQ(flow.menu->accountStepFlag, 1);
}

}  // namespace
