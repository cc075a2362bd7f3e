// The chest and the locker end to end, in process: the real main form against
// the local test server. The character walks as the arrow keys walk it to the cell
// between the town's open chest and its locker, walks into the chest and
// takes the spear from it, then into the locker, puts a bread in by a right
// press on the inventory and takes it back from the locker's grid; the
// server's log holds each request with what it left.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/InventoryController.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/ChestController.h"
#include "windows/LockerController.h"

namespace {

using morvane::test::InProcessGame;

constexpr char kAccount[] = "keeper";
constexpr char kPassword[] = "Secret12";
constexpr int kBread = 2, kManaPotion = 7, kLongSpear = 9;
constexpr int kInventoryPanel = 6;
constexpr int kDown = 0, kRight = 3;  // walking directions: y and x grow

class LockerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "keeper@example.org"}, {0, "Oswin", 0, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    AnimationController& Flow() { return *Form().AnimationController; }
    ChestController& Chest() { return *Flow().chest; }
    LockerController& Locker() { return *Flow().locker; }
    InventoryController& Inventory() { return *Flow().panelOwner->inventory; }
    void ClickAt(int x, int y, int button = InProcessGame::kLeft) {
        game.Hover(x, y);
        game.Run(100);
        game.Click(x, y, button);
    }
    // The walking keys' own call, repeated until the server logs what it
    // should lead to: the first call in a new direction only turns, and a
    // call while a step still glides is not taken.
    bool WalkUntil(int direction, const std::string& logged) {
        for (int tries = 0; tries < 10; ++tries) {
            Flow().game->Walk(direction);
            if (game.RunUntilLog(logged, 700)) return true;
        }
        return false;
    }
    std::pair<int, int> StackPoint(int item) {
        for (const InventoryItem& s : Inventory().items)
            if (s.itemId == item) return {114 + 26 * s.column + 13, 339 + 26 * s.row + 13};
        ADD_FAILURE() << "item " << item << " is not on the grid";
        return {0, 0};
    }
    // The middle of the locker's grid cell that shows the item.
    std::pair<int, int> LockerPoint(int item) {
        for (std::size_t i = 0; i < Locker().items.size(); ++i)
            if (Locker().items[i].itemId == item) {
                const int column = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
                return {Locker().left + 17 + 57 * column + 28, Locker().top + 50 + 37 * row + 18};
            }
        ADD_FAILURE() << "item " << item << " is not in the locker";
        return {0, 0};
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(LockerEndToEnd, ASpearIsTakenFromTheChestAndABreadPutInTheLockerAndTakenBack) {
    game.Click(80, 360);  // the inventory's panel button
    ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == kInventoryPanel; }, 2000));
    // Facing down on entry: down the way south, then a turn and east to the
    // cell north of the locker and west of the chest.
    for (int y = 11; y <= 13; ++y)
        ASSERT_TRUE(WalkUntil(kDown, "world walk dir=0 x=10 y=" + std::to_string(y))) << game.ServerLog();
    for (int x = 11; x <= 14; ++x)
        ASSERT_TRUE(WalkUntil(kRight, "world walk dir=3 x=" + std::to_string(x) + " y=13")) << game.ServerLog();

    const auto before = game.Shot();
    ASSERT_TRUE(WalkUntil(kRight, "world chest open x=15 y=13")) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Chest().open != 0 && Chest().items.size() == 1; }, 3000));
    EXPECT_EQ(Chest().cellX, 15);
    EXPECT_EQ(Chest().cellY, 13);
    EXPECT_EQ(Chest().items[0].itemId, kLongSpear);
    game.Run(200);
    const auto opened = game.Shot();
    EXPECT_GT(InProcessGame::Differences(before, opened, Chest().left, Chest().top, 270, 270), 270 * 270 / 4)
        << "the chest is drawn";

    ClickAt(Chest().left + 100, Chest().top + 40, InProcessGame::kRight);
    ASSERT_TRUE(game.RunUntilLog("world chest take item=9 amount=1 held=1", 3000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Chest().items.empty(); }, 3000));
    EXPECT_EQ(Inventory().GetItemAmount(kLongSpear), 1);
    ClickAt(Chest().left + 130, Chest().top + 240);
    EXPECT_EQ(Chest().open, 0);

    ASSERT_TRUE(WalkUntil(kDown, "world locker open x=14 y=14")) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Locker().open != 0 && Locker().items.size() == 1; }, 3000));
    EXPECT_EQ(Locker().items[0].itemId, kManaPotion);
    game.Run(200);
    const auto locker = game.Shot();
    EXPECT_GT(InProcessGame::Differences(opened, locker, Locker().left, Locker().top, 284, 290), 284 * 290 / 4)
        << "the locker is drawn";

    const auto [bx, by] = StackPoint(kBread);
    ClickAt(bx, by, InProcessGame::kRight);
    ASSERT_TRUE(game.RunUntilLog("world locker put item=2 amount=1 held=1", 3000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Locker().items.size() == 2; }, 3000));
    EXPECT_EQ(Inventory().GetItemAmount(kBread), 1);
    game.Run(200);
    const auto put = game.Shot();
    const auto [lx, ly] = LockerPoint(kBread);
    EXPECT_GT(InProcessGame::Differences(locker, put, lx - 28, ly - 18, 57, 37), 50) << "the bread shows in the grid";

    ClickAt(lx, ly, InProcessGame::kRight);
    ASSERT_TRUE(game.RunUntilLog("world locker take item=2 amount=1 held=2", 3000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Locker().items.size() == 1; }, 3000));
    EXPECT_EQ(Inventory().GetItemAmount(kBread), 2);

    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
