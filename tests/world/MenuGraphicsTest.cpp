/*
 * Renders the menu screens into an off-screen surface and checks them by the colour of single
 * pixels, with text wrapping, the e-mail view and the hair strip tested beside them. The graphics
 * files written for the fixture hold plain coloured bitmaps, and the button sheets are repainted
 * after loading, so the colour at a point tells which bitmap or cell was drawn there. A typical
 * screen test changes fields of the menu controller and calls Frame, which selects the sub-state,
 * blackens the surface and renders once. The text-wrap suite needs none of this and measures with
 * a fixed character width.
 */
#include "world/MenuGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "app/AnimationController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "fontgen/FontDir.h"
#include "runtime/ProjectValues.h"
#include "runtime/compat/RandomState.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/Players.h"

namespace {

using Bitmap = morvane::test::GraphicsFiles::Bitmap;
using morvane::test::HeadlessForm;
using System::AnsiString;

constexpr std::uint32_t kGround = 0x102030;

// A colour no other cell, surface or text has: the sheet's tag, the column
// and the row.
constexpr std::uint32_t CellColour(int tag, int column, int row) {
    // Tag 1, column 1, row 1 gives 0x811011. Rows below 256 stay clear of the column's bits.
    // Columns above 15 run into the tag's bits, as they do for the sheet painted in one-pixel
    // columns; its colours stay distinct because it has the highest tag, 5.
    return 0x800000u + (static_cast<std::uint32_t>(tag) << 16) + (static_cast<std::uint32_t>(column) << 12) +
           (static_cast<std::uint32_t>(row) << 4) + 1;
}

// The colour of bitmap `id` of graphics file 1.
constexpr std::uint32_t MenuColour(int id) { return 0x010000u * static_cast<std::uint32_t>(id - 99) + 0x44; }
constexpr std::uint32_t kMessageBox = MenuColour(118);
constexpr std::uint32_t kTextWindow = MenuColour(140);

// Graphics file 1 and 2 with every menu bitmap at the size the screens use.
std::map<int, Bitmap> MenuFile() {
    std::map<int, Bitmap> b;
    const struct {
        int id, w, h;
    } sizes[] = {
        {101, 358, 187}, {102, 320, 159}, {104, 243, 136}, {111, 276, 123}, {112, 149, 115}, {113, 360, 160},
        {114, 240, 200}, {115, 182, 290}, {118, 290, 157}, {119, 260, 12},  {120, 465, 257}, {121, 465, 257},
        {122, 460, 57},  {124, 51, 106},  {140, 360, 240}, {200, 320, 159}, {201, 320, 259}, {202, 253, 119},
    };
    for (const auto& s : sizes) b[s.id] = Bitmap{s.w, s.h, MenuColour(s.id)};
    // The seven backgrounds share one colour and the twelve pictures below share one green, so a
    // check holds whichever of them a screen puts up.
    for (int id = 130; id <= 136; ++id) b[id] = Bitmap{640, 480, kGround};
    for (int id : {141, 142, 143, 144, 161, 162, 163, 164, 165, 166, 167, 168}) b[id] = Bitmap{182, 240, 0x00FF00};
    return b;
}

class MenuGraphicsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR), 56);
    }
    void SetUp() override {
        compat::borland::SetThreadState(&random);
        form.WithSurfaces().With<AnimationController>().With<FileThemes>().With<ExtBlts>();
        files.Write(1, MenuFile());
        files.Write(2, {{129, Bitmap{16, 255}}, {133, Bitmap{880, 127}}});
        form->Fonts = &fonts;
        form->GfxController = &gfx;
        gfx.CreateMenuGraphics();
        // This has to follow the writes above, because it reads those files and paints the sheets
        // of the MenuGraphics just created. It also saves the letter-pad setting anew, so a test
        // that turned the pad on does not affect the next one.
        Load(true);
        form->AnimationController->SetSubState(1);
    }
    void TearDown() override {
        // The form is declared before fonts and gfx and so is destroyed after them; its pointers
        // to them are cleared while they still exist. The random state is a member too, and the
        // thread must not keep a pointer to it after the test.
        form->Fonts = nullptr;
        form->GfxController = nullptr;
        compat::borland::SetThreadState(nullptr);
    }

    // Loads the menu pictures with the letter pad off (skip) or on, and
    // paints every button sheet's cells apart.
    void Load(bool skip) {
        // The setting goes through the saved configuration and back, so the form and the loader
        // agree on it. Painting has to come after LoadMenuGraphics, which brings in the sheets
        // that are painted over.
        Config::SaveSetting("SkipSoftpad", skip ? 1 : 0);
        form.Settings().LoadSettings();
        ASSERT_EQ(form.Settings().GetSkipSoftpad(), skip);
        gfx.LoadMenuGraphics(skip ? 1 : 0);
        Paint(m().mainButtons, 1, 180, 40);
        Paint(m().wideButtons, 2, 120, 40);
        Paint(m().smallButtons, 3, 91, 29);
        Paint(m().loadingAnimation, 4, 220, 127);
        Paint(m().slotIcons, 5, 1, 57);
    }
    // A cell's column and row are its pixel offsets divided by the cell size: on the small
    // buttons, 91 x 29 with tag 3, the pixel (91, 29) opens column 1, row 1 and gets 0x831011.
    static void Paint(ResourceSurface& sheet, int tag, int cellWidth, int cellHeight) {
        auto& buffer = *sheet.Surface()->Buffer;
        for (int y = 0; y < buffer.height; y += cellHeight)
            for (int x = 0; x < buffer.width; x += cellWidth)
                buffer.Fill(x, y, x + cellWidth, y + cellHeight, CellColour(tag, x / cellWidth, y / cellHeight));
    }
    MenuGraphics& m() { return *gfx.menuGraphics; }
    MenuController& menu() { return *form->AnimationController->menu; }
    std::uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    // The surface is blackened before rendering so that nothing left from an earlier frame can
    // satisfy a check.
    void Frame(int subState) {
        form->AnimationController->SetSubState(subState);
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, 0);
        form->RenderMainLoop_Menu();
    }
    // Pixels in the rectangle other than `ground`, and how far left and
    // right they reach.
    int InkIn(std::uint32_t ground, int x0, int y0, int x1, int y1, int* left = nullptr, int* right = nullptr) {
        int count = 0, l = INT_MAX, r = INT_MIN;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y) != ground) {
                    ++count;
                    l = std::min(l, x);
                    r = std::max(r, x);
                }
        if (left) *left = l;
        if (right) *right = r;
        return count;
    }

    compat::borland::RandomState random;
    HeadlessForm form;
    morvane::test::GraphicsFiles files{form};
    Fonts fonts{1};
    GfxController gfx{0, 0};
};

TEST_F(MenuGraphicsTest, TheMainMenuShowsItsButtonsWithTheHoveredOneLitAndTheLinkOnlyThere) {
    gfx.LoadMainMenuScreen(true);
    menu().mainButtonHover[1] = 1;
    Frame(1);
    EXPECT_EQ(At(0, 0), kGround) << "the background first";
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const int column = row == 1 ? 1 : 0;
        const int y = 280 + 40 * row;
        EXPECT_EQ(At(25, y), CellColour(1, column, row));
        EXPECT_EQ(At(25 + 178, y + 38), CellColour(1, column, row));
        EXPECT_EQ(At(25 + 179, y), kGround) << "179 x 39 of the cell is used";
        EXPECT_EQ(At(25, y + 39), kGround);
    }
    const int* link = form->linkRect;
    EXPECT_GT(link[0], 38);
    EXPECT_EQ(link[1], 456);
    EXPECT_GT(link[2], link[0]);
    EXPECT_GT(link[3], 456);
    EXPECT_GT(InkIn(kGround, link[0], link[1], link[2], link[3]), 0) << "the link text is drawn in its rectangle";
    EXPECT_GT(InkIn(kGround, 28, 456, link[0] - 10, 470), 0) << "the version";

    namespace v = morvane::values;
    EXPECT_EQ(InkIn(kGround, v::kMenuWarningX, v::kMenuWarningY, 400, v::kMenuWarningY + 12), 0) << "no warning";
    menu().warningLine = GfxController::kMissingResourcesWarning;
    Frame(1);
    EXPECT_GT(InkIn(kGround, v::kMenuWarningX, v::kMenuWarningY, 400, v::kMenuWarningY + 12), 0) << "the warning";

    // Frame(1) fills the rectangle again before each of the other sub-states, so a zero shows that
    // the second frame cleared it. Joining the four numbers with a bitwise or gives 0 when all
    // four are 0.
    for (int s : {2, 3, 4, 5, 7, 8, 9, 10}) {
        Frame(1);
        Frame(s);
        EXPECT_EQ(form->linkRect[0] | form->linkRect[1] | form->linkRect[2] | form->linkRect[3], 0) << s;
    }
}

TEST_F(MenuGraphicsTest, EachScreenComposesItsStaticPiecesOntoTheBackground) {
    const std::uint32_t label = MenuColour(112), formPiece = MenuColour(104), frame = MenuColour(111);
    struct Point {
        int x, y;
        std::uint32_t colour;  // 0: a blend, neither the ground nor the piece
    };
    struct Row {
        const char* what;
        std::function<void()> load;
        std::vector<Point> points;
    };
    // Neighbouring points pin down edges: (580, 362) is label and (579, 362) still ground. A frame
    // bitmap is 276 x 123, so one that starts at (334, 284) ends at (609, 406), the corner checked
    // for the third frame. Variant 2 of the activation expects ground where variant 1 put a piece,
    // so a load has to start from a fresh background.
    const Row rows[] = {
        {"account creation",
         [&] { gfx.LoadCreateAccountScreen(); },
         {{580, 362, label}, {358, 50, label}, {361, 344, label}, {42, 140, 0x00FF00}, {579, 362, kGround}}},
        {"activation, variant 1",
         [&] { gfx.LoadSignupCodeScreen(1, true); },
         {{362, 303, formPiece}, {362, 123, label}, {357, 140, formPiece}, {400, 150, 0}, {400, 230, 0}}},
        {"activation, variant 2", [&] { gfx.LoadSignupCodeScreen(2, false); }, {{362, 303, kGround}}},
        {"recovery, variant 3",
         [&] { gfx.LoadPasswordResetScreen(3, false); },
         {{362, 283, label}, {360, 333, label}, {362, 123, formPiece}, {357, 240, formPiece}, {400, 150, 0}}},
        {"recovery, variant 2",
         [&] { gfx.LoadPasswordResetScreen(2, false); },
         {{362, 283, formPiece}, {360, 333, kGround}}},
        {"recovery, variant 1", [&] { gfx.LoadPasswordResetScreen(1, false); }, {{362, 283, label}}},
        {"character select",
         [&] { gfx.LoadCharacterSelectScreen(); },
         {{334, 36, frame}, {334, 160, frame}, {609, 406, frame}, {334, 35, kGround}, {42, 140, 0x00FF00}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.load();
        const auto& background = *m().background->Buffer;
        for (const Point& p : row.points) {
            const std::uint32_t at = background.Get(p.x, p.y) & 0xFFFFFF;
            if (p.colour != 0) {
                EXPECT_EQ(at, p.colour) << p.x << "," << p.y;
            } else {
                EXPECT_NE(at, kGround) << p.x << "," << p.y;
                EXPECT_NE(at, formPiece) << p.x << "," << p.y << " is blended";
            }
        }
    }
}

TEST_F(MenuGraphicsTest, TheLoginScreenFollowsTheLetterPadSetting) {
    struct Row {
        const char* what;
        bool skip;
        int subState;
        int panelColourId;  // the lower panel's bitmap
        int acceptX, acceptY, acceptRow, cancelX;
    };
    const Row rows[] = {
        {"typed login", true, 4, 102, 360, 394, 0, 452},
        {"letter pad, account name", false, 7, 200, 382, 391, 4, 474},
        {"letter pad, password", false, 8, 200, 382, 391, 2, 474},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Load(row.skip);
        gfx.LoadLoginScreen();
        menu().confirmButtonHover[1] = 1;
        Frame(row.subState);
        EXPECT_EQ(At(266, 284), MenuColour(row.panelColourId));
        EXPECT_EQ(At(row.acceptX, row.acceptY), CellColour(3, 0, row.acceptRow));
        EXPECT_EQ(At(row.cancelX, row.acceptY), CellColour(3, 1, 1)) << "cancel, hovered";
    }
}

TEST_F(MenuGraphicsTest, TheCharacterSlotsShowTheirBadgesNamesAndNumbersWhileInGroupZero) {
    form.With<Players>();
    Players& players = *form->Players;
    players.AddCharacterSlots();
    const struct {
        int badgeLevel;
        std::uint32_t badge;  // the slot-icon column painted at the badge's left edge
        const char* name;
        int drawGroup;
    } slots[] = {{0, 0, "Ann", 0}, {1, CellColour(5, 252, 0), "Wilhelmina", 0}, {3, CellColour(5, 233, 0), "Bo", 2}};
    for (int i = 0; i < 3; ++i) {
        const int id = kFirstCharacterSlotId + i;
        players.SetBadgeLevel(id, slots[i].badgeLevel);
        players.SetName(id, slots[i].name);
        players.SetDisplayNumber(id, 40 + i);
        players.SetDrawGroup(id, slots[i].drawGroup);
    }
    menu().selectButtonHover[3] = 1;  // log in, slot 2
    Frame(5);
    // The log-in buttons lie 124 pixels apart, at 93 and 217, which puts the third at 341 and its
    // delete button 28 below, at 369. That button is drawn although slot 3 is in group 2; the
    // group hides the badge, the name and the number.
    EXPECT_EQ(At(485, 93), CellColour(3, 0, 2));
    EXPECT_EQ(At(485, 217), CellColour(3, 1, 2)) << "hovered";
    EXPECT_EQ(At(485, 369), CellColour(3, 0, 3)) << "delete, slot 3";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(slots[i].name);
        const Players::Player p = players.GetPlayerById(kFirstCharacterSlotId + i);
        // No screen was loaded: everything not drawn this frame is black.
        EXPECT_EQ(At(p.x + 40, p.y + 62), slots[i].drawGroup == 0 ? slots[i].badge : 0u);
        const int nameY[] = {66, 190, 313}, numberY[] = {136, 260, 384};
        int left = 0, right = 0;
        const int ink = InkIn(0, 420, nameY[i], 640, nameY[i] + 14, &left, &right);
        const int number = InkIn(0, 356, numberY[i], 380, numberY[i] + 14);
        if (slots[i].drawGroup != 0) {
            EXPECT_EQ(ink + number, 0) << "a slot outside group 0 shows nothing";
            continue;
        }
        ASSERT_GT(ink, 0);
        EXPECT_NEAR((left + right) / 2.0, 529, 3) << "the name is centred on the slot";
        EXPECT_GT(number, 0) << "the display number";
    }
}

TEST_F(MenuGraphicsTest, TheLoadingBoxShowsEveryOtherFrameOfItsAnimation) {
    menu().loadingBoxOpen = 1;
    // The cell is the frame number halved and rounded down, so frames 0 and 1 show cell 0 and
    // frame 7 shows cell 3. The second point checked is the last pixel of a 220 x 127 cell.
    for (const auto& [frame, cell] : {std::pair{0, 0}, {1, 0}, {7, 3}}) {
        menu().loadingFrame = frame;
        Frame(1);
        EXPECT_EQ(At(397, 333), CellColour(4, cell, 0)) << frame;
        EXPECT_EQ(At(397 + 219, 333 + 126), CellColour(4, cell, 0)) << frame;
    }
}

TEST_F(MenuGraphicsTest, TheTextWindowShowsSevenLinesFromTheOffset) {
    struct Row {
        int lines, offset, shown;
    };
    for (const Row& row : {Row{10, 3, 7}, Row{4, 0, 4}}) {
        SCOPED_TRACE(row.lines);
        menu().textLines.Clear();
        // Line i is i + 1 letters wide, so a band's width tells which line it holds.
        for (int i = 0; i < row.lines; ++i) menu().textLines.Add(AnsiString(std::string(i + 1, 'W').c_str()));
        menu().scrollOffset = row.offset;
        menu().textWindowOpen = 1;
        Frame(1);
        const int x = menu().textWindowX + 30, y = menu().textWindowY + 70;
        fonts.face = 1;
        fonts.size = 8;
        for (int k = 0; k < 7; ++k) {
            int left = 0, right = 0;
            const int ink = InkIn(kTextWindow, x, y + 16 * k, x + 250, y + 16 * k + 14, &left, &right);
            if (k >= row.shown) {
                EXPECT_EQ(ink, 0) << k;
                continue;
            }
            const int letters = row.offset + k + 1;
            EXPECT_GT(right - left + 1, fonts.TextWidth(std::string(letters - 1, 'W').c_str())) << k;
            EXPECT_LE(right - left + 1, fonts.TextWidth(std::string(letters, 'W').c_str()) + 1) << k;
        }
    }
}

TEST_F(MenuGraphicsTest, TheMessageBoxWrapsALongTextOnceAndKeepsIt) {
    menu().messageBoxOpen = 1;
    menu().messageBoxKind = MenuController::kMessageBox;
    menu().messageBoxText = "Two words";
    Frame(1);
    EXPECT_EQ(menu().messageBoxText, AnsiString("Two words"));
    EXPECT_EQ(menu().messageBoxLine2, AnsiString(""));

    const AnsiString long_text =
        "The account could not be created because the name you chose is already taken by another player, "
        "so pick another one";
    menu().messageBoxText = long_text;
    Frame(1);
    const AnsiString first = menu().messageBoxText, second = menu().messageBoxLine2;
    EXPECT_GT(first.Length(), 10);
    EXPECT_GT(second.Length(), 10);
    EXPECT_EQ(first[first.Length()], ' ') << "the first line keeps its space";
    EXPECT_EQ(long_text.Pos(first + second), 1) << "the two lines are the text's start";
    const int x = menu().messageBoxX, y = menu().messageBoxY;
    EXPECT_GT(InkIn(kMessageBox, x + 20, y + 61, x + 290, y + 75), 0);
    EXPECT_GT(InkIn(kMessageBox, x + 20, y + 77, x + 290, y + 91), 0);
    // The frame before replaced the box's text with its first line. That line fits by itself, as
    // "Two words" did, so splitting it again would leave the second line empty; later frames have
    // to keep the stored pair.
    menu().messageBoxX += 20;  // dragged
    Frame(1);
    EXPECT_EQ(menu().messageBoxText, first);
    EXPECT_EQ(menu().messageBoxLine2, second);
}

// Ten pixels a character.
int Tens(const AnsiString& s) { return 10 * s.Length(); }

TEST(MenuTextWrap, EveryLoadingTextWrapEndsAndKeepsItsText) {
    // Fifty pixels are five characters here. Words join a line while they fit, and the space at a
    // break is dropped. A word longer than the line starts on a new one and is cut into fives:
    // "abcdefghijkl" after "ab" gives "abcde", "fghij", "kl". An empty text still yields one empty
    // line.
    const struct {
        const char* text;
        std::vector<const char*> lines;  // at 50 pixels
    } rows[] = {
        {"short", {"short"}},
        {"abc def ghi jkl", {"abc", "def", "ghi", "jkl"}},
        {"a b cdefgh", {"a b", "cdefg", "h"}},
        {"abcdefghijklmnop", {"abcde", "fghij", "klmno", "p"}},
        {"ab abcdefghijkl", {"ab", "abcde", "fghij", "kl"}},
        {"", {""}},
    };
    for (const auto& row : rows) {
        const auto lines = MenuGraphics::WrapLines(row.text, 50, Tens);
        ASSERT_EQ(lines.size(), row.lines.size()) << row.text;
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], AnsiString(row.lines[i])) << row.text;
    }
}

TEST(MenuTextWrap, TheMessageBoxSplitsOnceIntoTwoLines) {
    // Ten characters fit, the closing space included: "aaaa bbbb " is exactly ten. Unlike
    // WrapLines, the split keeps that space and stops after two lines, so the second text loses
    // everything from "eeee" on. A word too long for a line is cut at ten characters.
    const struct {
        const char* text;
        const char* first;
        const char* second;  // at 100 pixels
    } rows[] = {
        {"aaaa bbbb cccc", "aaaa bbbb ", "cccc"},
        {"aaaa bbbb cccc dddd eeee ffff gggg", "aaaa bbbb ", "cccc dddd "},
        {"aaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa"},  // one word wider than the box
        {"aaaa bbbbbbbbbbbbbbbbb", "aaaa ", "bbbbbbbbbb"},
    };
    for (const auto& row : rows) {
        const auto [first, second] = MenuGraphics::SplitTwoLines(row.text, 100, Tens);
        EXPECT_EQ(first, AnsiString(row.first)) << row.text;
        EXPECT_EQ(second, AnsiString(row.second)) << row.text;
    }
}

TEST_F(MenuGraphicsTest, TheEmailMarqueeScrollsWithinTheText) {
    const AnsiString email = "averyveryverylongname.withdots@example.org";  // 42 characters
    m().SetEmailText(email);
    ASSERT_TRUE(m().emailScrolling);
    EXPECT_EQ(m().emailScrollPeriod, 10 * 42 + 120);
    for (int frame = 1; frame <= 2 * m().emailScrollPeriod + 2; ++frame) {
        const AnsiString view = m().NextEmailView();
        const int phase = m().emailScrollPhase;
        // The view is 26 characters long and stays at the first character up to phase 69, then
        // moves on by one every ten frames: phase 70 starts at 2. From phase 220 the start rests
        // at 17, where characters 17 to 42 reach the end of the text, until the period of 540 is
        // over.
        const int start = phase < 60 ? 1 : std::min(42 - 25, (phase - 50) / 10);
        ASSERT_EQ(view, email.SubString(start, 26)) << frame;
    }

    // Wide letters make a short address scroll too; it must still start at
    // its first character and show what there is.
    const AnsiString wide = "WWWWWWWWWWWWWWWWWWWW";
    // For 20 characters the last start would be 20 - 25, which is -5, so the start has to be held
    // at 1. The view then asks for more characters than there are and gets the whole text.
    m().SetEmailText(wide);
    ASSERT_TRUE(m().emailScrolling) << "20 wide letters measure 176 pixels or more";
    for (int frame = 1; frame <= m().emailScrollPeriod + 2; ++frame) ASSERT_EQ(m().NextEmailView(), wide) << frame;

    m().SetEmailText("a@b.cd");
    EXPECT_FALSE(m().emailScrolling);
    EXPECT_EQ(m().NextEmailView(), AnsiString("a@b.cd"));
}

TEST_F(MenuGraphicsTest, CreditLinesTakeTheirKindsColourAndIndent) {
    const struct {
        const char* kind;
        std::uint32_t raw;  // the text colour as the surface holds it
        int x;
    } rows[] = {
        {"h", 0xFAE628, 340}, {"t", 0xFFFFFF, 340}, {"n", 0x00FF00, 350},
        {"s", 0x808080, 350}, {"x", 0x808080, 340},  // another kind keeps the colour before
    };
    // The three lists run in parallel: entry i gives the kind, the height and the text of line i.
    // The order of the rows matters, since "x" takes the grey that "s" set before it, though not
    // its indent.
    Classes::TStringList kinds, ys, texts;
    for (int i = 0; i < 5; ++i) {
        kinds.Add(rows[i].kind);
        ys.Add(AnsiString(100 + 30 * i));
        texts.Add("HHHH");
    }
    form.Offscreen().Buffer->Fill(0, 0, 640, 480, 0);
    MenuGraphics::DrawCreditLines(kinds, ys, texts, 0x00FF00);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].kind);
        // The exact count takes pixels in the full text colour, while the left edge takes in any
        // pixel that is not black, so blended edges count towards the indent too.
        int exact = 0, left = INT_MAX;
        for (int y = 100 + 30 * i; y < 120 + 30 * i; ++y)
            for (int x = 330; x < 420; ++x) {
                if (At(x, y) == rows[i].raw) ++exact;
                if (At(x, y) != 0) left = std::min(left, x);
            }
        EXPECT_GT(exact, 5);
        EXPECT_GE(left, rows[i].x);
        EXPECT_LE(left, rows[i].x + 3);
    }
}

TEST_F(MenuGraphicsTest, AHairStyleWithoutAPictureGivesItsColumnToTheNextStyle) {
    // Style s (0-3) of page 0, colour 0: back bitmap 101 + 40 s, front 102 + 40 s.
    const auto back = [](int s) { return Bitmap{28, 54, 0x200000u + 0x100u * static_cast<std::uint32_t>(s)}; };
    const auto front = [](int s) { return Bitmap{28, 54, 0x400000u + 0x100u * static_cast<std::uint32_t>(s)}; };
    struct Row {
        const char* what;
        int missingBack, missingFront;
        std::uint32_t columns[4];
    };
    // A style needs both its pictures. Without style 1 the strip shows 0, 2 and 3 and its last
    // column is black, so the 0x400300 drawn there for the first row must not remain.
    const Row rows[] = {
        {"all there", -1, -1, {0x400000, 0x400100, 0x400200, 0x400300}},
        {"style 1 without its back", 1, -1, {0x400000, 0x400200, 0x400300, 0}},
        {"style 1 without its front", -1, 1, {0x400000, 0x400200, 0x400300, 0}},
    };
    menu().hairStyleCount = 4;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::map<int, Bitmap> hair;
        for (int s = 0; s < 4; ++s) {
            if (s != row.missingBack) hair[101 + 40 * s] = back(s);
            if (s != row.missingFront) hair[102 + 40 * s] = front(s);
        }
        files.Write(10, hair);
        // The arguments are the same for each row, so without this the strip of the row before
        // would be kept although file 10 has changed.
        m().hairCacheValid = 0;
        m().RenderHairStyles(0, 0, 0, 0);
        const auto& strip = *m().hairStrip.Surface()->Buffer;
        for (int j = 0; j < 4; ++j) EXPECT_EQ(strip.Get(31 * j + 7, 1) & 0xFFFFFF, row.columns[j]) << j;
    }
    // Unchanged inputs leave the strip alone: it is not composed again.
    m().hairStrip.Surface()->Buffer->Fill(0, 0, 252, 32, 0x123456);
    m().RenderHairStyles(0, 0, 0, 0);
    EXPECT_EQ(m().hairStrip.Surface()->Buffer->Get(7, 1) & 0xFFFFFF, 0x123456u);
    // The first argument picks the file: 0 reads file 10 and 1 reads file 9, which this test does
    // not write. The changed argument is enough to have the strip composed again, with no reset of
    // the cache flag.
    m().RenderHairStyles(1, 0, 0, 0);
    EXPECT_EQ(m().hairStrip.Surface()->Buffer->Get(7, 1) & 0xFFFFFF, 0u) << "without file 9 the strip is cleared";
}

}  // namespace
