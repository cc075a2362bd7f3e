// The bank end to end, in process: the real main form against the local test
// server. A click on the banker opens the bank, one coin is paid in and one
// taken out through the amount box, and the server's log holds both
// requests with the gold they left.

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
#include "windows/BankController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "saver";
constexpr char kPassword[] = "Secret12";

class BankEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "saver@example.org"}, {0, "Mirela", 0, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    BankController& Bank() { return *Form().AnimationController->bank; }
    GameController& Boxes() { return *Form().AnimationController->game; }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    // A row of the bank: 0 deposit, 1 withdraw; then the amount box's OK.
    void TransferOne(int row) {
        ClickAt(Bank().left + 100, Bank().top + 60 + 37 * row);
        ASSERT_TRUE(game.RunUntil([&] { return Boxes().amountBoxOpen != 0; }, 2000));
        ClickAt(Boxes().amountBoxLeft + 70, Boxes().amountBoxTop + 130);
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(BankEndToEnd, GoldIsPaidInAndTakenOutAtTheBanker) {
    const ServerWorld::Cell banker = ServerWorld::kBankerCell;
    const int dx = banker.x - ServerWorld::kEntryX, dy = banker.y - ServerWorld::kEntryY;
    ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24);
    ASSERT_TRUE(game.RunUntil([&] { return Bank().open != 0; }, 5000)) << game.ServerLog();
    EXPECT_EQ(Bank().dialogId, ServerWorld::kBankDialog);
    EXPECT_EQ(Bank().bankGold, 100);

    TransferOne(0);
    ASSERT_TRUE(game.RunUntilLog(
        "world bank deposit amount=1 gold=" + std::to_string(ServerWorld::kStartGold - 1) + " bank=101", 5000))
        << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Bank().bankGold == 101; }, 3000));
    EXPECT_EQ(Form().AnimationController->panelOwner->inventory->GetItemAmount(1), ServerWorld::kStartGold - 1);

    TransferOne(1);
    ASSERT_TRUE(game.RunUntilLog(
        "world bank withdraw amount=1 gold=" + std::to_string(ServerWorld::kStartGold) + " bank=100", 5000))
        << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Bank().bankGold == 100; }, 3000));

    ClickAt(Bank().left + 130, Bank().top + 205);
    EXPECT_EQ(Bank().open, 0);
    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
