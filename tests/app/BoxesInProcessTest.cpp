// The in-game modal boxes in process: the real main form on the synthetic
// folder against the local test server. A box stands on its own picture, so
// the map behind it does not show through its text and buttons.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"

namespace {

using morvane::test::InProcessGame;

// The exit button in the lower right of the HUD.
constexpr int kExitX = 608, kExitY = 341;
// The message box's picture.
constexpr int kBoxWidth = 290, kBoxHeight = 125;

class BoxesInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {"leaver", "Secret12", "leaver@example.org"}, {0, "Tamsin", 0, 1, 1, 0}));
    }

    GameController& Game() { return *game.Form().AnimationController->game; }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(BoxesInProcess, LeavingTheGameAsksOnTheBoxsOwnPicture) {
    game.Run(500);
    const morvane::gfx::PixelBuffer before = game.Shot();
    ASSERT_FALSE(before.pixels.empty());
    game.Hover(kExitX, kExitY);
    game.Click(kExitX, kExitY);
    ASSERT_TRUE(game.RunUntil([&] { return Game().messageBoxOpen != 0; }, 2000)) << "the exit button asks first";
    game.Run(300);
    const morvane::gfx::PixelBuffer asked = game.Shot();
    const int x = Game().messageBoxLeft, y = Game().messageBoxTop;
    // Without its picture only the box's words and buttons would cover the
    // map; with it the whole box is drawn over.
    const int covered = InProcessGame::Differences(before, asked, x, y, kBoxWidth, kBoxHeight);
    EXPECT_GT(covered, kBoxWidth * kBoxHeight * 8 / 10) << "of " << kBoxWidth * kBoxHeight << " pixels";
}

}  // namespace
