// The trade end to end, in process: the real main form against the local
// test server. The player menu of the scripted player west of the entry asks
// for a trade, the window opens with the player's gold on offer, a sword
// dragged from the inventory goes on the own list, and the agreement
// exchanges the two; the server's log holds the requests it took.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/TradeController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "trader";
constexpr char kPassword[] = "Secret12";
constexpr int kGold = 1, kWoodenSword = 3;
constexpr int kInventoryPanel = 6;
// The press has to last this long before the test expects the inventory to have lifted the stack;
// a plain click would not start the drag.
constexpr int kHoldMs = 400;
constexpr int kTradeEntry = 4;  // the player menu's row

class TradeEndToEnd : public ::testing::Test {
protected:
    // Only the presence of the variable counts, not its value. Both the skip and a failed login
    // leave through SetUp, so the test body runs only once the character stands in the world.
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "trader@example.org"}, {0, "Halvard", 0, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    AnimationController& Flow() { return *Form().AnimationController; }
    GameController& Boxes() { return *Flow().game; }
    TradeController& Trade() { return *Flow().trade; }
    InventoryController& Inventory() { return *Flow().panelOwner->inventory; }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    // Gives the centre of the first stack of the item in screen pixels: cells are 26 wide and high
    // from (114, 339), so column 2, row 1 is (179, 378). A missing item records a failure but does
    // not stop the caller, which goes on with (0, 0).
    std::pair<int, int> StackPoint(int item) {
        for (const InventoryItem& s : Inventory().items)
            if (s.itemId == item) return {114 + 26 * s.column + 13, 339 + 26 * s.row + 13};
        ADD_FAILURE() << "item " << item << " is not on the grid";
        return {0, 0};
    }
    // Pixels of a list's first row that differ from its second, empty, row.
    static int RowDifferences(const morvane::gfx::PixelBuffer& shot, int left, int top) {
        int n = 0;
        // Both rows come from the same shot, so a background that is alike in the two cancels out
        // and what remains is the entry's picture and text. It holds only while the second row is
        // empty.
        for (int y = 0; y < TradeController::kRowHeight; ++y)
            for (int x = 0; x < 200; ++x)
                n += InProcessGame::Pixel(shot, left + x, top + y) !=
                     InProcessGame::Pixel(shot, left + x, top + y + TradeController::kRowHeight);
        return n;
    }

    // A member is built before SetUp runs, so it exists even in a run that is skipped there.
    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(TradeEndToEnd, ASwordIsTradedForTheScriptedPlayersGold) {
    game.Click(80, 360);  // the inventory's panel button
    ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == kInventoryPanel; }, 2000));
    // The scripted player's click box, with the view centred on the entry.
    const ServerWorld::Cell at = ServerWorld::kScriptedPlayerCell;
    const int dx = at.x - ServerWorld::kEntryX, dy = at.y - ServerWorld::kEntryY;
    // The isometric step: a cell east moves 32 right and 16 down, a cell south 32 left and 16
    // down. One cell west of the entry (dx -1, dy 0) gives 287, 116; the 26 lifts the point from
    // the cell up to the figure.
    const int px = 32 * (dx - dy) + 319, py = 16 * (dx + dy) + 158 - 26;
    game.Hover(px, py);
    game.Run(300);
    game.Click(px, py, InProcessGame::kRight);
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().playerMenuOpen != 0; }, 2000)) << game.ServerLog();
    EXPECT_EQ(Boxes().playerMenuName.str(), ServerWorld::kScriptedPlayerName);
    ClickAt(Boxes().playerMenuX + 50, Boxes().playerMenuY + 24 + 15 * kTradeEntry);
    // The list is part of the condition because its first entry is read below without another
    // check.
    ASSERT_TRUE(game.RunUntil([&] { return Trade().open != 0 && !Trade().partnerList.empty(); }, 5000))
        << game.ServerLog();
    EXPECT_EQ(Trade().partnerName.str(), ServerWorld::kScriptedPlayerName);
    EXPECT_EQ(Trade().partnerId, ServerWorld::kScriptedPlayerId);
    EXPECT_EQ(Trade().partnerList[0].itemId, kGold);
    EXPECT_EQ(Trade().partnerList[0].amount, ServerWorld::kScriptedTradeGold);

    game.Run(300);
    const morvane::gfx::PixelBuffer offered = game.Shot();
    const int wx = Trade().left, wy = Trade().top;
    // The window's pictures land 9 and 8 pixels off its corner.
    EXPECT_GT(RowDifferences(offered, wx + 9 + 14, wy + 8 + 46), 200) << "the gold on the partner's list";
    EXPECT_LT(RowDifferences(offered, wx + 9 + 280, wy + 8 + 46), 50) << "nothing on the own list yet";

    const auto [fromX, fromY] = StackPoint(kWoodenSword);
    // Pressed by hand rather than with ClickAt, since the button must stay down across the hold
    // and the move.
    game.Hover(fromX, fromY);
    game.Press(fromX, fromY);
    game.Run(kHoldMs);
    ASSERT_EQ(Inventory().dragging, 1) << "lifted";
    // Inside the own list: it starts at wx + 289 and is sampled 200 pixels wide, so 400 falls in
    // its columns.
    game.Hover(wx + 400, wy + 140);
    game.Release(wx + 400, wy + 140);
    // The partner agrees first, once the sword is listed, which leaves the own agreement to close
    // the trade.
    ASSERT_TRUE(game.RunUntil([&] { return !Trade().ownList.empty() && Trade().partnerAgreed != 0; }, 5000))
        << game.ServerLog();
    EXPECT_EQ(Trade().ownList[0].itemId, kWoodenSword);
    game.Run(300);
    const morvane::gfx::PixelBuffer both = game.Shot();
    EXPECT_GT(RowDifferences(both, wx + 9 + 14, wy + 8 + 46), 200) << "the gold still offered";
    EXPECT_GT(RowDifferences(both, wx + 9 + 280, wy + 8 + 46), 200) << "the sword on the own list";

    // The Agree button waits out the change, then asks.
    game.Run(1500);
    ClickAt(wx + 400, wy + 265);
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0; }, 2000));
    EXPECT_EQ(Boxes().messageAction, TradeController::kAgreeAction);
    ClickAt(Boxes().messageBoxLeft + 100, Boxes().messageBoxTop + 90);
    // The question and the closing notice share messageBoxOpen. Waiting for the trade to close in
    // between keeps the question from passing as the notice.
    ASSERT_TRUE(game.RunUntil([&] { return Trade().open == 0; }, 5000)) << game.ServerLog();
    EXPECT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0; }, 2000)) << "the trade's done box";
    EXPECT_FALSE(Inventory().HasItem(kWoodenSword));
    EXPECT_EQ(Inventory().GetItemAmount(kGold), ServerWorld::kStartGold + ServerWorld::kScriptedTradeGold);
    EXPECT_EQ(Flow().panelOwner->status->gold, ServerWorld::kStartGold + ServerWorld::kScriptedTradeGold);

    const std::string log = game.ServerLog();
    std::size_t from = 0;
    // Here 3x1 is one of item 3 and 1x30 is 30 of item 1. Only the total is computed, so a change
    // to the item ids or the scripted gold must be repeated in this text.
    const std::string done = "world trade done gave 3x1 got 1x30 gold=" +
                             std::to_string(ServerWorld::kStartGold + ServerWorld::kScriptedTradeGold);
    for (const std::string& step :
         {std::string("world trade request to=2004 accepted"), std::string("world trade add item=3 amount=1"),
          std::string("world trade agree"), done}) {
        // Each search starts where the last step was found, so the steps must stand in this order,
        // though other lines may lie between them.
        const std::size_t found = log.find(step, from);
        ASSERT_NE(found, std::string::npos) << step << "\n" << log;
        from = found;
    }
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
