// The bottom panel: the status widget, drawn (and the frame presented) only
// when its text changes; the status line, cut to its width, with the
// messages of the world's watches; the open panel's repaint by its own
// flags; the raise buttons' blink; the HUD buttons' hover; the chat line.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/FileController.h"
#include "data/FileThemes.h"
#include "dispatch/DownloadWatch.h"
#include "fontgen/FontDir.h"
#include "dispatch/WarpWatch.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "interface/InterfaceGraphics.h"
#include "interface/SpellController.h"
#include "interface/Tooltip.h"
#include "net/Client.h"
#include "runtime/ProjectValues.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HeadlessForm.h"
#include "tools/datagen/ArtWriter.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"
#include "world/MapController.h"
#include "world/Players.h"

namespace {

using morvane::test::FileBytes;
using morvane::test::HeadlessForm;

TEST(BottomPanel, PlayTimeShowsHoursOnlyWhenThereAreAny) {
    struct Row {
        long long seconds;
        const char* text;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. The hours are filled up to two digits but not cut to them, so
    // 360000 seconds show as 100h, while the minutes stay in the text even at zero.
    const Row rows[] = {
        {3725, "01h 02m 05s"}, {65, "01m 05s"},        {5, "00m 05s"},
        {0, "00m 00s"},        {36000, "10h 00m 00s"}, {360000, "100h 00m 00s"},
    };
    for (const Row& row : rows) EXPECT_EQ(TMainForm::PlayTimeText(row.seconds).str(), row.text) << row.seconds;
}

TEST(BottomPanel, TheStatusWidgetIsRedrawnOnlyWhenItsTextChanges) {
    // No Fonts object is set in this test, so it checks the text kept in statusWidgetText and one
    // pixel of the widget's back, not the letters themselves.
    HeadlessForm f;
    f.WithSurfaces().With<Config>().With<GfxController>().With<AnimationController>();
    f->GfxController->CreateGameGraphics();
    f->Config->SetStatusWidget(1);
    // A start in the future counts as no time played: a text that stays.
    f->startTime = static_cast<int64_t>(std::time(nullptr)) + 100000;
    // A white marker inside the widget's area. The widget's back is black there, so the marker's
    // colour after a call tells whether the widget was drawn.
    f.Offscreen().Buffer->Set(544, 453, 0xFFFFFF);

    // The flag is cleared by hand before a call, so that afterwards it speaks for that call alone.
    f->presentRequest = 0;
    f->RenderGame_BottomPanel();
    EXPECT_TRUE(f->presentRequest);
    EXPECT_EQ(f->statusWidgetText.str(), "00m 00s");
    EXPECT_EQ(f.Offscreen().Buffer->Get(544, 453) & 0xFFFFFF, 0u) << "the widget's back is put under the text";

    f->presentRequest = 0;
    // The first draw wiped the marker, so it is set again. This time it has to survive, because
    // the start in the future still gives the same text.
    f.Offscreen().Buffer->Set(544, 453, 0xFFFFFF);
    f->RenderGame_BottomPanel();
    EXPECT_FALSE(f->presentRequest) << "the same text again";
    EXPECT_EQ(f.Offscreen().Buffer->Get(544, 453) & 0xFFFFFF, 0xFFFFFFu);

    f->startTime = static_cast<int64_t>(std::time(nullptr)) - 5 * 3600;
    f->RenderGame_BottomPanel();
    EXPECT_TRUE(f->presentRequest);
    // Only the hours are compared: a second may pass between setting the start and drawing, which
    // would change the end of the text. SubString counts from 1, so this takes the first four
    // characters.
    EXPECT_EQ(f->statusWidgetText.SubString(1, 4).str(), "05h ");
    f->GfxController->FreeGameGraphics();
}

// The chat line's strip is wiped when the chat box changed, and only then.
TEST(BottomPanel, AChangedChatLineGetsItsStripBack) {
    HeadlessForm f;
    f.WithSurfaces().With<Config>().With<GfxController>().With<Edits>().With<AnimationController>();
    f->GfxController->CreateGameGraphics();
    f->Config->SetStatusWidget(2);  // a widget without text: it draws nothing
    // The box begins at x 100 and the pixel watched lies at x 99, on the strip but left of the
    // box. Drawing the boxes alone therefore leaves it as it is, which the second half of the test
    // relies on.
    f->Edits->AddEdit(11, 3, 100, 310, 200, 14);
    const auto strip = [&f] { return f.Offscreen().Buffer->Get(99, 310) & 0xFFFFFF; };

    f.Offscreen().Buffer->Set(99, 310, 0xFFFFFF);
    f->presentRequest = 0;
    f->RenderGame_BottomPanel();
    EXPECT_EQ(strip(), 0u) << "a new box is a changed one";
    EXPECT_TRUE(f->presentRequest);

    f.Offscreen().Buffer->Set(99, 310, 0xFFFFFF);
    f->presentRequest = 0;
    // The repaint above has used up the change made by adding the box. With tickRedraw as the one
    // flag set, a wiped strip here would mean that the tick is taken for a changed box.
    f->Edits->tickRedraw = 1;
    f->RenderGame_BottomPanel();
    EXPECT_EQ(strip(), 0xFFFFFFu) << "the caret's tick redraws the boxes, not the strip";
    EXPECT_FALSE(f->Edits->tickRedraw);
    f->GfxController->FreeGameGraphics();
}

// ---------------------------------------------------------------------------
// The game screen's panel, with the real faces for the texts.

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Puts the form on the game screen over a black picture, with the widget already drawn. A test
// then changes one thing, paints white markers where drawing is or is not expected, and calls
// Repaint to see whether the frame was presented. Flags left over from an earlier step would spoil
// that answer, so several tests use them up first.
class GameScreenPanel : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The font library is one shared instance, so the faces are loaded once for the whole
        // suite. The result has to be exactly 56: a change to the set of generated fonts needs
        // this number changed with it.
        ASSERT_EQ(morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR), 56);
    }
    void SetUp() override {
        f.WithSurfaces().With<Config>().With<AnimationController>().With<GfxController>();
        f->GfxController->CreateGameGraphics();
        f->Fonts = &fonts;
        f->AnimationController->SetScreenMode(AnimationController::kGame);
        // A widget that keeps its text, drawn once here.
        f->Config->SetStatusWidget(2);
        f->RenderGame_BottomPanel();
    }
    void TearDown() override {
        // The form only borrows the fixture's fonts. Members are destroyed in reverse order, fonts
        // before f, so the pointer is cleared here while both are still alive.
        f->Fonts = nullptr;
        f->GfxController->FreeGameGraphics();
    }
    InterfaceController& panels() { return *f->AnimationController->panelOwner; }
    InterfaceGraphics& hud() { return *f->GfxController->interfaceGraphics; }
    // The top byte is masked off, so that comparisons look at the colour alone.
    std::uint32_t At(int x, int y) { return f.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    // White stands for "not drawn since": a marker that is still white after a repaint shows that
    // its spot was left alone.
    void Paint(int x, int y) { f.Offscreen().Buffer->Set(x, y, kWhite); }
    // Pixels off the black ground in the rectangle, right and bottom exclusive.
    int InkIn(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y) != 0 ? 1 : 0;
        return n;
    }
    // One repaint from an unpresented frame; true when it presented.
    bool Repaint() {
        f->presentRequest = 0;
        f->RenderGame_BottomPanel();
        return f->presentRequest != 0;
    }

    HeadlessForm f;
    Fonts fonts{1};
};

TEST_F(GameScreenPanel, AStatusTextIsCutToTheLineWithDots) {
    // The face and size are set before any measuring, since the widths below and the cutting
    // itself depend on them.
    fonts.face = 1;
    fonts.size = 8;
    const System::AnsiString longText =
        "The gate of Brindle is shut for the night; come back when the bells ring at dawn and bring your pass";
    // Makes sure the long text really is too wide in this face. Otherwise its row would pass
    // through the branch for texts that fit, and the cutting would go untested.
    ASSERT_GT(fonts.TextWidth(longText), 437);
    struct Row {
        const char* name;
        System::AnsiString text;
        int width;
    };
    const Row rows[] = {
        {"fits", "Welcome to Brindle", 437},
        {"too_wide", longText, 437},
        {"not_even_the_dots", "Brindle", 4},
        {"empty", "", 437},
    };
    for (const Row& r : rows) {
        const System::AnsiString shown = TMainForm::FitStatusText(fonts, r.text, r.width);
        if (fonts.TextWidth(r.text) <= r.width) {
            EXPECT_EQ(shown, r.text) << r.name;
            continue;
        }
        ASSERT_GE(shown.Length(), 3) << r.name;
        // With positions counted from 1, the last three characters start at Length - 2. For
        // "Bri..." of length 6 that is position 4, and the part kept before the dots is positions
        // 1 to 3.
        EXPECT_EQ(shown.SubString(shown.Length() - 2, 3).str(), "...") << r.name;
        const System::AnsiString kept = shown.SubString(1, shown.Length() - 3);
        EXPECT_EQ(r.text.SubString(1, kept.Length()), kept) << r.name;
        // When nothing of the text is kept, the dots stand alone and may themselves be wider than
        // the line, as in the row of width 4. The width checks below do not apply then.
        if (kept.IsEmpty()) continue;
        EXPECT_LE(fonts.TextWidth(shown), r.width) << r.name;
        // The cut has to be the longest possible one: the kept part with its next character and
        // the dots would no longer fit. Without this check, a function that cut far too much would
        // pass.
        EXPECT_GT(fonts.TextWidth(r.text.SubString(1, kept.Length() + 1) + "..."), r.width)
            << r.name << ": one character more would have fitted";
    }
}

TEST_F(GameScreenPanel, TheStatusLineIsWrittenOnceAndWipedWhenItExpires) {
    panels().ShowStatusMessage(0, "A message far too long for the status line of the bottom panel, which ends at "
                                  "the widget and never runs into it, however much is said");
    EXPECT_TRUE(Repaint());
    EXPECT_GT(InkIn(100, 452, 538, 470), 0);
    EXPECT_EQ(InkIn(538, 452, 543, 470), 0) << "the text stops before the widget";

    // A marker in the middle of the strip. It has to outlast the next repaint, and the last check
    // of this test finds it gone, which shows that the whole strip was wiped and not just the
    // letters.
    Paint(300, 460);
    EXPECT_FALSE(Repaint()) << "an unchanged line is left as it is";
    EXPECT_EQ(At(300, 460), kWhite);
    // Repainting does not age the message, the timer does: kStatusSteps calls bring it to its end.
    for (int i = 0; i < InterfaceController::kStatusSteps; ++i) panels().OnTimer();
    EXPECT_TRUE(Repaint());
    EXPECT_EQ(InkIn(99, 452, 538, 470), 0) << "the expired line is wiped";
}

// With the synthetic folder's HUD sheet and the built-in theme, whose status
// colour is black, the status line's text reads on its strip.
TEST_F(GameScreenPanel, TheSyntheticStatusLineShowsTheDefaultDarkTextOnALightStrip) {
    f.With<FileThemes>().With<GfxVault>().With<GfxTransfers>();
    const std::vector<std::uint8_t> file2 = ArtWriter::GraphicsFile(2);
    // The generated file goes into the form's own folder under the path the client builds for
    // graphics file 2. It has to be there before OpenLibrary(2) reads it.
    f.Folder().Write(FileBytes::HostPath(FileController::GetGfxPath(2).str()), std::string(file2.begin(), file2.end()));
    ASSERT_TRUE(hud().LoadHudSheet(f->GfxVault->OpenLibrary(2), 158));
    const std::uint32_t ink = f->FileThemes->BOTTOMBAR;
    panels().ShowStatusMessage(3, "Not enough mana");
    ASSERT_TRUE(Repaint());
    int text = 0, back = 0;
    for (int y = 452; y < 470; ++y)
        for (int x = 100; x < 538; ++x) {
            // The theme's colour is a colour reference, while the buffer keeps its pixels in its
            // own format. Each pixel is converted before the two are compared.
            const std::uint32_t c =
                morvane::gfx::ToColorRef(f.Offscreen().Buffer->Get(x, y), f.Offscreen().Buffer->format);
            // The sum of the three channels, so the limit of 3 * 160 means an average above 160. A
            // pixel of 200, 200, 200 gives 600 and counts as strip; one of 160, 160, 160 gives 480
            // and does not.
            const int light = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
            if ((c & 0xFFFFFF) == ink)
                ++text;
            else if (light > 3 * 160)
                ++back;
        }
    EXPECT_GT(text, 20) << "the text's own pixels";
    // The area is 438 by 18, or 7884 pixels, of which more than 5913 have to be light. The rest
    // leaves room for the letters and their edges.
    EXPECT_GT(back, (538 - 100) * 18 * 3 / 4) << "a light strip round them";
    f->GfxVault->CloseAllLibraries();
}

// The world's watches give up through the status line; the next repaint shows it.
TEST_F(GameScreenPanel, AWatchThatGivesUpIsToldOnTheStatusLine) {
    // Both watches look at the map controller's flags, which the rows set by hand.
    f.With<MapController>();
    struct Row {
        const char* name;
        void (*stall)(morvane::test::HeadlessForm&);
    };
    const Row rows[] = {
        {"warp",
         [](morvane::test::HeadlessForm& form) {
             WarpWatch watch;
             // Progress is called before the clock moves, so the full stall time lies between it
             // and Check. The host's clock is advanced by hand, so the test does not wait.
             watch.Progress();
             form->MapController->warpInProgress = 1;
             form.Host().Advance(morvane::values::kWarpStallMs);
             watch.Check();
         }},
        {"map_download",
         [](morvane::test::HeadlessForm& form) {
             DownloadWatch watch;
             form->MapController->mapDownloading = 1;
             // There is no call to Progress here: the first Check meets the download under way,
             // and the second one, a full stall time later, gives up.
             watch.Check();
             form.Host().Advance(morvane::values::kDownloadStallMs);
             watch.Check();
         }},
    };
    for (const Row& r : rows) {
        // Wipes what the row before wrote, so that ink found afterwards belongs to this row's
        // message.
        f.Offscreen().Buffer->Fill(99, 452, 538, 470, 0);
        // Keeps what a watch writes to stderr out of the test's output; the captured text is
        // dropped.
        testing::internal::CaptureStderr();
        r.stall(f);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Repaint()) << r.name;
        EXPECT_GT(InkIn(100, 452, 538, 470), 0) << r.name;
        // The repaint has already taken the status change, so none is left to take here.
        EXPECT_EQ(panels().TakeStatusChange(), InterfaceController::kStatusUnchanged) << r.name;
    }
}

TEST_F(GameScreenPanel, TheOpenPanelIsRepaintedWhenItsOwnFlagsSaySo) {
    // One row for each way of marking: the sub-state that shows the panel, and the call that sets
    // the flag. The lambdas capture nothing, so they fit a plain function pointer.
    struct Row {
        int subState;
        void (*mark)(InterfaceController&);
        bool panelWide = false;  // the bottom panel's own flag: any sub-state, also in a full redraw
    };
    const Row rows[] = {
        {10, [](InterfaceController& p) { p.status->MarkDirty(); }},
        {11, [](InterfaceController& p) { p.chat->Invalidate(); }},
        {11, [](InterfaceController& p) { p.Invalidate(); }, true},
        {12, [](InterfaceController& p) { p.playerlist->MarkListDirty(); }},
        {8, [](InterfaceController& p) { p.spells->MarkDirty(); }},
        {9, [](InterfaceController& p) { p.skills->MarkDirty(); }},
        {6, [](InterfaceController& p) { p.inventory->MarkItemsDirty(); }},
        {13, [](InterfaceController& p) { p.group->MarkListDirty(); }},
        {15, [](InterfaceController& p) { p.settings->MarkDirty(); }},
        {18, [](InterfaceController& p) { p.newslist->MarkTextDirty(); }},
        {16, [](InterfaceController& p) { p.help->MarkTextDirty(); }},
    };
    for (const Row& r : rows) {
        f->AnimationController->SetSubState(r.subState);
        // Uses up whatever is still pending from setup or from the row before, so that the next
        // repaint answers to this row's flag alone.
        Repaint();
        r.mark(panels());
        Paint(103, 331);
        EXPECT_TRUE(Repaint()) << r.subState;
        EXPECT_EQ(At(103, 331), 0u) << r.subState << ": the panel's back is put anew";
        Paint(103, 331);
        EXPECT_FALSE(Repaint()) << r.subState << ": the flag was used up";
        EXPECT_EQ(At(103, 331), kWhite) << r.subState;
        if (r.panelWide) continue;

        // Another panel's flag, or a full redraw still pending, repaints nothing.
        f->AnimationController->SetSubState(r.subState == 10 ? 11 : 10);
        // The flag is set while a different panel is open. Panel 10 is the usual other one, and 11
        // takes its place when 10 itself is under test.
        r.mark(panels());
        EXPECT_FALSE(Repaint()) << r.subState;
        f->AnimationController->SetSubState(r.subState);
        panels().RequestFullRedraw(0);
        r.mark(panels());
        // The result is not checked, as the pending redraw may present the frame for reasons of
        // its own. What counts is the white marker painted further up, which has to be there
        // still.
        Repaint();
        EXPECT_EQ(At(103, 331), kWhite) << r.subState << ": not during a full redraw";
        EXPECT_TRUE(Repaint()) << r.subState << ": the flag waited for it";
    }
}

// The panel's own invalidation puts its back anew; the spell panel over it
// waits for its own flag, as the other panels do, tooltip and all.
TEST_F(GameScreenPanel, TheSpellPanelIsRepaintedOnItsOwnFlagOnly) {
    f->AnimationController->SetSubState(8);
    SpellController& spells = *panels().spells;
    // The hover and the tooltip are set directly, without a pointer move, so the tooltip shows as
    // soon as the spell panel is drawn.
    spells.hoverActive = 1;
    spells.tooltip.ShowText("Heal");
    spells.MarkDirty();
    Repaint();
    const Tooltip::Box box = spells.tooltip.Place();
    ASSERT_GT(box.w, 0);
    // The ink inside the tooltip's box serves as its fingerprint: it has to drop when only the
    // back is put, and come back to exactly this number when the spell panel is drawn again.
    const int shown = InkIn(box.x, box.y, box.x + box.w, box.y + box.h);
    panels().Invalidate();
    Repaint();
    EXPECT_LT(InkIn(box.x, box.y, box.x + box.w, box.y + box.h), shown) << "only the back after an invalidation";
    spells.MarkDirty();
    Repaint();
    EXPECT_EQ(InkIn(box.x, box.y, box.x + box.w, box.y + box.h), shown);
}

// The bars take the surface's context, which the rows' text holds while it
// is written: drawn inside the text pass, they would not show at all.
TEST_F(GameScreenPanel, ThePartyPanelShowsItsRowsWithTheirHealthBars) {
    f->AnimationController->SetSubState(13);
    panels().group->AddMember(5, "Anna", 3, 1, 50, 1);
    EXPECT_TRUE(Repaint());
    const auto& buffer = *f.Offscreen().Buffer;
    // The bar's colour is given as a colour reference and converted to the buffer's format before
    // comparing. At 50 health the bar covers x 380 but not x 420.
    EXPECT_EQ(At(380, 356), morvane::gfx::FromColorRef(0x00823C, buffer.format) & 0xFFFFFF);
    EXPECT_EQ(At(420, 356), 0u) << "half a bar";
    EXPECT_GT(InkIn(124, 350, 160, 362), 0) << "the name";
    EXPECT_EQ(InkIn(124, 364, 560, 376), 0) << "one row only";
}

TEST_F(GameScreenPanel, TheRaiseButtonsBlinkWhileStatPointsWait) {
    constexpr std::uint32_t kDim = 0x0000AA, kBright = 0x00AA00;
    // The button's two pictures get a plain colour each at their place on the control sheet, so
    // the colour that reaches the screen tells which picture was copied.
    hud().controlSheet->Buffer->Set(215, 386, kDim);
    hud().controlSheet->Buffer->Set(234, 386, kBright);
    f->AnimationController->SetSubState(10);
    StatusController& status = *panels().status;
    struct Row {
        int points;
        int phase;
        std::uint32_t shown;
    };
    // Phases 0 and 5 show the first picture, 6 and 10 the second. With no points left nothing is
    // drawn, so the white markers stay and the frame is not presented.
    const Row rows[] = {{2, 0, kDim}, {2, 5, kDim}, {2, 6, kBright}, {1, 10, kBright}, {0, 7, kWhite}};
    for (const Row& r : rows) {
        status.statPoints = r.points;
        status.blinkPhase = r.phase;
        // The six buttons stand 18 pixels apart, from y 337 down to y 427.
        for (int i = 0; i < 6; ++i) Paint(208, 337 + 18 * i);
        EXPECT_EQ(Repaint(), r.points > 0) << r.points << "/" << r.phase;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(At(208, 337 + 18 * i), r.shown) << r.points << "/" << r.phase << " " << i;
    }
}

TEST_F(GameScreenPanel, HoverChangesRedrawTheHudButtons) {
    panels().OnMouseMove(70, 355);
    // The move may also have changed the status line, which would present the frame by itself.
    // Taking that change away leaves the hover as the reason for the repaint.
    panels().TakeStatusChange();
    Paint(62, 350);
    EXPECT_TRUE(Repaint());
    EXPECT_EQ(At(62, 350), 0u) << "the buttons are drawn again";
    Paint(62, 350);
    EXPECT_FALSE(Repaint());
    panels().OnMouseMove(600, 340);
    panels().TakeStatusChange();
    EXPECT_TRUE(Repaint()) << "the corner button and the left button's end";
    // The repaint took the corner button's flag along, so asking again finds nothing.
    EXPECT_FALSE(panels().TakeCornerHoverDirty());
}

TEST_F(GameScreenPanel, TheChatTimestampFollowsThePointerOnlyOnTheChatPanel) {
    f.With<Mouser>();
    f->Mouser->pointerX = 110;
    f->Mouser->pointerY = 340;
    struct Row {
        int subState;
        bool boxOpen;
        int x, y;
    };
    // The pointer stays at 110, 340 throughout. The chat gets that position only when its panel is
    // open with no message box over it; otherwise it gets -1, -1, which also clears the position
    // left by the first row.
    const Row rows[] = {{11, false, 110, 340}, {11, true, -1, -1}, {10, false, -1, -1}};
    for (const Row& r : rows) {
        f->AnimationController->SetSubState(r.subState);
        f->AnimationController->game->messageBoxOpen = r.boxOpen ? 1 : 0;
        Repaint();
        EXPECT_EQ(panels().chat->tooltipX, r.x) << r.subState << r.boxOpen;
        EXPECT_EQ(panels().chat->tooltipY, r.y) << r.subState << r.boxOpen;
    }
}

// The frame graphic of a full redraw covers the widget, which would stay
// blank until its text changed.
TEST_F(GameScreenPanel, AFullRedrawPutsTheFrameBackAndTheWidgetOnIt) {
    f.With<MapController>();
    constexpr std::uint32_t kFrame = 0x203040;
    // One plain colour for the whole frame graphic, so that any pixel can tell whether the frame
    // was laid over it.
    hud().hudBackground->Buffer->Fill(0, 0, 640, 480, kFrame);
    panels().RequestFullRedraw(0);
    f->gameStep = 0;
    f->presentRequest = 0;
    f->RenderMainLoop_Game();
    EXPECT_TRUE(f->presentRequest);
    EXPECT_EQ(At(300, 400), kFrame);
    // This spot belongs to the widget and shows the frame's colour, so the widget is covered at
    // this point.
    EXPECT_EQ(At(544, 453), kFrame);
    EXPECT_FALSE(panels().IsFullRedrawPending());

    // The weight is the same as when SetUp drew the widget. A comparison of texts alone would skip
    // it, so the full redraw has to force this one.
    EXPECT_TRUE(Repaint());
    EXPECT_EQ(f->statusWidgetText.str(), "0 / 0 w");
    EXPECT_EQ(At(544, 453), 0u) << "the widget's back and text are drawn again";
}

TEST_F(GameScreenPanel, TheWidgetShowsTheWeightOrTheOwnPosition) {
    StatusController& status = *panels().status;
    status.weight = 12;
    status.maxWeight = 70;
    EXPECT_TRUE(Repaint());
    EXPECT_EQ(f->statusWidgetText.str(), "12 / 70 w");
    EXPECT_FALSE(Repaint()) << "redrawn only when the weight changes";
    status.weight = 13;
    EXPECT_TRUE(Repaint());

    f.With<Players>().With<Client>();
    // The widget finds the own character by matching the client's player id with the list of
    // players, so both have to use 31. The 4, 18 and 22 given to AddPlayer come back in the text
    // as "4 // 18,22".
    f->Client->SetPlayerId(31);
    f->Players->AddPlayer(31, "Vesper", "", 4, 18, 22, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0, 0, 0);
    f->Config->SetStatusWidget(3);
    EXPECT_TRUE(Repaint());
    EXPECT_EQ(f->statusWidgetText.str(), "4 // 18,22");
}

}  // namespace
