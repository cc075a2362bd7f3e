/*
 * Checks the tooltip's geometry, text measuring, scrolling and drawing, without any item or skill
 * data. Most tests build a tooltip by hand through Of, which fills the lines and sets the width
 * directly, and then call Place, Measure or a draw method. Drawing goes to the form's offscreen
 * buffer, which the fixture fills with one light colour so that changed pixels can be told from
 * untouched ones. The fonts are loaded once for the whole suite, before the first test.
 */
#include "interface/Tooltip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "fontgen/FontDir.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

namespace {

using morvane::test::HeadlessForm;
using System::AnsiString;
using Box = Tooltip::Box;

// Light, so that darkening shows, and equal in all three channels, so that comparing the low byte
// alone is enough.
constexpr uint32_t kGround = 0xF0F0F0;

class TooltipTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without a loaded font the width and pixel checks would mean nothing, so the suite stops
        // here if the folder yields none.
        ASSERT_GT(morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR), 0);
    }
    // The form only borrows fonts and graphics, which belong to the fixture.
    void SetUp() override {
        form.WithSurfaces().With<Config>().With<ExtBlts>().With<GfxController>();
        form.Settings().SetExtendedTooltip(true);
        form->Fonts = &fonts;
        graphics = std::make_unique<InterfaceGraphics>();
        graphics->ClearChatPanel();
        form->GfxController->interfaceGraphics = graphics.get();
        Buffer().Fill(0, 0, 640, 480, morvane::gfx::FromColorRef(kGround, Buffer().format));
    }
    // Clears the borrowed pointers first: graphics and fonts are destroyed before the form, which
    // would otherwise be left pointing at them.
    void TearDown() override {
        form->GfxController->interfaceGraphics = nullptr;
        form->Fonts = nullptr;
    }
    morvane::gfx::PixelBuffer& Buffer() { return *form.Offscreen().Buffer; }
    // Converts from the buffer's own pixel format and drops the top byte, so results compare
    // directly with kGround whatever the format is.
    uint32_t At(int x, int y) { return morvane::gfx::ToColorRef(Buffer().Get(x, y), Buffer().format) & 0xFFFFFF; }
    // A tooltip of n lines "line 0" .. with a text width set by hand.
    static Tooltip Of(int n, int width, int baseX = 100, int baseY = 100) {
        Tooltip t(baseX, baseY, 2);
        for (int i = 0; i < n; ++i) {
            t.lines[static_cast<size_t>(i)] = AnsiString("line ") + AnsiString(i);
            t.styles[static_cast<size_t>(i)] = 6;
        }
        t.lineCount = n;
        // Bypasses Measure, so the placement numbers do not depend on the font. A later Measure
        // call replaces this width.
        t.textWidth = width;
        return t;
    }

    HeadlessForm form;
    Fonts fonts{1};
    std::unique_ptr<InterfaceGraphics> graphics;
};

// Height is 8 plus 15 per row with at most six rows: 3 lines give 53, 9 lines give 98. The bottom
// limit acts only once the box passes it, and then lifts the box to the margin: with y 420 and
// height 38 the bottom is 458, past 446, so y becomes 446 - 10 - 38 = 398. At the flip edge, a
// right side of 251 passes 250 and x becomes 151 - 135 = 16, where 135 is the width 100 plus 30
// plus 5.
TEST_F(TooltipTest, Placement) {
    struct Case {
        const char* name;
        int lines;
        bool extended;
        // Applied after Of, so a case changes just the placement inputs it is about.
        void (*set)(Tooltip&);
        Box expected;
    };
    // Base (100, 100), text 80 wide, so w = 100; anchor (0, 0) unless set.
    const Case cases[] = {
        {"plain", 3, true, [](Tooltip&) {}, {100, 100, 100, 53}},
        {"six_rows_at_most", 9, true, [](Tooltip&) {}, {100, 100, 100, 98}},
        {"anchor_adds", 1, true, [](Tooltip& t) { t.SetAnchorX(5), t.SetAnchorY(7); }, {105, 107, 100, 23}},
        {"raise_lifts", 1, true, [](Tooltip& t) { t.SetRaise(3); }, {100, 97, 100, 23}},
        {"setting_off_is_one_row_without_raise_or_limit",
         4,
         false,
         [](Tooltip& t) { t.SetRaise(3), t.SetBottomLimit(110, 10), t.SetVerticalAlign(1); },
         {100, 100, 100, 23}},
        {"bottom_below_limit_moves_up_to_margin",
         2,
         true,
         [](Tooltip& t) { t.SetBottomLimit(446, 10), t.SetAnchorY(320); },
         {100, 446 - 10 - 38, 100, 38}},
        {"bottom_at_limit_stays",
         2,
         true,
         [](Tooltip& t) { t.SetBottomLimit(446, 10), t.SetAnchorY(308); },
         {100, 408, 100, 38}},
        {"bottom_a_pixel_below_margin_stays",
         2,
         true,
         [](Tooltip& t) { t.SetBottomLimit(446, 10), t.SetAnchorY(299); },
         {100, 399, 100, 38}},
        {"centred",
         2,
         true,
         [](Tooltip& t) { t.SetVerticalAlign(2), t.SetBottomLimit(0, 3); },
         {100, 100 - 20, 100, 38}},
        {"above", 2, true, [](Tooltip& t) { t.SetVerticalAlign(1); }, {100, 62, 100, 38}},
        {"crossing_the_flip_edge_flips",
         1,
         true,
         [](Tooltip& t) { t.SetFlipEdge(250, 30), t.SetFlipExtra(5), t.SetAnchorX(51); },
         {51 + 100 - 135, 100, 100, 23}},
        {"touching_the_flip_edge_stays",
         1,
         true,
         [](Tooltip& t) { t.SetFlipEdge(250, 30), t.SetAnchorX(50); },
         {150, 100, 100, 23}},
    };
    for (const Case& c : cases) {
        // Set for every case, since one of them turns the setting off and the next ones need it on
        // again.
        form.Settings().SetExtendedTooltip(c.extended);
        Tooltip t = Of(c.lines, 80);
        c.set(t);
        EXPECT_EQ(t.Place(), c.expected) << c.name;
    }
}

// The first line's own width carries 4 extra pixels. From the seventh line on, 8 more are kept for
// the scroll arrows, and an icon takes 6. With the setting off, the long line at index 3 no longer
// matters.
TEST_F(TooltipTest, MeasureTakesTheWidestLineAndRoomForIconAndArrows) {
    Tooltip t = Of(6, 0);
    t.lines[3] = "a much longer line than the rest";
    t.Measure();
    const int widest = fonts.TextWidth(t.lines[3]);
    ASSERT_GT(widest, fonts.TextWidth(t.lines[0]));
    EXPECT_EQ(t.textWidth, widest) << "six lines need no arrows";
    EXPECT_EQ(t.firstLineWidth, fonts.TextWidth(t.lines[0]) + 4);
    t.lineCount = 7;
    t.Measure();
    EXPECT_EQ(t.textWidth, widest + 8);
    form.Settings().SetExtendedTooltip(false);
    t.lineCount = 2;
    t.elementIcon = 3;
    t.Measure();
    EXPECT_EQ(t.textWidth, t.firstLineWidth + 6) << "only the first line counts with the setting off";
}

TEST_F(TooltipTest, ShowTextAndHide) {
    Tooltip t(10, 10, 1);
    // Set by hand to show who clears it: ShowText leaves it alone, Hide sets it back to 0.
    t.shownId = 42;
    t.ShowText("hello");
    EXPECT_EQ(t.lineCount, 1);
    EXPECT_EQ(t.styles[0], 0);
    EXPECT_EQ(t.shownId, 42) << "a text leaves the id";
    EXPECT_TRUE(t.Hide());
    EXPECT_EQ(t.shownId, 0);
    EXPECT_FALSE(t.Hide()) << "already hidden";
}

// Nine lines in six rows leave three to scroll, so five steps stop at offset 3 and five back stop
// at 0. A step at either end still returns true, because the result says whether the tooltip can
// scroll at all; with six lines it is false.
TEST_F(TooltipTest, Scrolling) {
    Tooltip nine = Of(9, 50);
    form->viewportRedraw = 0;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(nine.ScrollDown());
    EXPECT_EQ(nine.scrollOffset, 3);
    EXPECT_EQ(form->viewportRedraw, 1);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(nine.ScrollUp());
    EXPECT_EQ(nine.scrollOffset, 0);
    Tooltip six = Of(6, 50);
    EXPECT_FALSE(six.ScrollDown());
    EXPECT_FALSE(six.ScrollUp());
    EXPECT_EQ(six.scrollOffset, 0);
}

TEST_F(TooltipTest, TheBackDarkensTheWholeBoxEvenPastTheSheet) {
    const struct {
        const char* name;
        int baseX, baseY, lines, width;
    } cases[] = {
        {"small", 100, 100, 2, 60},
        {"wider_than_the_sheet", 20, 100, 6, 480},
        {"partly_off_the_screen", 600, 460, 3, 60},
    };
    for (const auto& c : cases) {
        // Filled again for each case, or the darkening left by the one before could pass for this
        // one's.
        Buffer().Fill(0, 0, 640, 480, morvane::gfx::FromColorRef(kGround, Buffer().format));
        Tooltip t = Of(c.lines, c.width, c.baseX, c.baseY);
        t.DrawFrame();
        const Box b = t.Place();
        // Last pixels of the box that are still on the screen. For the box at 600, 460 these are
        // 639 and 479.
        const int right = std::min(b.x + b.w, 640) - 1, bottom = std::min(b.y + b.h, 480) - 1;
        // Probes the two corners and a point 460 pixels in. Only the box that is 500 wide reaches
        // that far; the others skip it.
        for (const auto& [x, y] : {std::pair{b.x, b.y}, std::pair{right, bottom}, std::pair{b.x + 460, b.y + 2}}) {
            if (x > right || y > bottom) continue;
            EXPECT_LT(At(x, y) & 0xFF, kGround & 0xFF) << c.name << " at " << x << ", " << y;
        }
        if (b.x > 0) {
            EXPECT_EQ(At(b.x - 1, b.y), kGround) << c.name << ": nothing left of the box";
        }
    }
}

TEST_F(TooltipTest, PinnedLinesStayWhileTheRestScrolls) {
    Tooltip t = Of(9, 200);
    t.lines[0] = "IIIIIIII";
    t.styles[0] = 0;
    t.lines[6] = "IIIIIIII";
    t.styles[6] = 9;
    t.Measure();
    t.ScrollDown();
    t.ScrollDown();
    t.ScrollDown();
    ASSERT_TRUE(fonts.BeginOffscreenIf(1));
    t.DrawString();
    fonts.End();
    const Box b = t.Place();
    // Row 0 keeps line 0 (style 0); row 3 now shows line 6 (style 9).
    auto rowHas = [&](int row, Graphics::TColor colour) {
        // Rows start 4 pixels below the top of the box and are 15 high; text starts 10 pixels in.
        // One pixel of the exact colour is enough.
        for (int y = b.y + 4 + 15 * row; y < b.y + 4 + 15 * row + 15; ++y)
            for (int x = b.x + 10; x < b.x + 10 + 60; ++x)
                if (At(x, y) == (static_cast<uint32_t>(colour) & 0xFFFFFF)) return true;
        return false;
    };
    EXPECT_TRUE(rowHas(0, Tooltip::kStyleColours[0]));
    EXPECT_FALSE(rowHas(0, Tooltip::kStyleColours[9]));
    EXPECT_TRUE(rowHas(3, Tooltip::kStyleColours[9]));
    EXPECT_EQ(fonts.colour, Tooltip::kStyleColours[0]) << "the colour goes back to the default style's";
}

}  // namespace
