// The quest giver end to end, in process: the real main form against the
// local test server. A click on the old woman opens her dialog, the second
// page's first answer takes the quest, the quest key shows it in the quest
// list; talked to without the ring she says where it is and offers no end.
// North up the road onto the warp, the ring is picked up beside the wood's
// arrival, the wood's way back leads to the town, and talking to her with
// the ring finishes the quest: she takes the ring and pays. The server's log
// holds the requests it took.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/InventoryController.h"
#include "net/Client.h"
#include "runtime/host/Event.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/DialogController.h"
#include "windows/QuestController.h"
#include "world/Fonts.h"
#include "world/MapController.h"
#include "world/Players.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "seeker";
constexpr char kPassword[] = "Secret12";
constexpr int kQuestKey = 20;  // Q, with Alt the quest list
constexpr int kUpKey = 82, kDownKey = 81, kLeftKey = 80;

class QuestEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "seeker@example.org"}, {0, "Ilse", 0, 1, 1, 0}));
    }

    DialogController& Dialog() { return *game.Form().AnimationController->dialog; }
    QuestController& Quests() { return *game.Form().AnimationController->quest; }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    // The quest giver on the screen, the view centred on the entry cell.
    void ClickQuestGiver() {
        const int dx = ServerWorld::kQuestGiverCell.x - ServerWorld::kEntryX;
        const int dy = ServerWorld::kQuestGiverCell.y - ServerWorld::kEntryY;
        ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24);
    }
    // The first row of answer k, where it is shown now.
    void ClickAnswer(int k) {
        const int row = Dialog().answerRows[static_cast<std::size_t>(k)] - Dialog().GetTopLine();
        ASSERT_GE(row, 0);
        ASSERT_LT(row, DialogController::kVisibleRows);
        ClickAt(Dialog().x + 60, Dialog().y + 50 + 16 * row);
    }
    Players::Player Own() { return game.Form().Players->GetPlayerById(game.Form().Client->GetPlayerId()); }
    int Held(int item) { return game.Form().AnimationController->panelOwner->inventory->GetItemAmount(item); }
    // Presses of the arrow key until a step starts a warp to the map, which
    // is then waited for; the first press may only turn the character.
    bool WalkOntoWarp(int key, int map) {
        const std::string warp = "world warp map=" + std::to_string(map);
        for (int i = 0; i < 14 && !game.RunUntilLog(warp, 350); ++i) game.Key(key);
        return game.RunUntilLog("world warp-done map=" + std::to_string(map), 5000) &&
               game.RunUntil([&] { return !game.Form().MapController->IsLoading(); }, 5000);
    }
    int Changed(const morvane::gfx::PixelBuffer& before, int x, int y, int w, int h) {
        return InProcessGame::Differences(before, game.Shot(), x, y, w, h);
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(QuestEndToEnd, TheRingIsFetchedFromTheWoodBeforeTheQuestEnds) {
    game.Run(200);
    const auto bare = game.Shot();
    ClickQuestGiver();
    ASSERT_TRUE(game.RunUntil([&] { return Dialog().open != 0; }, 5000)) << game.ServerLog();
    EXPECT_TRUE(game.WaitForServerLog("world quest dialog npc=9 quest=0", 2000)) << game.ServerLog();
    game.Run(200);
    EXPECT_GT(Changed(bare, Dialog().x, Dialog().y, 284, 190), 284 * 190 / 2)
        << "the dialog is shown, background and all";
    EXPECT_EQ(Dialog().title.str(), "The lost ring");
    ASSERT_EQ(Dialog().rightState, DialogController::kNextRight);

    ClickAt(Dialog().x + 220, Dialog().y + 165);  // next
    ASSERT_EQ(Dialog().pageIndex, 1);
    ASSERT_EQ(Dialog().answers.Count(), 2);
    game.Run(200);
    ClickAnswer(0);
    ASSERT_TRUE(game.RunUntilLog("world quest taken quest=1", 5000)) << game.ServerLog();
    EXPECT_NE(game.ServerLog().find("kind=2 link=1"), std::string::npos);
    EXPECT_EQ(Dialog().open, 0);

    game.Key(kQuestKey, morvane::host::kAltBit);
    ASSERT_TRUE(game.RunUntil([&] { return Quests().open != 0 && Quests().names.Count() > 0; }, 5000))
        << game.ServerLog();
    EXPECT_EQ(Quests().names.Get(0).str(), "The lost ring");
    EXPECT_EQ(Quests().progress.Get(0).str(), "0 / 1");
    EXPECT_TRUE(Quests().CanCancelLine(0));
    // The step ends before the progress icon at x+352, as the list writes it.
    ::Fonts& fonts = *game.Form().Fonts;
    fonts.face = 1;
    fonts.size = 8;
    EXPECT_LT(187 + fonts.TextWidth(Quests().steps.Get(0)), 352 - 4) << Quests().steps.Get(0).str();
    game.Run(200);
    EXPECT_GT(Changed(bare, Quests().x, Quests().y, 484, 290), 484 * 290 / 2)
        << "the quest list is shown, background and all";
    ClickAt(Quests().x + 420, Quests().y + 265);  // close
    EXPECT_EQ(Quests().open, 0);

    game.Run(2500);  // past the cooldown between two talks
    ClickQuestGiver();
    ASSERT_TRUE(game.RunUntil([&] { return Dialog().open != 0 && Dialog().answers.Count() == 1; }, 5000))
        << game.ServerLog();
    EXPECT_NE(Dialog().pages.Get(0).str().find("not found my ring"), std::string::npos) << Dialog().pages.Get(0).str();
    EXPECT_EQ(Dialog().answers.Get(0).str(), "I will keep looking.");
    ClickAnswer(0);
    ASSERT_TRUE(game.RunUntilLog("kind=2 link=2", 5000)) << game.ServerLog();
    EXPECT_EQ(game.ServerLog().find("quest finished"), std::string::npos);

    // To the wood and back with the ring.
    ASSERT_TRUE(WalkOntoWarp(kUpKey, ServerWorld::kWarpMap)) << game.ServerLog();
    game.Run(1000);
    const int dx = ServerWorld::kRingCell.x - ServerWorld::kWarpX, dy = ServerWorld::kRingCell.y - ServerWorld::kWarpY;
    ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158);
    ASSERT_TRUE(game.RunUntilLog("world pickup uid=3 item=12", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Held(ServerWorld::kRingItem) == 1; }, 3000));
    // The way back lies a step west and one south of the arrival.
    for (int i = 0; i < 4 && Own().x != ServerWorld::kWoodWarpCell.x; ++i) {
        game.Key(kLeftKey);
        game.Run(400);
    }
    ASSERT_TRUE(WalkOntoWarp(kDownKey, ServerWorld::kEntryMap)) << game.ServerLog();
    game.Run(1000);

    const int gold = Held(1);
    ClickQuestGiver();
    ASSERT_TRUE(game.RunUntil([&] { return Dialog().open != 0 && Dialog().answers.Count() == 1; }, 5000))
        << game.ServerLog();
    EXPECT_EQ(Dialog().answers.Get(0).str(), "Here it is.");
    ClickAnswer(0);
    ASSERT_TRUE(game.RunUntilLog("world quest finished quest=1", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Held(ServerWorld::kRingItem) == 0; }, 3000)) << "she takes the ring";
    EXPECT_TRUE(game.RunUntil([&] { return Held(1) == gold + ServerWorld::kRingQuestReward; }, 3000))
        << "and pays for it";
    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
