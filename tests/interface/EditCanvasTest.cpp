/*
 * Draws edit boxes onto an off-screen surface and reads the pixels back. The fixture paints the
 * box sprite itself, so a pixel's colour tells which part put it there; only the load test takes
 * the sprite from a file. Boxes are set up in the form's Edits, and DrawEditBoxes draws those of
 * one screen number, leaving behind the caret position and line counts that the tests hold against
 * the picture. Boxes and pixels both stay until cleared, so tests that compare two drawings wipe
 * the surface in between.
 */
#include "interface/EditCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileController.h"
#include "fontgen/FontDir.h"
#include "interface/Edits.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/text/FontLibrary.h"
#include "runtime/win32/Modules.h"
#include "tests/support/DibWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PeWriter.h"
#include "windows/GameGraphics.h"
#include "windows/MsgBoardController.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"

namespace {

using morvane::test::HeadlessForm;
using System::AnsiString;

constexpr uint32_t kGround = 0x203040;
constexpr uint32_t kFrame = 0x00AA00;
constexpr uint32_t kCap = 0x0000AA;
constexpr uint32_t kCaret = 0xEEEE00;
constexpr uint32_t kTrack = 0x555555;
// White reads the same in TColor's blue-first order and in red-first order, so text pixels can be
// compared without swapping bytes.
constexpr Graphics::TColor kText = 0xFFFFFF;
// Gives each fill row its own red, from 0x110011 for row 0 to 0xCC0011 for row 11, so one pixel
// tells which row was drawn.
uint32_t FillRow(int row) { return 0x110000u * static_cast<uint32_t>(row + 1) + 0x11; }

// A box sprite painted in one colour a part, black around them, drawn with
// the generated faces onto a 640 x 480 off-screen surface.
class EditCanvasTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_GT(morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR), 0);
    }
    void SetUp() override {
        form.WithSurfaces(640, 480).With<Edits>();
        form->Fonts = &fonts;
        canvas = std::make_unique<EditCanvas>();
        auto& s = *canvas->sprite->Buffer;
        // Black goes down first and stays wherever no part is painted. The colour key of 0 set
        // below makes those gaps transparent.
        s.Fill(0, 0, 410, 20, 0);
        s.Fill(0, 0, 295, 20, kFrame);
        s.Fill(297, 0, 300, 20, kCap);
        s.Fill(302, 2, 304, 12, kCaret);
        s.Fill(321, 1, 361, 2, kTrack);
        for (int row = 0; row < 12; ++row) s.Fill(370, row, 410, row + 1, FillRow(row));
        TDDColorKey key(nullptr);
        key.low = key.high = 0;
        canvas->sprite->SetColorKey(kColorKeySourceBlt, &key);
        edits().colour = static_cast<int>(kText);
        Clear();
    }
    void TearDown() override {
        // The canvas goes while the form still has its fonts. The form must then let go of fonts,
        // a member that is destroyed before it.
        canvas.reset();
        form->Fonts = nullptr;
    }
    Edits& edits() { return *form->Edits; }
    void Clear() { form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround); }
    uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    // Pixels of the rectangle that are neither the ground nor the frame.
    std::string Ink(int x0, int y0, int x1, int y1) {
        std::string out;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t v = At(x, y);
                // The end cap counts as background too, while caret and meter pixels count as ink.
                // The string holds no positions, so equal-sized areas from different places can be
                // compared.
                out += (v == kGround || v == kFrame || v == kCap) ? '.' : '#';
            }
        }
        return out;
    }
    int RightmostInk(int x0, int y0, int x1, int y1) {
        int right = -1;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (At(x, y) == (kText & 0xFFFFFF)) right = std::max(right, x);
            }
        }
        return right;
    }

    HeadlessForm form;
    Fonts fonts{1};
    std::unique_ptr<EditCanvas> canvas;
};

// The sprite comes from bitmap 173 of graphics file 2; without the file it
// stays blank but keyed, without the bitmap it is left unkeyed.
TEST(EditCanvasLoad, SpriteFromTheGraphicsFile) {
    using morvane::test::DibWriter;
    using morvane::test::FileBytes;
    using morvane::test::PeWriter;
    const struct {
        const char* name;
        bool file, bitmap;
        bool keyed, drawn;
    } rows[] = {
        {"loaded", true, true, true, true},
        {"bitmap_missing", true, false, false, false},
        {"file_missing", false, false, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Loaded modules outlive the form, so without this a library opened by one row could still
        // be found by the next.
        morvane::legacy::ResetModulesForTests();
        HeadlessForm form;
        form.WithSurfaces().With<GfxVault>().With<GfxTransfers>();
        if (r.file) {
            DibWriter dib(410, 20, 24);
            dib.Pixel(5, 5, 0x00C000);
            PeWriter pe;
            // Number 172 makes a readable file that lacks the wanted bitmap, a different case from
            // having no file at all.
            pe.AddBitmap(r.bitmap ? 173 : 172, dib.Packed());
            const std::vector<std::uint8_t> bytes = pe.Write();
            form.Folder().Write(FileBytes::HostPath(FileController::GetGfxPath(2).str()),
                                std::string(bytes.begin(), bytes.end()));
        }
        {
            EditCanvas canvas;
            // Cleared to black, so a nonzero pixel at (5, 5) can only have come from the file.
            canvas.sprite->Buffer->Fill(0, 0, 410, 20, 0);
            canvas.LoadResource();
            EXPECT_EQ(canvas.sprite->ColorKeySet, r.keyed);
            EXPECT_EQ(canvas.sprite->Buffer->Get(5, 5) != 0, r.drawn);
        }
        form->GfxVault->CloseAllLibraries();
        morvane::legacy::ResetModulesForTests();
    }
}

TEST(EditCanvasRects, BoxAndFillRules) {
    // A box rectangle is 3 pixels narrower than the width asked for, which leaves room for the end
    // cap: 72 gives 69. 470 would give 467 but stops at 295, and 65586 keeps its low 16 bits, 50,
    // and gives 47. Fills are 4 pixels a point, so 5 is 20 long on row 4; 10 is 40 long and takes
    // row 10, not 9.
    const struct {
        const char* name;
        EditCanvas::Rect got, expected;
    } rows[] = {
        {"narrow_box", EditCanvas::GetBoxRect(72), {0, 0, 69, 20}},
        {"wide_box_stops_at_the_sprite", EditCanvas::GetBoxRect(470), {0, 0, 295, 20}},
        {"width_taken_as_16_bits", EditCanvas::GetBoxRect(65536 + 50), {0, 0, 47, 20}},
        {"fill_0_is_empty", EditCanvas::GetFillRect(0), {370, 0, 370, 1}},
        {"fill_5_row_4", EditCanvas::GetFillRect(5), {370, 4, 390, 5}},
        {"fill_10", EditCanvas::GetFillRect(10), {370, 10, 410, 11}},
        {"fill_clamped", EditCanvas::GetFillRect(14), {370, 10, 410, 11}},
    };
    for (const auto& r : rows) EXPECT_EQ(r.got, r.expected) << r.name;
    EXPECT_STREQ(EditCanvas::GetStrengthWord(0), "weak");
    EXPECT_STREQ(EditCanvas::GetStrengthWord(5), "okay");
    EXPECT_STREQ(EditCanvas::GetStrengthWord(9), "good");
    EXPECT_STREQ(EditCanvas::GetStrengthWord(10), "strong");
}

TEST_F(EditCanvasTest, FrameEndCapAndScreens) {
    const struct {
        const char* name;
        int boxScreen, pass;
        bool drawn;
    } rows[] = {
        {"own_screen", 3, 3, true},
        {"every_screen_pass", 3, 240, true},
        {"other_screen", 3, 105, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        edits().Clear();
        Clear();
        edits().AddEdit(13, r.boxScreen, 100, 50, 72, 20);
        canvas->DrawEditBoxes(r.pass);
        // A width of 72 at x 100 puts the frame on 100 to 168 and the cap on 169 to 171, so 172 is
        // ground again.
        EXPECT_EQ(At(100, 50) == kFrame, r.drawn);
        EXPECT_EQ(At(168, 69) == kFrame, r.drawn);
        EXPECT_EQ(At(169, 60) == kCap, r.drawn);
        EXPECT_EQ(At(171, 60) == kCap, r.drawn);
        EXPECT_EQ(At(172, 60), kGround);
    }
    // A hidden box is neither framed nor written.
    edits().Clear();
    Clear();
    edits().AddEdit(13, 3, 100, 50, 72, 20);
    edits().TypeText("abc");
    edits().SetVisible(13, 0);
    canvas->DrawEditBoxes(240);
    EXPECT_EQ(Ink(95, 45, 180, 75), Ink(0, 200, 85, 230));
}

TEST_F(EditCanvasTest, PasswordIsMaskedButMeasuredByItsText) {
    auto draw = [&](bool password, const char* text) {
        edits().Clear();
        Clear();
        edits().AddEdit(2, 2, 100, 50, 200, 20);
        edits().SetPasswordMode(2, password);
        edits().SetText(2, text);
        // A focused box could show a caret, which Ink would count along with the letters.
        edits().UnfocusAll();
        canvas->DrawEditBoxes(240);
        return Ink(100, 50, 300, 70);
    };
    const std::string masked = draw(true, "abcdefgh");
    EXPECT_EQ(masked, draw(false, "********"));
    EXPECT_NE(masked, draw(false, "abcdefgh"));
}

TEST_F(EditCanvasTest, LongTextShowsItsEndAndTheCaretFollowsIt) {
    edits().AddEdit(13, 3, 100, 50, 72, 20);
    edits().TypeText("abcdefghijklmnopqrstuvwxyz");
    edits().caretPhase = 1;
    canvas->DrawEditBoxes(3);
    // The text stays inside the box, and the caret stands behind the last letter.
    const int right = RightmostInk(100, 50, 300, 70);
    EXPECT_GT(right, 130);
    EXPECT_LT(right, 100 + 72 - 3);
    ASSERT_EQ(canvas->caretShown, 1);
    EXPECT_GT(canvas->caretX, right);
    EXPECT_LE(canvas->caretX, right + 4);
    EXPECT_EQ(canvas->caretY, 55);
    // The caret is 2 pixels wide and 10 high in the sprite, so from y 55 it covers rows 55 to 64
    // and leaves 65 alone.
    EXPECT_EQ(At(canvas->caretX, 55), kCaret);
    EXPECT_EQ(At(canvas->caretX + 1, 64), kCaret);
    EXPECT_NE(At(canvas->caretX, 65), kCaret);
    // The same text from its end drawn alone leaves the same letters last.
    const int tail = fonts.TextWidth("xyz") - 2;
    // The strip is measured back from the last ink and kept slightly narrower than "xyz", so that
    // the letter before it stays out.
    const std::string cut = Ink(right - tail, 50, right + 1, 70);
    edits().SetText(13, "xyz");
    Clear();
    canvas->DrawEditBoxes(3);
    const int shortRight = RightmostInk(100, 50, 300, 70);
    EXPECT_EQ(cut, Ink(shortRight - tail, 50, shortRight + 1, 70));
}

TEST_F(EditCanvasTest, CaretOnlyWhileFocusedEditableBlinkingAndEnabled) {
    const struct {
        const char* name;
        bool focused, editable;
        uint8_t phase, enabled;
        bool shown;
    } rows[] = {
        {"all_set", true, true, 1, 1, true},          {"blink_off", true, true, 0, 1, false},
        {"not_focused", false, true, 1, 1, false},    {"read_only", true, false, 1, 1, false},
        {"input_held_back", true, true, 1, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        edits().Clear();
        edits().AddEdit(11, 3, 120, 309, 470, 20);
        // A newly added box is focused already, so only the row that wants otherwise has to take
        // the focus away.
        if (!r.focused) edits().UnfocusAll();
        edits().SetEditable(11, r.editable);
        edits().caretPhase = r.phase;
        edits().inputEnabled = r.enabled;
        canvas->DrawEditBoxes(3);
        EXPECT_EQ(canvas->caretShown == 1, r.shown);
        if (r.shown) {
            EXPECT_EQ(canvas->caretX, 127);
        }
    }
}

TEST_F(EditCanvasTest, StrengthTrackAndFill) {
    const struct {
        const char* name;
        const char* password;
        int fillRow, fillLength;
    } rows[] = {
        {"weak_no_fill", "", 0, 0},
        {"okay_row_4", "abcdefgh1", 4, 20},
        {"strong_row_10", "Abcdefghijklmnopqrstu1!", 10, 40},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        edits().Clear();
        Clear();
        edits().AddEdit(3, 2, 100, 50, 200, 20);
        edits().SetShowStrength(3, 1);
        edits().SetText(3, r.password);
        canvas->DrawEditBoxes(2);
        // For this box the track starts at (254, 67) and is 40 pixels long. "abcdefgh1" rates 5,
        // so its first 20 pixels have the colour of row 4 and the other 20 still show the track.
        const int x = 100 + 200 - 46, y = 50 + 20 - 3;
        for (int i = 0; i < 40; ++i) {
            const uint32_t expected = i < r.fillLength ? FillRow(r.fillRow) : kTrack;
            EXPECT_EQ(At(x + i, y), expected) << i;
        }
        EXPECT_EQ(At(x + 40, y), kFrame);
    }
}

// The meter's panel is laid over the frame faintly, its black left out.
TEST_F(EditCanvasTest, StrengthPanelIsBlendedOverTheFrame) {
    form.With<ExtBlts>();
    edits().AddEdit(3, 2, 100, 50, 200, 20);
    edits().SetShowStrength(3, 1);
    canvas->DrawEditBoxes(2);
    // Sprite (321, 1), the track's first pixel, lies at (x + w - 51 + 8, y + 2).
    const uint32_t blended = At(100 + 200 - 51 + 8, 52);
    // The frame has no red, so red here must come from the track, whose parts are all 0x55. The
    // frame's green is 0xAA, so a blend stays above 0x55 as long as some of the frame shows
    // through.
    EXPECT_NE(blended, kFrame);
    EXPECT_NE(blended, kTrack);
    EXPECT_GT(blended >> 16, 0u);               // some of the track's red
    EXPECT_GT((blended >> 8) & 0xFF, 0x55u);    // most of the frame's green
    EXPECT_EQ(At(100 + 200 - 51, 52), kFrame);  // a black panel pixel leaves the frame
}

TEST_F(EditCanvasTest, MultiLineWrapsScrollsAndPlacesTheCaret) {
    edits().AddEdit(21, 109, 100, 50, 120, 60);
    edits().SetMultiLine(21, 1);
    edits().SetBorderVisible(21, 0);
    edits().caretPhase = 1;
    edits().SetText(21, "one two three four five six seven eight nine ten\r");
    edits().SetScrollOffset(21, 0);  // SetText asks for the start; type at the end
    canvas->DrawEditBoxes(109);
    const int lines = edits().GetLineCount(21);
    const int lineHeight = fonts.TextHeight("T");
    const int visible = (60 - lineHeight) / (lineHeight + 3);
    EXPECT_GT(lines, 2);
    EXPECT_EQ(edits().GetVisibleLineCount(21), visible + 1);
    // A trailing line break puts the caret at the start of the next line.
    const int g = lines;  // the lines plus the empty one after the break
    const int first = g > visible ? g - visible : 0;
    EXPECT_EQ(edits().GetFirstVisibleLine(21), first);
    ASSERT_EQ(canvas->caretShown, 1);
    EXPECT_EQ(canvas->caretX, 107);
    EXPECT_EQ(canvas->caretY, 55 + (g - first) * (lineHeight + 3));
    // Scrolled back further than there are hidden lines shows the start.
    edits().SetScrollOffset(21, 1000);
    // The offset is cut down to the lines that can be hidden. With 4 lines and 3 for visible that
    // is 1, just enough to bring the first line back into view.
    const int hidden = lines - (visible);
    EXPECT_EQ(edits().GetScrollOffset(21), hidden);
    Clear();
    edits().SetText(21, "one two three four five six seven eight nine ten\r");
    canvas->DrawEditBoxes(109);
    EXPECT_EQ(edits().GetFirstVisibleLine(21), 0);
    EXPECT_NE(RightmostInk(100, 50, 220, 50 + lineHeight + 3), -1);
}

// The board's pass writes the open board's own text first, under its boxes;
// the other passes never do.
TEST_F(EditCanvasTest, TheBoardsPassWritesTheBoardsTextToo) {
    form.With<AnimationController>().With<GfxController>();
    GameGraphics view;
    form->GfxController->gameGraphics = &view;
    MsgBoardController& board = *form->AnimationController->msgBoard;
    board.open = 1;
    board.mode = MsgBoardController::kReading;
    board.shownAuthor = "anna";
    edits().AddEdit(20, 109, board.x + 20, board.y + 200, 200, 20);
    const int authorX = board.x + 149, authorY = board.y + 15;
    const std::string none(std::string::size_type(60) * 13, '.');
    // Even 240, which draws the boxes of every screen, leaves the board's text out. The edit box
    // lies 200 pixels down the board, so it cannot put ink where the author's name belongs.
    for (const int pass : {3, 105, 240}) {
        Clear();
        canvas->DrawEditBoxes(pass);
        EXPECT_EQ(Ink(authorX, authorY, authorX + 60, authorY + 13), none) << "pass " << pass;
    }
    Clear();
    canvas->DrawEditBoxes(109);
    EXPECT_NE(Ink(authorX, authorY, authorX + 60, authorY + 13), none) << "the author's name";
    // view is a local and ends before the form does, so the form must not keep its address.
    form->GfxController->gameGraphics = nullptr;
}

}  // namespace
