/*
 * Checks how the controller creates, loads and frees the graphics of the game's windows, using
 * small picture files that the tests write themselves. Creating an object and loading pictures
 * into it are separate steps, and loading comes second. Which picture a loader took is read back
 * from its width, its colour or a stored number, since the written bitmaps are plain blocks. The
 * fixture supplies file 1 and a random state for the thread, and a test adds further files or form
 * parts where its loader needs them.
 */
#include "world/GfxController.h"

#include <gtest/gtest.h>

#include <set>

#include "app/AnimationController.h"
#include "app/MenuController.h"
#include "data/FileController.h"
#include "runtime/compat/RandomState.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "windows/GameGraphics.h"
#include "windows/TradeGraphics.h"
#include "windows/VisualDocGraphics.h"
#include "world/IntroGraphics.h"
#include "world/MenuGraphics.h"
#include "world/PlayerNameGraphics.h"

namespace {

using Bitmap = morvane::test::GraphicsFiles::Bitmap;
using morvane::test::HeadlessForm;

// Graphics file 1 with the menu pictures, each at a size of its own so a
// test can tell which one a loader took.
std::map<int, Bitmap> MenuFile() {
    std::map<int, Bitmap> bitmaps;
    // The width is the id less 90, so bitmap 102 is 12 pixels wide and bitmap 200 is 110. Expected
    // widths in the tests are written as the same subtraction.
    for (int id : {101, 102, 104, 111, 112, 113, 114, 115, 118, 119, 120, 121, 122, 123, 124, 125, 140, 200, 201, 202})
        bitmaps[id] = Bitmap{id - 90, 4};
    // The backgrounds share one size and differ in blue instead: 130 is 0x000010, 131 is 0x000020,
    // and so on to 136 with 0x000070.
    for (int id = 130; id <= 136; ++id)
        bitmaps[id] = Bitmap{640, 480, 0x000010u * static_cast<std::uint32_t>(id - 129)};
    // The artworks look alike, solid red and 10 by 10. Pixels can show only that one was drawn;
    // which one must be read from the stored number.
    for (int id : {141, 142, 143, 144, 161, 162, 163, 164, 165, 166, 167, 168}) bitmaps[id] = Bitmap{10, 10, 0xFF0000};
    return bitmaps;
}

class GfxControllerTest : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces();
        files.Write(1, MenuFile());
        compat::borland::SetThreadState(&random);
    }
    // The state is a member of the fixture, so the thread has to let go of it before the fixture
    // is destroyed.
    void TearDown() override { compat::borland::SetThreadState(nullptr); }

    HeadlessForm form;
    // Built from the form, so it must be declared after it.
    morvane::test::GraphicsFiles files{form};
    compat::borland::RandomState random;
};

TEST_F(GfxControllerTest, EveryWindowsGraphicsAreMadeOnceAndFreedOnce) {
    // Pointers to members let one sequence of calls run over each kind of graphics. A new kind
    // needs only a row with its create and free methods and its flag.
    struct Row {
        const char* what;
        void (GfxController::*create)();
        void (GfxController::*free)();
        unsigned char GfxController::*flag;
    };
    const Row rows[] = {
        {"menu", &GfxController::CreateMenuGraphics, &GfxController::FreeMenuGraphics,
         &GfxController::menuGraphicsCreated},
        {"game", &GfxController::CreateGameGraphics, &GfxController::FreeGameGraphics,
         &GfxController::gameGraphicsCreated},
        {"trade", &GfxController::CreateTradeGraphics, &GfxController::FreeTradeGraphics,
         &GfxController::tradeGraphicsCreated},
        {"crafter", &GfxController::CreateCrafterGraphics, &GfxController::FreeCrafterGraphics,
         &GfxController::crafterGraphicsCreated},
        {"shop", &GfxController::CreateShopGraphics, &GfxController::FreeShopGraphics,
         &GfxController::shopGraphicsCreated},
        {"dialog", &GfxController::CreateDialogGraphics, &GfxController::FreeDialogGraphics,
         &GfxController::dialogGraphicsCreated},
        {"bank", &GfxController::CreateBankGraphics, &GfxController::FreeBankGraphics,
         &GfxController::bankGraphicsCreated},
        {"jukebox", &GfxController::CreateJukeboxGraphics, &GfxController::FreeJukeboxGraphics,
         &GfxController::jukeboxGraphicsCreated},
        {"musician", &GfxController::CreateMusicianGraphics, &GfxController::FreeMusicianGraphics,
         &GfxController::musicianGraphicsCreated},
        {"barber", &GfxController::CreateBarberGraphics, &GfxController::FreeBarberGraphics,
         &GfxController::barberGraphicsCreated},
        {"chest", &GfxController::CreateChestGraphics, &GfxController::FreeChestGraphics,
         &GfxController::chestGraphicsCreated},
        {"social", &GfxController::CreateSocialGraphics, &GfxController::FreeSocialGraphics,
         &GfxController::socialGraphicsCreated},
        {"stat", &GfxController::CreateStatGraphics, &GfxController::FreeStatGraphics,
         &GfxController::statGraphicsCreated},
        {"board", &GfxController::CreateMsgBoardGraphics, &GfxController::FreeMsgBoardGraphics,
         &GfxController::msgBoardGraphicsCreated},
        {"document", &GfxController::CreateVisualDocGraphics, &GfxController::FreeVisualDocGraphics,
         &GfxController::visualDocGraphicsCreated},
        {"captcha", &GfxController::CreateCaptchaGraphics, &GfxController::FreeCaptchaGraphics,
         &GfxController::captchaGraphicsCreated},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh controller per row, so the flag starts clear and the destructor runs with just
        // this row's graphics left.
        GfxController gfx(0, 0);
        (gfx.*row.free)();  // nothing to free
        EXPECT_FALSE(gfx.*row.flag);
        (gfx.*row.create)();
        (gfx.*row.create)();  // the second makes nothing
        EXPECT_TRUE(gfx.*row.flag);
        (gfx.*row.free)();
        EXPECT_FALSE(gfx.*row.flag);
        (gfx.*row.create)();  // left for the destructor, under the sanitiser
    }
    // The flag alone cannot show whether a second create replaced the object, so here the pointers
    // are compared.
    GfxController gfx(0, 0);
    gfx.CreateTradeGraphics();
    TradeGraphics* first = gfx.tradeGraphics;
    gfx.CreateTradeGraphics();
    EXPECT_EQ(gfx.tradeGraphics, first);
    gfx.FreeIntroGraphics();
    // The intro graphics are checked by their pointer, not by a flag. It must be null after the
    // first free so that a second one finds nothing to release.
    EXPECT_EQ(gfx.introGraphics, nullptr);
    gfx.FreeIntroGraphics();  // and the destructor frees it no more
}

TEST_F(GfxControllerTest, AHoverLabelReplacesTheOneThatExists) {
    GfxController gfx(0, 0);
    gfx.CreateHoverLabel(1, 2, 3, 4, "Ann");
    gfx.CreateHoverLabel(5, 6, 7, 8, "Bo");
    // Fatal on failure, because the following checks dereference the label. The two calls share no
    // argument value, so text or width kept from the first label would show.
    ASSERT_TRUE(gfx.hoverLabelCreated);
    EXPECT_EQ(gfx.hoverLabel->text, System::AnsiString("Bo"));
    EXPECT_EQ(gfx.hoverLabel->width, 5 + 7) << "an element widens it by its icon";
    gfx.FreeHoverLabel();
    EXPECT_EQ(gfx.hoverLabel, nullptr);
}

TEST_F(GfxControllerTest, TheOnScreenKeypadSettingPicksThePanelSet) {
    // One row per setting. The lower panel is loaded either way but from a different bitmap, 200
    // (110 wide) or 102 (12 wide), while the other three surfaces exist only in one of the two
    // sets.
    struct Row {
        const char* what;
        char skipSoftpad;
        int lowerPanelWidth;  // the bitmap id less 90
        bool upperPanel, keySheet, formSheet;
    };
    const Row rows[] = {
        {"with the keypad", 0, 200 - 90, true, true, false},
        {"without it", 1, 102 - 90, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GfxController gfx(0, 0);
        gfx.CreateMenuGraphics();
        gfx.LoadMenuGraphics(row.skipSoftpad);
        const MenuGraphics& m = *gfx.menuGraphics;
        EXPECT_EQ(m.lowerPanel.rect.right, row.lowerPanelWidth);
        EXPECT_EQ(m.upperPanel.Surface()->Created, row.upperPanel);
        EXPECT_EQ(m.keySheet.Surface()->Created, row.keySheet);
        EXPECT_EQ(m.formSheet.Surface()->Created, row.formSheet);
        // The slot frame and the intro picture do not depend on the setting and come from bitmaps
        // 111 and 101 in both rows.
        EXPECT_EQ(m.slotFrame.rect.right, 111 - 90);
        EXPECT_EQ(gfx.introGraphics->picture.rect.right, 101 - 90);
    }
}

TEST_F(GfxControllerTest, MenuBackgroundsAndArtworks) {
    GfxController gfx(0, 0);
    gfx.CreateMenuGraphics();
    MenuGraphics& m = *gfx.menuGraphics;
    // With true an artwork is picked anew; with false, further down, the number already stored
    // stays.
    gfx.LoadMainMenuScreen(true);
    const int artwork = m.mainArtworkNumber;
    EXPECT_GE(artwork, 141);
    EXPECT_LE(artwork, 144);
    ASSERT_NE(m.background, nullptr) << "the menu frame has a background to show";
    // The point lies inside the red artwork, while (0, 0), checked below, lies outside it and
    // still shows the background's blue. For background 133 that is 0x000040.
    EXPECT_EQ(m.background->Buffer->Get(229, 70) & 0xFFFFFF, 0xFF0000u) << "the artwork is drawn on it";
    EXPECT_GE(m.backgroundNumber, 130);
    EXPECT_LE(m.backgroundNumber, 136);
    EXPECT_EQ(m.background->Buffer->Get(0, 0) & 0xFFFFFF, 0x000010u * static_cast<std::uint32_t>(m.backgroundNumber - 129))
        << "the background drawn at construction";
    gfx.LoadMainMenuScreen(false);
    EXPECT_EQ(m.mainArtworkNumber, artwork) << "kept";

    std::set<int> seen;
    // Forty picks are enough to meet the whole set: if the four were equally likely, one would be
    // missed in about 4 of 100,000 runs.
    for (int i = 0; i < 40; ++i) {
        gfx.LoadMainMenuScreen(true);
        seen.insert(m.mainArtworkNumber);
    }
    EXPECT_EQ(seen, (std::set<int>{141, 142, 143, 144}));

    // The number is set by hand to start each step from a known place. It goes up by one, and 136
    // wraps round to 130. The pixel check shows that the new background is also drawn, not just
    // counted.
    const std::pair<int, int> steps[] = {{130, 131}, {135, 136}, {136, 130}};
    for (const auto& [from, to] : steps) {
        m.backgroundNumber = from;
        gfx.NextMenuBackground();
        EXPECT_EQ(m.backgroundNumber, to) << from;
        EXPECT_EQ(m.background->Buffer->Get(0, 0) & 0xFFFFFF, 0x000010u * static_cast<std::uint32_t>(to - 129)) << to;
    }

    // The account screens share one stored artwork number, picked here because the second argument
    // is true. Later loads with false must leave it as it is, whichever screen they are for.
    gfx.LoadSignupCodeScreen(0, true);
    const int account = gfx.accountArtwork;
    EXPECT_GE(account, 161);
    EXPECT_LE(account, 168);
    for (int i = 0; i < 10; ++i) {
        gfx.LoadSignupCodeScreen(0, false);
        gfx.LoadPasswordResetScreen(1, false);
    }
    EXPECT_EQ(gfx.accountArtwork, account) << "kept across the account screens";
    for (int i = 0; i < 10; ++i) gfx.LoadCharacterSelectScreen();
    EXPECT_EQ(gfx.accountArtwork, account) << "the character-select artwork is not kept";
}

TEST_F(GfxControllerTest, MissingInGamePicturesSetTheMenuWarning) {
    // The warning is written to this controller's menu, so the form needs one before anything is
    // loaded.
    form.With<AnimationController>();
    GfxController gfx(0, 0);
    gfx.CreateGameGraphics();
    gfx.LoadGameGraphics();  // file 2 does not exist
    EXPECT_EQ(form->AnimationController->menu->warningLine,
              System::AnsiString(GfxController::kMissingResourcesWarning));
    // File 1's bitmap 115, 25 pixels wide, at the top left of the button sheet.
    EXPECT_EQ(gfx.gameGraphics->buttonSheet->Buffer->Get(24, 3) & 0xFFFFFF, 0x808080u) << "file 1's pieces load";
    // The bitmap covers columns 0 to 24, so (24, 3) is its last pixel and column 25 is the first
    // one beyond it, still black.
    EXPECT_EQ(gfx.gameGraphics->buttonSheet->Buffer->Get(25, 0) & 0xFFFFFF, 0u) << "file 1's pieces load";

    // Emptied by hand, so that a warning seen after the next load can only come from that load.
    form->AnimationController->menu->warningLine = "";
    // File 2 now holds bitmap 172 and nothing else. The other pieces are still absent, yet no
    // warning appears.
    files.Write(2, {{172, Bitmap{}}});
    gfx.LoadGameGraphics();
    EXPECT_EQ(form->AnimationController->menu->warningLine, System::AnsiString("")) << "only the last piece is checked";
}

TEST_F(GfxControllerTest, APictureDocumentIsReadAndItsFileClosed) {
    files.Write(26, {{3, Bitmap{40, 30}}});
    GfxController gfx(0, 0);
    // The first number is -1 on failure, and the second tells the reasons apart: 0 when no
    // document graphics were created, -1 when the picture cannot be loaded. On success the pair is
    // width and height.
    EXPECT_EQ(gfx.LoadVisualDocGraphics(3), (std::pair<int, int>{-1, 0})) << "no document graphics";
    gfx.CreateVisualDocGraphics();
    EXPECT_EQ(gfx.LoadVisualDocGraphics(3), (std::pair<int, int>{40, 30}));
    // The library must be gone again after the load, not kept open between documents.
    EXPECT_EQ(files.vault.GetLibrary(26), nullptr);
    EXPECT_EQ(gfx.LoadVisualDocGraphics(4), (std::pair<int, int>{-1, -1})) << "missing from the file";
    // Integer resource ids have 16 bits, so 70000 lies above the largest, 65535.
    EXPECT_EQ(gfx.LoadVisualDocGraphics(70000), (std::pair<int, int>{-1, -1})) << "no resource id";
}

TEST(GfxControllerPaths, TheCompactTemplateDecodesToTheCataloguesPath) {
    // The numbers run from one digit to four, so the two ways of building the path must agree on
    // padding and on numbers wider than it.
    for (int n : {1, 9, 28, 99, 100, 1234})
        EXPECT_EQ(GfxController::GetGfxFileName(n), FileController::GetGfxPath(n)) << n;
}

}  // namespace
