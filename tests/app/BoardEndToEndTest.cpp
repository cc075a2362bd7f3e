// The notice board and the friend list end to end, in process: the real
// main form against the local test server. The town's board opens on a
// click, a post is read and a new one written and sent; a friend added
// through the list window is in the data folder's friend file after the
// logout.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <tuple>
#include <sstream>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "data/ScreenModes.h"
#include "interface/Edits.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/datagen/SyntheticWorld.h"
#include "windows/MsgBoardController.h"
#include "windows/SocialController.h"
#include "world/MapController.h"

namespace {

using morvane::test::InProcessGame;

constexpr char kAccount[] = "reader";
constexpr char kPassword[] = "Secret12";

// Both tests start in the town with the character already logged in. The accessors below
// dereference controllers reached through the form, so they may be called only once SetUp has
// passed. gtest builds a new fixture for each test, so neither test sees the other's form.
class BoardEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "reader@example.org"}, {0, "Tamsin", 0, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    MsgBoardController& Board() { return *Form().AnimationController->msgBoard; }
    SocialController& Social() { return *Form().AnimationController->social; }
    GameController& Boxes() { return *Form().AnimationController->game; }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    // The middle of the screen points the map takes for the board's cell.
    bool FindBoard(int& x, int& y) {
        const std::pair<int, int> want{SyntheticWorld::kTownBoard.x, SyntheticWorld::kTownBoard.y};
        // Tries the view's points against the map's own hit test instead of working out the
        // board's screen position here. With no matching point the result is empty, and x and y
        // are left as they were.
        const auto at = InProcessGame::MiddleOfViewPoints(
            [&](int px, int py) { return Form().MapController->FindBoardAt(px, py) == want; });
        if (!at) return false;
        std::tie(x, y) = *at;
        return true;
    }
    // Clicks exit, answers the question box and waits for the menus. A failed ASSERT in here
    // returns only from this helper: the test is marked as failed, but the caller runs on to its
    // next line.
    void LogOut() {
        game.Click(608, 341);
        ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0; }, 2000));
        game.Run(200);
        game.Click(Boxes().messageBoxLeft + 130, Boxes().messageBoxTop + 95);
        ASSERT_TRUE(
            game.RunUntil([&] { return Form().AnimationController->GetScreenMode() == ScreenModes::kMenus; }, 5000));
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(BoardEndToEnd, APostIsReadAndANewOneSent) {
    int bx = 0, by = 0;
    ASSERT_TRUE(FindBoard(bx, by));
    // Taken before the click, so that the comparison below counts only what the opened board
    // changed. A quarter of 484 by 290 is 35090 pixels, which the changed ones must exceed.
    const auto before = game.Shot();
    ClickAt(bx, by);
    ASSERT_TRUE(game.RunUntil([&] { return Board().open != 0; }, 5000)) << game.ServerLog();
    ASSERT_EQ(Board().PostCount(), 2);
    EXPECT_EQ(Board().posts[0].subject.str(), "Wolves in the wood");
    game.Run(200);
    const auto opened = game.Shot();
    EXPECT_GT(InProcessGame::Differences(before, opened, Board().x, Board().y, 484, 290), 484 * 290 / 4)
        << "the board is drawn";

    ClickAt(Board().x + 100, Board().y + 52);  // the first post
    ASSERT_TRUE(game.RunUntilLog("world board read post=11", 3000)) << game.ServerLog();
    // The log line shows only that the server got the request. The body reaches edit 21 later, so
    // the text is polled for and not checked at once.
    ASSERT_TRUE(game.RunUntil(
        [&] { return Form().Edits->GetText(21).str() == "Three of them, by the path. Go armed."; }, 3000));
    // This button depends on the mode: with a post open it goes back to the list, and in the list,
    // at the end of the test, the same point closes the board. The mode is therefore asserted
    // before the next click.
    ClickAt(Board().x + 400, Board().y + 265);  // back to the list
    ASSERT_EQ(Board().mode, MsgBoardController::kList);

    // Another shared point: it starts a new post from the list and sends the post while writing.
    ClickAt(Board().x + 300, Board().y + 265);  // a new post
    ASSERT_EQ(Board().mode, MsgBoardController::kWriting);
    // No click comes first, so the subject must have the focus as soon as writing starts. The line
    // break ends the script step and is not typed.
    game.Steps("type:Lost ring\n");
    ClickAt(Board().x + 100, Board().y + 150);  // into the body
    game.Steps("type:Silver, by the well\n");
    game.Run(200);
    ClickAt(Board().x + 300, Board().y + 265);  // send
    ASSERT_TRUE(game.RunUntilLog("world board post board=0 subject=Lost ring body=Silver, by the well", 3000))
        << game.ServerLog();
    EXPECT_EQ(Board().mode, MsgBoardController::kList);
    // The new post must stand first, where "Wolves in the wood" was before. Nothing is waited for
    // after the server's log line, so the client's list must already hold it by then.
    EXPECT_EQ(Board().posts[0].id, 50001);
    EXPECT_EQ(Board().posts[0].subject.str(), "Lost ring");

    ClickAt(Board().x + 400, Board().y + 265);  // close
    EXPECT_EQ(Board().open, 0);
    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

TEST_F(BoardEndToEnd, AFriendAddedInTheListWindowIsInTheFileAfterLogout) {
    ClickAt(606, 320);  // the friends button of the bottom panel
    ASSERT_TRUE(game.RunUntil([&] { return Social().open != 0; }, 2000));
    ClickAt(Social().x + 90, Social().y + 265);  // add
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().inputBoxOpen != 0; }, 2000));
    game.Steps("type:Gerrit\n");
    game.Run(200);
    // Confirms the typed name. The list is counted only after the input box has closed, and
    // exactly one name means that it was empty before.
    ClickAt(Boxes().inputBoxLeft + 80, Boxes().inputBoxTop + 115);
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().inputBoxOpen == 0; }, 2000));
    ASSERT_EQ(Social().friends.names.size(), 1u);
    game.Run(200);
    // The reverse of the board's check: this shot has the window in it and the later one does not.
    // The window's corner is read after the close, so the check relies on closing to leave x and y
    // alone.
    const auto shot = game.Shot();
    ClickAt(Social().x + 180, Social().y + 265);  // close
    EXPECT_EQ(Social().open, 0);
    game.Run(200);
    EXPECT_GT(InProcessGame::Differences(shot, game.Shot(), Social().x, Social().y, 284, 290), 284 * 290 / 4)
        << "the window was drawn, and is gone";
    LogOut();
    // Opened in binary so that no platform turns the "\r\n" pairs into "\n", which would make the
    // search below fail. A missing file gives an empty text and fails there too.
    std::ifstream file(game.DataFolder() + "/config/friends.ini", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // With a line end on both sides, the name must fill a line of its own; a longer name such as
    // "Gerrits" would not match.
    EXPECT_NE(text.str().find("\r\nGerrit\r\n"), std::string::npos) << text.str();
}

}  // namespace
