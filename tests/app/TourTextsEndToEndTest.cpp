// The demo town's tour as a newcomer starts it, in process: the real main
// form on the synthetic folder against the local test server. The loading
// box on entry, the HUD's hover hints, the notice board, the innkeeper's
// pages and the guild master's menus show no filler of a text number the
// folder does not word. Texts a screen fetches anew for every frame are
// caught by drawing it again with every filler blanked: not a pixel may
// change. Texts a window keeps once fetched (the loading tip, the inn's
// pages, the guild's title, the board's author line, the status line) are
// read where the window keeps them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "interface/Edits.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/datagen/SyntheticWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/MsgBoardController.h"
#include "world/MapController.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "newcomer";
constexpr char kPassword[] = "Secret12";
// English's dialog and interface text files.
constexpr int kTextFiles[] = {5, 6};

bool HoldsFiller(const std::string& text) {
    static const std::regex filler("(Text|Notice|Message) [0-9]+");
    return std::regex_search(text, filler);
}

class TourTextsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(StartQuietWorld(game, {kAccount, kPassword, "newcomer@example.org"}, {0, "Wenna", 0, 1, 1, 0}));
        ASSERT_TRUE(game.Start());
    }

    TMainForm& Form() { return game.Form(); }
    AnimationController& Flow() { return *Form().AnimationController; }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }

    // The first point of the screen that the map takes for the board.
    bool ClickBoard() {
        const std::pair<int, int> board{SyntheticWorld::kTownBoard.x, SyntheticWorld::kTownBoard.y};
        for (int py = 300; py > 8; py -= 4)
            for (int px = 9; px < 629; px += 4)
                if (Form().MapController->FindBoardAt(px, py) == board) {
                    ClickAt(px, py);
                    return true;
                }
        return false;
    }
    // Every filler line of the text files emptied, or put back.
    void BlankFillers(bool blank) {
        for (int file : kTextFiles) {
            std::vector<std::string>& lines = Form().StringContainer->textData[file];
            if (blank) {
                kept[file] = lines;
                for (std::string& line : lines)
                    if (HoldsFiller(line)) line.clear();
            } else {
                lines = kept[file];
            }
        }
        Form().viewportRedraw = 1;
    }
    // The screen drawn again with the fillers blanked: how many pixels of
    // the rectangle changed, counting only those that are or were of the
    // colour when one is given (under an animation).
    int ChangedByFillers(int x, int y, int width, int height, std::int64_t colour = -1) {
        game.Run(200);
        const auto drawn = game.Shot();
        BlankFillers(true);
        game.Run(300);
        const auto blanked = game.Shot();
        BlankFillers(false);
        game.Run(200);
        if (colour < 0) return InProcessGame::Differences(drawn, blanked, x, y, width, height);
        int changed = 0;
        for (int py = y; py < y + height; ++py)
            for (int px = x; px < x + width; ++px)
                changed += (InProcessGame::Pixel(drawn, px, py) == colour) !=
                           (InProcessGame::Pixel(blanked, px, py) == colour);
        return changed;
    }
    static std::int64_t Rgb(std::uint32_t themeColour) {
        return ((themeColour & 0xFF) << 16) | (themeColour & 0xFF00) | ((themeColour >> 16) & 0xFF);
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
    std::vector<std::string> kept[7];
};

TEST_F(TourTextsEndToEnd, TheTownsFirstScreensShowNoFillerOfAnUnwordedText) {
    // Read once, so that blanking reaches every line the client will use.
    for (int file : kTextFiles) ASSERT_FALSE(Form().StringContainer->ReadEdf(file).empty()) << file;

    // The loading box: its tip is kept, its caption drawn over an animation.
    ASSERT_TRUE(game.PlayFirstCharacter(kAccount, kPassword)) << game.ServerLog();
    MenuController& menu = *Flow().menu;
    ASSERT_TRUE(game.RunUntil([&] { return menu.loadingBoxOpen != 0; }, 10000)) << game.ServerLog();
    EXPECT_FALSE(menu.loadingText.IsEmpty());
    EXPECT_FALSE(HoldsFiller(menu.loadingText.str())) << menu.loadingText.str();
    EXPECT_EQ(ChangedByFillers(400, 336, 217, 22, Rgb(Form().FileThemes->DIALOGCAPTION)), 0) << "the loading caption";
    ASSERT_TRUE(game.WaitForWorld()) << game.ServerLog();

    // The HUD's buttons tell what they open when hovered.
    struct Hint {
        int x, y;
        const char* names;
    };
    const Hint hints[] = {
        {80, 339, "Minimap"},   {80, 359, "Inventory"}, {80, 379, "Spell"},    {80, 399, "Skill"},
        {80, 419, "Chat"},      {80, 439, "status"},    {611, 359, "Paperdoll"}, {611, 379, "Hotkey"},
        {611, 399, "Player"},   {611, 419, "Party"},    {611, 439, "Settings"}, {606, 320, "Friends"},
        {624, 320, "Ignore"},   {608, 341, "Leave the game"},
    };
    for (const Hint& h : hints) {
        game.Hover(h.x, h.y);
        const std::string shown = Flow().panelOwner->GetStatusMessage().str();
        EXPECT_NE(shown.find(h.names), std::string::npos) << h.x << "," << h.y << ": " << shown;
        EXPECT_FALSE(HoldsFiller(shown)) << shown;
    }
    game.Hover(320, 150);

    // The notice board: its list, then a new post's page.
    MsgBoardController& board = *Flow().msgBoard;
    ASSERT_TRUE(ClickBoard());
    ASSERT_TRUE(game.RunUntil([&] { return board.open != 0; }, 5000)) << game.ServerLog();
    EXPECT_EQ(ChangedByFillers(board.x, board.y, 484, 290), 0) << "the board's list";
    ClickAt(board.x + 300, board.y + 265);  // a new post
    ASSERT_EQ(board.mode, MsgBoardController::kWriting);
    EXPECT_FALSE(board.shownAuthor.IsEmpty() || HoldsFiller(board.shownAuthor.str())) << board.shownAuthor.str();
    EXPECT_FALSE(HoldsFiller(Form().Edits->GetText(21).str())) << Form().Edits->GetText(21).str();
    EXPECT_FALSE(HoldsFiller(Flow().panelOwner->GetStatusMessage().str()));
    ClickAt(board.x + 400, board.y + 265);  // back to the list
    ClickAt(board.x + 400, board.y + 265);  // close
    ASSERT_TRUE(game.RunUntil([&] { return board.open == 0; }, 2000));

    // The innkeeper: both menus, then the two pages behind the second.
    InnController& inn = *Flow().inn;
    morvane::test::ClickBodyOnCell(game, ServerWorld::kInnkeeperCell);
    ASSERT_TRUE(game.RunUntil([&] { return inn.open != 0; }, 5000)) << game.ServerLog();
    const PagedTextWindow& w = inn.window;
    EXPECT_EQ(ChangedByFillers(w.x, w.y, PagedTextWindow::kWidth, PagedTextWindow::kHeight), 0) << "the inn's menu";
    ClickAt(w.x + 120, w.y + 60);
    ASSERT_EQ(w.page, PagedTextWindow::kSecondMenu);
    EXPECT_EQ(ChangedByFillers(w.x, w.y, PagedTextWindow::kWidth, PagedTextWindow::kHeight), 0) << "citizenship";
    for (int row : {0, 1}) {
        ClickAt(w.x + 120, w.y + 60 + 37 * row);
        ASSERT_GE(w.page, PagedTextWindow::kFirstTextPage) << row;
        ASSERT_GT(w.LineCount(), 0);
        for (int i = 0; i < w.LineCount(); ++i)
            EXPECT_FALSE(HoldsFiller(w.text.Line(i).str())) << "page " << w.page << ": " << w.text.Line(i).str();
        ClickAt(w.x + 90, w.y + 265);  // back
        ASSERT_EQ(w.page, PagedTextWindow::kSecondMenu);
    }
    ClickAt(w.x + 190, w.y + 265);  // close
    ASSERT_TRUE(game.RunUntil([&] { return inn.open == 0; }, 2000));

    // The guild master: its title, its main menu and the lookup menu.
    GuildController& guild = *Flow().guild;
    morvane::test::ClickBodyOnCell(game, ServerWorld::kGuildMasterCell);
    ASSERT_TRUE(game.RunUntil([&] { return guild.open != 0; }, 5000)) << game.ServerLog();
    EXPECT_FALSE(guild.title.IsEmpty() || HoldsFiller(guild.title.str())) << guild.title.str();
    EXPECT_EQ(ChangedByFillers(guild.x, guild.y, 284, 290), 0) << "the guild master's menu";
    ClickAt(guild.x + 120, guild.y + 60);
    ASSERT_EQ(guild.mode, GuildController::kLookupMenu);
    EXPECT_EQ(ChangedByFillers(guild.x, guild.y, 284, 290), 0) << "the lookup menu";

    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
}

}  // namespace
