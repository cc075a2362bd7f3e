/*
 * Checks how GameGraphics breaks text into lines and which buttons it draws on its two kinds of
 * box. The wrap tests hand WrapTwoLines and WrapLines a width function of their own, so the
 * expected breaks follow from plain arithmetic and not from a font. The button test takes the
 * whole path: it paints each cell of the button sheet in its own colour, sets a box's place, type
 * and hover on the GameController, draws, and reads the off-screen surface back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/HeadlessForm.h"
#include "windows/GameGraphics.h"
#include "world/GfxController.h"

namespace {

using System::AnsiString;

// Ten pixels a character, so that a limit of 250 holds 25 characters.
int Width(const AnsiString& s) { return 10 * s.Length(); }

TEST(GameGraphicsWrap, TwoLinesBreakAtTheLastSpaceAndAlwaysAdvance) {
    struct Row {
        const char* name;
        std::string text;
        int limit;
        std::string line1, line2;
    };
    // At ten pixels a character, "The quick brown fox jumps" is 25 characters and reaches 250,
    // which already sends "jumps" to the second line. A space may reach the limit and stay: "Name
    // of your partner " is 21 characters, exactly 210. A word without spaces is cut at 24
    // characters, the last count below 250, so of 60 letters 48 are shown and 12 dropped.
    const Row rows[] = {
        {"short text stays whole", "A short line", 250, "A short line", ""},
        {"breaks before the word that crosses the limit", "The quick brown fox jumps over the lazy dog", 250,
         "The quick brown fox ", "jumps over the lazy dog"},
        {"the second line loses a leading space", "aaaa bbbb cccc dddd eeee  ffff", 250, "aaaa bbbb cccc dddd eeee ",
         "ffff"},
        {"the rest after two lines is dropped",
         std::string(20, 'a') + " " + std::string(20, 'b') + " " + std::string(20, 'c'), 250,
         std::string(20, 'a') + " ", std::string(20, 'b') + " "},
        {"a word wider than the line is broken inside it", std::string(60, 'x'), 250, std::string(24, 'x'),
         std::string(24, 'x')},
        {"the input box's narrower limit", "Name of your partner please", 210, "Name of your partner ", "please"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The first argument is both the input and the first line of the result. The second starts
        // with old text, which has to be emptied when everything fits on one line.
        AnsiString line1 = r.text.c_str(), line2 = "old";
        GameGraphics::WrapTwoLines(line1, line2, r.limit, Width);
        EXPECT_EQ(line1.str(), r.line1);
        EXPECT_EQ(line2.str(), r.line2);
    }
}

// Letters of 10 pixels, a wide W of 20, a narrow i of 8, spaces of 12.
int UnevenWidth(const AnsiString& s) {
    int w = 0;
    for (const char c : s.view()) w += c == 'W' ? 20 : c == 'i' ? 8 : c == ' ' ? 12 : 10;
    return w;
}

TEST(GameGraphicsWrap, TheLineThatReachesTheEndIsMeasuredAndAWideSpaceMovesOn) {
    struct Row {
        const char* name;
        std::string text;
        std::string line1, line2;
    };
    // The W brings the first text from 232 to 252 pixels, so it breaks after the space; without
    // the W it stays at 232 and whole. After 24 letters, 240 pixels, a space of 12 passes the
    // limit and goes to the next line, which drops it from its start. With the narrow i the
    // letters take 238, the space brings them to exactly 250, and it stays.
    const Row rows[] = {
        {"the last letter takes the whole past the limit", "aaaaaaaaaa bbbbbbbbbbbbW", "aaaaaaaaaa ",
         "bbbbbbbbbbbbW"},
        {"short of the limit at the end it stays whole", "aaaaaaaaaa bbbbbbbbbbbb", "aaaaaaaaaa bbbbbbbbbbbb", ""},
        {"a space that takes the line past the limit starts the next", std::string(24, 'x') + " yyyy",
         std::string(24, 'x'), "yyyy"},
        {"a space that only reaches the limit stays", "i" + std::string(23, 'x') + " yyyy",
         "i" + std::string(23, 'x') + " ", "yyyy"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AnsiString line1 = r.text.c_str(), line2 = "old";
        GameGraphics::WrapTwoLines(line1, line2, 250, UnevenWidth);
        EXPECT_EQ(line1.str(), r.line1);
        EXPECT_EQ(line2.str(), r.line2);
        EXPECT_LE(UnevenWidth(line1), 250) << "no later frame wraps line 1 again";
    }
}

TEST(GameGraphicsWrap, SixLinesFillInOrderAndNeverLoop) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string twenty(20, 'w');
    // Unlike WrapTwoLines, a word without spaces fills all 25 characters here, so 60 letters give
    // 25, 25 and 10. Other breaks come after a space: "First one is here. Second" is 25
    // characters, but the space after it would be the 26th, so the line ends after "here. ". Of
    // seven words of twenty letters the seventh finds no line and is lost.
    const Row rows[] = {
        {"one line", "Hello there", {"Hello there"}},
        {"three sentences",
         "First one is here. Second is here too. Third one ends it all.",
         {"First one is here. ", "Second is here too. ", "Third one ends it all."}},
        {"a word wider than a line",
         std::string(60, 'z'),
         {std::string(25, 'z'), std::string(25, 'z'), std::string(10, 'z')}},
        {"more than six lines drop the rest",
         twenty + " " + twenty + " " + twenty + " " + twenty + " " + twenty + " " + twenty + " " + twenty,
         {twenty + " ", twenty + " ", twenty + " ", twenty + " ", twenty + " ", twenty + " "}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Every line starts with old text, since the lines past the end of the text have to be
        // emptied as well.
        AnsiString lines[6] = {"stale", "stale", "stale", "stale", "stale", "stale"};
        GameGraphics::WrapLines(r.text.c_str(), lines, 6, Width);
        for (int i = 0; i < 6; ++i) {
            const std::string expected = i < static_cast<int>(r.lines.size()) ? r.lines[i] : "";
            EXPECT_EQ(lines[i].str(), expected) << "line " << i + 1;
        }
    }
}

// Each cell of the button sheet in its own colour: red the row, green the
// column, over a ground no cell has.
constexpr uint32_t kGround = 0x204060;
// Both indices are raised by one and blue is always 1, so that no cell is black, the colour the
// sheet is keyed on. Cell(4, 1) is 0x050201.
uint32_t Cell(int row, int column) { return static_cast<uint32_t>(row + 1) << 16 | (column + 1) << 8 | 1u; }

TEST(GameGraphicsButtons, EachBoxTypeShowsItsButtons) {
    struct Row {
        const char* name;
        bool large;
        int type;
        unsigned char leftHover, rightHover;
        uint32_t right, left;  // what shows at x + 183 and at x + 90; kGround for nothing
    };
    // Sheet row 4 is the OK button and row 1 the cancel button; column 1 is the lit picture. A
    // single button takes the right place whatever its kind, and with two of them OK stands on the
    // left. Each hover flag lights its own side only.
    const Row rows[] = {
        {"one OK button", false, 1, 0, 0, Cell(4, 0), kGround},
        {"type 0 looks the same, lit", false, 0, 0, 1, Cell(4, 1), kGround},
        {"one cancel button", false, 2, 0, 0, Cell(1, 0), kGround},
        {"two buttons, the left one lit", false, 3, 1, 0, Cell(1, 0), Cell(4, 1)},
        {"no buttons", false, -1, 0, 0, kGround, kGround},
        {"a large box of negative type still shows one", true, -1, 0, 0, Cell(4, 0), kGround},
        {"a large box of type 3", true, 3, 0, 1, Cell(1, 1), Cell(4, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new form for each row, so that no button or hover flag of the row before can show.
        morvane::test::HeadlessForm form;
        form.WithSurfaces().With<AnimationController>().With<GfxController>();
        form->GfxController->CreateGameGraphics();
        GameGraphics& graphics = *form->GfxController->gameGraphics;
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 2; ++column) {
                // The cells are painted where GetButtonRect puts them, so the test checks which
                // cell is chosen and not where it lies in the sheet.
                const GameGraphics::Rect cell = GameGraphics::GetButtonRect(row, column);
                graphics.buttonSheet->Buffer->Fill(cell.left, cell.top, cell.right, cell.bottom, Cell(row, column));
            }
        TDDColorKey black(nullptr);
        graphics.buttonSheet->SetColorKey(kColorKeySourceBlt, &black);
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
        GameController& game = *form->AnimationController->game;
        int x = 0, y = 0;
        if (r.large) {
            game.largeBoxLeft = x = 100;
            game.largeBoxTop = 50;
            // The top of the buttons, 147 below the top of a large box but 83 below that of a
            // message box: 197 and 133 here.
            y = 50 + 147;
            game.largeType = r.type;
            game.largeLeftHover = r.leftHover;
            game.largeRightHover = r.rightHover;
            graphics.DrawTextBoxButtons();
        } else {
            game.messageBoxLeft = x = 100;
            game.messageBoxTop = 50;
            y = 50 + 83;
            game.messageType = r.type;
            game.messageLeftHover = r.leftHover;
            game.messageRightHover = r.rightHover;
            graphics.DrawMessageBoxButtons();
        }
        const auto at = [&](int px, int py) { return form.Offscreen().Buffer->Get(px, py) & 0xFFFFFF; };
        // A button is 90 by 28 pixels, so 45 and 14 are its middle. The left one covers x + 90 to
        // x + 179 and the right one starts at x + 183.
        EXPECT_EQ(at(x + 183 + 45, y + 14), r.right);
        EXPECT_EQ(at(x + 90 + 45, y + 14), r.left);
        EXPECT_EQ(at(x + 183 + 89, y + 27), r.right) << "the button's far corner";
        EXPECT_EQ(at(x + 183 + 90, y + 28), kGround) << "and no further";
    }
}

}  // namespace
