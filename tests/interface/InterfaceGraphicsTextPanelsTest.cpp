/*
 * Checks by pixel that the setting, news and help panels draw the right picture cells at the right
 * places on the offscreen screen. The fixture fills cells of the icon sheets with flat colours and
 * the screen with a background; a test then sets controller state, calls a draw method and reads
 * pixels back. The state lives in the panel controllers reached through the form's
 * AnimationController, and the draw methods take no arguments, so a state change shows up only
 * after another draw call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/win32/Modules.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"

namespace {

using morvane::gfx::Rect;
using IG = InterfaceGraphics;

constexpr std::uint32_t kScreen = 0x102030;
// One colour a cell, so that a probe tells which cell was drawn.
constexpr std::uint32_t kMarker = 0x4080C0, kMarkerLit = 0xC08040;
constexpr std::uint32_t kHelp = 0x30A030, kHelpLit = 0xA030A0;
constexpr std::uint32_t kIcon = 0xE0E020, kThumb = 0x20E0E0;
constexpr std::uint32_t kDown = 0x602020, kDownLit = 0xE06060, kUp = 0x206020, kUpLit = 0x60E060;

class TextPanelDrawing : public testing::Test {
protected:
    void SetUp() override {
        morvane::legacy::ResetModulesForTests();
        form.WithSurfaces().With<GfxVault>().With<GfxTransfers>().With<AnimationController>();
        graphics = std::make_unique<IG>();
        graphics->LoadSmallIcons(nullptr, 132);  // missing, but keyed all the same
        Paint(graphics->controlSheet, {0, 0, 19, 15}, kMarker);
        Paint(graphics->controlSheet, {19, 0, 38, 15}, kMarkerLit);
        Paint(graphics->smallButtons, {0, 0, 31, 16}, kHelp);
        Paint(graphics->smallButtons, {0, 16, 31, 32}, kHelpLit);
        Paint(graphics->smallIcons, {0, 13, 13, 26}, kIcon);
        Paint(graphics->smallIcons, {1, 14, 2, 15}, 0);  // the key shows the screen through
        Paint(graphics->scrollIcons, {0, 0, 16, 15}, kThumb);
        Paint(graphics->scrollIcons, {0, 15, 16, 30}, kDown);
        Paint(graphics->scrollIcons, {0, 30, 16, 45}, kDownLit);
        Paint(graphics->scrollIcons, {0, 45, 16, 60}, kUp);
        Paint(graphics->scrollIcons, {0, 60, 16, 75}, kUpLit);
        Paint(&form.Offscreen(), {0, 0, 640, 480}, kScreen);
    }
    void TearDown() override {
        // Goes first, while the vault and the modules it was set up with still stand; the modules
        // are reset last.
        graphics.reset();
        form->GfxVault->CloseAllLibraries();
        morvane::legacy::ResetModulesForTests();
    }
    static void Paint(TDx_DrawSurface* s, const Rect& r, std::uint32_t colour) {
        // Right and bottom edges are exclusive: {0, 0, 19, 15} fills columns 0 to 18, and the lit
        // cell starts at 19. The colour is converted to the surface's own pixel format, and Screen
        // converts it back.
        s->Buffer->Fill(r.left, r.top, r.right, r.bottom, morvane::gfx::FromColorRef(colour, s->Buffer->format));
    }
    std::uint32_t Screen(int x, int y) {
        const TDx_DrawSurface& s = form.Offscreen();
        return morvane::gfx::ToColorRef(s.Buffer->Get(x, y), s.Buffer->format) & 0xFFFFFF;
    }
    InterfaceController& Panels() { return *form->AnimationController->panelOwner; }

    morvane::test::HeadlessForm form;
    std::unique_ptr<IG> graphics;
};

TEST_F(TextPanelDrawing, TheHoveredSettingButtonIsLitAndTheOthersPlain) {
    const struct {
        int x, y;
    } kButtons[] = {{317, 355}, {317, 373}, {317, 391}, {317, 409}, {317, 427},
                    {557, 355}, {557, 373}, {557, 391}, {557, 409}, {557, 427}};
    // 0 hovers nothing, 7 is a button of the right-hand column (index 6, at 557, 373), and 11 is
    // the help button, numbered after the ten markers.
    for (int hovered : {0, 7, 11}) {
        Panels().settings->hovered = hovered;
        graphics->DrawSettingMarkers();
        for (int b = 0; b < 10; ++b) {
            const std::uint32_t want = b + 1 == hovered ? kMarkerLit : kMarker;
            EXPECT_EQ(Screen(kButtons[b].x, kButtons[b].y), want) << b + 1 << " with " << hovered;
            // The last pixel of the 19 by 15 cell, so that together with the first one it pins
            // both position and size.
            EXPECT_EQ(Screen(kButtons[b].x + 18, kButtons[b].y + 14), want) << b + 1 << " with " << hovered;
        }
        EXPECT_EQ(Screen(556, 330), hovered == 11 ? kHelpLit : kHelp) << hovered;
        EXPECT_EQ(Screen(586, 345), hovered == 11 ? kHelpLit : kHelp) << hovered;
    }
    EXPECT_EQ(Screen(336, 355), kScreen) << "a marker is 19 px wide";
}

TEST_F(TextPanelDrawing, NewsIconsMarkEachVisibleItemsFirstLineAndTheHintLightsTheDownArrow) {
    NewslistController& news = *Panels().newslist;
    news.measure = [](const System::AnsiString&) { return 10; };
    for (int i = 0; i < 6; ++i) news.AddNewsItem("item");  // 11 lines, items on the even ones
    news.ScrollDown();                                     // the top is line 1
    graphics->DrawNewsList();
    for (int k = 0; k < 7; ++k) {
        const bool first = (k + 1) % 2 == 0;
        EXPECT_EQ(Screen(110, 350 + 14 * k + 5), first ? kIcon : kScreen) << "row " << k;
    }
    // The keyed pixel is one right and one down from the icon's corner; row 1's icon has its
    // corner at (108, 364), which puts the pixel at (109, 365).
    EXPECT_EQ(Screen(109, 351 + 14), kScreen) << "black in the icon is the key";
    EXPECT_EQ(Screen(570, 366 + news.GetScrollThumbOffset()), kThumb);
    EXPECT_EQ(news.GetScrollThumbOffset(), 12);

    news.StartScrollHint();
    for (int step = 0; step < 5; ++step) {
        news.Tick();
        graphics->DrawNewsScrollButtons();
        // The expected colour follows the controller's own answer at each step, so the test does
        // not fix how long the hint stays lit.
        EXPECT_EQ(Screen(570, 440), news.IsScrollHintVisible() ? kDownLit : kDown) << step;
        EXPECT_EQ(Screen(570, 355), kUp) << step;
    }
    news.scroll.upHover = 1;
    graphics->DrawNewsScrollButtons();
    EXPECT_EQ(Screen(570, 355), kUpLit);
}

TEST_F(TextPanelDrawing, HelpIconsFollowTheIconFlagsAndItsArrowsOnlyTheHover) {
    HelpController& help = *Panels().help;
    help.AddText("plain", "", false, false);
    help.AddText("a link", "faq", false, false);
    help.AddText("quiet", "", false, true);
    graphics->DrawHelpList();
    // The three texts lie 14 px apart. Only the plain one has an icon: the second has a link and
    // the third has its last flag set.
    EXPECT_EQ(Screen(110, 355), kIcon);
    EXPECT_EQ(Screen(110, 369), kScreen);
    EXPECT_EQ(Screen(110, 383), kScreen);
    graphics->DrawHelpScrollButtons();
    EXPECT_EQ(Screen(570, 440), kDown);
    help.scroll.downHover = 1;
    graphics->DrawHelpScrollButtons();
    EXPECT_EQ(Screen(570, 440), kDownLit);
}

}  // namespace
