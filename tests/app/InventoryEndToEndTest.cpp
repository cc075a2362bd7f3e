// The inventory end to end, in process: the real main form against the
// local test server, its panel worked by pointer events, checked by the
// server's log and the form's own inventory.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/WinRegister.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "world/MapController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

// The password is a constant of its own because TearDown searches the server's log for it.
constexpr char kAccount[] = "packer";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Brannoc";

constexpr int kWoodenSword = 3;
// Two bread, the sword, the armour and three potions, as the demo server weighs them.
constexpr int kEntryWeight = 11;
constexpr int kInventoryPanel = 6;
// Long enough for the held button to turn a lift into a drag.
constexpr int kHoldMs = 400;

// Each test enters the world with its own game and server and begins with the inventory panel open
// and the starting items in place, so the amounts and weights expected below do not depend on the
// order of the tests.
class InventoryEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "packer@example.org"}, {0, kCharacter, 0, 1, 1, 0}));
        // The inventory's panel button.
        game.Click(80, 360);
        // A click takes effect only as the game runs on, so the state is awaited, not read at
        // once. The same holds for each wait on the client below.
        ASSERT_TRUE(game.RunUntil([&] { return Form().AnimationController->GetSubState() == kInventoryPanel; }, 2000));
        ASSERT_TRUE(Inventory().HasItem(ServerWorld::kHealingPotion)) << "the starting inventory";
    }

    void TearDown() override {
        // TearDown runs even when SetUp skipped or failed, and then there may be no session whose
        // log is worth reading.
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_EQ(game.ServerLog().find(kPassword), std::string::npos);
    }

    TMainForm& Form() { return game.Form(); }
    InventoryController& Inventory() { return *Form().AnimationController->panelOwner->inventory; }
    StatusController& Status() { return *Form().AnimationController->panelOwner->status; }

    // The grid's cells are 26 pixels square from 114,339, and 13 more reaches the middle: column
    // 10, row 2 gives 387,404.
    static std::pair<int, int> CellPoint(int column, int row) { return {114 + 26 * column + 13, 339 + 26 * row + 13}; }
    std::pair<int, int> StackPoint(int item) {
        // The place is looked up, not assumed. A missing item records a failure without stopping
        // the test, so the caller goes on with 0,0.
        for (const InventoryItem& s : Inventory().items)
            if (s.itemId == item) return CellPoint(s.column, s.row);
        ADD_FAILURE() << "item " << item << " is not on the grid";
        return {0, 0};
    }
    // The middle of a cell's ground, the view centred on the own cell.
    std::pair<int, int> GroundPoint(int x, int y) {
        // One cell east moves the point 32 right and 16 down, one cell south 32 left and 16 down.
        // With the view centred on 10,10, the cell 10,11 lies at 280,174.
        const int dx = x - Form().MapController->GetCenterX(), dy = y - Form().MapController->GetCenterY();
        return {312 + 32 * (dx - dy), 158 + 16 * (dx + dy)};
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(InventoryEndToEnd, ADraggedStackMovesToAnotherCellAndTheLayoutKeepsIt) {
    const auto [fromX, fromY] = StackPoint(ServerWorld::kHealingPotion);
    const auto [toX, toY] = CellPoint(10, 2);
    game.Hover(fromX, fromY);
    game.Press(fromX, fromY);
    // The button must stay down for this time before moving; the check that follows makes sure the
    // stack is lifted before it is carried off.
    game.Run(kHoldMs);
    ASSERT_EQ(Inventory().dragging, 1) << "lifted";
    game.Hover(toX, toY);
    game.Release(toX, toY);
    game.Run(200);
    const InventoryItem* moved = Inventory().ItemAt(10, 2);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->itemId, ServerWorld::kHealingPotion);
    EXPECT_EQ(Inventory().dragging, 0);
    // The character's layout holds the new cell for the next entry.
    Form().WinRegister->OpenSlotKey(InventoryController::kLayoutSlot);
    // The layout numbers its cells row by row, 17 to a row, so column 10 of row 2 is value 44. The
    // slot key has to be open for the read and is closed after it.
    EXPECT_EQ(Form().WinRegister->ReadSlotValue(2 * 17 + 10), ServerWorld::kHealingPotion);
    Form().WinRegister->CloseSlotKey();
}

TEST_F(InventoryEndToEnd, AStackDroppedOnTheMapIsPickedUpAgain) {
    const auto [fromX, fromY] = StackPoint(kWoodenSword);
    // The cell south of the entry: free ground within reach.
    const auto [groundX, groundY] = GroundPoint(10, 11);
    game.Hover(fromX, fromY);
    game.Press(fromX, fromY);
    game.Run(kHoldMs);
    game.Hover(groundX, groundY);
    game.Release(groundX, groundY);
    ASSERT_TRUE(game.RunUntilLog("world drop item=3 amount=1", 5000)) << game.ServerLog();
    // The server logs the drop before the client need have heard of it, so the grid is awaited
    // separately.
    ASSERT_TRUE(game.RunUntil([&] { return !Inventory().HasItem(kWoodenSword); }, 3000)) << "the sword left the grid";

    game.Hover(groundX, groundY);
    // The click acts on the cell under the map's cursor, so the cursor is checked first; a wrong
    // projection then fails here and not as a missing pickup.
    ASSERT_EQ(Form().MapController->GetCursorX(), 10);
    ASSERT_EQ(Form().MapController->GetCursorY(), 11);
    game.Click(groundX, groundY);
    ASSERT_TRUE(game.RunUntilLog("world pickup uid=40000 item=3 amount=1", 5000)) << game.ServerLog();
    EXPECT_TRUE(game.RunUntil([&] { return Inventory().HasItem(kWoodenSword); }, 3000)) << "back on the grid";
    const std::string log = game.ServerLog();
    EXPECT_NE(log.find("name=SendDropItem"), std::string::npos) << log;
    EXPECT_NE(log.find("name=SendPickupItem"), std::string::npos) << log;
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
}

TEST_F(InventoryEndToEnd, APotionFromTheInventoryRaisesTheHealthBar) {
    // A blow on the training dummy east of the entry: it hits back.
    const int dummyX = 32 * (ServerWorld::kDummyCell.x - ServerWorld::kEntryX) + 319;
    // This is the ground projection for a cell in the same row, raised by 24 to aim above the
    // ground. A dummy one cell east would be clicked at 351,150.
    const int dummyY = 16 * (ServerWorld::kDummyCell.x - ServerWorld::kEntryX) + 158 - 24;
    game.Hover(dummyX, dummyY);
    game.Click(dummyX, dummyY);
    ASSERT_TRUE(game.RunUntilLog("world dummy hits back", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Status().health < Status().maxHealth; }, 3000));
    // Taken only after the loss has reached the client, or the potion would have no lower value to
    // raise.
    const int hurt = Status().GetHealthPercent();

    const auto [potionX, potionY] = StackPoint(ServerWorld::kHealingPotion);
    game.Hover(potionX, potionY);
    game.Click(potionX, potionY, InProcessGame::kRight);
    ASSERT_TRUE(game.RunUntilLog("world use item=6", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Status().GetHealthPercent() > hurt; }, 3000)) << game.ServerLog();
    EXPECT_EQ(Status().health, Status().maxHealth);
    // Three potions at the start less the one used; the weight falls by one with it, from 11 to
    // 10.
    EXPECT_EQ(Inventory().GetItemAmount(ServerWorld::kHealingPotion), 2);
    EXPECT_EQ(Status().weight, kEntryWeight - 1) << "one potion lighter";
}

// The plain sum of the three channels, from 0 to 765, is enough to compare darker with lighter.
int Brightness(uint32_t rgb) { return static_cast<int>((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)); }

TEST_F(InventoryEndToEnd, HoveringAStackShowsItsTooltipAndItsWeight) {
    EXPECT_EQ(Status().weight, kEntryWeight);
    // This shot has to precede the hover, as it is the picture without the tooltip that both later
    // comparisons need.
    const morvane::gfx::PixelBuffer before = game.Shot();
    const auto [potionX, potionY] = StackPoint(ServerWorld::kHealingPotion);
    game.Hover(potionX, potionY);
    ASSERT_TRUE(game.RunUntil([&] { return Inventory().IsTooltipShown(); }, 3000));
    const Tooltip& tip = Inventory().tooltip;
    EXPECT_EQ(std::string(tip.lines[0].c_str()), "Healing Potion x3");
    const std::string status = Form().AnimationController->panelOwner->statusText.str();
    // One potion weighs 1 and the three together 3; the last pair is the character's whole load
    // against its limit.
    EXPECT_NE(status.find("Healing Potion, 1 weight, 3 total, 11 / 40"), std::string::npos) << status;
    const Tooltip::Box box = tip.Place();
    ASSERT_GT(box.w, 20);
    auto shown = [&] {
        // More than half of the box's pixels must differ, which a few changed pixels under it
        // could not reach. The shot is repeated because the tooltip can count as shown before it
        // is drawn.
        return InProcessGame::Differences(before, game.Shot(), box.x, box.y, box.w, box.h) > box.w * box.h / 2;
    };
    EXPECT_TRUE(game.RunUntil(shown, 3000)) << "the tooltip shows over the panel";
    // Its back is darker than what was there, away from the text.
    const morvane::gfx::PixelBuffer after = game.Shot();
    const int x = box.x + box.w - 3, y = box.y + box.h - 2;
    EXPECT_LT(Brightness(InProcessGame::Pixel(after, x, y)), Brightness(InProcessGame::Pixel(before, x, y)));

    // Leaving the grid, below it on the panel, takes it away again.
    game.Hover(300, 460);
    EXPECT_TRUE(game.RunUntil([&] { return !Inventory().tooltip.IsVisible(); }, 3000));
}

}  // namespace
