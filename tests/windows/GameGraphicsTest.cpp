/*
 * Checks how sprites are copied and blended into the game view, a 620 by 300 area whose first
 * pixel is screen point (9, 8), and how the interface pictures get their sizes and bitmaps. The
 * fixture's sprite has pixels that name their own place, so one probe on the screen tells which
 * source pixel landed there, and a count of changed pixels tells how much was drawn. One table of
 * positions serves the plain copy and both blends, which holds them to the same pixels. Loading
 * runs through a module built in memory and registered in a module list that is emptied before and
 * after each fixture test.
 */
#include "windows/GameGraphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>

#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/win32/Modules.h"
#include "tests/support/DibWriter.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PeWriter.h"
#include "world/ExtBlts.h"
#include "world/GfxTransfers.h"

namespace {

using morvane::gfx::Rect;
using morvane::test::DibWriter;
using morvane::test::HeadlessForm;
using morvane::test::PeWriter;

// No sprite pixel equals this colour, nor does a half blend of one with it: blue is 0x60 here and
// at most 1 in the sprite, so a blend brings it down to 48. Changed relies on that to count every
// drawn pixel.
constexpr uint32_t kGround = 0x204060;
constexpr int kSide = 64;

// A sprite pixel names its place: red the column, green the row, blue 1 so
// that none is black; (5, 5) is black, the key.
uint32_t SpritePixel(int x, int y) {
    if (x == 5 && y == 5) return 0;
    // Columns and rows stop at 63, so each fits its own byte without a mask.
    return static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | 1u;
}

// Holds the form, the sprite and the transfers that the drawing code reaches through the form.
// Each test starts with an unbroken ground on the off-screen surface and with black as the
// sprite's source key.
class GameGraphicsTest : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces().With<ExtBlts>();
        // The form gets only the address of the fixture's own object, which TearDown has to take
        // back.
        form->GfxTransfers = &transfers;
        morvane::legacy::ResetModulesForTests();
        sprite = form.Surface(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) sprite->Buffer->Set(x, y, SpritePixel(x, y));
        TDDColorKey black(nullptr);
        sprite->SetColorKey(kColorKeySourceBlt, &black);
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
    }
    void TearDown() override {
        // Members go in reverse order, so transfers is destroyed before form; without this the
        // form would be left holding a dead address.
        form->GfxTransfers = nullptr;
        morvane::legacy::ResetModulesForTests();
    }

    // The module's handle number, as the graphics controller passes it on.
    int Module(const PeWriter& pe) {
        // The bytes of the written file are parsed into resources, wrapped in a module object and
        // handed to the module list. The loaders take the resulting handle as an int, hence the
        // two casts.
        auto image = std::make_shared<const morvane::res::PeResources>(pe.Write());
        const HMODULE h = morvane::legacy::AddModule(std::make_unique<morvane::legacy::ModuleObject>(std::move(image)));
        return static_cast<int>(reinterpret_cast<std::uintptr_t>(h));
    }
    uint32_t Screen(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    // Scans the whole screen and not just the view, so a pixel drawn outside the view is counted
    // too and spoils the expected number.
    int Changed() {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += Screen(x, y) != kGround;
        return n;
    }

    HeadlessForm form;
    GfxTransfers transfers;
    std::unique_ptr<TDx_DrawSurface> sprite;
};

// Where a 64 x 64 sprite placed at view point (x, y) shows: a screen point
// and the sprite pixel found there, and how many screen pixels change (the
// key pixel, when inside, is one fewer).
struct ClipRow {
    const char* name;
    // A view point, not a screen point: 9 and 8 are added to reach the screen, so view column 600
    // is screen column 609 and has 20 columns left before the edge at 629.
    int x, y;
    // The answer of the visibility test, which is looser than the clipping. Column 625 is past the
    // 620 columns of the view and still counts as in view, though nothing is drawn; column 630
    // does not.
    bool inView;
    int screenX, screenY, spriteX, spriteY;  // a probe; spriteX < 0: ground there
    // The product of the columns and rows left, less one where the key pixel (5, 5) is among them.
    // Cut by 10 on the left, 54 * 64 pixels remain and the key pixel has gone with the cut, so
    // nothing is taken off.
    int changed;
};

// clang-format off
constexpr ClipRow kClipRows[] = {
    {"wholly inside",                100, 50,  true,  109, 58,  0,  0,  64 * 64 - 1},
    {"cut on the left",              -10, 0,   true,  9,   8,   10, 0,  54 * 64},
    {"cut on the left, not before",  -10, 0,   true,  8,   8,   -1, 0,  54 * 64},
    {"cut on the right",             600, 0,   true,  609, 8,   0,  0,  20 * 64 - 1},
    {"cut on the right at its end",  600, 0,   true,  628, 8,   19, 0,  20 * 64 - 1},
    {"cut on the right, not after",  600, 0,   true,  629, 8,   -1, 0,  20 * 64 - 1},
    {"cut at the top",               0,   -20, true,  9,   8,   0,  20, 64 * 44},
    {"cut at the bottom",            0,   280, true,  9,   307, 0,  19, 64 * 20 - 1},
    {"cut at the bottom, not below", 0,   280, true,  9,   308, -1, 0,  64 * 20 - 1},
    {"cut at two sides",             -30, -40, true,  9,   8,   30, 40, 34 * 24},
    {"past the right, still in view", 625, 0,  true,  629, 8,   -1, 0,  0},
    {"past the bottom, still in view", 0, 305, true,  9,   307, -1, 0,  0},
    {"ends on the top edge",         0,   -64, true,  9,   8,   -1, 0,  0},
    {"ends left of the left edge",   -65, 0,   false, 9,   8,   -1, 0,  0},
    {"right of the view",            630, 0,   false, 629, 8,   -1, 0,  0},
    {"below the view",               0,   309, false, 9,   307, -1, 0,  0},
    {"far to the left",              INT_MIN + 3, 0, false, 9, 8, -1, 0, 0},
    {"far to the right",             INT_MAX, 0, false, 629, 8, -1, 0, 0},
};
// clang-format on

TEST_F(GameGraphicsTest, ClippedCopiesShowOnlyWhatLiesInTheView) {
    GameGraphics g;
    for (const ClipRow& r : kClipRows) {
        // Changed compares with plain ground, so what the previous row drew has to be wiped.
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
        const Rect whole{0, 0, kSide, kSide};
        // The last rows of the table put the sprite near the ends of int. INT_MAX plus a width of
        // 64 does not fit an int, so the visibility test must reach its answer without such a sum.
        EXPECT_EQ(GameGraphics::IsInView(r.x, r.y, whole), r.inView) << r.name;
        EXPECT_EQ(g.BlitClipped(r.x, r.y, sprite.get(), whole), r.inView) << r.name;
        const uint32_t expected = r.spriteX < 0 ? kGround : SpritePixel(r.spriteX, r.spriteY);
        EXPECT_EQ(Screen(r.screenX, r.screenY), expected) << r.name;
        EXPECT_EQ(Changed(), r.changed) << r.name;
    }
}

// Runs the same positions through both blends. At an alpha of 128 and at one half the key pixel
// stays hidden, and each other pixel in the view changes, so the counts of the plain copy hold
// again.
TEST_F(GameGraphicsTest, ClippedBlendsCoverTheSamePixels) {
    GameGraphics g;
    const Rect whole{0, 0, kSide, kSide};
    for (const ClipRow& r : kClipRows) {
        for (int half = 0; half < 2; ++half) {
            form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
            const bool drawn = half ? g.BlitClippedHalfBlend(r.x, r.y, sprite.get(), whole)
                                    : g.BlitClippedAlpha(r.x, r.y, sprite.get(), whole, 128);
            // The blends also give up when nothing is left of the height.
            EXPECT_EQ(drawn, r.inView && GameGraphics::ClipSourceRect(r.x, r.y, whole).Height() > 0) << r.name;
            EXPECT_EQ(Changed(), r.changed) << r.name << (half ? ", half" : ", alpha");
            if (r.spriteX < 0) continue;
            const uint32_t s = SpritePixel(r.spriteX, r.spriteY);
            uint32_t expected = 0;
            for (int shift : {0, 8, 16}) {
                const int d = static_cast<int>(kGround >> shift & 0xFF), c = static_cast<int>(s >> shift & 0xFF);
                // The half blend halves each side before adding, while the alpha blend moves by a
                // share of the difference, rounded down. For blue 96 under sprite blue 1 that is
                // 48 + 0 and 96 + (-12160 >> 8) = 96 - 48, so 48 both ways.
                const int v = half ? d / 2 + c / 2 : d + (((c - d) * 128) >> 8);
                expected |= static_cast<uint32_t>(v) << shift;
            }
            EXPECT_EQ(Screen(r.screenX, r.screenY), expected) << r.name << (half ? ", half" : ", alpha");
        }
    }
}

TEST_F(GameGraphicsTest, APartOfTheSheetIsCutAndClipped) {
    GameGraphics g;
    // Column 20..40, rows 10..30 of the sprite, 5 columns of it left of the view.
    EXPECT_TRUE(g.BlitClipped(-5, 0, sprite.get(), Rect{20, 10, 40, 30}));
    // Five columns are lost on the left, so the first one shown is 20 + 5 = 25, and the row is
    // still the part's first, 10.
    EXPECT_EQ(Screen(9, 8), SpritePixel(25, 10));
    EXPECT_EQ(Screen(9 + 14, 8 + 19), SpritePixel(39, 29));
    // No pixel is taken off for the key, because (5, 5) lies outside the part copied.
    EXPECT_EQ(Changed(), 15 * 20);
    // A rectangle reaching past the sheet is refused whole.
    form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
    // The result tells whether the place is in view, not whether pixels were copied: it is true
    // here although 80 passes the sheet's 64 and nothing is drawn.
    EXPECT_TRUE(g.BlitClipped(0, 0, sprite.get(), Rect{40, 40, 80, 80}));
    EXPECT_EQ(Changed(), 0);
    // A width of -1 at column 0 ends at -1, just as a 64 wide sprite at -65 does, and that counts
    // as out of view.
    EXPECT_FALSE(g.BlitClipped(0, 0, nullptr, Rect{0, 0, -1, -1}));
}

// A key whose range is empty hides nothing: the clipped copy draws every
// pixel, the black one too, as the surface's own keyed copy does.
TEST_F(GameGraphicsTest, AKeyThatHidesNothingDrawsEveryPixel) {
    TDDColorKey empty(nullptr);
    // With low above high no colour can fall inside the range.
    empty.low = 1;
    empty.high = 0;
    sprite->SetColorKey(kColorKeySourceBlt, &empty);
    GameGraphics g;
    // Two columns are cut off so that the copy really is a clipped one; 62 * 64 pixels must then
    // change, with none missing for the black one.
    EXPECT_TRUE(g.BlitClipped(-2, 0, sprite.get(), Rect{0, 0, kSide, kSide}));
    EXPECT_EQ(Changed(), 62 * 64);
    EXPECT_EQ(Screen(9 + 3, 8 + 5), 0u);
}

// The off-screen surface drawn into the view from itself, overlapping:
// the same as drawing from a copy of it taken first.
TEST_F(GameGraphicsTest, ACopyOfTheViewOntoItselfReadsTheSourceFirst) {
    TDx_DrawSurface& screen = form.Offscreen();
    // Each pixel that is not black holds its own column and row, since rows up to 479 fit below
    // bit 12, so any misplaced pixel shows. Each fifth pixel along a row is black, which brings
    // the key into play.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            screen.Buffer->Set(x, y, (x + 7 * y) % 5 ? static_cast<uint32_t>(x << 12 | y) : 0);
    TDDColorKey black(nullptr);
    screen.SetColorKey(kColorKeySourceBlt, &black);
    auto copy = form.Surface(640, 480);
    *copy->Buffer = *screen.Buffer;
    copy->SetColorKey(kColorKeySourceBlt, &black);
    auto expected = form.Surface(640, 480);
    *expected->Buffer = *screen.Buffer;

    GameGraphics g;
    // Read from screen (0, 0) and written from (14, 11), the two areas overlap, so a plain copy
    // from the top left would read pixels it had already overwritten.
    const Rect from{0, 0, 100, 70};  // lands below and right of where it is read
    EXPECT_TRUE(g.BlitClipped(5, 3, &screen, from));
    // BlitClipped draws onto whichever surface the form names, so naming another one sends the
    // reference drawing there. The form's own surface is put back before expected goes out of
    // scope.
    form->OffscreenSurface = expected.get();
    EXPECT_TRUE(g.BlitClipped(5, 3, copy.get(), from));
    form->OffscreenSurface = &screen;
    EXPECT_EQ(screen.Buffer->pixels, expected->Buffer->pixels);
}

TEST(GameGraphicsRules, RectanglesByTheirRules) {
    struct Row {
        const char* name;
        Rect got, expected;
    };
    // Buttons repeat every 91 columns and 29 rows, and popup items every 15 rows. A list body is
    // 125 high plus 23 a row, 125 + 3 * 23 = 194, and stops at 240, where footers of 60 rows
    // begin. Icons stand nine to a row in steps of 31: icon 26 is column 8 of row 2, at (248,
    // 353).
    const Row rows[] = {
        {"first button", GameGraphics::GetButtonRect(0, 0), {0, 0, 90, 28}},
        {"last button", GameGraphics::GetButtonRect(9, 1), {91, 261, 181, 289}},
        {"popup item 0", GameGraphics::GetPopupItemRect(0), {109, 9, 169, 24}},
        {"popup item 3", GameGraphics::GetPopupItemRect(3), {109, 54, 169, 69}},
        {"list body of 0 rows", GameGraphics::GetListBoxBodyRect(0), {0, 0, 330, 125}},
        {"list body of 3 rows", GameGraphics::GetListBoxBodyRect(3), {0, 0, 330, 194}},
        {"list body of 4 rows", GameGraphics::GetListBoxBodyRect(4), {0, 0, 330, 217}},
        {"list body of 5 rows is the whole", GameGraphics::GetListBoxBodyRect(5), {0, 0, 330, 240}},
        {"list body of 7 rows", GameGraphics::GetListBoxBodyRect(7), {0, 0, 330, 240}},
        {"list footer 0", GameGraphics::GetListBoxFooterRect(0), {0, 240, 330, 300}},
        {"list footer 2", GameGraphics::GetListBoxFooterRect(2), {0, 360, 330, 420}},
        {"icon 0", GameGraphics::GetIconRect(0), {0, 291, 32, 322}},
        {"icon 10", GameGraphics::GetIconRect(10), {31, 322, 63, 353}},
        {"icon 26", GameGraphics::GetIconRect(26), {248, 353, 280, 384}},
        {"clip on the left", GameGraphics::ClipSourceRect(-10, 0, {100, 0, 164, 64}), {110, 0, 164, 64}},
        {"clip on the right", GameGraphics::ClipSourceRect(600, 0, {100, 0, 164, 64}), {100, 0, 120, 64}},
        {"clip at both ends", GameGraphics::ClipSourceRect(-10, -10, {0, 0, 700, 400}), {10, 10, 630, 310}},
        {"clip past the right is raised to 0", GameGraphics::ClipSourceRect(625, 0, {0, 0, 64, 64}), {0, 0, 0, 64}},
        {"clip past the bottom is raised to 0", GameGraphics::ClipSourceRect(0, 305, {0, 0, 64, 64}), {0, 0, 64, 0}},
        {"clip past the right inverts", GameGraphics::ClipSourceRect(625, 0, {10, 0, 74, 64}), {10, 0, 5, 64}},
    };
    // In the clip rows a right edge past the view is pulled back but never below 0, and the left
    // edge is not consulted. At column 625 it moves to 620 - 625 = -5: from left 0 that is raised
    // to 0, from left 10 it gives 5 and an inverted rectangle.
    for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.name;
}

TEST_F(GameGraphicsTest, SurfacesAreMadeAtTheirSizesTheHighlightWhite) {
    GameGraphics g;
    struct Row {
        const char* name;
        TDx_DrawSurface* surface;
        int width, height;
    };
    const Row rows[] = {
        {"message box", g.messageBoxBackground, 290, 125},
        {"text box", g.textBoxBackground, 290, 189},
        {"input box", g.inputBoxBackground, 265, 148},
        {"list box", g.listBoxBackground, 385, 420},
        {"popup menu", g.popupMenu, 284, 137},
        {"buttons", g.buttonSheet, 182, 290},
        {"captcha", g.captchaBackground, 225, 185},
        {"picture document", g.visualDocBackground, 420, 290},
        {"paperdoll", g.paperdollBackground, 405, 580},
        {"hotkey bar", g.spareSurface, 455, 170},
        {"book", g.spareSurface2, 405, 290},
        {"highlight", g.highlight, 232, 36},
    };
    for (const Row& r : rows) {
        // Stops the test here when a surface was not made, since the next lines read its buffer.
        ASSERT_TRUE(r.surface->Created) << r.name;
        EXPECT_EQ(r.surface->Buffer->width, r.width) << r.name;
        EXPECT_EQ(r.surface->Buffer->height, r.height) << r.name;
    }
    // The first and the last pixel of the 232 by 36 surface stand for the whole fill.
    EXPECT_EQ(g.highlight->Buffer->Get(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(g.highlight->Buffer->Get(231, 35) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(g.darkFill->fillColor, 0x080808u);
}

// A picture loads at (0, 0) of its surface; a missing, broken or absent one
// leaves the surface blank, and the keyed sheets keyed all the same.
TEST_F(GameGraphicsTest, LoadersDrawTheirBitmapOrLeaveTheSurfaceBlank) {
    DibWriter picture(4, 3, 24);
    // Twelve different colours, so a flipped or shifted picture cannot pass: the last pixel (3, 2)
    // holds 0x102030 + 3 + 4 * 2, the 11 looked for below.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.Pixel(x, y, 0x102030 + static_cast<uint32_t>(x + 4 * y));
    DibWriter broken(4, 3, 24);
    broken.DropRows(2);
    DibWriter wide(300, 200, 24);  // larger than every surface it is tried on
    // Only the bottom row is green. Were the bitmap squeezed into the surface or aligned to its
    // bottom, green would show in the surface's last row; cut off, it does not.
    for (int x = 0; x < 300; ++x) wide.Pixel(x, 199, 0x00FF00);
    const int file = Module(PeWriter()
                                .AddBitmap(115, picture.Packed())
                                .AddBitmap(123, picture.Packed())
                                .AddBitmap(125, broken.Packed())
                                .AddBitmap(141, wide.Packed()));
    GameGraphics g;
    struct Row {
        const char* name;
        // Pairs each loader with the surface it fills, so one loop can run them all.
        bool (GameGraphics::*load)(int, int);
        TDx_DrawSurface* GameGraphics::*surface;
        int module;
        int bitmap;
        bool loaded;
        bool keyed;
    };
    const Row rows[] = {
        {"message box", &GameGraphics::LoadMessageBoxBackground, &GameGraphics::messageBoxBackground, file, 123, true,
         false},
        {"button sheet", &GameGraphics::LoadButtonSheet, &GameGraphics::buttonSheet, file, 115, true, true},
        {"text box from a broken bitmap", &GameGraphics::LoadTextBoxBackground, &GameGraphics::textBoxBackground, file,
         125, false, false},
        {"popup menu from a larger bitmap", &GameGraphics::LoadPopupMenu, &GameGraphics::popupMenu, file, 141, true,
         true},
        {"popup menu missing", &GameGraphics::LoadPopupMenu, &GameGraphics::popupMenu, file, 999, false, true},
        {"hotkey bar missing", &GameGraphics::LoadSpareSurface, &GameGraphics::spareSurface, file, 172, false, false},
        {"book without its file", &GameGraphics::LoadSpareSurface2, &GameGraphics::spareSurface2, 0, 169, false, false},
    };
    for (const Row& r : rows) {
        TDx_DrawSurface* s = g.*r.surface;
        // The popup menu's surface serves two rows, so the pixels and the key from an earlier load
        // are cleared; what the checks find then comes from this load alone.
        s->Buffer->Fill(0, 0, s->Buffer->width, s->Buffer->height, 0);
        s->ColorKeySet = false;
        EXPECT_EQ((g.*r.load)(r.module, r.bitmap), r.loaded) << r.name;
        EXPECT_EQ(s->ColorKeySet, r.keyed) << r.name;
        // The lock has to be given back when loading fails as well as when it works.
        EXPECT_FALSE(s->Locked) << r.name;
        const uint32_t corner = s->Buffer->Get(0, 0) & 0xFFFFFF;
        if (!r.loaded) {
            EXPECT_EQ(corner, 0u) << r.name;
        } else if (r.bitmap == 141) {
            // The rows below the surface's height are cut off.
            EXPECT_EQ(s->Buffer->Get(10, s->Buffer->height - 1) & 0xFFFFFF, 0u) << r.name;
        } else {
            EXPECT_EQ(corner, 0x102030u) << r.name;
            EXPECT_EQ(s->Buffer->Get(3, 2) & 0xFFFFFF, 0x102030u + 11) << r.name;
            EXPECT_EQ(s->Buffer->Get(4, 0) & 0xFFFFFF, 0u) << r.name;
        }
    }
    // A keyed sheet whose bitmap was missing is blank, and its keyed copies
    // draw nothing rather than fail.
    EXPECT_TRUE(g.BlitClipped(0, 0, g.popupMenu, GameGraphics::kPopupFrameLeftRect));
    EXPECT_EQ(Changed(), 0);
}

}  // namespace
