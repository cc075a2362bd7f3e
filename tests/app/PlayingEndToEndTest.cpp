// Playing in the town end to end, in process: the real main form on the
// fake host's real clock against the local test server, driven by pointer
// and key events, checked by the server's log and the presented frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/InProcessGame.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::test::InProcessGame;

constexpr char kAccount[] = "player";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Strider";

constexpr int kDownArrow = 81;

class PlayingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        testserver::WorldStore store(game.WorldFolder());
        testserver::WorldAccount& account = store.AddAccount(kAccount, kPassword, "player@example.org");
        store.AddCharacter(account, {0, kCharacter, 0, 1, 1, 0});
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
        ASSERT_TRUE(game.StartWorldServer(
            {"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "0"}))
            << game.ServerLog();
        ASSERT_TRUE(game.EnterWorld(kAccount, kPassword)) << game.ServerLog();
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(PlayingEndToEnd, TheWorldIsShownAndAKeyWalksAStep) {
    const morvane::gfx::PixelBuffer before = game.Shot();
    ASSERT_EQ(before.width, 640);
    EXPECT_NE(InProcessGame::Pixel(before, 320, 150), 0u) << "the map is drawn";
    game.Key(kDownArrow);
    ASSERT_TRUE(game.RunUntilLog("world walk dir=0 x=10 y=11", 3000)) << game.ServerLog();
    game.Run(800);
    EXPECT_GT(InProcessGame::Differences(before, game.Shot(), 0, 0, 640, 300), 640 * 300 / 4) << "the view followed";
    EXPECT_EQ(game.ServerLog().find(kPassword), std::string::npos);
}

}  // namespace
