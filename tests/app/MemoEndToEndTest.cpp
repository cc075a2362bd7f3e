// The information window end to end, in process: the real main form against
// the local test server. "#item bread" typed in the chat opens the bread's
// data page and asks the server for more, whose answer adds who drops and
// sells it; "#npc guard" does the same for the town guard; the close button
// closes the window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "windows/MemoController.h"

namespace {

using morvane::test::InProcessGame;

constexpr char kAccount[] = "reader";
constexpr char kPassword[] = "Secret12";

class MemoEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "reader@example.org"}, {0, "Idris", 0, 1, 1, 0}));
    }

    MemoController& Memo() { return *game.Form().AnimationController->memo; }
    bool HasRow(const std::string& label, const std::string& value) {
        for (int i = 0; i < Memo().Count(); ++i)
            if (Memo().labels.Get(i).str() == label && Memo().values.Get(i).str() == value) return true;
        return false;
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(MemoEndToEnd, ChatCommandsOpenItemAndNpcPagesWithTheServersSections) {
    game.Click(80, 419);  // the chat panel's button
    game.Run(200);
    const auto before = game.Shot();
    game.Steps("type:#item bread\nkey:Enter\n");
    ASSERT_TRUE(game.RunUntilLog("world item information id=2", 4000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return HasRow("Sold By ", "Merchant"); }, 3000)) << game.ServerLog();
    EXPECT_EQ(Memo().title.str(), "Item : Bread");
    EXPECT_TRUE(HasRow("Name:", "Bread"));
    EXPECT_TRUE(HasRow("Drop 12.05%", "Town Guard"));
    EXPECT_TRUE(HasRow("Chest-spawn ", "3 chests"));
    game.Run(200);
    const auto shown = game.Shot();
    EXPECT_GT(InProcessGame::Differences(before, shown, Memo().x, Memo().y, 280, 280), 280 * 280 / 4)
        << "the window is drawn";

    game.Steps("type:#npc guard\nkey:Enter\n");
    ASSERT_TRUE(game.RunUntilLog("world npc information id=1", 4000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return HasRow("Spawn Maps ", "1 maps"); }, 3000)) << game.ServerLog();
    EXPECT_EQ(Memo().pictureKind, MemoController::kNpcPicture);
    EXPECT_TRUE(HasRow("Drop 25%", "Bread"));
    EXPECT_TRUE(HasRow("Spawns ", "2 spots"));
    EXPECT_FALSE(HasRow("Sold By ", "Merchant")) << "a new page starts empty";

    game.Hover(Memo().x + 130, Memo().y + 265);
    game.Click(Memo().x + 130, Memo().y + 265);
    ASSERT_TRUE(game.RunUntil([&] { return Memo().open == 0; }, 2000));
}

}  // namespace
