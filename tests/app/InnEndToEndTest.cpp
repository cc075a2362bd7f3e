// The inn and the law office end to end, in process: the real main form
// against the local test server. A click on the innkeeper opens the inn, a
// night is paid for through the price box, the gold drops by the price and
// the server's log holds the request; the law clerk's office opens and
// closes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/InventoryController.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/InnController.h"
#include "windows/LawController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "sleeper";
constexpr char kPassword[] = "Secret12";

class InnEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "sleeper@example.org"}, {0, "Mirela", 0, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    InnController& Inn() { return *Form().AnimationController->inn; }
    LawController& Law() { return *Form().AnimationController->law; }
    GameController& Boxes() { return *Form().AnimationController->game; }
    int Gold() { return Form().AnimationController->panelOwner->inventory->GetItemAmount(1); }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    // The body of whoever stands on a cell, as the screen shows it from the
    // entry.
    void ClickCell(ServerWorld::Cell cell) {
        const int dx = cell.x - ServerWorld::kEntryX, dy = cell.y - ServerWorld::kEntryY;
        ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24);
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(InnEndToEnd, ANightIsPaidForAtTheInnAndTheLawOfficeOpensAndCloses) {
    const auto before = game.Shot();
    ClickCell(ServerWorld::kInnkeeperCell);
    ASSERT_TRUE(game.RunUntil([&] { return Inn().open != 0; }, 5000)) << game.ServerLog();
    EXPECT_EQ(Inn().dialogId, ServerWorld::kInnDialog);
    const PagedTextWindow& w = Inn().window;
    ASSERT_TRUE(game.RunUntil(
        [&] { return InProcessGame::Differences(before, game.Shot(), w.x, w.y, 284, 290) > 20000; }, 3000))
        << "the inn window is drawn";

    const int gold = Gold();
    ClickAt(w.x + 120, w.y + 60 + 37);  // the night's row
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0; }, 5000)) << game.ServerLog();
    EXPECT_EQ(Boxes().messageAction, InnController::kPayForNightAction);
    ClickAt(Boxes().messageBoxLeft + 100, Boxes().messageBoxTop + 90);
    const std::string paid = "world inn sleep price=" + std::to_string(ServerWorld::kInnNightPrice) +
                             " gold=" + std::to_string(gold - ServerWorld::kInnNightPrice);
    ASSERT_TRUE(game.RunUntilLog(paid, 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Gold() == gold - ServerWorld::kInnNightPrice; }, 3000));
    EXPECT_EQ(Inn().open, 0) << "the night's answer closes the inn";

    ClickCell(ServerWorld::kLawClerkCell);
    ASSERT_TRUE(game.RunUntil([&] { return Law().open != 0; }, 5000)) << game.ServerLog();
    EXPECT_EQ(Law().dialogId, ServerWorld::kLawDialog);
    ClickAt(Law().window.x + 130, Law().window.y + 260);
    EXPECT_EQ(Law().open, 0);

    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
