// The guild master end to end, in process: the real main form against the
// local test server. A click on the guild master opens its window with the
// row icons of its menu; the lookup by tag shows the guild's information
// page, then its member list, and the server's log holds both requests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/datagen/ArtWriter.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/GuildController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "wayfarer";
constexpr char kPassword[] = "Secret12";
constexpr int kControlSheetFile = 2, kControlSheet = 127, kFirstGuildIcon = 9;

class GuildEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "wayfarer@example.org"}, {0, "Mirela", 0, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    GuildController& Guild() { return *Form().AnimationController->guild; }
    GameController& Boxes() { return *Form().AnimationController->game; }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    void ClickRow(int k) { ClickAt(Guild().x + 120, Guild().y + 60 + 37 * k); }
    // The lookup menu's row, the tag typed into its box and the box's OK.
    void LookUp(int row) {
        ClickRow(row);
        ASSERT_TRUE(game.RunUntil([&] { return Boxes().inputBoxOpen != 0; }, 2000));
        game.Steps("type:WAY\n");
        game.Run(200);
        ClickAt(Boxes().inputBoxLeft + 80, Boxes().inputBoxTop + 115);
        ASSERT_TRUE(game.RunUntil([&] { return Boxes().inputBoxOpen == 0; }, 2000));
    }
    // A pixel inside the icon of a visible menu row, clear of its number.
    std::uint32_t IconPixel(const morvane::gfx::PixelBuffer& shot, int row) {
        return InProcessGame::Pixel(shot, Guild().x + 22 + 4, Guild().y + 50 + 37 * row + 4);
    }
    static std::uint32_t IconColour(int icon) {
        // The sheet's own box comes before the icons.
        return ArtWriter::CellColour(kControlSheetFile, kControlSheet, icon - kFirstGuildIcon + 1);
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(GuildEndToEnd, TheGuildMasterLooksUpTheWayfarersAndListsTheirMembers) {
    const ServerWorld::Cell master = ServerWorld::kGuildMasterCell;
    const int dx = master.x - ServerWorld::kEntryX, dy = master.y - ServerWorld::kEntryY;
    ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24);
    ASSERT_TRUE(game.RunUntil([&] { return Guild().open != 0; }, 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntilLog("world guild open dialog=61", 3000)) << game.ServerLog();
    EXPECT_EQ(Guild().dialogId, ServerWorld::kGuildDialog);
    EXPECT_EQ(Guild().housingFlags, -1) << "no housing byte";
    EXPECT_EQ(Guild().mode, GuildController::kMainMenu);
    game.Run(200);
    // The main menu's icons 9 to 12 in their rows; the housing row, unavailable here, is greyed.
    const auto menu = game.Shot();
    for (int row = 0; row < 4; ++row) EXPECT_EQ(IconPixel(menu, row), IconColour(kFirstGuildIcon + row)) << row;
    EXPECT_NE(IconPixel(menu, 4), IconColour(25));

    ClickRow(0);
    ASSERT_EQ(Guild().mode, GuildController::kLookupMenu);
    game.Run(200);
    const auto lookup = game.Shot();
    EXPECT_EQ(IconPixel(lookup, 0), IconColour(15));
    EXPECT_EQ(IconPixel(lookup, 1), IconColour(15));

    LookUp(0);
    ASSERT_TRUE(game.RunUntilLog("world guild info dialog=61 tag=WAY", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Guild().mode == GuildController::kInformationPage; }, 3000));
    ASSERT_FALSE(Guild().lines.empty());
    EXPECT_EQ(Guild().lines[0].str(), "Wayfarers [WAY]");
    std::string page;
    for (const auto& line : Guild().lines) page += line.str() + "\n";
    for (const char* part :
         {"Founded at the river ford", "1  Pathfinder", "2  Scout", "3  Wanderer", "Haldor", "Isolde", "Tamsin"})
        EXPECT_NE(page.find(part), std::string::npos) << part << " in\n" << page;
    game.Run(200);
    EXPECT_GT(InProcessGame::Differences(lookup, game.Shot(), Guild().x + 16, Guild().y + 44, 232, 200), 200)
        << "the page's text replaced the menu";

    ClickAt(Guild().x + 90, Guild().y + 265);  // back to the lookup menu
    ASSERT_EQ(Guild().mode, GuildController::kLookupMenu);
    LookUp(1);
    ASSERT_TRUE(game.RunUntilLog("world guild members dialog=61 tag=WAY count=3", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Guild().mode == GuildController::kMemberList; }, 3000));
    ASSERT_EQ(Guild().lines.size(), 3u);
    ASSERT_EQ(Guild().secondColumn.size(), 3u);
    EXPECT_EQ(Guild().lines[1].str(), "2  Isolde");
    EXPECT_EQ(Guild().secondColumn[1].str(), "Scout");

    ClickAt(Guild().x + 190, Guild().y + 265);  // close
    EXPECT_EQ(Guild().open, 0);
    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
