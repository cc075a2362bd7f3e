// The skill master end to end, in process: the real main form against the
// local test server. A click on the skill master opens its window with its
// menu icons; its list leaves out the spells the character knows, and the
// stone skin is learned for gold, which the server's log records and the
// spell panel then holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/InventoryController.h"
#include "interface/SpellController.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/datagen/ArtWriter.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/LearnController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "learner";
constexpr char kPassword[] = "Secret12";
// The menu's learn icon is icon 20 of the control sheet, whose painted cells
// start at icon 9 after the sheet's own box.
constexpr int kControlSheetFile = 2, kControlSheet = 127, kLearnIconCell = 20 - 9 + 1;

class SkillMasterEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "learner@example.org"}, {0, "Orsolya", 0, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    LearnController& Learn() { return *Form().AnimationController->learn; }
    GameController& Boxes() { return *Form().AnimationController->game; }
    InterfaceController& Panels() { return *Form().AnimationController->panelOwner; }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    void ClickRow(int k) { ClickAt(Learn().x + 150, Learn().y + 55 + 37 * k); }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(SkillMasterEndToEnd, TheStoneSkinIsLearnedForGoldAndReachesTheSpellPanel) {
    const ServerWorld::Cell master = ServerWorld::kSkillMasterCell;
    const int dx = master.x - ServerWorld::kEntryX, dy = master.y - ServerWorld::kEntryY;
    ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24);
    ASSERT_TRUE(game.RunUntil([&] { return Learn().open != 0; }, 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntilLog("world skill master open dialog=83", 3000)) << game.ServerLog();
    EXPECT_EQ(Learn().dialogId, ServerWorld::kSkillDialog);
    EXPECT_EQ(Learn().title.str(), "Skill Master");
    ASSERT_EQ(Learn().OfferCount(), 1) << "the heal and the fire bolt are known already";
    EXPECT_EQ(Learn().offers[0].skill, ServerWorld::kStoneSkinSpell);
    game.Run(200);
    const auto menu = game.Shot();
    EXPECT_EQ(InProcessGame::Pixel(menu, Learn().x + 26, Learn().y + 54),
              ArtWriter::CellColour(kControlSheetFile, kControlSheet, kLearnIconCell));

    ClickRow(0);
    ASSERT_EQ(Learn().page, LearnController::kList);
    game.Run(200);
    EXPECT_GT(InProcessGame::Differences(menu, game.Shot(), Learn().x + 16, Learn().y + 44, 232, 190), 100)
        << "the list replaced the menu";
    const int gold = Panels().inventory->GetItemAmount(1);
    ClickRow(0);
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0; }, 2000));
    ASSERT_EQ(Boxes().messageAction, LearnController::kLearnConfirm);
    ClickAt(Boxes().messageBoxLeft + 100, Boxes().messageBoxTop + 90);
    ASSERT_TRUE(game.RunUntilLog("world learn dialog=83 skill=3 cost=20 gold=" + std::to_string(gold - 20), 5000))
        << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Panels().spells->HasSpell(ServerWorld::kStoneSkinSpell); }, 3000));
    EXPECT_EQ(Panels().inventory->GetItemAmount(1), gold - 20);
    EXPECT_EQ(Learn().OfferCount(), 0) << "the learned skill leaves the list";
    EXPECT_EQ(Learn().page, LearnController::kList);

    ClickAt(Learn().x + 190, Learn().y + 265);  // close
    EXPECT_EQ(Learn().open, 0);
}

}  // namespace
