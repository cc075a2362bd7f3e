// The shop end to end, in process: the real main form against the local
// test server. The merchant's shop opens on a click, a potion is bought and
// one sold back through the boxes, and the window is dragged by its title;
// the server's log holds the requests it took.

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
#include "windows/ShopController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "shopper";
constexpr char kPassword[] = "Secret12";
constexpr int kManaPotion = 7;

class ShopEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "shopper@example.org"}, {0, "Mirela", 0, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    ShopController& Shop() { return *Form().AnimationController->shop; }
    GameController& Boxes() { return *Form().AnimationController->game; }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    // A row of the shop's list or menu.
    void ClickRow(int k) { ClickAt(Shop().x + 120, Shop().y + 60 + 37 * k); }
    void ClickYes() {
        ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0; }, 2000));
        ClickAt(Boxes().messageBoxLeft + 100, Boxes().messageBoxTop + 90);
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(ShopEndToEnd, APotionIsBoughtAndOneSoldBackAndTheWindowDragged) {
    // The merchant stands on the first of its cells while the demo rests.
    const ServerWorld::Cell merchant = ServerWorld::kMerchantCells[0];
    const int dx = merchant.x - ServerWorld::kEntryX, dy = merchant.y - ServerWorld::kEntryY;
    ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24);
    ASSERT_TRUE(game.RunUntil([&] { return Shop().open != 0; }, 5000)) << game.ServerLog();
    EXPECT_EQ(Shop().title.str(), "Merchant");

    ClickRow(0);  // buy
    ASSERT_EQ(Shop().page, ShopController::kBuyPage);
    ClickRow(1);  // the mana potion, one at a time: straight to the question
    ClickYes();
    ASSERT_TRUE(game.RunUntilLog("world buy item=7 amount=1", 5000)) << game.ServerLog();
    EXPECT_TRUE(
        game.RunUntil([&] { return Form().AnimationController->panelOwner->inventory->HasItem(kManaPotion); }, 3000));

    ClickAt(Shop().x + 60, Shop().y + 260);  // back
    ASSERT_EQ(Shop().page, ShopController::kMenu);
    ClickRow(1);  // sell
    ASSERT_EQ(Shop().page, ShopController::kSellPage);
    ClickRow(0);  // the healing potions: several, so the amount box first
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().amountBoxOpen != 0; }, 2000));
    ClickAt(Boxes().amountBoxLeft + 70, Boxes().amountBoxTop + 130);
    ClickYes();
    ASSERT_TRUE(game.RunUntilLog("world sell item=6 amount=1", 5000)) << game.ServerLog();

    const int fromX = Shop().x + 120, fromY = Shop().y + 8;
    game.Drag(fromX, fromY, fromX + 400, fromY + 100);
    game.Run(200);
    EXPECT_EQ(Shop().x, 346) << "held inside the map view";
    EXPECT_EQ(Shop().y, 19);
    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
