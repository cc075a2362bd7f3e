/*
 * Drives the menu controller on a headless form, calling its mouse, timer and step methods
 * directly and then reading its public fields. The fixture builds the form and borrows the
 * controller from the animation controller, and a derived fixture adds real fonts for the wrapping
 * tests. OnTimer is the shared clock: arrow repeat, pad blink, background rotation, the recovery
 * time-out and the waiting steps advance through it, so those tests count ticks instead of
 * sleeping. Most cases are tables whose rows run on the same controller, so a row can start from
 * the state the previous one left.
 */
#include "app/MenuController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "fontgen/FontDir.h"
#include "interface/Edits.h"
#include "runtime/compat/RandomState.h"
#include "runtime/system/DateTime.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/MenuGraphics.h"

namespace {

using morvane::test::GraphicsFiles;
using morvane::test::HeadlessForm;
using System::AnsiString;

class MenuControllerTest : public testing::Test {
protected:
    // The controller belongs to the form's AnimationController, so the fixture keeps a plain
    // pointer that is valid as long as the form is.
    void SetUp() override {
        form.With<Config>().With<AnimationController>().With<Edits>();
        menu = form->AnimationController->menu;
    }

    // Opening the text window drops the old lines and scroll position, which lets table rows call
    // this one after another: the eight-line row starts at offset 0 although an earlier row had
    // ten lines.
    void SetLines(int n) {
        menu->OpenTextWindow();
        for (int i = 0; i < n; ++i) menu->textLines.Add(AnsiString(i));
    }

    // Copies the boxes out in their stored order. The walk uses the Edits object's own cursor and
    // leaves it at the end, so code that relies on the current edit must position it again.
    std::vector<Edit> Boxes() {
        std::vector<Edit> boxes;
        for (form->Edits->MoveFirst(); !form->Edits->IsAtEnd(); form->Edits->MoveNext())
            boxes.push_back(form->Edits->GetCurrentEdit());
        return boxes;
    }

    // Calls the timer handler directly, so n ticks pass with no real time and the counts in the
    // tests are exact.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) menu->OnTimer();
    }

    HeadlessForm form;
    MenuController* menu = nullptr;
};

// ---------------------------------------------------------------------------
// Text window

TEST_F(MenuControllerTest, ScrollingMovesOffsetAndThumbWithinTheLines) {
    // The window shows seven lines, so the largest offset is the line count minus 7. The thumb has
    // 72 pixels of travel and sits at 72 * offset / largest offset, rounded down: with ten lines,
    // offset 2 gives 72 * 2 / 3 = 48. With 307 lines the divisor is 300, so offset 4 still gives 0
    // (288 / 300) and offset 5 gives 1 (360 / 300).
    enum Op { kDown, kUp };
    struct Step {
        Op op;
        int offset, thumb;
    };
    struct Row {
        const char* name;
        int lines;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"seven lines do not scroll", 7, {{kDown, 0, 0}, {kUp, 0, 0}}},
        {"ten lines scroll three times", 10, {{kDown, 1, 24}, {kDown, 2, 48}, {kDown, 3, 72}, {kDown, 3, 72}}},
        {"and back to the top", 10, {{kDown, 1, 24}, {kUp, 0, 0}, {kUp, 0, 0}}},
        {"one line hidden", 8, {{kDown, 1, 72}, {kUp, 0, 0}}},
        {"many lines", 307, {{kDown, 1, 0}, {kDown, 2, 0}, {kDown, 3, 0}, {kDown, 4, 0}, {kDown, 5, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The thumb and offset are checked after every step, so a row also proves that a further
        // scroll at either end changes nothing.
        SetLines(row.lines);
        for (const Step& s : row.steps) {
            s.op == kDown ? menu->ScrollDown() : menu->ScrollUp();
            EXPECT_EQ(menu->GetScrollOffset(), s.offset);
            EXPECT_EQ(menu->GetScrollbarPosition(), s.thumb);
        }
    }
}

TEST_F(MenuControllerTest, DraggingTheThumbClampsAndPicksTheOffset) {
    // Dragging works the other way round from the arrows: the thumb is clamped to 0..72 first and
    // the offset follows from it, rounded down. With ten lines, 36 pixels give 36 * 3 / 72 = 1.5,
    // so offset 1. With five lines nothing is hidden, so the thumb moves but the offset stays 0.
    struct Row {
        const char* name;
        int lines;
        int to;  // where the thumb is dragged, relative to its track
        int thumb, offset;
    };
    const Row rows[] = {
        {"half way", 10, 36, 36, 1},
        {"past the end", 10, 100, 72, 3},
        {"above the top", 10, -5, 0, 0},
        {"to the end", 10, 72, 72, 3},
        {"few lines move only the thumb", 5, 50, 50, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetLines(row.lines);
        // Grab the thumb 4 pixels into it, then move the pointer.
        const int x = menu->textWindowX + 325, y = menu->textWindowY + 85;
        menu->OnMouseDown(x, y);
        ASSERT_EQ(menu->thumbDragging, 1);
        EXPECT_EQ(menu->dragging, 0) << "the thumb, not the window";
        // The pointer moves by exactly row.to from the point where it grabbed the thumb, so the 4
        // pixels inside the thumb cancel out and the thumb lands on row.to before clamping.
        menu->OnMouseMove(x, y + row.to);
        EXPECT_EQ(menu->GetScrollbarPosition(), row.thumb);
        EXPECT_EQ(menu->GetScrollOffset(), row.offset);
        menu->StopDragging();
        // Going back to the grab point would bring a thumb that was still held back to 0, so an
        // unchanged position proves the release.
        menu->OnMouseMove(x, y);
        EXPECT_EQ(menu->GetScrollbarPosition(), row.thumb) << "released";
    }
}

// The press itself scrolls one line, four ticks pass without effect, and then each tick scrolls
// one more: the fifth and sixth bring the offset from 1 to 3. Twenty lines leave 13 hidden, so the
// end of the text does not cut the count short.
TEST_F(MenuControllerTest, AHeldArrowScrollsAtOnceThenRepeatsAfterItsDelay) {
    SetLines(20);
    const int x = menu->textWindowX + 330;
    menu->OnMouseDown(x, menu->textWindowY + 175);
    EXPECT_EQ(menu->scrollDownHeld, 1);
    EXPECT_EQ(menu->GetScrollOffset(), 1);
    Ticks(4);
    EXPECT_EQ(menu->GetScrollOffset(), 1) << "the repeat waits four ticks";
    Ticks(2);
    EXPECT_EQ(menu->GetScrollOffset(), 3);
    menu->StopDragging();
    Ticks(3);
    EXPECT_EQ(menu->GetScrollOffset(), 3);

    // The same column nearer the top of the window hits the up arrow, which also acts on the press
    // itself, taking the offset from 3 to 2.
    menu->OnMouseDown(x, menu->textWindowY + 70);
    EXPECT_EQ(menu->GetScrollOffset(), 2);
    menu->StopDragging();

    menu->UpdateScrollbarHover(x, menu->textWindowY + 66);
    EXPECT_EQ(menu->scrollArrowHover[0], 1);
    EXPECT_EQ(menu->scrollArrowHover[1], 0);
    menu->UpdateScrollbarHover(x, menu->textWindowY + 185);
    EXPECT_EQ(menu->scrollArrowHover[0], 0);
    EXPECT_EQ(menu->scrollArrowHover[1], 1);
    // Six pixels further right is outside the arrow, so the hover must clear although the height
    // still matches.
    menu->UpdateScrollbarHover(x + 6, menu->textWindowY + 185);
    EXPECT_EQ(menu->scrollArrowHover[1], 0);
}

TEST_F(MenuControllerTest, BoxesAreDraggedWithinTheScreen) {
    // The corner pointers let one loop check three different windows. A row's expected corner is
    // the pointer minus the 10 pixel grab, then clamped: (60, 70) gives (50, 60), while (-10, 410)
    // would give (-20, 400) and is held at (0, 240).
    struct Row {
        const char* name;
        int target;
        int* cornerX;
        int* cornerY;
        int moveX, moveY;  // pointer position, grabbed 10 pixels into the box
        int x, y;
    };
    MenuController& m = *menu;
    const Row rows[] = {
        {"text window off the top left", MenuController::kDragTextWindow, &m.textWindowX, &m.textWindowY, -10, 410, 0,
         240},
        {"text window inside", MenuController::kDragTextWindow, &m.textWindowX, &m.textWindowY, 60, 70, 50, 60},
        {"message box off the bottom right", MenuController::kDragMessageBox, &m.messageBoxX, &m.messageBoxY, 900, 900,
         350, 323},
        {"form window off the bottom right", MenuController::kDragFormWindow, &m.formWindowX, &m.formWindowY, 900, 900,
         171, 220},
        {"form window off the top left", MenuController::kDragFormWindow, &m.formWindowX, &m.formWindowY, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Exactly one box is open per row. The default positions overlap, so a second open box
        // could take the press meant for the row's target.
        m.messageBoxOpen = row.target == MenuController::kDragMessageBox;
        m.formWindowOpen = row.target == MenuController::kDragFormWindow;
        m.textWindowOpen = row.target == MenuController::kDragTextWindow;
        // The press is taken from the box's current corner, since a second row for the same box
        // starts where the first one left it, not at the default position.
        m.OnMouseDown(*row.cornerX + 10, *row.cornerY + 10);
        ASSERT_EQ(m.dragging, 1);
        EXPECT_EQ(m.dragTarget, row.target);
        m.OnMouseMove(row.moveX, row.moveY);
        EXPECT_EQ(*row.cornerX, row.x);
        EXPECT_EQ(*row.cornerY, row.y);
        m.StopDragging();
        m.OnMouseMove(300, 300);
        EXPECT_EQ(*row.cornerX, row.x) << "released";
    }
}

TEST_F(MenuControllerTest, ThePressPicksTheLastBoxUnderThePointer) {
    // Defaults overlap: message box (175,166), text window (140,110), form (100,112).
    menu->formWindowOpen = 1;
    // All three boxes are open, and each press lies in the overlap or just outside the box above
    // it. (200, 200) is inside all three and goes to the message box, with offsets 200 - 175 = 25
    // and 200 - 166 = 34. (150, 120) is left of the message box, and (101, 113) is left of the
    // text window too, so the form window gets it.
    menu->textWindowOpen = 1;
    menu->messageBoxOpen = 1;
    menu->OnMouseDown(200, 200);
    EXPECT_EQ(menu->dragTarget, MenuController::kDragMessageBox);
    EXPECT_EQ(menu->dragOffsetX, 25);
    EXPECT_EQ(menu->dragOffsetY, 34);
    menu->OnMouseDown(150, 120);
    EXPECT_EQ(menu->dragTarget, MenuController::kDragTextWindow);
    menu->OnMouseDown(101, 113);
    EXPECT_EQ(menu->dragTarget, MenuController::kDragFormWindow);
    // Ends the previous drag first, so that the 0 below shows that a press outside every box
    // starts none.
    menu->StopDragging();
    menu->OnMouseDown(20, 20);
    EXPECT_EQ(menu->dragging, 0);
}

TEST_F(MenuControllerTest, OpeningABoxOrWindowClearsTheButtonHovers) {
    struct Row {
        const char* name;
        void (*open)(MenuController&);
    };
    const Row rows[] = {
        {"message box", [](MenuController& m) { m.ShowMessageBox(3, "Title", "Text"); }},
        {"text window", [](MenuController& m) { m.OpenTextWindow(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One entry of every hover array is set, along with the two single flags. The check then
        // ORs them together, so one flag left standing is enough to fail the row.
        menu->mainButtonHover[2] = menu->formButtonHover[1] = menu->accountButtonHover[0] = 1;
        menu->stepButtonHover[1] = menu->selectButtonHover[7] = menu->confirmButtonHover[0] = 1;
        menu->rememberBoxHover = 1;
        menu->dragging = 1;
        row.open(*menu);
        EXPECT_EQ(menu->mainButtonHover[2] | menu->formButtonHover[1] | menu->accountButtonHover[0] |
                      menu->stepButtonHover[1] | menu->selectButtonHover[7] | menu->confirmButtonHover[0] |
                      menu->rememberBoxHover | menu->dragging,
                  0);
    }
    // These still hold the first row's values, which also shows that opening the text window
    // leaves the message box's kind and texts alone.
    EXPECT_EQ(menu->messageBoxKind, 3);
    EXPECT_EQ(menu->messageBoxTitle, "Title");
    EXPECT_EQ(menu->messageBoxText, "Text");

    // The choices are set away from their starting values, so the checks below tell a reset from a
    // value that was already right. Hair style restarts at 1, while gender and page restart at 0.
    menu->skinChoice = 3;
    menu->genderChoice = 1;
    menu->hairStyleChoice = 9;
    menu->hairStylePage = 2;
    menu->hairPageArrowHover[1] = 1;
    menu->OpenFormWindow(MenuController::kCreateCharacterForm);
    EXPECT_EQ(menu->formWindowOpen, 1);
    EXPECT_EQ(menu->formKind, MenuController::kCreateCharacterForm);
    EXPECT_EQ(menu->genderChoice, 0);
    EXPECT_EQ(menu->hairStyleChoice, 1);
    EXPECT_EQ(menu->hairStylePage, 0);
    EXPECT_EQ(menu->hairPageArrowHover[1], 0);
    EXPECT_EQ(menu->skinChoice, 3) << "the skin is kept";
}

// ---------------------------------------------------------------------------
// Wrapping, measured with the real faces

class MenuWrapTest : public MenuControllerTest {
protected:
    // The font library is a process-wide instance, so the faces are loaded once for the suite and
    // not for each test.
    static void SetUpTestSuite() {
        ASSERT_EQ(morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR), 56);
    }
    void SetUp() override {
        MenuControllerTest::SetUp();
        form->Fonts = &fonts;
        menu->OpenTextWindow();
    }
    // The derived fixture's members are destroyed before the base's form, so the form must let go
    // of fonts here or it would hold a dangling pointer while it is torn down.
    void TearDown() override { form->Fonts = nullptr; }

    // Sets the face and size on every call because the menu measures with the same Fonts object
    // and may have left another choice in it.
    int Width(const AnsiString& s) {
        fonts.face = 1;
        fonts.size = 8;
        return fonts.TextWidth(s);
    }

    // Each line fits, the lines give back the text, and every broken line is
    // as long as it may be.
    void ExpectWrapped(const std::string& text) {
        menu->OpenTextWindow();
        menu->AddWrappedText(text.c_str(), false);
        const int n = menu->textLines.Count();
        ASSERT_GT(n, 0);
        std::string joined;
        for (int i = 0; i < n; ++i) {
            const AnsiString line = menu->textLines.Get(i);
            ASSERT_FALSE(line.IsEmpty()) << i;
            joined += line.str();
            // The last line may be 280 wide, one more than the others, and it needs no check for
            // an early break because nothing follows it.
            if (i + 1 == n) {
                EXPECT_LE(Width(line), 280) << i;
                continue;
            }
            EXPECT_LE(Width(line), 279) << i;
            // What is still to be placed after this line. joined already includes the line, so its
            // length is the position in the text where the next line starts.
            const std::string rest = text.substr(joined.size());
            const size_t space = rest.find(' ');
            // The next word is taken with its trailing space, since the wrapper keeps spaces at
            // the end of a line. If the rest begins with a space, as in the run of 200 spaces,
            // this adds just that one space.
            const std::string next = line.str() + (space == std::string::npos ? rest : rest.substr(0, space + 1));
            // AnsiString counts from 1, so index Length() is the last character. A line ending in
            // a space was broken between words, so the whole next word must not fit; otherwise a
            // word was cut, and a single further character must already be too wide.
            const bool endsAtSpace = line[line.Length()] == ' ';
            if (endsAtSpace)
                EXPECT_GT(Width(next.c_str()), 279) << "line " << i << " could have taken the next word";
            else
                EXPECT_GT(Width((line.str() + rest[0]).c_str()), 279) << "line " << i << " broke a word too early";
        }
        // Compares the whole text, so a character dropped or doubled at a break fails, including
        // the spaces on which lines end.
        EXPECT_EQ(joined, text);
    }

    Fonts fonts{1};
};

TEST_F(MenuWrapTest, ShortTextIsOneLineAndTheBlankFollows) {
    ASSERT_GT(Width("Welcome back"), 0) << "the faces measure";
    menu->AddWrappedText("Welcome back", true);
    ASSERT_EQ(menu->textLines.Count(), 2);
    EXPECT_EQ(menu->textLines.Get(0), "Welcome back");
    EXPECT_EQ(menu->textLines.Get(1), "");
    menu->AddWrappedText("", true);
    EXPECT_EQ(menu->textLines.Count(), 3) << "an empty text adds only the blank";
}

// The cases cover breaks between words, a word wider than the window on its own, the same word
// after short and after long text, and a run of spaces that is itself too wide for a line.
TEST_F(MenuWrapTest, LongTextsBreakAtSpacesAndOverwideWordsAtTheirLastFittingCharacter) {
    const std::string words =
        "The servers will be down for maintenance tonight from ten until midnight while the new quest lines are "
        "installed; please log out in a safe place before then.";
    const std::string wide(120, 'W');
    const std::string cases[] = {
        words, wide, "a b " + wide + " tail", words + " " + wide, std::string(200, ' ') + "x",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 30));
        ExpectWrapped(text);
    }
}

// ---------------------------------------------------------------------------
// Letter pad

TEST_F(MenuControllerTest, PadTypesTheSelectedCellAndJumpsAfterEverySecondLetter) {
    // The jump after a second letter draws random numbers from the thread's state. The state lives
    // on this stack, so it is detached again at the end of the test.
    compat::borland::RandomState random;
    compat::borland::SetThreadState(&random);
    struct Cell {
        int column, row;
        char letter;
    };
    // The pad is six cells wide, with a to z followed by 0 to 9, so the character's index is row *
    // 6 + column: (2, 1) is 8, an i, and (5, 5) is 35, the 9.
    const Cell cells[] = {{0, 0, 'a'}, {5, 0, 'f'}, {2, 1, 'i'}, {0, 4, 'y'}, {5, 5, '9'}, {3, 4, '1'}};
    std::string typed;
    for (const Cell& c : cells) {
        menu->padColumn = c.column;
        menu->padRow = c.row;
        menu->AddSelectedLetter();
        typed += c.letter;
        EXPECT_EQ(menu->padText, typed.c_str());
        EXPECT_EQ(menu->padKeyFlash, 4);
        // An odd length leaves the selection alone. An even one moves it to a random cell in
        // columns and rows 1 to 4, so the outermost cells are never the target; a range is checked
        // because the draw is not fixed.
        if (typed.size() % 2 == 1) {
            EXPECT_EQ(menu->padColumn, c.column) << typed;
            EXPECT_EQ(menu->padRow, c.row) << typed;
        } else {
            EXPECT_GE(menu->padColumn, 1) << typed;
            EXPECT_LE(menu->padColumn, 4) << typed;
            EXPECT_GE(menu->padRow, 1) << typed;
            EXPECT_LE(menu->padRow, 4) << typed;
        }
    }
    compat::borland::SetThreadState(nullptr);
}

TEST_F(MenuControllerTest, PadStopsAtSixteenCharacters) {
    menu->padText = "abcdefghijklmno";
    menu->AddSpace();
    EXPECT_EQ(menu->padText, "abcdefghijklmno ");
    // Cleared so that a flash set by the refused letter would show; the accepted space before it
    // could otherwise have left one.
    menu->padKeyFlash = 0;
    menu->AddSelectedLetter();
    menu->AddSpace();
    EXPECT_EQ(menu->padText, "abcdefghijklmno ");
    EXPECT_EQ(menu->padKeyFlash, 0) << "a full pad takes no letter";
    menu->padText = "a";
    menu->DeleteLastLetter();
    // The second delete meets an empty text and must leave it empty.
    menu->DeleteLastLetter();
    EXPECT_EQ(menu->padText, "");
    menu->padColumn = 6;
    menu->AddSelectedLetter();
    EXPECT_EQ(menu->padText, "") << "a cell outside the pad types nothing";
}

// The blink runs through 0 to 8 and wraps, hence 8, 0, 1 from a start of 7. The flash and the
// login counter reach 0 before the third tick and must stay there instead of going below.
TEST_F(MenuControllerTest, TicksStepTheBlinkAndCountDownTheFlashAndTheRememberedLogin) {
    menu->padBlink = 7;
    menu->padKeyFlash = 1;
    menu->rememberedLoginTicks = 2;
    const int blink[] = {8, 0, 1};
    for (int expected : blink) {
        menu->OnTimer();
        EXPECT_EQ(menu->padBlink, expected);
    }
    EXPECT_EQ(menu->padKeyFlash, 0);
    EXPECT_EQ(menu->rememberedLoginTicks, 0);
}

// ---------------------------------------------------------------------------
// Request delay and background rotation

TEST_F(MenuControllerTest, RequestDelayAnswersOnceOnTheTwentyFourthCall) {
    EXPECT_FALSE(menu->IsRequestDelayDone()) << "idle";
    // The second round shows that the delay can be started again after it has answered. Each call
    // counts as one step, so a caller must ask once per tick for the wait to have its intended
    // length.
    for (int round = 0; round < 2; ++round) {
        menu->StartRequestDelay();
        for (int i = 1; i <= 23; ++i) EXPECT_FALSE(menu->IsRequestDelayDone()) << i;
        EXPECT_TRUE(menu->IsRequestDelayDone());
        EXPECT_FALSE(menu->IsRequestDelayDone());
    }
}

// A full-screen bitmap for each background number from 130 to 136, so that every picture the
// rotation can reach in the test exists.
std::map<int, GraphicsFiles::Bitmap> Backgrounds() {
    std::map<int, GraphicsFiles::Bitmap> bitmaps;
    for (int id = 130; id <= 136; ++id) bitmaps[id] = GraphicsFiles::Bitmap{640, 480};
    return bitmaps;
}

TEST_F(MenuControllerTest, TheMainMenuBackgroundChangesOnTheThirteenthTickThenEveryFiftyThree) {
    form.WithSurfaces();
    GraphicsFiles files(form);
    files.Write(1, Backgrounds());
    GfxController gfx(0, 0);
    gfx.CreateMenuGraphics();
    form->GfxController = &gfx;
    AnimationController& screens = *form->AnimationController;
    screens.screenMode = AnimationController::kMenus;
    screens.subState = 1;
    // The menu graphics draw their first background at random.
    gfx.menuGraphics->backgroundNumber = 130;
    // A reference, so each check reads the live number after the ticks.
    const int& background = gfx.menuGraphics->backgroundNumber;

    Ticks(12);
    EXPECT_EQ(background, 130);
    Ticks(1);
    EXPECT_EQ(background, 131);
    // 52 ticks change nothing and the 53rd does, so both sides of the boundary are checked. After
    // the visit to another screen below, 50 ticks still hold the picture and the 51st changes it.
    Ticks(52);
    EXPECT_EQ(background, 131);
    Ticks(1);
    EXPECT_EQ(background, 132);

    // Another screen for one tick: the ticks start again from 0, the two
    // rounds already counted stay.
    Ticks(50);
    screens.subState = 4;
    Ticks(1);
    EXPECT_EQ(menu->backgroundTicks, 0);
    EXPECT_EQ(menu->backgroundRounds, 2);
    screens.subState = 1;
    Ticks(50);
    EXPECT_EQ(background, 132);
    Ticks(1);
    EXPECT_EQ(background, 133);
    // The graphics controller is local and is destroyed before the fixture's form, so the form
    // must not keep pointing at it.
    form->GfxController = nullptr;
}

// ---------------------------------------------------------------------------
// Recovery and activation

TEST_F(MenuControllerTest, RecoveryTimesOutAfterTwoSecondsAlsoAcrossMidnight) {
    struct Clock {
        int day, hour, minute, second, ms;
    };
    struct Row {
        const char* name;
        Clock sent, now;
        bool timesOut;
    };
    // The limit is more than 2200 ms. The midnight rows span 2500 and 1500 ms, and the last row 23
    // hours; in these the time of day runs backwards, so a comparison that ignored the date would
    // get a negative span.
    const Row rows[] = {
        {"2200 ms is not yet", {10, 12, 0, 0, 0}, {10, 12, 0, 2, 200}, false},
        {"2201 ms is", {10, 12, 0, 0, 0}, {10, 12, 0, 2, 201}, true},
        {"across midnight", {10, 23, 59, 59, 500}, {11, 0, 0, 2, 0}, true},
        {"just after midnight, too soon", {10, 23, 59, 59, 500}, {11, 0, 0, 1, 0}, false},
        {"a day later at an earlier hour", {10, 12, 0, 0, 0}, {11, 11, 0, 0, 0}, true},
    };
    Clock clock{};
    // The callback captures the local clock by reference. It must be removed before this function
    // returns, or later time reads would use a dead variable.
    Sysutils::SetLocalClock([&clock](int& y, int& mo, int& d, int& h, int& mi, int& s, int& ms) {
        y = 2026;
        mo = 12;
        d = clock.day;
        h = clock.hour;
        mi = clock.minute;
        s = clock.second;
        ms = clock.ms;
    });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The box opened by an earlier timed-out row would stay open and spoil the next row's
        // check.
        menu->messageBoxOpen = 0;
        clock = row.sent;
        menu->StartRecoverTimeout();
        clock = row.now;
        menu->OnTimer();
        EXPECT_EQ(menu->recoverTimeoutActive, row.timesOut ? 0 : 1);
        EXPECT_EQ(menu->messageBoxOpen, row.timesOut ? 1 : 0);
        if (row.timesOut) {
            EXPECT_EQ(menu->messageBoxKind, MenuController::kRecoverEndBox);
            EXPECT_EQ(menu->messageBoxTitle, "Account Recover");
            EXPECT_EQ(menu->messageBoxText, "The account recover feature is not supported on this server.");
        }
    }
    Sysutils::SetLocalClock(nullptr);
}

// The expected settings of one edit box. Screen 2 and height 20 are the same for all of them, so
// ExpectBoxes checks those itself.
struct BoxRule {
    int id, x, y, width;
    bool spaces;
    int filter, caseMode, maxLength;
    bool masked, strength;
};

void ExpectBoxes(const std::vector<Edit>& boxes, const std::vector<BoxRule>& rules) {
    // Stops the helper on a size mismatch, before the loop could index past the shorter list. It
    // returns from the helper only; the calling test goes on.
    ASSERT_EQ(boxes.size(), rules.size());
    for (size_t i = 0; i < rules.size(); ++i) {
        const Edit& e = boxes[i];
        const BoxRule& r = rules[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(e.id, r.id);
        EXPECT_EQ(e.screen, 2);
        EXPECT_EQ(e.left, r.x);
        EXPECT_EQ(e.top, r.y);
        EXPECT_EQ(e.width, r.width);
        EXPECT_EQ(e.height, 20);
        EXPECT_EQ(e.allowSpaces, r.spaces ? 1 : 0);
        EXPECT_EQ(e.charFilter, r.filter);
        EXPECT_EQ(e.caseMode, r.caseMode);
        EXPECT_EQ(e.maxLength, r.maxLength);
        EXPECT_EQ(e.password, r.masked ? 1 : 0);
        EXPECT_EQ(e.showStrength, r.strength ? 1 : 0);
    }
}

TEST_F(MenuControllerTest, RecoveryStepsOpenTheirEditBoxes) {
    struct Row {
        int step;
        int recoverStep;
        std::vector<BoxRule> boxes;
        int focus;
    };
    // The rows depend on their order: step 7 opens no boxes and keeps the current recoverStep, so
    // its expected 3 comes from the row before. Of the two password boxes, both masked, the first
    // alone shows the strength.
    const Row rows[] = {
        {0, 0, {{1, 358, 300, 242, true, 4, 0, 16, false, false}}, 1},
        {2, 2, {{22, 358, 300, 80, false, 4, 4, 7, false, false}}, 22},
        {3, 3, {{3, 358, 300, 242, false, 3, 0, 16, true, true}, {4, 358, 351, 242, false, 3, 0, 16, true, false}}, 3},
        {7, 3, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        // A box from another screen, disabled input, a running time-out and another sub-state are
        // set up first, so each check sees a change made by the step. The extra box must be gone
        // whichever step is shown.
        form->Edits->AddEdit(11, 3, 0, 0, 10, 10);
        form->Edits->inputEnabled = 0;
        menu->recoverTimeoutActive = 1;
        form->AnimationController->subState = 1;
        menu->ShowRecoverStep(row.step);
        EXPECT_EQ(menu->recoverTimeoutActive, 0) << "every step stops the time-out";
        EXPECT_EQ(menu->recoverStep, row.recoverStep);
        ExpectBoxes(Boxes(), row.boxes);
        // A step without boxes has no focus or sub-state to check, so its focus value in the table
        // is unused.
        if (row.boxes.empty()) continue;
        EXPECT_EQ(form->AnimationController->GetSubState(), 9);
        EXPECT_EQ(form->Edits->focusedId, row.focus);
        EXPECT_EQ(form->Edits->inputEnabled, 1);
    }
}

TEST_F(MenuControllerTest, WaitingStepsTurnIntoTheCodeStepAfterTheirDelay) {
    struct Row {
        const char* name;
        void (*start)(MenuController&);
        int ticksBefore;  // ticks that still wait
        // A pointer to member, so the same loop can read either activationStep or recoverStep.
        unsigned char MenuController::*step;
        int subState;
    };
    const Row rows[] = {
        {"activation", [](MenuController& m) { m.ShowActivationStep(0); }, 40, &MenuController::activationStep, 10},
        {"recovery",
         [](MenuController& m) {
             m.ShowRecoverStep(0);
             // ShowRecoverStep(0) leaves recoverStep at 0, so the waiting state is set by hand.
             m.recoverStep = 1;  // the request went out
         },
         70, &MenuController::recoverStep, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        menu->accountStepFlag = 0;
        row.start(*menu);
        EXPECT_EQ(form->AnimationController->GetSubState(), row.subState);
        // The wait holds for the full count, and the tick after it moves on: the 41st for
        // activation, the 71st for recovery.
        Ticks(row.ticksBefore);
        EXPECT_EQ(menu->*row.step, 1);
        Ticks(1);
        EXPECT_EQ(menu->*row.step, 2);
        ExpectBoxes(Boxes(), {{22, 358, row.subState == 10 ? 320 : 300, 80, false, 4, 4, 7, false, false}});
        EXPECT_EQ(form->Edits->focusedId, 22);
        EXPECT_EQ(form->Edits->inputEnabled, 1);
        if (row.subState == 10) {
            EXPECT_EQ(menu->accountStepFlag, 1);
        }
        // Runs well past both delays to show that the finished wait does not fire again.
        Ticks(100);
        EXPECT_EQ(menu->*row.step, 2) << "once";
    }
}

TEST_F(MenuControllerTest, ActivationWaitRemovesTheBoxes) {
    form->Edits->AddEdit(1, 2, 0, 0, 10, 10);
    menu->ShowActivationStep(0);
    EXPECT_EQ(form->Edits->GetCount(), 0);
    EXPECT_EQ(menu->activationStep, 1);
    EXPECT_EQ(menu->activationDelay, 40);
    EXPECT_EQ(menu->accountStepFlag, 1);
    // An unknown step must leave the running wait as it is, not restart or cancel it.
    menu->ShowActivationStep(5);
    EXPECT_EQ(menu->activationStep, 1) << "other steps do nothing";
}

// ---------------------------------------------------------------------------
// Account name

TEST(MenuControllerPrefill, PutsTheConfiguredNameAndFocusesTheRightBox) {
    struct Row {
        const char* name;
        const char* account;
        const char* remember;
        bool focusPassword;
        const char* shown;
        int focus;
        int rememberAccount;
    };
    const Row rows[] = {
        {"name kept, password next", "aria", "on", true, "aria", 2, 1},
        {"name kept, name box wanted", "aria", "on", false, "aria", 1, 1},
        {"name not kept", "aria", "off", true, "", 1, 0},
        {"no name to skip", "", "on", true, "", 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HeadlessForm form({{"AUTOACCOUNTNAME", row.account}, {"REMEMBERACCOUNTNAME", row.remember}});
        form.With<Config>().With<AnimationController>().With<Edits>();
        // Both boxes must exist before the prefill, which writes into box 1 and focuses one of the
        // two by id.
        form->Edits->AddEdit(1, 2, 0, 0, 10, 10);
        form->Edits->AddEdit(2, 2, 0, 30, 10, 10);
        MenuController& menu = *form->AnimationController->menu;
        menu.PrefillAccountName(row.focusPassword);
        EXPECT_EQ(form->Edits->GetText(1), row.shown);
        EXPECT_EQ(form->Edits->focusedId, row.focus);
        EXPECT_EQ(menu.rememberAccount, row.rememberAccount);
    }
}

}  // namespace
