// The priest, a picture document and the statistics window end to end, in
// process: the real main form against the local test server. A click on the
// priest brings his offer; the character names Corvin, takes the vow and is
// married, the server's log holding each request. The town map asked for
// aloud lies in the inventory as a folded map, is used from there and its
// picture shows; the statistics window's ping comes back measured.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/GameBars.h"
#include "interface/InventoryController.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/datagen/ArtWriter.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/PriestController.h"
#include "windows/StatController.h"
#include "windows/VisualDocController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "pilgrim";
constexpr char kPassword[] = "Secret12";
constexpr int kInventoryPanel = 6;
// The item pictures' file, the folded map's inventory picture in it and a
// point in the middle of a one-cell picture.
constexpr int kItemFile = 23, kFoldedMapInInventory = 122, kStackPictureMiddle = 12;

class DocsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "pilgrim@example.org"}, {0, "Edda", 1, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    AnimationController& Flow() { return *Form().AnimationController; }
    GameController& Boxes() { return *Flow().game; }
    void ClickAt(int x, int y, int button = InProcessGame::kLeft) {
        game.Hover(x, y);
        game.Run(100);
        game.Click(x, y, button);
    }
    std::pair<int, int> StackPoint(int item) {
        for (const InventoryItem& s : Flow().panelOwner->inventory->items)
            if (s.itemId == item) return {114 + 26 * s.column + 13, 339 + 26 * s.row + 13};
        ADD_FAILURE() << "item " << item << " is not on the grid";
        return {0, 0};
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(DocsEndToEnd, ThePriestsOfferLeadsToTheVowAndTheWedding) {
    const ServerWorld::Cell priest = ServerWorld::kPriestCell;
    const int dx = priest.x - ServerWorld::kEntryX, dy = priest.y - ServerWorld::kEntryY;
    ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24);
    ASSERT_TRUE(game.RunUntilLog("world priest open request=4711", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().largeBoxOpen != 0 && Boxes().largeAction == 4; }, 3000));
    EXPECT_EQ(Flow().priest->GetRequestId(), ServerWorld::kPriestRequest);

    ClickAt(Boxes().largeBoxLeft + 130, Boxes().largeBoxTop + 160);
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().inputBoxOpen != 0 && Boxes().inputAction == 6; }, 2000));
    game.Steps("type:Corvin\n");
    game.Run(200);
    ClickAt(Boxes().inputBoxLeft + 80, Boxes().inputBoxTop + 115);
    ASSERT_TRUE(game.RunUntilLog("world wedding request=4711 partner=corvin vow", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0 && Boxes().messageAction == 21; }, 3000));

    ClickAt(Boxes().messageBoxLeft + 130, Boxes().messageBoxTop + 95);
    ASSERT_TRUE(game.RunUntilLog("world wedding vow request=4711 married", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0 && Boxes().messageAction == 0; }, 3000));
    EXPECT_EQ(Boxes().messageText.str(), "You are now married.");
    EXPECT_EQ(game.ServerLog().find(kPassword), std::string::npos);
}

TEST_F(DocsEndToEnd, TheTownMapShowsItsPictureAndTheStatisticsWindowMeasuresThePing) {
    game.Click(80, 419);  // the chat panel's button
    game.Run(300);
    game.Steps("type:may I see the town map\nkey:Enter\n");
    ASSERT_TRUE(game.RunUntilLog("world town map given held=1", 5000)) << game.ServerLog();
    game.Click(80, 360);  // the inventory's panel button
    ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == kInventoryPanel; }, 2000));
    ASSERT_TRUE(game.RunUntil(
        [&] { return Flow().panelOwner->inventory->GetItemAmount(ServerWorld::kTownMapItem) == 1; }, 3000));
    game.Run(200);

    const auto before = game.Shot();
    const auto [mapX, mapY] = StackPoint(ServerWorld::kTownMapItem);
    EXPECT_EQ(InProcessGame::Pixel(before, mapX - 1, mapY - 1),
              ArtWriter::PixelOf(kItemFile, kFoldedMapInInventory, kStackPictureMiddle, kStackPictureMiddle))
        << "the town map lies in the inventory as a folded map";
    ClickAt(mapX, mapY, InProcessGame::kRight);
    VisualDocController& doc = *Flow().visualDoc;
    ASSERT_TRUE(game.RunUntil([&] { return doc.open != 0; }, 2000));
    EXPECT_EQ(doc.pictureWidth, 720);
    EXPECT_EQ(doc.pictureHeight, 480);
    game.Run(200);
    const auto shown = game.Shot();
    EXPECT_GT(InProcessGame::Differences(before, shown, doc.left + 26, doc.top + 26, 352, 216), 352 * 216 / 2)
        << "the picture fills the view";
    // Dragged left, the picture shows columns further right.
    const int px = doc.left + 200, py = doc.top + 120;
    game.Hover(px, py);
    game.Press(px, py);
    game.Hover(px - 50, py);
    game.Release(px - 50, py);
    EXPECT_EQ(doc.offsetX, 100);
    ClickAt(doc.left + 200, doc.top + 268);  // close
    ASSERT_TRUE(game.RunUntil([&] { return doc.open == 0; }, 2000));

    ClickAt(60, 5);  // the statistics button on the bars along the top
    StatController& stat = *Flow().stat;
    ASSERT_EQ(stat.open, 1);
    ASSERT_TRUE(game.RunUntilLog("world ping id=3", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return stat.roundTrip >= 0; }, 3000));
    EXPECT_LT(stat.roundTrip, 5000);
    game.Run(200);
    const auto stats = game.Shot();
    EXPECT_GT(InProcessGame::Differences(shown, stats, stat.left, stat.top, 284, 250), 284 * 250 / 4)
        << "the statistics window is drawn";
}

}  // namespace
