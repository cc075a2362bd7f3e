// Crafting end to end, in process: the real main form against the local test
// server. The merchant's shop offers a recipe; its crafting window is drawn
// over the shop, the craft is confirmed, the server takes the parts and gives
// the item, and the inventory panel shows it.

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
#include "windows/CrafterController.h"
#include "windows/ShopController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "crafter";
constexpr char kPassword[] = "Secret12";
constexpr int kInventoryPanel = 6;
constexpr int kBread = 2, kManaPotion = 7;

// Opens the inventory panel during setup, so that the test's first shot already shows it and the
// last can be compared with it cell by cell.
class CraftEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "crafter@example.org"}, {0, "Ilinca", 0, 1, 1, 0}));
        game.Click(80, 360);  // the inventory's panel button
        ASSERT_TRUE(game.RunUntil([&] { return Form().AnimationController->GetSubState() == kInventoryPanel; }, 2000));
    }

    TMainForm& Form() { return game.Form(); }
    ShopController& Shop() { return *Form().AnimationController->shop; }
    CrafterController& Crafter() { return *Form().AnimationController->crafter; }
    GameController& Boxes() { return *Form().AnimationController->game; }
    InventoryController& Inventory() { return *Form().AnimationController->panelOwner->inventory; }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    // Rows of the shop's list are 37 pixels apart, counted from 0: row 2 is clicked 134 below the
    // window's top.
    void ClickRow(int k) { ClickAt(Shop().x + 120, Shop().y + 60 + 37 * k); }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(CraftEndToEnd, AManaPotionIsCraftedFromTwoBreadsAndAHealingPotion) {
    ASSERT_EQ(Inventory().GetItemAmount(kBread), 2) << "the starting inventory";
    // Serves two comparisons: the shop window over the town, and at the end the potion's cell, so
    // it must come before anything is opened or crafted.
    const morvane::gfx::PixelBuffer before = game.Shot();
    const ServerWorld::Cell merchant = ServerWorld::kMerchantCells[0];
    const int dx = merchant.x - ServerWorld::kEntryX, dy = merchant.y - ServerWorld::kEntryY;
    // Turns a cell offset from the entry into a screen point, which holds only while the view is
    // centred on the entry. A step in x moves 32 right and 16 down, a step in y 32 left and 16
    // down. With dx 2 and dy -1 the point is 415, 150, the last 24 pixels up lifting it above the
    // cell's ground.
    ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24);
    ASSERT_TRUE(game.RunUntil([&] { return Shop().open != 0; }, 5000)) << game.ServerLog();
    ASSERT_EQ(Shop().craftList.size(), 1u);
    game.Run(200);
    EXPECT_GT(InProcessGame::Differences(before, game.Shot(), Shop().x + 20, Shop().y + 20, 200, 200), 20000)
        << "the shop window is drawn over the town";

    ClickRow(2);  // craft
    ASSERT_EQ(Shop().page, ShopController::kCraftPage);
    game.Run(200);
    // A new reference, because the crafting window is compared with the shop's craft page behind
    // it and no longer with the town.
    const morvane::gfx::PixelBuffer shop = game.Shot();
    ClickRow(0);  // the recipe
    ASSERT_TRUE(game.RunUntil([&] { return Crafter().open != 0; }, 2000));
    ASSERT_EQ(Crafter().craftable, 1);
    ASSERT_EQ(Crafter().slots.size(), 3u) << "two parts and the result";
    game.Run(200);
    EXPECT_GT(InProcessGame::Differences(shop, game.Shot(), Crafter().x, Crafter().y, 290, 190), 20000)
        << "the crafting window is drawn over the shop";

    // This only brings up the question box; the server's craft line is waited for after the click
    // that confirms it.
    ClickAt(Crafter().x + 190, Crafter().y + 160);  // Craft
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0; }, 2000));
    EXPECT_EQ(Boxes().messageTitle.str(), "Confirm craft");
    ClickAt(Boxes().messageBoxLeft + 100, Boxes().messageBoxTop + 90);
    ASSERT_TRUE(game.RunUntilLog("world craft item=7 dialog=77", 5000)) << game.ServerLog();
    // The server logs the craft before the client is sure to have the item, so the potion is
    // polled for. The amounts are read only once it has arrived.
    ASSERT_TRUE(game.RunUntil([&] { return Inventory().HasItem(kManaPotion); }, 3000));
    EXPECT_EQ(Inventory().GetItemAmount(kBread), 0);
    EXPECT_EQ(Inventory().GetItemAmount(ServerWorld::kHealingPotion), 2);
    EXPECT_EQ(Crafter().craftable, 0) << "laid out again from what is left";

    // The potion's cell on the inventory panel, empty before.
    game.Run(300);
    const morvane::gfx::PixelBuffer after = game.Shot();
    // Stays at -1 when no inventory entry is the potion, and the assertion below then stops the
    // test before a cell outside the grid is compared.
    int column = -1, row = -1;
    for (const InventoryItem& s : Inventory().items)
        if (s.itemId == kManaPotion) column = s.column, row = s.row;
    ASSERT_GE(column, 0);
    // Cells are 26 pixels square from 114, 339, so column 2 in row 1 starts at 166, 365. More than
    // 100 of the cell's 676 pixels must differ from the first shot.
    EXPECT_GT(InProcessGame::Differences(before, after, 114 + 26 * column, 339 + 26 * row, 26, 26), 100)
        << "the inventory shows the potion";
    const std::string log = game.ServerLog();
    // The craft must have gone through without a single refusal by the server, and the password
    // must not turn up in its log.
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
