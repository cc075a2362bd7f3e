// The paperdoll and the hotkey bar end to end, in process: the real main
// form against the local test server, worked by pointer events and keys,
// checked by the server's log, the shot and the form's own objects.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/HotkeysController.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "world/MapController.h"
#include "world/Players.h"

namespace {

using morvane::test::ClickBodyOnCell;
using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "wearer";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Brannoc";

// The server's log names the sword by this same number, as item=3.
constexpr int kWoodenSword = 3;
constexpr int kInventoryPanel = 6;
// A press must be held this long before the stack counts as lifted.
constexpr int kHoldMs = 400;
constexpr int kF1 = 58;  // the SDL scancode

// Each test starts logged in, in the game, with the inventory panel open. StackPoint and DragStack
// rely on that panel, so a test does its dragging before it turns to another one.
class EquipmentEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "wearer@example.org"}, {0, kCharacter, 0, 1, 1, 0}));
        game.Click(80, 360);  // the inventory's panel button
        ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == kInventoryPanel; }, 2000));
    }

    void TearDown() override {
        // TearDown runs even when SetUp has skipped or failed, and then there is no finished
        // session to check.
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_EQ(game.ServerLog().find(kPassword), std::string::npos);
    }

    TMainForm& Form() { return game.Form(); }
    AnimationController& Flow() { return *Form().AnimationController; }
    InventoryController& Inventory() { return *Flow().panelOwner->inventory; }
    StatusController& Status() { return *Flow().panelOwner->status; }
    PaperdollController& Doll() { return *Flow().paperdoll; }

    // Gives the middle of a stack's first cell on a grid of 26-pixel cells that starts at (114,
    // 339). Column 2, row 1 gives 114 + 52 + 13 = 179 and 339 + 26 + 13 = 378. For an item that is
    // missing it records a failure and returns (0, 0), and the caller runs on.
    std::pair<int, int> StackPoint(int item) {
        for (const InventoryItem& s : Inventory().items)
            if (s.itemId == item) return {114 + 26 * s.column + 13, 339 + 26 * s.row + 13};
        ADD_FAILURE() << "item " << item << " is not on the grid";
        return {0, 0};
    }
    // Presses on the stack, waits until it is lifted, then moves and lets go. A failed assertion
    // here leaves just this helper, so the calling test goes on to its own next check.
    void DragStack(int item, int toX, int toY) {
        const auto [fromX, fromY] = StackPoint(item);
        game.Hover(fromX, fromY);
        game.Press(fromX, fromY);
        game.Run(kHoldMs);
        ASSERT_EQ(Inventory().dragging, 1) << "lifted";
        game.Hover(toX, toY);
        game.Release(toX, toY);
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(EquipmentEndToEnd, ASwordDraggedOntoThePaperdollIsWornAndARightClickTakesItOff) {
    game.Click(610, 359);  // the paperdoll button
    ASSERT_TRUE(game.RunUntilLog("name=RequestPaperdoll", 3000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Doll().open != 0; }, 3000)) << game.ServerLog();
    ASSERT_EQ(Doll().ownPaperdoll, 1);
    const PaperdollController::SlotBox& weapon = PaperdollController::Box(PaperdollController::kWeapon);
    const int boxX = Doll().left + weapon.left, boxY = Doll().top + weapon.top;
    // The right and bottom edges belong to the box, hence the added 1.
    const int boxW = weapon.right - weapon.left + 1, boxH = weapon.bottom - weapon.top + 1;
    game.Run(200);
    // Taken with the window open and the slot still empty; both picture comparisons below measure
    // against it.
    const auto bare = game.Shot();

    DragStack(kWoodenSword, boxX + boxW / 2, boxY + boxH / 2);
    ASSERT_TRUE(game.RunUntilLog("world equip item=3", 5000)) << game.ServerLog();
    // The server's log line comes before the client has read the answer, so the client's own state
    // is waited for separately.
    ASSERT_TRUE(game.RunUntil([&] { return Doll().slotItems[PaperdollController::kWeapon] == kWoodenSword; }, 3000));
    EXPECT_EQ(Doll().ownEquipment[PaperdollController::kWeapon], kWoodenSword);
    EXPECT_FALSE(Inventory().HasItem(kWoodenSword));
    // The look has its own number: item 3 is drawn as weapon 1.
    EXPECT_EQ(Form().Players->GetPlayerById(Form().Client->GetPlayerId()).weapon, 1) << "the character's look";
    game.Run(300);
    EXPECT_GT(InProcessGame::Differences(bare, game.Shot(), boxX, boxY, boxW, boxH), 100) << "the sword is shown";

    game.Hover(boxX + boxW / 2, boxY + boxH / 2);
    ASSERT_TRUE(Doll().slotTooltip.IsVisible()) << "the worn sword's tooltip";
    const Tooltip::Box tip = Doll().slotTooltip.Place();
    game.Run(200);
    EXPECT_GT(InProcessGame::Differences(bare, game.Shot(), tip.x, tip.y, tip.w, tip.h), 100) << "and it is drawn";
    // The pointer still rests on the slot, where a right click asks the server to take the sword
    // off.
    game.Click(boxX + boxW / 2, boxY + boxH / 2, InProcessGame::kRight);
    ASSERT_TRUE(game.RunUntilLog("world unequip item=3", 5000)) << game.ServerLog();
    EXPECT_TRUE(game.RunUntil([&] { return Inventory().HasItem(kWoodenSword); }, 3000)) << "back in the inventory";
    EXPECT_EQ(Doll().slotItems[PaperdollController::kWeapon], 0);
    EXPECT_EQ(game.ServerLog().find("refused"), std::string::npos) << game.ServerLog();
}

TEST_F(EquipmentEndToEnd, APotionOnTheHotkeyBarIsUsedByF1AndTheHealthBarRises) {
    // A blow on the training dummy east of the entry: it hits back.
    const int dummyX = 32 * (ServerWorld::kDummyCell.x - ServerWorld::kEntryX) + 319;
    // The dummy lies due east, so the x distance alone gives both coordinates: 32 pixels right and
    // 16 down for each cell. One cell away would be (351, 150), with the 24 pixels lifting the
    // click from the ground to the body.
    const int dummyY = 16 * (ServerWorld::kDummyCell.x - ServerWorld::kEntryX) + 158 - 24;
    game.Hover(dummyX, dummyY);
    game.Click(dummyX, dummyY);
    ASSERT_TRUE(game.RunUntilLog("world dummy hits back", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Status().health < Status().maxHealth; }, 3000));
    // Read after the blow and before the potion, as the level that F1 must raise.
    const int hurt = Status().GetHealthPercent();

    game.Click(610, 379);  // the hotkey bar button
    HotkeysController& keys = *Flow().hotkeys;
    ASSERT_TRUE(game.RunUntil([&] { return keys.open != 0; }, 2000));
    // Cell positions are relative to the window's corner; the 20 pixels move the drop point inside
    // the first cell.
    DragStack(ServerWorld::kHealingPotion, keys.left + HotkeysController::CellX(0) + 20,
              keys.top + HotkeysController::CellY(0) + 20);
    ASSERT_TRUE(game.RunUntil([&] { return keys.slots[0].id == ServerWorld::kHealingPotion; }, 2000));
    EXPECT_TRUE(Inventory().HasItem(ServerWorld::kHealingPotion)) << "a hotkey leaves the stack where it is";

    // The game's keys wait while a window is open.
    game.Click(610, 379);
    ASSERT_TRUE(game.RunUntil([&] { return keys.open == 0; }, 2000));
    game.Key(kF1);
    ASSERT_TRUE(game.RunUntilLog("world use item=6", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Status().GetHealthPercent() > hurt; }, 3000)) << game.ServerLog();
    // F1 used one potion of the stack, and two are left.
    EXPECT_EQ(Inventory().GetItemAmount(ServerWorld::kHealingPotion), 2);
}

// The sword worn through the rest of a session: a stat point spent keeps
// the status panel's damage range, and the warp to the wood keeps the
// sword in the character's hand.
TEST_F(EquipmentEndToEnd, TheWornSwordKeepsItsDamageRangeAndItsLookThroughAStatPointAndAWarp) {
    // Rounds up, so that a last partial blow still counts: 20 health at 4 a blow gives 23 / 4 = 5.
    constexpr int kBlows = (ServerWorld::kDummyHp + ServerWorld::kAttackDamage - 1) / ServerWorld::kAttackDamage;
    for (int i = 0; i < kBlows; ++i) {
        ClickBodyOnCell(game, ServerWorld::kDummyCell);
        // Lets one swing end before the next click, as a click during it could be lost.
        game.Run(1200);
    }
    // The kill has to come first, because the new level brings the stat point that is spent
    // further down.
    ASSERT_TRUE(game.RunUntilLog("world attack dummy killed exp=60 level=2", 3000)) << game.ServerLog();

    game.Click(610, 359);  // the paperdoll button
    ASSERT_TRUE(game.RunUntil([&] { return Doll().open != 0; }, 3000)) << game.ServerLog();
    const PaperdollController::SlotBox& weapon = PaperdollController::Box(PaperdollController::kWeapon);
    DragStack(kWoodenSword, Doll().left + (weapon.left + weapon.right) / 2,
              Doll().top + (weapon.top + weapon.bottom) / 2);
    ASSERT_TRUE(game.RunUntilLog("world equip item=3", 5000)) << game.ServerLog();
    // The range is filled in after the server's answer, so it is waited for before it is copied.
    ASSERT_TRUE(game.RunUntil([&] { return Status().rangeHigh > 0; }, 3000));
    const int low = Status().rangeLow, high = Status().rangeHigh;
    // Closes the paperdoll again, since the game's keys wait while a window is open and the walk
    // below needs them.
    game.Click(610, 359);
    ASSERT_TRUE(game.RunUntil([&] { return Doll().open == 0; }, 3000));

    game.Click(80, 439);  // the status panel
    game.Run(600);
    game.Click(215, 345);  // its raise press on strength
    ASSERT_TRUE(game.RunUntilLog("world train stat=1 now=2 points=0", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Status().stats[0] == 2; }, 3000));
    // Compared after the new strength has arrived, so an answer that wiped the sword's range would
    // show here.
    EXPECT_EQ(Status().rangeLow, low);
    EXPECT_EQ(Status().rangeHigh, high);

    constexpr int kUpKey = 82;
    // Looks for the warp for up to 350 ms before each press and stops walking once it is logged.
    // After 14 presses it gives up, and the next wait reports the failure.
    for (int i = 0; i < 14 && !game.RunUntilLog("world warp map=2", 350); ++i) game.Key(kUpKey);
    ASSERT_TRUE(game.RunUntilLog("world warp-done map=2", 5000)) << game.ServerLog();
    // The server's log line comes before the client has read the arrival.
    ASSERT_TRUE(game.RunUntil(
        [&] { return Form().MapController->GetMapId() == ServerWorld::kWarpMap && !Form().MapController->IsLoading(); },
        5000));
    game.Run(300);
    const int own = Form().Client->GetPlayerId();
    // Makes sure the character is in the new map's list before its look is read.
    ASSERT_TRUE(Form().Players->HasPlayer(own));
    EXPECT_EQ(Form().Players->GetPlayerById(own).weapon, 1) << "the sword's look, after the warp";
    // The worn items are kept while the paperdoll is closed, and the warp must not empty them.
    EXPECT_EQ(Doll().ownEquipment[PaperdollController::kWeapon], kWoodenSword);
}

}  // namespace
