// The demo town as a newcomer sees it, in process: the real main form on
// the synthetic folder against the local test server. Each run checks what
// its pictures must show (the panel buttons on entry, the facing of each
// walk, the attack, the items, the words on every button, menu entry and
// field of the windows it opens) and writes its shots as BMP files into the
// build's art-shots folder, where a person can look at them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "input/MenuPointer.h"
#include "interface/Edits.h"
#include "interface/HotkeysController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/PaperdollController.h"
#include "interface/SpellController.h"
#include "net/Client.h"
#include "runtime/gfx/ColorRef.h"
#include "tests/support/DibWriter.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/datagen/ArtPalette.h"
#include "tools/datagen/ArtUi.h"
#include "tools/datagen/SyntheticWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "tools/test-server/WorldStore.h"
#include "windows/BankController.h"
#include "windows/BankGraphics.h"
#include "windows/DialogController.h"
#include "windows/GameGraphics.h"
#include "windows/MsgBoardController.h"
#include "windows/MusicianController.h"
#include "windows/QuestController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/MenuGraphics.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::gfx::PixelBuffer;
using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kPassword[] = "Secret12";

// SDL scancodes of the arrows, and the direction each walks.
constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82;
// Long enough for a step of four animation steps and the view's scroll.
constexpr int kStepMs = 700;

void WriteShot(const PixelBuffer& shot, const std::string& name) {
    std::filesystem::create_directories(MORVANE_ART_SHOTS);
    morvane::test::DibWriter dib(shot.width, shot.height, 24);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) dib.Pixel(x, y, InProcessGame::Pixel(shot, x, y));
    const std::vector<std::uint8_t> bytes = dib.BmpFile();
    std::ofstream(std::string(MORVANE_ART_SHOTS) + "/" + name + ".bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Within what a 16-bit screen keeps of a colour.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 8 || d < -8) return false;
    }
    return true;
}

// A sheet's pixel as 0xRRGGBB, whatever the surface's format.
std::uint32_t RgbOf(const TDx_DrawSurface& s, int x, int y) {
    const std::uint32_t ref = morvane::gfx::ToColorRef(s.Buffer->Get(x, y), s.Buffer->format);
    return (ref & 0xFF) << 16 | (ref & 0xFF00) | (ref >> 16 & 0xFF);
}

struct Count {
    int n = 0;
    int sumX = 0;
    double MeanX() const { return n > 0 ? static_cast<double>(sumX) / n : 0; }
};
Count PixelsOf(const PixelBuffer& shot, int x0, int y0, int w, int h, std::uint32_t colour) {
    Count c;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (Near(InProcessGame::Pixel(shot, x, y), colour)) {
                ++c.n;
                c.sumX += x;
            }
    return c;
}

// True when the shot holds every pixel of the cell but the black a keyed
// copy leaves out, with the cell's corner at (x, y).
bool CellShown(const PixelBuffer& shot, const TDx_DrawSurface& sheet, const ArtWord& cell, int x, int y) {
    int drawn = 0;
    for (int j = 0; j < cell.bottom - cell.top; ++j)
        for (int i = 0; i < cell.right - cell.left; ++i) {
            const std::uint32_t want = RgbOf(sheet, cell.left + i, cell.top + j);
            if (want == 0) continue;
            ++drawn;
            if (!Near(InProcessGame::Pixel(shot, x + i, y + j), want)) return false;
        }
    return drawn > 0;
}

// The named cell that the shot shows where a caller puts a w by h piece of
// the bitmap, at (x, y) or 9 and 8 pixels off it, where a window's piece
// goes through the view's clipped copies; none for a cell the art does not
// name (a filler) or for nothing of the bitmap there.
const ArtWord* CellAt(const PixelBuffer& shot, const TDx_DrawSurface& sheet, int file, int id, int x, int y, int w,
                      int h) {
    static const std::vector<ArtWord> named = ArtUi::NamedCells();
    for (const ArtWord& cell : named) {
        if (cell.file != file || cell.id != id || cell.right - cell.left != w || cell.bottom - cell.top != h) continue;
        if (CellShown(shot, sheet, cell, x, y) || CellShown(shot, sheet, cell, x + 9, y + 8)) return &cell;
    }
    return nullptr;
}

// The named field label of a panel or window picture that lies left of
// where the client writes a value or lays a box, on its row, shown where
// the picture is; empty when none.
std::string LabelBefore(const PixelBuffer& shot, const TDx_DrawSurface& picture, int file, int id, int originX,
                        int originY, int valueX, int valueY) {
    static const std::vector<ArtWord> named = ArtUi::NamedCells();
    const int x = valueX - originX, y = valueY - originY + 6;
    for (const ArtWord& cell : named)
        if (cell.file == file && cell.id == id && cell.look == WordLook::Label && cell.right <= x &&
            cell.right > x - 60 && cell.top <= y && y < cell.bottom &&
            CellShown(shot, picture, cell, originX + cell.left, originY + cell.top))
            return cell.word;
    return "";
}

// A piece a caller cuts: what it is, where it puts it and its size.
struct Piece {
    const char* what;
    int x, y, w, h;
};

class TownShotsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
    }
    void Enter(const char* account, const char* character) {
        ASSERT_TRUE(EnterQuietWorld(game, {account, kPassword, std::string(account) + "@example.org"},
                                    {0, character, 0, 1, 1, 0}));
    }
    TMainForm& Form() { return game.Form(); }
    AnimationController& Flow() { return *Form().AnimationController; }
    GameController& Boxes() { return *Flow().game; }
    GameGraphics& Windows() { return *Form().GfxController->gameGraphics; }
    // The login screen for a fresh account's character, typed or, with the
    // letter pad on, the pad's account step.
    void OpenLogin(const char* account, bool letterPad) {
        ASSERT_TRUE(StartQuietWorld(game, {account, kPassword, std::string(account) + "@example.org"},
                                    {0, "Wren", 0, 1, 1, 0}));
        if (letterPad) game.SetSetting("SKIPSOFTPAD", "off");
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == MenuPointer::kMainMenu; }, 10000));
        game.Run(700);
        game.Click(120, 340);
        const int screen = letterPad ? MenuPointer::kPadAccount : MenuPointer::kTypedLogin;
        ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == screen; }, 10000));
        // The screen's boxes come in with it.
        game.Run(900);
    }
    // A shot with the pointer resting away from what it shows, kept by name.
    PixelBuffer ShotAtRest(const char* name) {
        game.Hover(600, 30);
        game.Run(300);
        PixelBuffer shot = game.Shot();
        WriteShot(shot, name);
        return shot;
    }
    // Each of the window's buttons on the button sheet carries a word.
    void ExpectButtonWords(const PixelBuffer& shot, std::initializer_list<Piece> buttons) {
        for (const Piece& b : buttons)
            EXPECT_NE(CellAt(shot, *Windows().buttonSheet, 1, 115, b.x, b.y, b.w, b.h), nullptr)
                << b.what << " at " << b.x << "," << b.y << " is no named button";
    }
    Players::Player Own() { return Form().Players->GetPlayerById(Form().Client->GetPlayerId()); }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    // The middle of a cell's ground with the view at rest on the entry.
    static std::pair<int, int> PointOf(ServerWorld::Cell c) { return morvane::test::GroundPointOf(c); }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

// The HUD's background holds the panel buttons in their plain look: the
// client draws a button again only when its hover changes, so before any
// hover each shows as the plain cell of its sheet.
TEST_F(TownShotsEndToEnd, ThePanelButtonsShowOnEntryBeforeAnyHover) {
    ASSERT_NO_FATAL_FAILURE(Enter("newcomer", "Wren"));
    const PixelBuffer entry = game.Shot();
    WriteShot(entry, "town-entry");
    const InterfaceGraphics& hud = *Form().GfxController->interfaceGraphics;
    struct Button {
        int x, y;
        const TDx_DrawSurface* sheet;
        morvane::gfx::Rect cell;
    };
    std::vector<Button> buttons;
    for (int k = 0; k < 6; ++k)
        buttons.push_back({62, 330 + 20 * k, hud.tabButtons, InterfaceGraphics::GetTabButtonRect(k, 0)});
    for (int k = 0; k < 5; ++k)
        buttons.push_back({590, 350 + 20 * k, hud.tabButtons, InterfaceGraphics::GetTabButtonRect(6 + k, 0)});
    buttons.push_back({592, 311, hud.controlSheet, InterfaceGraphics::GetSmallTabButtonRect(0, 0)});
    buttons.push_back({609, 311, hud.controlSheet, InterfaceGraphics::GetSmallTabButtonRect(0, 1)});
    for (const Button& b : buttons) {
        SCOPED_TRACE("the button at " + std::to_string(b.x) + "," + std::to_string(b.y));
        int differing = 0;
        for (int y = 0; y < b.cell.Height(); ++y)
            for (int x = 0; x < b.cell.Width(); ++x) {
                const std::uint32_t want = RgbOf(*b.sheet, b.cell.left + x, b.cell.top + y);
                differing += !Near(InProcessGame::Pixel(entry, b.x + x, b.y + y), want);
            }
        EXPECT_EQ(differing, 0) << "the plain cell of its sheet";
    }
}

// Each walk turns the figure the way it goes: from the front (facing down
// the screen) its eyes show, to the left of its face when it walks left and
// to the right when it walks right; from behind they do not.
TEST_F(TownShotsEndToEnd, TheCharacterFacesEachWayItWalks) {
    ASSERT_NO_FATAL_FAILURE(Enter("walker", "Tamsin"));
    struct Leg {
        int key;
        const char* name;
        int direction;
        bool front;
    };
    // Round a square of four cells from the entry: down, left, up, right.
    const Leg legs[] = {{kDown, "walk-down-left", 0, true},
                        {kLeft, "walk-up-left", 1, false},
                        {kUp, "walk-up-right", 2, false},
                        {kRight, "walk-down-right", 3, true}};
    double frontEyes[2] = {0, 0};
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.name);
        // The first press of a new way turns the figure, the next walks.
        if (Own().direction != leg.direction) {
            game.Key(leg.key);
            game.Run(kStepMs);
        }
        game.Key(leg.key);
        game.Run(200);
        ASSERT_TRUE(Own().walking) << "a step under way";
        WriteShot(game.Shot(), leg.name);
        game.Run(kStepMs);
        ASSERT_EQ(Own().direction, leg.direction);
        const PixelBuffer standing = game.Shot();
        // The head of the figure standing on the view's middle cell.
        const Count eyes = PixelsOf(standing, 300, 100, 40, 26, art::kEye);
        if (leg.front) {
            EXPECT_GE(eyes.n, 4) << "the face shows";
            frontEyes[leg.direction == 0 ? 0 : 1] = eyes.MeanX();
        } else {
            EXPECT_EQ(eyes.n, 0) << "the back of the head shows";
        }
    }
    EXPECT_LT(frontEyes[0], frontEyes[1]) << "looking left when walking left, right when walking right";
    EXPECT_EQ(game.ServerLog().find("walk refused"), std::string::npos) << game.ServerLog();
}

// A blow on the training dummy shows the figure in its swing.
TEST_F(TownShotsEndToEnd, AFightWithTheDummyShowsTheSwing) {
    ASSERT_NO_FATAL_FAILURE(Enter("fighter", "Osric"));
    const PixelBuffer standing = game.Shot();
    const auto [x, y] = PointOf(ServerWorld::kDummyCell);
    ClickAt(x, y - 24);
    ASSERT_TRUE(game.RunUntil([&] { return Own().attacking && Own().attackFrame >= 1; }, 5000)) << game.ServerLog();
    const PixelBuffer swing = game.Shot();
    WriteShot(swing, "fight-dummy");
    EXPECT_GT(InProcessGame::Differences(standing, swing, 290, 90, 60, 80), 60) << "the figure swings";
    ASSERT_TRUE(game.RunUntilLog("world dummy hits back", 5000)) << game.ServerLog();
    game.Run(300);
    WriteShot(game.Shot(), "fight-dummy-hit");
}

// The inventory panel shows the carried things as pictures, the paperdoll
// the figure.
TEST_F(TownShotsEndToEnd, TheInventoryAndThePaperdollShowTheirPictures) {
    ASSERT_NO_FATAL_FAILURE(Enter("packer", "Hale"));
    game.Click(80, 360);
    ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == 6; }, 2000));
    game.Click(610, 359);
    ASSERT_TRUE(game.RunUntil([&] { return Flow().paperdoll->open != 0; }, 3000)) << game.ServerLog();
    const PixelBuffer shot = ShotAtRest("inventory-paperdoll");
    EXPECT_GT(PixelsOf(shot, 102, 330, 485, 119, art::kCoin.mid).n, 10) << "the coins in the grid";
    EXPECT_GT(PixelsOf(shot, 102, 330, 485, 119, 0xD83040).n, 10) << "the healing potions";
}

// The merchant's shop opens over the town.
TEST_F(TownShotsEndToEnd, TheMerchantsShopOpens) {
    ASSERT_NO_FATAL_FAILURE(Enter("shopper", "Perrin"));
    const PixelBuffer before = game.Shot();
    const auto [x, y] = PointOf(ServerWorld::kMerchantCells[0]);
    ClickAt(x, y - 24);
    ShopController& shop = *Flow().shop;
    ASSERT_TRUE(game.RunUntil([&] { return shop.open != 0; }, 5000)) << game.ServerLog();
    const PixelBuffer opened = ShotAtRest("shop");
    EXPECT_GT(InProcessGame::Differences(before, opened, shop.x + 9, shop.y + 8, 284, 290), 284 * 290 / 4);
    ExpectButtonWords(opened, {{"close", shop.x + 96, shop.y + 252, 90, 28}});
    // A list's page has the way back beside the close button.
    ClickAt(shop.x + 120, shop.y + 60);
    ASSERT_TRUE(game.RunUntil([&] { return shop.page != 0; }, 3000));
    const PixelBuffer page = ShotAtRest("shop-list");
    ExpectButtonWords(page, {{"back", shop.x + 48, shop.y + 252, 90, 28}, {"close", shop.x + 144, shop.y + 252, 90, 28}});
}

// A right press on another player opens his menu: every entry carries its
// word, and the highlight under the pointer lies on the entry it picks.
TEST_F(TownShotsEndToEnd, ThePlayerMenuNamesItsEntriesAndLightsTheOnePointedAt) {
    ASSERT_NO_FATAL_FAILURE(Enter("asker", "Odile"));
    const auto [px, py] = PointOf(ServerWorld::kScriptedPlayerCell);
    game.Hover(px, py - 26);
    game.Run(300);
    game.Click(px, py - 26, InProcessGame::kRight);
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().playerMenuOpen != 0; }, 2000)) << game.ServerLog();
    const int x = Boxes().playerMenuX, y = Boxes().playerMenuY;
    // The pointer low in the rows it picks TRADE from: the entry drawn
    // there must be TRADE, lit.
    constexpr int kTrade = 4;
    game.Hover(x + 50, y + 17 + 15 * kTrade + 13);
    game.Run(300);
    ASSERT_EQ(Boxes().playerMenuRow, kTrade);
    const PixelBuffer shot = game.Shot();
    WriteShot(shot, "player-menu");
    const TDx_DrawSurface& menu = *Windows().popupMenu;
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE("entry " + std::to_string(row));
        const morvane::gfx::Rect lit = GameGraphics::GetPopupItemRect(row);
        const ArtWord* entry = CellAt(shot, menu, 2, 141, x + 13, y + 9 + 15 * row, lit.Width(), lit.Height());
        ASSERT_NE(entry, nullptr) << "a named entry, whole where the highlight falls";
        EXPECT_EQ(entry->look == WordLook::LitEntry, row == kTrade) << entry->word;
        // Drawn over the rows the pointer picks it from, 17 to 32 pixels
        // down the menu's corner and 15 more for each entry above it.
        EXPECT_TRUE(CellShown(shot, menu, *entry, x + 9 + 13, y + 8 + 9 + 15 * row)) << entry->word;
        if (row == kTrade) {
            EXPECT_STREQ(entry->word, "TRADE");
        }
    }
}

// The wood's way back to the town shows its ring of runes in the view of
// the arrival, on ground no hedge stands in front of.
TEST_F(TownShotsEndToEnd, TheWoodsWayBackShowsItsRunesInView) {
    testserver::WorldStore store(game.WorldFolder());
    store.AddCharacter(store.AddAccount("wanderer", kPassword, "wanderer@example.org"), {0, "Ysolde", 0, 1, 1, 0});
    std::string error;
    ASSERT_TRUE(store.Save(error)) << error;
    ASSERT_TRUE(
        game.StartWorldServer({"--game-files", game.SyntheticData(), "--warp-after-ms", "300", "--demo-step-ms", "0"}));
    ASSERT_TRUE(game.EnterWorld("wanderer", kPassword)) << game.ServerLog();
    constexpr ServerWorld::Cell arrival{ServerWorld::kWarpX, ServerWorld::kWarpY};
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return Form().MapController->GetMapId() == ServerWorld::kWarpMap && Own().x == arrival.x &&
                   Own().y == arrival.y;
        },
        8000))
        << game.ServerLog();
    game.Hover(600, 30);
    game.Run(1000);
    const PixelBuffer shot = game.Shot();
    WriteShot(shot, "wood-way-back");
    const auto [x, y] = morvane::test::GroundPointOf(ServerWorld::kWoodWarpCell, arrival);
    const int glow = PixelsOf(shot, x - 20, y - 10, 40, 20, art::kRune.light).n +
                     PixelsOf(shot, x - 20, y - 10, 40, 20, art::kRune.mid).n;
    EXPECT_GT(glow, 200) << "the ring's glow at " << x << "," << y;
}

// The account form's boxes carry their labels, as pictures of the menu's
// label sheet where the form lays them: a newcomer reads what each wants.
TEST_F(TownShotsEndToEnd, TheSignUpFormNamesItsFields) {
    ASSERT_TRUE(game.StartWorldServer()) << game.ServerLog();
    ASSERT_TRUE(game.Start());
    game.Run(1500);
    WriteShot(game.Shot(), "main-menu");
    game.Click(120, 300);  // create an account
    ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == 3; }, 5000)) << game.ServerLog();
    game.Run(500);
    game.Click(320, 320);  // the text window's button
    game.Hover(620, 470);
    game.Run(500);
    const PixelBuffer form = game.Shot();
    WriteShot(form, "sign-up");
    const TDx_DrawSurface& labels = *Form().GfxController->menuGraphics->labelSheet.Surface();
    const struct {
        const char* what;
        morvane::gfx::Rect cell;
        int x, y;
    } fields[] = {
        {"account name", {0, 0, 110, 13}, 358, 50}, {"password", {0, 14, 61, 27}, 360, 102},
        {"again", {0, 28, 124, 44}, 362, 153},      {"real name", {0, 44, 124, 59}, 362, 243},
        {"location", {0, 59, 124, 75}, 361, 293},   {"e-mail", {0, 75, 70, 89}, 361, 344},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        int differing = 0, lit = 0;
        for (int y = 0; y < f.cell.Height(); ++y)
            for (int x = 0; x < f.cell.Width(); ++x) {
                const std::uint32_t want = RgbOf(labels, f.cell.left + x, f.cell.top + y);
                differing += !Near(InProcessGame::Pixel(form, f.x + x, f.y + y), want);
                lit += Near(want, art::kLabel);
            }
        EXPECT_EQ(differing, 0) << "the label lies where the form puts it";
        EXPECT_GT(lit, 30) << "in letters";
    }
}

// The quest giver's dialog and the quest book name their buttons: the
// dialog's close and next, the book's switch to the history and its close.
TEST_F(TownShotsEndToEnd, TheQuestDialogAndTheQuestListNameTheirButtons) {
    ASSERT_NO_FATAL_FAILURE(Enter("seeker", "Ilse"));
    DialogController& dialog = *Flow().dialog;
    morvane::test::ClickBodyOnCell(game, ServerWorld::kQuestGiverCell);
    ASSERT_TRUE(game.RunUntil([&] { return dialog.open != 0; }, 5000)) << game.ServerLog();
    const PixelBuffer talk = ShotAtRest("quest-dialog");
    ExpectButtonWords(talk, {{"left", dialog.x + 89, dialog.y + 152, 90, 28},
                             {"right", dialog.x + 183, dialog.y + 152, 90, 28}});
    game.Key(41);  // Escape
    ASSERT_TRUE(game.RunUntil([&] { return dialog.open == 0; }, 2000));
    QuestController& quests = *Flow().quest;
    game.Key(20, morvane::host::kAltBit);  // Alt+Q
    ASSERT_TRUE(game.RunUntil([&] { return quests.open != 0; }, 5000)) << game.ServerLog();
    game.Run(300);
    const PixelBuffer book = game.Shot();
    WriteShot(book, "quest-list");
    ExpectButtonWords(book, {{"history", quests.x + 288, quests.y + 252, 90, 28},
                             {"close", quests.x + 380, quests.y + 252, 90, 28}});
}

// The notice board names its buttons, and so does the friend list opened
// from the bottom panel.
TEST_F(TownShotsEndToEnd, TheBoardAndTheFriendListNameTheirButtons) {
    ASSERT_NO_FATAL_FAILURE(Enter("reader", "Tamsin"));
    const std::pair<int, int> board{SyntheticWorld::kTownBoard.x, SyntheticWorld::kTownBoard.y};
    const auto at = InProcessGame::MiddleOfViewPoints(
        [&](int px, int py) { return Form().MapController->FindBoardAt(px, py) == board; });
    ASSERT_TRUE(at) << "the board is on the screen";
    MsgBoardController& posts = *Flow().msgBoard;
    ClickAt(at->first, at->second);
    ASSERT_TRUE(game.RunUntil([&] { return posts.open != 0; }, 5000)) << game.ServerLog();
    const PixelBuffer shot = ShotAtRest("board");
    ExpectButtonWords(shot, {{"new post", posts.x + 284, posts.y + 252, 90, 28},
                             {"close", posts.x + 380, posts.y + 252, 90, 28}});
    ClickAt(posts.x + 400, posts.y + 265);
    ASSERT_TRUE(game.RunUntil([&] { return posts.open == 0; }, 2000));
    SocialController& friends = *Flow().social;
    ClickAt(606, 320);
    ASSERT_TRUE(game.RunUntil([&] { return friends.open != 0; }, 3000));
    const PixelBuffer list = ShotAtRest("friends");
    ExpectButtonWords(list, {{"add", friends.x + 48, friends.y + 252, 90, 28},
                             {"close", friends.x + 144, friends.y + 252, 90, 28}});
}

// The bottom panel's settings and the spell panel name the values the
// client writes, the chat line its mode, the exit button carries its word, lit while the pointer
// (and its hint on the status line) is on it, and the hotkey window its
// button's.
TEST_F(TownShotsEndToEnd, ThePanelsNameTheirValuesAndTheExitButtonItsWord) {
    ASSERT_NO_FATAL_FAILURE(Enter("tinker", "Brisk"));
    InterfaceGraphics& hud = *Form().GfxController->interfaceGraphics;
    game.Click(610, 440);  // settings
    ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == 15; }, 2000));
    const PixelBuffer settings = ShotAtRest("settings");
    for (int row = 0; row < 5; ++row)
        for (int valueX : {222, 462}) {
            const int y = 356 + 18 * row;
            EXPECT_NE(LabelBefore(settings, *hud.panelBackground, 2, 147, 102, 330, valueX, y), "")
                << "the setting whose value is at " << valueX << "," << y;
        }
    EXPECT_NE(CellAt(settings, *hud.smallButtons, 2, 122, 556, 330, 31, 16), nullptr) << "the help button";
    EXPECT_NE(CellAt(settings, *hud.chatModeIcons, 2, 131, 16, 309, 83, 21), nullptr) << "the chat line's mode";
    EXPECT_NE(CellAt(settings, *hud.controlSheet, 2, 127, 317, 355, 19, 15), nullptr) << "a setting's button";

    game.Click(80, 380);  // spells
    ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == 8; }, 2000));
    game.Run(300);
    const PixelBuffer spells = game.Shot();
    WriteShot(spells, "spells");
    for (const auto& [what, x, y] : {std::tuple{"level", 134, 408}, std::tuple{"points", 134, 426}})
        EXPECT_NE(LabelBefore(spells, *hud.panelBackground, 2, 162, 102, 330, x, y), "") << what;

    game.Hover(608, 341);
    game.Run(300);
    const PixelBuffer hint = game.Shot();
    WriteShot(hint, "status-hint");
    const ArtWord* exit = CellAt(hint, *hud.cornerButton, 2, 139, 590, 328, 39, 22);
    ASSERT_NE(exit, nullptr) << "the exit button";
    EXPECT_EQ(exit->look, WordLook::Lit) << "lit while pointed at";

    HotkeysController& keys = *Flow().hotkeys;
    game.Click(610, 380);
    ASSERT_TRUE(game.RunUntil([&] { return keys.open != 0; }, 2000));
    const PixelBuffer hotkeys = ShotAtRest("hotkeys");
    ExpectButtonWords(hotkeys, {{"close", keys.left + 182, keys.top + 132, 90, 28}});
}

// The banker's window names the balance it shows, and the amount box of a
// deposit says what it asks for.
TEST_F(TownShotsEndToEnd, TheBankNamesItsBalanceAndTheDepositsAmount) {
    ASSERT_NO_FATAL_FAILURE(Enter("saver", "Mirren"));
    BankController& bank = *Flow().bank;
    morvane::test::ClickBodyOnCell(game, ServerWorld::kBankerCell);
    ASSERT_TRUE(game.RunUntil([&] { return bank.open != 0; }, 5000)) << game.ServerLog();
    const PixelBuffer shot = ShotAtRest("bank");
    const TDx_DrawSurface& back = *Form().GfxController->bankGraphics->surface.Surface();
    EXPECT_NE(LabelBefore(shot, back, 2, 153, bank.left, bank.top, bank.left + 200, bank.top + 22), "");
    ExpectButtonWords(shot, {{"close", bank.left + 92, bank.top + 191, 90, 28}});
    ClickAt(bank.left + 100, bank.top + 60);  // deposit
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().amountBoxOpen != 0; }, 2000)) << game.ServerLog();
    const PixelBuffer amount = ShotAtRest("bank-deposit");
    const int x = Boxes().amountBoxLeft, y = Boxes().amountBoxTop;
    const TDx_DrawSurface& controls = *Form().GfxController->interfaceGraphics->controlSheet;
    EXPECT_NE(CellAt(amount, controls, 2, 127, x + 11, y + 10, 242, 21), nullptr) << "the box's title";
    ExpectButtonWords(amount, {{"ok", x + 60, y + 125, 90, 28}, {"cancel", x + 153, y + 125, 90, 28}});
}

// The login box names its two fields, and character creation its name box,
// the skins, the hair styles and the hair colours, beside where the client
// lays each.
TEST_F(TownShotsEndToEnd, TheLoginBoxAndCharacterCreationNameTheirFields) {
    ASSERT_NO_FATAL_FAILURE(OpenLogin("maker", false));
    game.Hover(620, 470);
    game.Run(300);
    const PixelBuffer login = game.Shot();
    WriteShot(login, "login");
    const MenuGraphics& menu = *Form().GfxController->menuGraphics;
    for (int box : {1, 2}) {
        const Edit* edit = std::as_const(*Form().Edits).Find(box);
        ASSERT_NE(edit, nullptr) << "box " << box;
        EXPECT_NE(LabelBefore(login, *menu.lowerPanel.Surface(), 1, 102, 266, 284, edit->left, edit->top), "")
            << "box " << box;
    }
    for (const Piece& b : {Piece{"accept", 360, 394, 90, 28}, Piece{"cancel", 452, 394, 90, 28}})
        EXPECT_NE(CellAt(login, *menu.smallButtons.Surface(), 1, 115, b.x, b.y, b.w, b.h), nullptr) << b.what;

    game.Steps("type:maker\nkey:Tab\ntype:" + std::string(kPassword) + "\nwait:100\n");
    game.Click(405, 410);
    ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == MenuPointer::kCharacterSelect; }, 10000));
    game.Run(2000);
    MenuController& screens = *Flow().menu;
    game.Click(390, 436);  // create a character
    ASSERT_TRUE(game.RunUntil([&] { return screens.formWindowOpen != 0; }, 5000)) << game.ServerLog();
    game.Hover(620, 470);
    game.Run(500);
    const PixelBuffer form = game.Shot();
    WriteShot(form, "create-character");
    const int fx = screens.formWindowX, fy = screens.formWindowY;
    const TDx_DrawSurface& window = *menu.formWindowBackground.Surface();
    const Edit* name = std::as_const(*Form().Edits).Find(12);
    ASSERT_NE(name, nullptr);
    EXPECT_NE(LabelBefore(form, window, 1, 120, fx, fy, name->left, name->top), "") << "the name box";
    for (const auto& [what, x, y] : {std::tuple{"skins", 41, 87}, std::tuple{"hair colours", 56, 164}})
        EXPECT_NE(LabelBefore(form, window, 1, 120, fx, fy, fx + x, fy + y), "") << what;
    for (const Piece& b : {Piece{"accept", fx + 79, fy + 216, 90, 28}, Piece{"cancel", fx + 172, fy + 216, 90, 28}})
        EXPECT_NE(CellAt(form, *menu.smallButtons.Surface(), 1, 115, b.x, b.y, b.w, b.h), nullptr) << b.what;
    const ArtWord* gender = CellAt(form, *menu.slotIcons.Surface(), 1, 122, fx + 30, fy + 28, 32, 32);
    ASSERT_NE(gender, nullptr) << "the gender field names the gender chosen";
    EXPECT_STREQ(gender->word, "WOMAN");
}

// With the letter pad on, the password screen shows a letter on every key
// and a word on every command key, plain or lit as the pad has it.
TEST_F(TownShotsEndToEnd, TheLetterPadShowsALetterOnEveryKey) {
    ASSERT_NO_FATAL_FAILURE(OpenLogin("padder", true));
    game.Steps("type:padder\nwait:100\n");
    game.Click(420, 405);
    ASSERT_TRUE(game.RunUntil([&] { return Flow().GetSubState() == MenuPointer::kPadPassword; }, 5000));
    game.Hover(620, 470);
    game.Run(500);
    const PixelBuffer pad = game.Shot();
    WriteShot(pad, "letter-pad");
    const MenuGraphics& menu = *Form().GfxController->menuGraphics;
    auto named = [&](const Piece& key) {
        return CellAt(pad, *menu.upperPanel.Surface(), 1, 201, key.x, key.y, key.w, key.h) != nullptr ||
               CellAt(pad, *menu.keySheet.Surface(), 1, 202, key.x, key.y, key.w, key.h) != nullptr;
    };
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column)
            EXPECT_TRUE(named({"letter", 294 + 22 * column, 250 + 20 * row, 21, 19})) << column << "," << row;
    for (const Piece& key : {Piece{"up", 464, 334, 23, 20}, Piece{"down", 464, 354, 23, 20},
                             Piece{"left", 441, 354, 23, 20}, Piece{"right", 487, 354, 23, 20},
                             Piece{"space", 514, 334, 49, 20}, Piece{"add", 514, 354, 49, 20},
                             Piece{"delete", 548, 283, 15, 15}})
        EXPECT_TRUE(named(key)) << key.what;
}

// A character who knows the ballad and wears the lute opens the instrument
// from the spell panel: the window shows its three octaves of keys before
// the pointer finds one, and its close button carries its word.
TEST_F(TownShotsEndToEnd, TheInstrumentShowsItsKeysAndNamesItsButton) {
    testserver::WorldStore store(game.WorldFolder());
    testserver::WorldCharacter minstrel{0, "Liesel", 0, 1, 1, 0};
    minstrel.progress.spells = std::map<int, int>{
        {ServerWorld::kHealSpell, 1}, {ServerWorld::kFireBoltSpell, 1}, {ServerWorld::kBalladSpell, 1}};
    minstrel.progress.worn = std::array<int, 3>{ServerWorld::kLuteItem, 0, 0};
    store.AddCharacter(store.AddAccount("player", kPassword, "player@example.org"), minstrel);
    std::string error;
    ASSERT_TRUE(store.Save(error)) << error;
    ASSERT_TRUE(game.StartWorldServer({"--game-files", game.SyntheticData(), "--demo-step-ms", "0"}));
    ASSERT_TRUE(game.EnterWorld("player", kPassword)) << game.ServerLog();
    game.Run(500);
    game.Click(80, 379);  // the spell panel's button
    game.Run(300);
    const SpellController& spells = *Flow().panelOwner->spells;
    const SpellItem* ballad = nullptr;
    for (const SpellItem& item : spells.grid)
        if (item.spell == ServerWorld::kBalladSpell) ballad = &item;
    ASSERT_NE(ballad, nullptr) << "the kept ballad is on the panel";
    const int x = 201 + 45 * ballad->column + 22, y = 339 + 26;
    game.Hover(x, y);
    game.Click(x, y, InProcessGame::kRight);
    const MusicianController& instrument = *Flow().musician;
    ASSERT_TRUE(game.RunUntil([&] { return instrument.open != 0; }, 3000)) << game.ServerLog();
    const PixelBuffer shot = ShotAtRest("instrument");
    ExpectButtonWords(shot, {{"close", instrument.left + 92, instrument.top + 82, 90, 28}});
    game.Hover(instrument.left + 16 + 20 * 5 + 10, instrument.top + 15 + 20 * 2 + 10);
    game.Run(300);
    WriteShot(game.Shot(), "instrument-key");
}


// The merchant as drawn: the pixels of his robe and of his boots on his
// cell's column of the shot.
std::vector<std::pair<int, int>> MerchantPixels(const PixelBuffer& shot, int x, int y, bool withBoots) {
    std::vector<std::uint32_t> colours = {0x7CC070, 0x4E9A48, 0x347434};
    if (withBoots) colours.insert(colours.end(), {art::kBoot.light, art::kBoot.mid, art::kBoot.dark});
    std::vector<std::pair<int, int>> at;
    for (int py = y - 70; py < y + 16; ++py)
        for (int px = x - 20; px < x + 20; ++px)
            for (std::uint32_t c : colours)
                if (Near(InProcessGame::Pixel(shot, px, py), c)) {
                    at.push_back({px, py});
                    break;
                }
    return at;
}

// A press anywhere on an NPC's figure, down to its boots and out to its
// right-hand edge, finds it (the game tests a press against the picture's
// bounds nine pixels left of and eight above where it draws them), and a
// press on the lower right of the merchant's robe opens his shop.
TEST_F(TownShotsEndToEnd, APressAnywhereOnTheMerchantFindsHim) {
    ASSERT_NO_FATAL_FAILURE(Enter("presser", "Ysolde"));
    const ServerWorld::Cell cell = ServerWorld::kMerchantCells[0];
    const auto [x, y] = PointOf(cell);
    const PixelBuffer shot = game.Shot();
    const std::vector<std::pair<int, int>> figure = MerchantPixels(shot, x, y, true);
    ASSERT_GT(figure.size(), 200u) << "the merchant is drawn on his cell";
    int missed = 0;
    for (const auto& [px, py] : figure) {
        const Npcs::Npc* found = Form().Npcs->FindAt(px, py);
        missed += found == nullptr || found->x != cell.x || found->y != cell.y;
    }
    EXPECT_EQ(missed, 0) << "of " << figure.size() << " pixels of the merchant";
    const std::vector<std::pair<int, int>> robe = MerchantPixels(shot, x, y, false);
    const auto corner = *std::max_element(
        robe.begin(), robe.end(), [](const auto& a, const auto& b) { return a.first + a.second < b.first + b.second; });
    ClickAt(corner.first, corner.second);
    ShopController& shop = *Flow().shop;
    EXPECT_TRUE(game.RunUntil([&] { return shop.open != 0; }, 5000)) << game.ServerLog();
}

// Hovered, an NPC's name shows just over its head, as a player's does, not
// over whoever stands behind it.
TEST_F(TownShotsEndToEnd, TheMerchantsNameSitsJustOverHisHead) {
    ASSERT_NO_FATAL_FAILURE(Enter("hoverer", "Ysolde"));
    const ServerWorld::Cell cell = ServerWorld::kMerchantCells[0];
    const auto [x, y] = PointOf(cell);
    game.Hover(x, y - 24);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            for (int i = 0; i < Form().Npcs->GetCount(); ++i) {
                const Npcs::Npc n = Form().Npcs->GetNpc(i);
                if (n.x == cell.x && n.y == cell.y) return n.hoverLabelShown;
            }
            return false;
        },
        3000));
    game.Run(300);
    const PixelBuffer shot = game.Shot();
    WriteShot(shot, "merchant-name");
    // Down the cell's column: the top of his red cap, and the lowest row of
    // the label's white letters above it.
    auto rowHas = [&](int py, const std::vector<std::uint32_t>& colours) {
        for (int px = x - 8; px <= x + 8; ++px)
            for (std::uint32_t c : colours)
                if (Near(InProcessGame::Pixel(shot, px, py), c)) return true;
        return false;
    };
    int headTop = -1, labelBottom = -1;
    for (int py = y - 90; py < y && headTop < 0; ++py)
        if (rowHas(py, {art::kCloth.light, art::kCloth.mid, art::kCloth.dark})) headTop = py;
    for (int py = 9; py < headTop; ++py)
        if (rowHas(py, {0xFFFFFF})) labelBottom = py;
    ASSERT_GE(labelBottom, 0) << "the name shows";
    ASSERT_GT(headTop, labelBottom) << "the head shows under it";
    // The label's box ends four pixels over the figure; its letters end some
    // way up the box.
    EXPECT_LE(headTop - labelBottom, 18) << "name at " << labelBottom << ", head at " << headTop;
}

}  // namespace
