// The jukebox end to end, in process: the real main form against the local
// test server. A click on the town's jukebox opens its window, the song row
// steps to the third song, the request is confirmed, and the server takes
// the price and starts the song.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/JukeboxController.h"
#include "world/MapController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "listener";
constexpr char kPassword[] = "Secret12";

// The test needs the game port for itself, so it is skipped unless the environment variable is
// set. Entering the world is asserted, and a failure there keeps the body from running.
class JukeboxEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "listener@example.org"}, {0, "Orla", 0, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    JukeboxController& Jukebox() { return *Form().AnimationController->jukebox; }
    GameController& Boxes() { return *Form().AnimationController->game; }
    int Gold() { return Form().AnimationController->panelOwner->status->gold; }
    // The pointer is moved to the point before the button is used, so that the click meets the
    // hover state of that place.
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    // The middle of the screen points the map takes for the jukebox's cell.
    bool FindJukebox(int& x, int& y) {
        // The map's own hit test is asked which points belong to the jukebox, so no screen
        // position is fixed here. If no point matches, the result is false and x and y stay as
        // they were.
        const std::pair<int, int> want{ServerWorld::kJukeboxCell.x, ServerWorld::kJukeboxCell.y};
        const auto at = InProcessGame::MiddleOfViewPoints(
            [&](int px, int py) { return Form().MapController->FindJukeboxAt(px, py) == want; });
        if (!at) return false;
        std::tie(x, y) = *at;
        return true;
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

// The order matters: each click relies on the window or box that the wait before it has seen open.
TEST_F(JukeboxEndToEnd, TheThirdSongIsRequestedAndPaidFor) {
    int jx = 0, jy = 0;
    ASSERT_TRUE(FindJukebox(jx, jy));
    game.Run(200);
    const auto before = game.Shot();
    ClickAt(jx, jy);
    ASSERT_TRUE(game.RunUntil([&] { return Jukebox().open != 0; }, 5000)) << game.ServerLog();
    EXPECT_TRUE(game.WaitForServerLog("world jukebox open id=1 playing=0", 2000)) << game.ServerLog();
    EXPECT_EQ(Jukebox().busy, 0);
    game.Run(200);
    const auto opened = game.Shot();
    // The window covers 270 by 202 pixels, so more than 13635 of them must have changed.
    EXPECT_GT(InProcessGame::Differences(before, opened, Jukebox().left, Jukebox().top, 270, 202), 270 * 202 / 4)
        << "the jukebox is drawn";

    const int gold = Gold();
    // With less gold than the price the purchase could not go through, so this is settled before
    // any song is chosen.
    ASSERT_GE(gold, ServerWorld::kJukeboxPrice);
    ClickAt(Jukebox().left + 100, Jukebox().top + 70);  // the song row, twice
    ClickAt(Jukebox().left + 100, Jukebox().top + 70);
    // The index counts from zero and each click steps it by one, so two clicks from the first song
    // reach the third.
    EXPECT_EQ(Jukebox().songIndex, 2);
    game.Run(200);
    EXPECT_GT(InProcessGame::Differences(opened, game.Shot(), Jukebox().left + 76, Jukebox().top + 78, 150, 12), 0)
        << "the shown song's name changed";

    ClickAt(Jukebox().left + 100, Jukebox().top + 105);  // the request row
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0; }, 2000));
    // The box must be the one asking about this request, since the yes below answers whichever box
    // is open.
    EXPECT_EQ(Boxes().messageAction, JukeboxController::kRequestConfirmAction);
    game.Run(200);
    ClickAt(Boxes().messageBoxLeft + 100, Boxes().messageBoxTop + 90);  // yes
    ASSERT_TRUE(game.RunUntilLog("world jukebox request song=2 gold=" + std::to_string(gold - 25), 5000))
        << game.ServerLog();
    // The window's closing and the new gold are awaited together, as both follow the server's
    // answer. The gold is kept in two places, the status and item 1 of the inventory, and they
    // must agree.
    ASSERT_TRUE(game.RunUntil([&] { return Jukebox().open == 0 && Gold() == gold - 25; }, 3000));
    EXPECT_EQ(Form().AnimationController->panelOwner->inventory->GetItemAmount(1), gold - 25);
    ASSERT_TRUE(game.RunUntil([&] { return Jukebox().busy != 0; }, 3000)) << "the song started";

    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
