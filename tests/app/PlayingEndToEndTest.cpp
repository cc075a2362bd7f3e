// Playing in the town end to end, in process: the real main form on the
// fake host's real clock against the local test server, driven by pointer
// and key events, checked by the server's log and the presented frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "data/ScreenModes.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "world/MapController.h"

namespace {

using morvane::test::InProcessGame;

constexpr char kAccount[] = "player";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Strider";

constexpr int kDownArrow = 81;

// The screen point at the middle of a cell's ground, the view centred on
// the centre cell as it stands still: a cell to the east is 32 pixels right
// and 16 down, one to the south 32 left and 16 down.
std::pair<int, int> PointOf(TMainForm& form, int x, int y) {
    const int dx = x - form.MapController->GetCenterX(), dy = y - form.MapController->GetCenterY();
    return {312 + 32 * (dx - dy), 158 + 16 * (dx + dy)};
}

// The cells of the walk requests the server took, in order.
std::vector<std::pair<int, int>> WalkedCells(const std::string& log) {
    static const std::regex walk(R"(world walk dir=\d x=(\d+) y=(\d+))");
    std::vector<std::pair<int, int>> cells;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), walk); it != std::sregex_iterator(); ++it)
        cells.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    return cells;
}

class PlayingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "player@example.org"}, {0, kCharacter, 0, 1, 1, 0}));
    }

    void TearDown() override {
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_EQ(game.ServerLog().find(kPassword), std::string::npos);
    }

    TMainForm& Form() { return game.Form(); }
    GameController& Game() { return *Form().AnimationController->game; }

    void ClickCell(int x, int y, int button = InProcessGame::kLeft) {
        const auto [px, py] = PointOf(Form(), x, y);
        // The map takes the cell under the pointer on its hover step.
        game.Hover(px, py);
        ASSERT_EQ(Form().MapController->GetCursorX(), x) << "the pointer is over the cell";
        ASSERT_EQ(Form().MapController->GetCursorY(), y);
        game.Click(px, py, button);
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
}

TEST_F(PlayingEndToEnd, AClickOnTheMapWalksThereAndTheViewFollows) {
    const morvane::gfx::PixelBuffer before = game.Shot();
    // Three cells south of the entry, the way the character faces.
    ClickCell(10, 13);
    ASSERT_TRUE(game.RunUntilLog("world walk dir=0 x=10 y=13", 5000)) << game.ServerLog();
    game.Run(800);
    const std::string log = game.ServerLog();
    std::size_t at = 0;
    for (const char* step :
         {"world walk dir=0 x=10 y=11", "world walk dir=0 x=10 y=12", "world walk dir=0 x=10 y=13"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << " in order\n" << log;
    }
    EXPECT_EQ(WalkedCells(log).size(), 3u) << log;
    EXPECT_EQ(log.find("walk refused"), std::string::npos) << log;
    EXPECT_EQ(Form().MapController->GetCenterY(), 13) << "the view is centred on the new cell";
    EXPECT_GT(InProcessGame::Differences(before, game.Shot(), 0, 0, 640, 300), 640 * 300 / 4) << "the view moved";
}

TEST_F(PlayingEndToEnd, AClickBeyondAWallWalksRoundIt) {
    // Down the open way first: east of the entry the training dummy stands
    // on the first step a route round the wall would take.
    ClickCell(10, 13);
    ASSERT_TRUE(game.RunUntilLog("world walk dir=0 x=10 y=13", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return !Form().MapController->IsScrolling(); }, 2000));
    game.Run(300);
    // The town's short wall stands on row 16 from column 9 to 11; the cell
    // below its middle is eight steps away by either end.
    ClickCell(10, 17);
    ASSERT_TRUE(game.RunUntilLog(" x=10 y=17", 8000)) << game.ServerLog();
    game.Run(300);
    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("walk refused"), std::string::npos) << log;
    // The route the search order picks among the equally short ones: west
    // round the wall's end, each step one the server took.
    std::size_t at = 0;
    for (const char* step : {"world walk dir=1 x=9 y=13", "world walk dir=0 x=9 y=14", "world walk dir=0 x=9 y=15",
                             "world walk dir=1 x=8 y=15", "world walk dir=0 x=8 y=16", "world walk dir=0 x=8 y=17",
                             "world walk dir=3 x=9 y=17", "world walk dir=3 x=10 y=17"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << " in order\n" << log;
    }
    EXPECT_EQ(WalkedCells(log).size(), 3u + 8u) << log;
}

TEST_F(PlayingEndToEnd, AClickOnBreadBesideTheCharacterPicksItUp) {
    // The bread lies one cell south-east of the entry, within reach.
    ClickCell(11, 11);
    ASSERT_TRUE(game.RunUntilLog("world pickup uid=", 5000)) << game.ServerLog();
    const std::string log = game.ServerLog();
    EXPECT_NE(log.find("name=SendPickupItem"), std::string::npos) << log;
    EXPECT_EQ(log.find("pickup refused"), std::string::npos) << log;
    EXPECT_TRUE(WalkedCells(log).empty()) << "a pickup does not walk\n" << log;
}

TEST_F(PlayingEndToEnd, ARightPressOnAPlayerOpensItsMenuAndAnEntrySendsItsRequest) {
    // The player two cells west of the entry: its click box spans 245..265
    // and 70..128 while the view is centred on the entry. The menu answers
    // only once the pointer has rested there and the name shows.
    game.Hover(255, 100);
    game.Run(300);
    game.Click(255, 100, InProcessGame::kRight);
    ASSERT_TRUE(game.RunUntil([&] { return Game().playerMenuOpen != 0; }, 2000)) << game.ServerLog();
    EXPECT_FALSE(Game().playerMenuName.IsEmpty());
    const int left = Game().playerMenuX, top = Game().playerMenuY;
    game.Run(300);
    const morvane::gfx::PixelBuffer menu = game.Shot();
    // The menu's picture lands 9 and 8 pixels off its corner, as a window's
    // does; each of its eight entries shows letters across its row.
    for (int k = 0; k < 8; ++k) {
        const int rowLeft = left + 9 + 13, rowTop = top + 8 + 9 + 15 * k;
        const uint32_t field = InProcessGame::Pixel(menu, rowLeft + 1, rowTop + 1);
        int ink = 0;
        for (int y = rowTop; y < rowTop + 15; ++y)
            for (int x = rowLeft; x < rowLeft + 60; ++x) ink += InProcessGame::Pixel(menu, x, y) != field;
        EXPECT_GT(ink, 20) << "entry " << k << " carries its word";
    }
    // The first row, the paperdoll.
    const int x = left + 50, y = top + 22;
    game.Hover(x, y);
    EXPECT_EQ(Game().playerMenuRow, 0);
    EXPECT_GT(InProcessGame::Differences(menu, game.Shot(), left + 13, top + 9, 60, 15), 0) << "the entry lights up";
    game.Click(x, y);
    ASSERT_TRUE(game.RunUntilLog("name=RequestPaperdoll", 3000)) << game.ServerLog();
    EXPECT_EQ(Game().playerMenuOpen, 0);
    EXPECT_TRUE(WalkedCells(game.ServerLog()).empty()) << game.ServerLog();
}

TEST_F(PlayingEndToEnd, TheLeaveGameBoxClosesOnItsRightButtonAndLogsOutOnItsLeft) {
    // The exit button asks first; the right button only closes the box.
    game.Click(608, 341);
    ASSERT_TRUE(game.RunUntil([&] { return Game().messageBoxOpen != 0; }, 2000));
    EXPECT_EQ(Game().messageAction, 2);
    game.Run(200);
    // Dragged by its title, the box follows the pointer.
    const int left = Game().messageBoxLeft, top = Game().messageBoxTop;
    game.Drag(left + 100, top + 20, left + 60, top + 50);
    EXPECT_EQ(Game().messageBoxLeft, left - 40);
    EXPECT_EQ(Game().messageBoxTop, top + 30);
    EXPECT_EQ(Game().messageBoxOpen, 1);
    game.Click(Game().messageBoxLeft + 220, Game().messageBoxTop + 95);
    ASSERT_TRUE(game.RunUntil([&] { return Game().messageBoxOpen == 0; }, 2000));
    game.Run(500);
    EXPECT_EQ(Form().AnimationController->GetScreenMode(), ScreenModes::kGame);
    EXPECT_EQ(game.ServerLog().find("server disconnect"), std::string::npos) << game.ServerLog();

    // Asked again, the left button leaves the game.
    game.Click(608, 341);
    ASSERT_TRUE(game.RunUntil([&] { return Game().messageBoxOpen != 0; }, 2000));
    game.Run(200);
    game.Click(Game().messageBoxLeft + 130, Game().messageBoxTop + 95);
    ASSERT_TRUE(game.RunUntilLog("server disconnect", 5000)) << game.ServerLog();
    ASSERT_TRUE(
        game.RunUntil([&] { return Form().AnimationController->GetScreenMode() == ScreenModes::kMenus; }, 5000));
}

}  // namespace
