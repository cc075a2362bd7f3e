// Speech balloons: how the words wrap into at most six lines, the size the
// speaker places the balloon by, and the body and lettering drawn over the
// view.

#include "world/Balloon.h"

#include <gtest/gtest.h>

#include <string>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "fontgen/FontDir.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "windows/GameGraphics.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/SpriteGlobalGraphics.h"

namespace {

using morvane::test::HeadlessForm;
using System::AnsiString;

// Differs from the outline's 0x101010 and from white, so a drawn pixel can be told from bare
// ground.
constexpr uint32_t kGround = 0x203040;

// Gives each test a fresh form with drawing surfaces, a ground of one known colour, and fonts
// shared between the form and the tests' own measuring.
class Balloons : public testing::Test {
protected:
    // Runs once for all the tests here, as the font library is a single shared instance.
    static void SetUpTestSuite() { morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR); }
    void SetUp() override {
        form.WithSurfaces().With<Config>().With<ExtBlts>().With<GfxController>();
        form->GfxController->CreateGameGraphics();
        form->Fonts = &fonts;
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
    }
    void TearDown() override {
        form->GfxController->FreeGameGraphics();
        // Members are destroyed in reverse order, fonts before form, so the form's pointer is
        // cleared while its target still exists.
        form->Fonts = nullptr;
    }
    // Measures in face 1 at size 8, inside a BeginOffscreen and End pair of its own. The result
    // compares with a balloon's widths only while the balloon uses the same face and size.
    int Width(const AnsiString& text) {
        fonts.BeginOffscreen();
        fonts.face = 1;
        fonts.size = 8;
        const int w = fonts.TextWidth(text);
        fonts.End();
        return w;
    }
    // Counts the entries that hold text. The tests use the count as an end index, which relies on
    // the filled lines coming first.
    int Lines(const Balloon& b) {
        int n = 0;
        for (const AnsiString& line : b.lines) n += line.IsEmpty() ? 0 : 1;
        return n;
    }
    // Drops the top byte, which carries no colour, so results compare directly with 0xRRGGBB
    // values.
    uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }

    HeadlessForm form;
    Fonts fonts{1};
};

TEST_F(Balloons, WordsBreakAtASpaceOnceALineIsWide) {
    form.Settings().SetShowBalloonName(false);
    const Balloon b("", "  the quick brown fox jumps over the lazy dog and runs far away  ", 0);
    ASSERT_GE(Lines(b), 2);
    for (int i = 0; i < Lines(b); ++i) {
        const std::string line = b.lines[static_cast<size_t>(i)].str();
        SCOPED_TRACE(line);
        EXPECT_EQ(line, b.lines[static_cast<size_t>(i)].Trim().str());
        EXPECT_LT(Width(line.c_str()), Balloon::kCutWidth);
        // The last line ends because the text does, so it has no break to check.
        if (i + 1 < Lines(b)) {
            // Without its last word the line would be narrower than the break width.
            const std::string shorter = line.substr(0, line.rfind(' '));
            EXPECT_LT(Width(shorter.c_str()), Balloon::kBreakWidth);
        }
    }
    EXPECT_EQ(b.text, AnsiString("the quick brown fox jumps over the lazy dog and runs far away"));
}

TEST_F(Balloons, ATextWithoutSpacesIsCutWithHyphensAndKeepsSixLines) {
    form.Settings().SetShowBalloonName(false);
    const Balloon b("", AnsiString(std::string(400, 'm').c_str()), 0);
    EXPECT_EQ(Lines(b), Balloon::kLines) << "the rest of the text is dropped";
    for (int i = 0; i < Balloon::kLines; ++i) {
        const std::string line = b.lines[static_cast<size_t>(i)].str();
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '-');
        const std::string cut = line.substr(0, line.size() - 1);
        // The hyphen comes on top of the cut piece, so the width is judged without it.
        EXPECT_GE(Width(cut.c_str()), Balloon::kCutWidth);
        // The letters are all the same, so dropping the first one measures the same as dropping
        // the last.
        EXPECT_LT(Width(cut.substr(1).c_str()), Balloon::kCutWidth) << "cut at the first prefix that wide";
    }
    // The array has an entry past the lines in use, and it stays empty even when text is left
    // over.
    EXPECT_TRUE(b.lines[Balloon::kLines].IsEmpty());
}

TEST_F(Balloons, TheSizeCoversTheNameAndTheLines) {
    const struct {
        const char* what;
        bool showName;
        const char* name;
    } rows[] = {{"name shown", true, "Mira"}, {"names off", false, "Mira"}, {"no name", true, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        form.Settings().SetShowBalloonName(r.showName);
        const Balloon b(r.name, "hi", 0);
        // A name takes up room only if the setting is on and the name is not empty.
        const bool named = r.showName && r.name[0] != 0;
        fonts.BeginOffscreen();
        fonts.face = 1;
        fonts.size = 8;
        const int lineHeight = fonts.TextHeight("hi") + 1;
        const int nameHeight = named ? fonts.TextHeight(r.name) + 1 : 0;
        fonts.End();
        EXPECT_EQ(b.height, lineHeight + nameHeight);
        // Width opens a font session of its own, so these checks wait until the one above has
        // ended.
        EXPECT_EQ(b.width, std::max(Width("hi"), named ? Width(r.name) : 0));
        EXPECT_EQ(b.body.Surface()->Buffer->width, b.width + 16);
        EXPECT_EQ(b.lettering.Surface()->Buffer->height, b.height + 13);
    }
}

TEST_F(Balloons, TheBodyIsBlendedWhiteAndTheOutlineKeyedOverIt) {
    form.Settings().SetShowBalloonName(false);
    const Balloon b("", "hello there", 0);
    // The body is w + 16 wide, columns 0 to w + 15, so c is its middle column, where the top edge
    // and the tail's tip are looked for.
    const int w = b.width, h = b.height, c = (w + 15) / 2;
    b.Draw(100, 50);
    const int sx = 100 + 9, sy = 50 + 8;  // the view's corner
    const uint32_t inside = At(sx + 3, sy + h + 5);
    EXPECT_NE(inside, kGround) << "the body";
    // A pixel that merely differs could also be darker; blending toward white must raise the blue
    // byte above 0x40.
    EXPECT_GT(inside & 0xFF, kGround & 0xFF) << "lighter than the ground";
    EXPECT_EQ(At(sx, sy), kGround) << "the rounded corner stays clear";
    EXPECT_EQ(At(sx + c, sy), 0x101010u) << "the outline's top edge";
    // The lettering is h + 13 high, so h + 12 is its last row.
    EXPECT_EQ(At(sx + c, sy + h + 12), 0x101010u) << "the tail's tip";
    // Column w + 16 is the first one past the body.
    EXPECT_EQ(At(sx + w + 16, sy + 4), kGround) << "nothing right of the balloon";
}

// An NPC's balloon is drawn with the name labels whether or not anything is
// hovered.
TEST_F(Balloons, AnNpcsBalloonShowsWithoutAHoverLabel) {
    form.With<MapController>().With<Npcs>();
    MapController& map = *form->MapController;
    map.width = map.height = 40;
    map.centerX = map.centerY = 20;
    map.scrollOffsetX = 0;
    map.scrollOffsetY = -640;
    // The guard stands on the map's centre cell, and the balloon is then asked for by the same id,
    // 1.
    form->Npcs->AddNpc(1, 1, 3, "Guard", 20, 20, 0);
    form->Npcs->ShowBalloon(1, "halt");
    ASSERT_EQ(form->GfxController->hoverLabel, nullptr);
    form->GfxController->spriteDrawer.DrawNameLabel();
    // The ground fill holds no 0x101010, so the pixels counted below were drawn after it. The
    // bound is low, not exact, because the number of dark pixels depends on the font's glyphs.
    int ink = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ink += At(x, y) == 0x101010u ? 1 : 0;
    EXPECT_GT(ink, 20);
}

}  // namespace
