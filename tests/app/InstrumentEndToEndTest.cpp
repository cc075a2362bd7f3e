// The instrument window end to end, in process: the real main form against
// the local test server. The minstrel teaches the ballad and the merchant
// sells the lute; worn in the paperdoll's weapon slot, the lute turns the
// ballad from the spell panel into the note grid, whose top-left and
// bottom-right cells send the lowest and the highest note, each with a swing
// of the character, and whose close button closes it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/SpellController.h"
#include "net/Client.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/datagen/ArtWriter.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/LearnController.h"
#include "windows/MusicianController.h"
#include "windows/ShopController.h"
#include "world/Players.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "musician";
constexpr char kPassword[] = "Secret12";
constexpr int kInventoryPanel = 6;
constexpr int kHoldMs = 400;
constexpr int kEscape = 41;  // the SDL scancode
// The window's pictures: its background, which holds the plain note keys,
// and the sheet of lit ones.
constexpr int kWindowFile = 2, kBackground = 165, kCellSheet = 166;
// More than the client's spacing between two actions.
constexpr int kActionRestMs = 500;

// Each helper starts from the state the one before leaves: the ballad learned, the lute bought
// with the remaining gold, the lute worn, then the ballad used. Their order in the test matters,
// since the gold amounts looked for in the server's log add up across them. A failed ASSERT inside
// a helper returns from that helper alone.
class InstrumentEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here, or a fatal failure below, keeps the test body from running. The game member
        // is constructed with the fixture, so it already exists by this point.
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "musician@example.org"}, {0, "Liesel", 1, 2, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    AnimationController& Flow() { return *Form().AnimationController; }
    InterfaceController& Panels() { return *Flow().panelOwner; }
    MusicianController& Musician() { return *Flow().musician; }
    LearnController& Learn() { return *Flow().learn; }
    ShopController& Shop() { return *Flow().shop; }
    PaperdollController& Doll() { return *Flow().paperdoll; }
    GameController& Boxes() { return *Flow().game; }
    void ClickAt(int x, int y, int button = InProcessGame::kLeft) {
        game.Hover(x, y);
        game.Click(x, y, button);
    }
    // An NPC standing on its cell, with the view centred on the entry cell.
    void ClickNpc(ServerWorld::Cell cell) {
        // One cell along x moves 32 pixels right and 16 down, one along y 32 left and 16 down. The
        // entry cell itself maps to 319,158, and the 24 lifts the click from the feet to the body.
        // For dx=2, dy=-1 that gives x = 96+319 = 415 and y = 16+158-24 = 150. It holds only while
        // the character still stands on the entry cell.
        const int dx = cell.x - ServerWorld::kEntryX, dy = cell.y - ServerWorld::kEntryY;
        ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24);
    }
    // The click is placed from the box's own corner, so the box must be open first; if it never
    // opens, nothing is clicked.
    void ClickYes() {
        ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0; }, 2000));
        ClickAt(Boxes().messageBoxLeft + 100, Boxes().messageBoxTop + 90);
    }

    void LearnTheBallad() {
        ClickNpc(ServerWorld::kMinstrelCell);
        ASSERT_TRUE(game.RunUntil([&] { return Learn().open != 0; }, 5000)) << game.ServerLog();
        EXPECT_EQ(Learn().dialogId, ServerWorld::kMinstrelDialog);
        EXPECT_EQ(Learn().title.str(), "Minstrel");
        ClickAt(Learn().x + 150, Learn().y + 55);  // the menu's learn row
        // The page is checked before the next click because the list's first row lies at the same
        // point as the menu's learn row.
        ASSERT_EQ(Learn().page, LearnController::kList);
        ASSERT_EQ(Learn().OfferCount(), 1);
        ASSERT_EQ(Learn().offers[0].skill, ServerWorld::kBalladSpell);
        ClickAt(Learn().x + 150, Learn().y + 55);
        ClickYes();
        // The text spells out dialog 86, skill 4 and cost 10, so it has to change together with
        // the server's constants. The gold shows that this is the first purchase from the starting
        // sum.
        ASSERT_TRUE(game.RunUntilLog(
            "world learn dialog=86 skill=4 cost=10 gold=" + std::to_string(ServerWorld::kStartGold - 10), 5000))
            << game.ServerLog();
        // The log line proves only the server's side; the client knows the spell once the answer
        // has arrived and been handled, hence a second wait.
        ASSERT_TRUE(game.RunUntil([&] { return Panels().spells->HasSpell(ServerWorld::kBalladSpell); }, 3000));
        ClickAt(Learn().x + 190, Learn().y + 265);  // close
        ASSERT_EQ(Learn().open, 0);
    }

    void BuyTheLute() {
        ClickNpc(ServerWorld::kMerchantCells[0]);
        ASSERT_TRUE(game.RunUntil([&] { return Shop().open != 0; }, 5000)) << game.ServerLog();
        ClickAt(Shop().x + 120, Shop().y + 60);  // buy
        ASSERT_EQ(Shop().page, ShopController::kBuyPage);
        // -1 means not found. Rows are 37 pixels apart, so a lute on row 2 is clicked at y + 60 +
        // 74 = y + 134.
        int row = -1;
        for (int k = 0; k < Shop().ShownCount(); ++k)
            if (Shop().shown[static_cast<std::size_t>(k)].itemId == ServerWorld::kLuteItem) row = k;
        ASSERT_GE(row, 0) << "the merchant offers the lute";
        ClickAt(Shop().x + 120, Shop().y + 60 + 37 * row);  // one at a time: straight to the question
        ClickYes();
        // The expected gold also lacks the 10 paid for the ballad, so this fails unless the lesson
        // came first.
        ASSERT_TRUE(game.RunUntilLog(
            "world buy item=11 amount=1 gold=" + std::to_string(ServerWorld::kStartGold - 10 - ServerWorld::kLutePrice),
            5000))
            << game.ServerLog();
        ASSERT_TRUE(game.RunUntil([&] { return Panels().inventory->HasItem(ServerWorld::kLuteItem); }, 3000));
        game.Key(kEscape);
        ASSERT_TRUE(game.RunUntil([&] { return Shop().open == 0; }, 2000));
    }

    void WearTheLute() {
        game.Click(80, 360);  // the inventory's panel button
        ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == kInventoryPanel; }, 2000));
        game.Click(610, 359);  // the paperdoll button
        ASSERT_TRUE(game.RunUntil([&] { return Doll().open != 0; }, 3000)) << game.ServerLog();
        const PaperdollController::SlotBox& weapon = PaperdollController::Box(PaperdollController::kWeapon);
        const int toX = Doll().left + (weapon.left + weapon.right) / 2,
                  toY = Doll().top + (weapon.top + weapon.bottom) / 2;
        // Zero marks a lute that was not found: a real position has x of at least 114 + 13 = 127.
        // Grid cells are 26 pixels wide, so column 3, row 1 gives 205,378, the middle of that
        // cell.
        std::pair<int, int> from{0, 0};
        for (const InventoryItem& s : Panels().inventory->items)
            if (s.itemId == ServerWorld::kLuteItem) from = {114 + 26 * s.column + 13, 339 + 26 * s.row + 13};
        ASSERT_NE(from.first, 0) << "the lute is on the grid";
        game.Hover(from.first, from.second);
        game.Press(from.first, from.second);
        // The button stays down for this time before the item counts as lifted, and until the
        // release over the weapon slot, which drops it there.
        game.Run(kHoldMs);
        ASSERT_EQ(Panels().inventory->dragging, 1) << "lifted";
        game.Hover(toX, toY);
        game.Release(toX, toY);
        ASSERT_TRUE(game.RunUntilLog("world equip item=11", 5000)) << game.ServerLog();
        ASSERT_TRUE(game.RunUntil(
            [&] { return Doll().ownEquipment[PaperdollController::kWeapon] == ServerWorld::kLuteItem; }, 3000));
        // The button that opened the paperdoll also closes it.
        game.Click(610, 359);
        ASSERT_TRUE(game.RunUntil([&] { return Doll().open == 0; }, 2000));
    }

    // The ballad's cell of the spell panel, pressed with the right button.
    void UseTheBallad() {
        game.Click(80, 379);  // the spell panel's button
        game.Run(300);
        const SpellController& spells = *Panels().spells;
        const SpellItem* ballad = nullptr;
        for (const SpellItem& item : spells.grid)
            if (item.spell == ServerWorld::kBalladSpell) ballad = &item;
        ASSERT_NE(ballad, nullptr);
        // The click below uses a fixed height for the first shown row, so a ballad scrolled
        // elsewhere would be missed. Only the column varies: column 2 gives x = 201 + 90 + 22 =
        // 313.
        ASSERT_EQ(ballad->row, spells.GetTopRow()) << "on the panel's first shown row";
        ClickAt(201 + 45 * ballad->column + 22, 339 + 26, InProcessGame::kRight);
    }

    // The window is drawn where it takes the pointer, in screen coordinates.
    int DrawnX(int x) { return Musician().left + x; }
    int DrawnY(int y) { return Musician().top + y; }
    // The middle of a note cell's hit square, and a point inside its lit
    // picture clear of the picture's border and numbers.
    std::pair<int, int> CellPoint(int column, int row) {
        // With the window at 185,176, column 3, row 1 gives 271,221.
        return {Musician().left + 16 + 20 * column + 10, Musician().top + 15 + 20 * row + 10};
    }
    std::pair<int, int> LitPoint(int column, int row) {
        return {DrawnX(15 + 20 * column + 2), DrawnY(15 + 20 * row + 2)};
    }
    // A played note shows as the player's own attack animation.
    bool Swinging() { return Form().Players->IsAttacking(Form().Client->GetPlayerId()); }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(InstrumentEndToEnd, TheBalladWithTheLuteWornOpensTheNoteGridWhoseCornersPlayTheLowestAndHighestNote) {
    LearnTheBallad();
    BuyTheLute();
    WearTheLute();
    game.Run(200);
    // This picture is the baseline for both the opening and the closing. The spell panel's grid
    // begins at y 339, below the compared area, which ends at 176 + 120 = 296, so switching panels
    // does not count as a difference.
    const auto before = game.Shot();
    UseTheBallad();
    ASSERT_TRUE(game.RunUntil([&] { return Musician().open != 0; }, 3000)) << "the ballad opens the note grid";
    EXPECT_EQ(Musician().left, 185);
    EXPECT_EQ(Musician().top, 176);
    game.Run(200);
    const auto opened = game.Shot();
    // At least a quarter of the area must change: more than 8100 of its 32400 pixels.
    EXPECT_GT(InProcessGame::Differences(before, opened, DrawnX(0), DrawnY(0), 270, 120), 270 * 120 / 4)
        << "the window is drawn";
    EXPECT_EQ(InProcessGame::Pixel(opened, DrawnX(5), DrawnY(110)), ArtWriter::BaseColour(kWindowFile, kBackground));
    for (int column = 0; column < MusicianController::kColumns; ++column)
        for (int row = 0; row < MusicianController::kRows; ++row) {
            const auto [x, y] = LitPoint(column, row);
            ASSERT_NE(InProcessGame::Pixel(opened, x, y), ArtWriter::BaseColour(kWindowFile, kBackground))
                << "every note key shows before the pointer finds one: " << column << "," << row;
        }

    const struct {
        const char* what;
        int column, row, note;
    } corners[] = {
        {"the top-left cell", 0, 0, 1},
        {"the bottom-right cell", MusicianController::kColumns - 1, MusicianController::kRows - 1, 36},
    };
    for (const auto& c : corners) {
        SCOPED_TRACE(c.what);
        // The rest comes before each note, so the second one is not held back by the client's
        // spacing after the first.
        game.Run(kActionRestMs);
        const auto [x, y] = CellPoint(c.column, c.row);
        game.Hover(x, y);
        ASSERT_EQ(Musician().hoveredColumn, c.column);
        ASSERT_EQ(Musician().hoveredRow, c.row);
        game.Run(200);
        const auto [litX, litY] = LitPoint(c.column, c.row);
        // The sheet's cells start at its own corner, while the window's start 15 pixels in. For
        // the first cell, 2,2 on the sheet therefore matches 17,17 in the window.
        const std::uint32_t lit = ArtWriter::PixelOf(kWindowFile, kCellSheet, 20 * c.column + 2, 20 * c.row + 2);
        // The two colours must differ, or the next check would pass with the cell unlit.
        EXPECT_NE(lit, ArtWriter::PixelOf(kWindowFile, kBackground, litX - Musician().left, litY - Musician().top));
        EXPECT_EQ(InProcessGame::Pixel(game.Shot(), litX, litY), lit)
            << "the hovered cell is lit with its own cell of the sheet";
        game.Click(x, y);
        // The swing is brief, so it is watched for before the longer wait for the server's log,
        // which could outlast it.
        EXPECT_TRUE(game.RunUntil([&] { return Swinging(); }, 1000)) << "the note swings the character";
        ASSERT_TRUE(game.RunUntilLog(
            "world instrument=" + std::to_string(ServerWorld::kLuteInstrument) + " note=" + std::to_string(c.note),
            3000))
            << game.ServerLog();
        EXPECT_EQ(Musician().open, 1) << "a note keeps the window open";
    }

    ClickAt(Musician().left + 93 + 44, Musician().top + 82 + 13);  // close
    EXPECT_EQ(Musician().open, 0);
    game.Run(200);
    // The opening's threshold, reversed: the area need not match the baseline exactly, as the
    // scene behind may have changed a little.
    EXPECT_LT(InProcessGame::Differences(before, game.Shot(), DrawnX(0), DrawnY(0), 270, 120), 270 * 120 / 4)
        << "the window is gone";

    // Read at the end, so it covers the login, the purchases and the notes together.
    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
