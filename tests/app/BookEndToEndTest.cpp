// The book end to end, in process: the player menu's book entry on the
// scripted player asks the server, whose answer opens the book with its
// lines; its close button shuts it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/BookController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "reader";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Tamsin";

class BookEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "reader@example.org"}, {0, kCharacter, 0, 1, 1, 0}));
    }

    void TearDown() override {
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_EQ(game.ServerLog().find(kPassword), std::string::npos);
    }

    TMainForm& Form() { return game.Form(); }
    AnimationController& Flow() { return *Form().AnimationController; }
    GameController& Game() { return *Flow().game; }
    BookController& Book() { return *Flow().book; }

    // Pixels of the text colour in a row of the shot.
    int TextPixels(const morvane::gfx::PixelBuffer& shot, int x, int y, int width, int height) {
        const std::uint32_t c = Form().FileThemes->DIALOG;
        const std::uint32_t rgb = (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
        int n = 0;
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column) n += InProcessGame::Pixel(shot, column, row) == rgb;
        return n;
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(BookEndToEnd, ThePlayerMenusBookEntryOpensThePlayersBookWithItsLines) {
    // The scripted player four cells west of the entry, while the view is
    // centred on the entry; its menu answers once its name shows.
    const int px = 32 * (ServerWorld::kScriptedPlayerCell.x - ServerWorld::kEntryX) + 319;
    const int py = 16 * (ServerWorld::kScriptedPlayerCell.x - ServerWorld::kEntryX) + 158 - 26;
    game.Hover(px, py);
    game.Run(300);
    game.Click(px, py, InProcessGame::kRight);
    ASSERT_TRUE(game.RunUntil([&] { return Game().playerMenuOpen != 0; }, 2000)) << game.ServerLog();
    ASSERT_EQ(Game().playerMenuPlayer, ServerWorld::kScriptedPlayerId);
    // The second row, the book.
    const int x = Game().playerMenuX + 50, y = Game().playerMenuY + 39;
    game.Hover(x, y);
    ASSERT_EQ(Game().playerMenuRow, 1);
    game.Click(x, y);
    ASSERT_TRUE(game.RunUntilLog("name=RequestBook", 3000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Book().open != 0; }, 3000)) << game.ServerLog();
    ASSERT_EQ(Book().EntryCount(), 3);
    EXPECT_EQ(Book().entries.Get(0).str(), ServerWorld::kScriptedBookEntries[0]);
    EXPECT_EQ(Book().text1.str(), ServerWorld::kScriptedPlayerName);
    EXPECT_EQ(Book().text3.str(), "");

    game.Run(300);
    const auto shot = game.Shot();
    const int left = Book().left, top = Book().top;
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(TextPixels(shot, left + 49, top + 41 + 16 * k, 130, 16), 20) << "entry " << k << " is written";
    EXPECT_EQ(TextPixels(shot, left + 49, top + 41 + 16 * 3, 130, 16), 0) << "the fourth row is empty";
    EXPECT_GT(TextPixels(shot, left + 300, top + 37, 80, 14), 10) << "the name's line, ending at the right";

    game.Hover(left + 320, top + 268);
    game.Click(left + 320, top + 268);
    EXPECT_TRUE(game.RunUntil([&] { return Book().open == 0; }, 2000));
    EXPECT_EQ(game.ServerLog().find("refused"), std::string::npos) << game.ServerLog();
}

}  // namespace
