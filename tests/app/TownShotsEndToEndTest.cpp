// The demo town as a newcomer sees it, in process: the real main form on
// the synthetic folder against the local test server. Each run checks what
// its pictures must show (the panel buttons on entry, the facing of each
// walk, the attack, the items, the shop) and writes its shots as BMP files
// into the build's art-shots folder, where a person can look at them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "interface/InterfaceGraphics.h"
#include "interface/PaperdollController.h"
#include "net/Client.h"
#include "runtime/gfx/ColorRef.h"
#include "tests/support/DibWriter.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/datagen/ArtPalette.h"
#include "tools/test-server/ServerWorld.h"
#include "tools/test-server/WorldStore.h"
#include "windows/ShopController.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/MenuGraphics.h"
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
    Players::Player Own() { return Form().Players->GetPlayerById(Form().Client->GetPlayerId()); }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Click(x, y);
    }
    // The middle of a cell's ground with the view at rest on the entry.
    static std::pair<int, int> PointOf(ServerWorld::Cell c) {
        const int dx = c.x - ServerWorld::kEntryX, dy = c.y - ServerWorld::kEntryY;
        return {32 * (dx - dy) + 319, 16 * (dx + dy) + 158};
    }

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
    game.Hover(600, 30);
    game.Run(300);
    const PixelBuffer shot = game.Shot();
    WriteShot(shot, "inventory-paperdoll");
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
    game.Hover(600, 30);
    game.Run(300);
    const PixelBuffer opened = game.Shot();
    WriteShot(opened, "shop");
    EXPECT_GT(InProcessGame::Differences(before, opened, shop.x + 9, shop.y + 8, 284, 290), 284 * 290 / 4);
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
    const int dx = ServerWorld::kWoodWarpCell.x - arrival.x, dy = ServerWorld::kWoodWarpCell.y - arrival.y;
    const int x = 32 * (dx - dy) + 319, y = 16 * (dx + dy) + 158;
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

}  // namespace
