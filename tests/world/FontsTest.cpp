/*
 * Draws and measures text on a headless form's 160 by 60 off-screen surface and compares the
 * result with the font library's own figures. The drawing tests start from a surface filled with
 * one ground colour, attach the drawer with a Begin call, draw in red, and count the buffer pixels
 * that no longer hold the ground. Face, size, colour, underline and bold are plain fields that a
 * later measuring or drawing call reads, so they must be set before it. End detaches the surface
 * again. The faces are loaded once for the whole suite into a shared library.
 */
#include "world/Fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "fontgen/FontDir.h"
#include "runtime/graphics/TCanvas.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"

namespace {

using morvane::test::HeadlessForm;

// Raw 0x00RRGGBB, as the buffer holds it. Each channel differs from the red text's, so even a
// faintly blended pixel tends away from this value and counts as ink.
constexpr std::uint32_t kGround = 0x123456;
constexpr Graphics::TColor kRedText = 0x0000FF;  // 0x00BBGGRR: shows as raw 0xFF0000
constexpr std::uint32_t kRedRaw = 0xFF0000;

// What InkIn found in a rectangle. The four bounds are inclusive pixel positions. With no ink they
// keep their inverted start values, left at INT_MAX and right at INT_MIN, so check count before
// relying on them.
struct Ink {
    int count = 0;
    int exact = 0;   // pixels fully in the text colour
    int strong = 0;  // pixels at least half way from the ground to the red text
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
};

class FontsTest : public testing::Test {
protected:
    // Runs once before the suite's first test, because the library is a single shared instance.
    // LoadFolder must report exactly 56, so a change in the set of generated faces has to be
    // matched here.
    static void SetUpTestSuite() {
        ASSERT_EQ(morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR), 56)
            << "the faces are made by the build target morvane_fonts";
    }
    void SetUp() override {
        form.WithSurfaces(kWidth, kHeight);
        Clear();
    }

    void Clear() { Surface().Buffer->Fill(0, 0, kWidth, kHeight, kGround); }
    TDx_DrawSurface& Surface() { return form.Offscreen(); }
    // Scans the rectangle from (x0, y0) up to but not including (x1, y1), clipped to the surface.
    // InkIn(0, 20, kWidth, 40) therefore covers rows 20 to 39, and neighbouring bands never share
    // a row.
    Ink InkIn(int x0, int y0, int x1, int y1) {
        Ink ink;
        for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) {
                const std::uint32_t v = Surface().Buffer->Get(x, y) & 0xFFFFFF;
                if (v == kGround) continue;
                ++ink.count;
                if (v == kRedRaw) ++ink.exact;
                // The midpoint of red 0x12 and 0xFF is about 0x88, and half of the ground's blue
                // 0x56 is 0x2B. Green only has to stay at or below the ground's own 0x34.
                if ((v >> 16) >= 0x88 && ((v >> 8) & 0xFF) <= 0x34 && (v & 0xFF) <= 0x2B) ++ink.strong;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        return ink;
    }
    Ink AllInk() { return InkIn(0, 0, kWidth, kHeight); }
    // Draws one text in face 1 (MS Sans Serif) size 8, red.
    bool Draw(Fonts& fonts, short x, short y, const char* text) {
        // Face, size and colour are set anew on each call and override what the test chose before.
        // Underline and bold are left alone, so a test can set them first and see what the drawing
        // does with them.
        fonts.face = 1;
        fonts.size = 8;
        fonts.colour = kRedText;
        return fonts.DrawString(x, y, text);
    }
    // The result of Find is dereferenced directly, so the suite's faces must be loaded before this
    // is called.
    static const morvane::text::FontFace& SansSerif8() {
        return *morvane::text::FontLibrary::Instance().Find("MS Sans Serif", 8, false);
    }

    static constexpr int kWidth = 160, kHeight = 60;
    // Declared before the drawer, so the drawer is destroyed first, while the form and its surface
    // still exist.
    HeadlessForm form;
    // The 1 makes an enabled drawer; ADisabledDrawerWorksOnlyWhenForced passes 0 instead.
    Fonts fonts{1};
};

TEST_F(FontsTest, DrawsAndMeasuresTextInTheFacesByNumber) {
    const struct {
        const char* name;
        std::uint8_t face;
        std::int16_t size;
        const char* faceName;
    } cases[] = {
        {"arial_7", 0, 7, "Arial"},
        {"sans_serif_8", 1, 8, "MS Sans Serif"},
        {"arial_10", 0, 10, "Arial"},
        {"sans_serif_12", 1, 12, "MS Sans Serif"},
    };
    for (const auto& c : cases) {
        Clear();
        const morvane::text::FontFace* face = morvane::text::FontLibrary::Instance().Find(c.faceName, c.size, false);
        ASSERT_NE(face, nullptr) << c.name;
        ASSERT_TRUE(fonts.BeginOffscreen()) << c.name;
        fonts.face = c.face;
        fonts.size = c.size;
        fonts.colour = kRedText;
        const int width = fonts.TextWidth("Morvane"), height = fonts.TextHeight("Morvane");
        EXPECT_EQ(width, face->Width("Morvane")) << c.name;
        EXPECT_EQ(height, face->height) << c.name;
        EXPECT_TRUE(fonts.DrawString(10, 5, "Morvane")) << c.name;
        EXPECT_TRUE(fonts.End()) << c.name;
        const Ink ink = AllInk();
        ASSERT_GT(ink.count, 0) << c.name;
        EXPECT_GT(ink.strong, 0) << c.name << ": in the current colour";
        EXPECT_GE(ink.left, 10) << c.name;
        // The right bound is inclusive, so text starting at 10 with width w may ink column 10 + w
        // - 1 at most.
        EXPECT_LT(ink.right, 10 + width) << c.name;
        EXPECT_GE(ink.top, 5) << c.name;
        EXPECT_LT(ink.bottom, 5 + height) << c.name;
        // A filled background would ink the full width * height box, while strokes alone stay
        // below half of it.
        EXPECT_LT(ink.count, width * height / 2) << c.name << ": no background is filled behind the text";
    }
}

// Two ways of having no face are kept apart. Number 2 selects a face without glyphs, which
// measures 0 and still lets DrawString succeed; number 3 selects nothing, so the face used last
// stays in force.
TEST_F(FontsTest, AFaceWithoutPreRenderedGlyphsDrawsNothingAndAnUnknownNumberKeepsTheLastFace) {
    ASSERT_TRUE(fonts.BeginOffscreen());
    fonts.size = 8;
    fonts.face = 2;  // Forte: not among the pre-rendered faces
    EXPECT_EQ(fonts.TextWidth("Morvane"), 0);
    EXPECT_TRUE(fonts.DrawString(10, 5, "Morvane"));
    EXPECT_EQ(AllInk().count, 0);
    fonts.face = 1;
    const int sansSerif = fonts.TextWidth("Morvane");
    // The measuring just above made face 1 the last one used, which is why the same width is
    // expected here.
    fonts.face = 3;
    EXPECT_EQ(fonts.TextWidth("Morvane"), sansSerif);
    fonts.face = 0;
    EXPECT_NE(fonts.TextWidth("Morvane"), sansSerif) << "Arial 8 measures otherwise";
    fonts.End();
}

TEST_F(FontsTest, UnderlineAndBoldHoldForOneDrawingOnly) {
    const int row = SansSerif8().underlineOffset;
    ASSERT_TRUE(fonts.BeginOffscreen());
    // The comma operator sets face and size before TextWidth reads them. The three drawings that
    // follow start at rows 0, 20 and 40, so one surface holds them in separate bands.
    const int width = (fonts.face = 1, fonts.size = 8, fonts.TextWidth("HHH"));
    const Ink regular = (Draw(fonts, 5, 0, "HHH"), InkIn(0, 0, kWidth, 20));
    fonts.underline = 1;
    EXPECT_TRUE(Draw(fonts, 5, 20, "HHH"));
    EXPECT_EQ(fonts.underline, 0);
    // A rectangle one row high at the underline's offset. Every pixel across the text's width must
    // be pure red, so the line has no gaps between letters and no blended pixels.
    EXPECT_EQ(InkIn(5, 20 + row, 5 + width, 21 + row).exact, width) << "underlined across the text's width";
    EXPECT_TRUE(Draw(fonts, 5, 40, "HHH"));
    EXPECT_EQ(InkIn(5, 40 + row, 5 + width, 41 + row).count, 0) << "the next drawing is not underlined";
    fonts.End();

    // The bold part reuses the first two bands, so the earlier drawings must go first.
    Clear();
    ASSERT_TRUE(fonts.BeginOffscreen());
    fonts.bold = 1;
    EXPECT_TRUE(Draw(fonts, 5, 0, "HHH"));
    EXPECT_EQ(fonts.bold, 0);
    const Ink bold = InkIn(0, 0, kWidth, 20);
    EXPECT_TRUE(Draw(fonts, 5, 20, "HHH"));
    const Ink after = InkIn(0, 20, kWidth, 40);
    fonts.End();
    EXPECT_GT(bold.count, regular.count) << "bold strokes are wider";
    EXPECT_EQ(after.count, regular.count) << "the next drawing is regular";
}

TEST_F(FontsTest, DrawingWithoutABeginFailsAndKeepsTheUnderlineForLater) {
    fonts.underline = 1;
    // A refused drawing must not use up the underline. The flag stays 1 through the measuring
    // below and is spent by the first drawing that succeeds.
    EXPECT_FALSE(Draw(fonts, 5, 5, "HHH"));
    EXPECT_EQ(fonts.underline, 1);
    EXPECT_EQ(AllInk().count, 0);
    EXPECT_FALSE(fonts.End()) << "no context was held";

    fonts.face = 1;
    fonts.size = 8;
    fonts.bold = 1;
    const int measured = fonts.TextWidth("HHH");
    EXPECT_EQ(measured, SansSerif8().Width("HHH")) << "measuring needs no begin and takes the regular face";
    EXPECT_EQ(fonts.TextHeight("HHH"), SansSerif8().height);

    const int row = SansSerif8().underlineOffset;
    ASSERT_TRUE(fonts.BeginOffscreen());
    // Bold is switched off by hand so that the text is drawn in the regular face, whose width was
    // measured above.
    fonts.bold = 0;
    EXPECT_TRUE(Draw(fonts, 5, 5, "HHH"));
    fonts.End();
    EXPECT_EQ(InkIn(5, 5 + row, 5 + measured, 6 + row).exact, measured) << "the kept underline is drawn";
}

TEST_F(FontsTest, BeginOffscreenIfIgnoresItsArgumentAndBeginOnTakesAnySurface) {
    for (unsigned char argument : {0, 1, 255}) {
        Clear();
        ASSERT_TRUE(fonts.BeginOffscreenIf(argument)) << int(argument);
        EXPECT_TRUE(Draw(fonts, 5, 5, "HHH"));
        EXPECT_TRUE(fonts.End()) << int(argument);
        EXPECT_GT(AllInk().count, 0) << int(argument);
    }
    Clear();
    auto label = form.Surface(40, 20);
    label->Buffer->Fill(0, 0, 40, 20, kGround);
    ASSERT_TRUE(fonts.BeginOn(label.get()));
    EXPECT_TRUE(Draw(fonts, 1, 1, "HHH"));
    EXPECT_TRUE(fonts.End());
    EXPECT_EQ(AllInk().count, 0) << "not on the off-screen surface";
    // The text starts at (1, 1), so this pixel is one column right of its origin and three rows
    // down.
    EXPECT_NE(label->Buffer->Get(2, 4) & 0xFFFFFF, kGround);
    EXPECT_EQ(label->DeviceContext, nullptr) << "End gave the context back";
}

TEST_F(FontsTest, ASurfaceThatRefusesItsContextLeavesNothingAttached) {
    HDC held = nullptr;
    // The test takes the surface's context itself, which makes the drawer's own attempt fail.
    ASSERT_TRUE(Surface().GetDC(&held));
    EXPECT_FALSE(fonts.BeginOffscreen());
    EXPECT_EQ(fonts.GetCanvas()->Handle, nullptr);
    EXPECT_FALSE(Draw(fonts, 5, 5, "HHH"));
    EXPECT_FALSE(fonts.End());
    // End must not release a context that the drawer never obtained; the one held here belongs to
    // the test.
    EXPECT_EQ(Surface().DeviceContext, held);
    Surface().ReleaseDC(held);
    EXPECT_EQ(AllInk().count, 0);
}

// A disabled drawer reports success from Begin, drawing and End without touching the surface, so
// the usual call sequence still runs through. Measuring gives 0.
TEST_F(FontsTest, ADisabledDrawerWorksOnlyWhenForced) {
    Fonts disabled(0);
    EXPECT_TRUE(disabled.BeginOffscreen());
    disabled.underline = 1;
    EXPECT_TRUE(Draw(disabled, 5, 5, "HHH"));
    EXPECT_EQ(disabled.underline, 0) << "cleared though nothing is drawn";
    EXPECT_EQ(disabled.TextWidth("HHH"), 0);
    EXPECT_EQ(disabled.TextHeight("HHH"), 0);
    EXPECT_TRUE(disabled.End());
    EXPECT_EQ(AllInk().count, 0);
    EXPECT_EQ(Surface().DeviceContext, nullptr) << "no context was taken";

    // This Begin forces the drawer, which then measures and draws as an enabled one would until
    // End resets forced to 0.
    ASSERT_TRUE(disabled.Begin(0, 1, &Surface()));
    EXPECT_GT(disabled.TextWidth("HHH"), 0);
    EXPECT_TRUE(Draw(disabled, 5, 5, "HHH"));
    EXPECT_TRUE(disabled.End());
    EXPECT_EQ(disabled.forced, 0);
    EXPECT_GT(AllInk().count, 0);
    EXPECT_EQ(disabled.TextWidth("HHH"), 0) << "End ends the forcing";
}

TEST_F(FontsTest, DarkenColorHalvesEachChannel) {
    // Each channel is halved by itself and rounded down, so 0xFF becomes 0x7F and 0x01 becomes 0.
    // Shifting 0x010101 as one number would give 0x008080, with bits spilling into the channel
    // below; that row catches it.
    const struct {
        std::uint32_t colour, darkened;
    } cases[] = {
        {0xFFFFFF, 0x7F7F7F}, {0x808080, 0x404040}, {0x010101, 0x000000}, {0x0000FF, 0x00007F}, {0xFF00FF, 0x7F007F},
    };
    for (const auto& c : cases) {
        fonts.colour = static_cast<Graphics::TColor>(c.colour);
        fonts.DarkenColor();
        EXPECT_EQ(static_cast<std::uint32_t>(fonts.colour), c.darkened) << std::hex << c.colour;
    }
}

}  // namespace
