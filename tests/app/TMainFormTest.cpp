/*
 * Drives the main form through its timer, mouse, key and window handlers and checks the state and
 * pixels they leave behind. Two clocks are kept apart: HandleMMTimerEvent advances a schedule of
 * 200 ticks, while Timer1Timer runs one drawing pass and moves drawPass on. Since one call can do
 * several jobs, Tick and Pass first put known values into the state and then report which of them
 * changed. Tests of a running program hand StartUp to HeadlessForm; the others add just the
 * surfaces and controllers they need.
 */
#include <gtest/gtest.h>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/IntroController.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FileController.h"
#include "data/StringContainer.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/forms/TScreen.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/legacy/Display.h"
#include "runtime/legacy/Scheduler.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxController.h"
#include "world/IntroGraphics.h"
#include "world/MapController.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::Settings;
using StartUp = HeadlessForm::StartUp;

// What one tick did, seen from the state each step changes.
struct TickEffects {
    bool timerUpdate = false;  // a fast delay dropped
    bool gameStep = false;     // the mouse router's pending move was applied
    bool stepFlag = false;     // the next drawing pass is a step frame
    bool slowStep = false;     // the intro counter advanced
    bool tileFrame = false;    // the tile frame advanced
};

// Runs one tick and reports its steps by comparing the state before and after. The two counters
// are read first and the other three values are preset, so nothing left over from an earlier tick
// can be mistaken for a change.
TickEffects Tick(TMainForm& form) {
    AnimationController& flow = *form.AnimationController;
    // Refilled on every tick; otherwise the delay could run down to its end during the 400 ticks
    // and a timer update would no longer show.
    flow.commandDelay = 1000;
    form.Mouser->movePending = 1;
    // This flag is reported as stepFlag. The effect called gameStep is read from movePending
    // instead.
    form.gameStep = 0;
    const int frame = flow.frameCounter;
    const int tile = form.MapController->tileFrame;
    form.HandleMMTimerEvent();
    // The values fill TickEffects by position, so their order must follow the order of its fields.
    return {flow.commandDelay != 1000, form.Mouser->movePending == 0, form.gameStep != 0, flow.frameCounter != frame,
            form.MapController->tileFrame != tile};
}

// Each row of the table names one effect, the ticks it is due on and how often it comes in a cycle
// of 200. The test checks both that the effect appears on its ticks and that it is absent on the
// others.
TEST(MainFormTick, FixedScheduleOverTwoCycles) {
    HeadlessForm f({}, StartUp{});
    struct Step {
        const char* name;
        // A pointer to member lets one loop check every effect.
        bool TickEffects::*effect;
        int period;
        int offset;
        int perCycle;
    };
    static constexpr Step kSteps[] = {
        {"timer update every 10 ticks", &TickEffects::timerUpdate, 10, 0, 20},
        {"game step every 20 ticks", &TickEffects::gameStep, 20, 0, 10},
        {"step frame on the tick after a game step", &TickEffects::stepFlag, 20, 1, 10},
        {"sound and intro step every 40 ticks", &TickEffects::slowStep, 40, 0, 5},
        {"tile frame every 100 ticks", &TickEffects::tileFrame, 100, 0, 2},
    };
    std::vector<TickEffects> ticks;
    for (int t = 1; t <= 400; ++t) ticks.push_back(Tick(f.Form()));
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        int count = 0;
        for (int t = 1; t <= 400; ++t) {
            // The tick is first reduced to its place in the cycle. Tick 221 becomes 21, and 21 %
            // 20 is 1, so a step frame is due; tick 200 becomes 0, so every row with offset 0 is
            // due at once. Each period divides 200, which keeps the pattern even across the wrap.
            const bool expected = (t % 200) % s.period == s.offset;
            EXPECT_EQ(ticks[t - 1].*s.effect, expected) << "tick " << t;
            count += ticks[t - 1].*s.effect ? 1 : 0;
        }
        // 400 ticks make two cycles, hence twice the count per cycle.
        EXPECT_EQ(count, 2 * s.perCycle);
    }
    // The counter wraps at the end of a cycle and does not go on to 400.
    EXPECT_EQ(f.Form().tickCount, 0);
}

// Passes are gathered in frameCount and published on the 200th tick only. After 199 ticks the
// shown rate is still 0; one tick later it is 7 and the count starts again from 0.
TEST(MainFormTick, TheShownFrameRateCountsPassesOfTheLast200Ticks) {
    HeadlessForm f({}, StartUp{});
    TMainForm& form = f.Form();
    for (int i = 0; i < 7; ++i) form.Timer1Timer(&form);
    for (int t = 0; t < 199; ++t) form.HandleMMTimerEvent();
    EXPECT_EQ(form.framesPer200Ticks, 0);
    form.HandleMMTimerEvent();
    EXPECT_EQ(form.framesPer200Ticks, 7);
    EXPECT_EQ(form.frameCount, 0);
}

// What one drawing pass did, by the pass number it started with.
struct PassEffects {
    int pass = 0;
    bool countdown = false;  // the login countdown dropped
    bool music = false;      // the music retry delay was restarted
    bool purge = false;      // the draw-error count was reset
};

// Presets what the pass may change, runs it and reports the differences. The pass number is read
// first because Timer1Timer moves it on.
PassEffects Pass(TMainForm& form) {
    PassEffects e;
    e.pass = form.drawPass;
    form.loginCountdown = 200;
    // Any value but 0 would do, as a purge shows by setting the count to 0.
    form.drawErrors = 2;
    // The music step restarts the retry delay when no song plays.
    for (int i = 0; i < 30; ++i) form.SfxController->UpdateSounds();
    form.Timer1Timer(&form);
    e.countdown = form.loginCountdown != 200;
    e.music = !form.SfxController->IsMusicRetryReady();
    e.purge = form.drawErrors == 0;
    return e;
}

// After the start the number runs from 1 to 49 and the purge on 49 sends it back to 1. The jobs
// overlap: pass 49 both purges and counts down, since 49 % 4 is 1, while the music step falls on
// 12, 24, 36 and 48. The second cycle shows that the restart leaves the pattern unchanged.
TEST(MainFormDrawPass, RotatesThroughFortyNinePasses) {
    HeadlessForm f({}, StartUp{});
    // Start-up leaves 640: the first pass purges and restarts the count.
    const PassEffects first = Pass(f.Form());
    EXPECT_EQ(first.pass, 640);
    EXPECT_TRUE(first.purge);
    EXPECT_FALSE(first.countdown);
    EXPECT_FALSE(first.music);
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int p = 1; p <= 49; ++p) {
            const PassEffects e = Pass(f.Form());
            SCOPED_TRACE("pass " + std::to_string(p) + " of cycle " + std::to_string(cycle));
            EXPECT_EQ(e.pass, p);
            EXPECT_EQ(e.countdown, p % 4 == 1);
            EXPECT_EQ(e.music, p % 12 == 0);
            EXPECT_EQ(e.purge, p == 49);
        }
    }
}

// Three passes are run: an idle intro, an intro with a fill waiting, and the menus. All three add
// to frameCount, even the first, which copies nothing to the primary surface.
TEST(MainFormDrawPass, MenuFramesArePresentedAndIntroFillsWhite) {
    HeadlessForm f(Settings{{"SkipIntro", "off"}}, StartUp{});
    TMainForm& form = f.Form();
    auto& primary = *form.PrimarySurface->Buffer;
    ASSERT_EQ(form.AnimationController->GetScreenMode(), AnimationController::kIntro);
    // An intro pass with nothing to draw copies nothing.
    const int before = f.Host().Presents();
    form.Timer1Timer(&form);
    EXPECT_EQ(primary.Get(320, 260), 0u);
    form.AnimationController->intro->fillPending = 1;
    form.Timer1Timer(&form);
    EXPECT_EQ(primary.Get(320, 260) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(primary.Get(320, 10) & 0xFFFFFF, 0u) << "the caption band stays";
    // The request is used up by the copy within the same pass.
    EXPECT_EQ(form.presentRequest, 0);
    form.AnimationController->SetScreenMode(AnimationController::kMenus);
    form.Timer1Timer(&form);
    EXPECT_EQ(form.frameCount, 3);
    EXPECT_EQ(f.Host().Presents(), before) << "the host presents only from the main loop";
}

// The intro picture is 358 x 187 at (141, 125) on the white screen,
// whatever the size of its bitmap: a smaller one leaves the rest of the
// picture black, a larger one is cut.
TEST(MainFormDrawPass, TheIntroPictureHasItsOwnSize) {
    constexpr std::uint32_t kPicture = 0x3080C0, kWhite = 0xFFFFFF;
    struct Row {
        const char* what;
        int width, height;
    };
    // One bitmap is smaller than the picture and one larger in both directions, so the padding and
    // the cut are each tried.
    for (const Row& r : {Row{"a smaller bitmap", 100, 50}, Row{"a larger one", 400, 220}}) {
        SCOPED_TRACE(r.what);
        HeadlessForm f(Settings{{"SkipIntro", "off"}});
        f.WithSurfaces().With<AnimationController>().With<GfxController>();
        morvane::test::GraphicsFiles files(f);
        files.Write(1, {{101, morvane::test::GraphicsFiles::Bitmap{r.width, r.height, kPicture}}});
        f->GfxController->LoadMenuGraphics(1);
        const TDx_DrawSurface& surface = *f->GfxController->introGraphics->surface;
        EXPECT_EQ(surface.Buffer->width, IntroGraphics::kWidth);
        EXPECT_EQ(surface.Buffer->height, IntroGraphics::kHeight);
        // The fill and the picture take a frame each, white first, so that the pixels around the
        // picture can be told from it.
        f->AnimationController->intro->fillPending = 1;
        f->RenderMainLoop();
        f->AnimationController->intro->picturePending = 1;
        f->RenderMainLoop();
        const auto at = [&f](int x, int y) { return f.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; };
        EXPECT_EQ(at(141, 125), kPicture);
        // The last pixel is 357 columns and 186 rows into the picture. A 100 x 50 bitmap does not
        // reach it, so it stays black; the 400 x 220 one covers it.
        EXPECT_EQ(at(141 + 357, 125 + 186), r.width > 358 ? kPicture : 0u) << "the picture's last pixel";
        EXPECT_EQ(at(141 + 358, 125), kWhite) << "right of the picture";
        EXPECT_EQ(at(141, 125 + 187), kWhite) << "below it";
    }
}

// The copy moves the 480 rows down by 20, to rows 20 to 499 of the primary surface, and happens
// only while presentRequest is set. It clears the request when done.
TEST(MainFormDrawPass, TheOffscreenPictureReachesThePrimaryBelowTheCaptionWhenAsked) {
    HeadlessForm f;
    f.WithSurfaces();
    TMainForm& form = f.Form();
    ASSERT_EQ(form.OffscreenSurface->Buffer->width, 640);
    ASSERT_EQ(form.OffscreenSurface->Buffer->height, 480);
    ASSERT_EQ(morvane::legacy::Display::Instance().Primary(), form.PrimarySurface->Buffer);
    const auto& primary = *form.PrimarySurface->Buffer;
    form.OffscreenSurface->Buffer->Fill(0, 0, 640, 480, 0x123456);
    // A corner in its own colour shows that the last row and column are copied too: (639, 479)
    // must arrive at (639, 499).
    form.OffscreenSurface->Buffer->Set(639, 479, 0xABCDEF);
    form.RenderOffscreenToPrimary();
    EXPECT_EQ(primary.Get(0, 20) & 0xFFFFFF, 0u) << "nothing asked for";
    form.presentRequest = 1;
    form.RenderOffscreenToPrimary();
    EXPECT_EQ(form.presentRequest, 0);
    EXPECT_EQ(primary.Get(0, 19) & 0xFFFFFF, 0u) << "the caption band stays";
    EXPECT_EQ(primary.Get(0, 20) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(primary.Get(639, 499) & 0xFFFFFF, 0xABCDEFu);
}

// The abort comes after the form is registered as the main form and its port is set, but before
// the file controller and the configuration exist. Code that runs on an aborted form must
// therefore expect null pointers there, and created stays 0.
TEST(MainFormStartUp, AbortAtTheDataFolderCheckStopsEarly) {
    HeadlessForm f({}, StartUp{HeadlessForm::kAbort});
    TMainForm& form = f.Form();
    ASSERT_EQ(f.Host().Boxes().size(), 1u);
    const std::string& text = f.Host().Boxes()[0].text;
    EXPECT_EQ(text.rfind("Tavrin 0.3.35\n\nMorvane File Protection Error\n", 0), 0u) << text;
    EXPECT_NE(text.find("Goto: "), std::string::npos);
    EXPECT_TRUE(TMainForm::StartUpAborted());
    EXPECT_EQ(MainForm, &form);
    EXPECT_EQ(Forms::Application.MainForm, &form);
    EXPECT_EQ(form.created, 0);
    EXPECT_EQ(form.client->Port, 8078);
    EXPECT_EQ(form.ComponentCount(), 30);
    EXPECT_EQ(form.FileController, nullptr);
    EXPECT_EQ(form.Config, nullptr);
    EXPECT_EQ(morvane::legacy::Scheduler::Instance().Count(), 0u);
    // Showing a form whose start-up stopped ends the application.
    form.OnShow(&form);
    EXPECT_TRUE(Forms::Application.Terminated);
}

// The default height of 500 is the 480 rows of the game picture plus the 20 of the caption band.
TEST(MainFormStartUp, SettingsShapeTheStart) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;
        int port;
        int build;
        int width;
        int height;
    };
    const Row rows[] = {
        {"defaults", {}, 8078, 29, 640, 500},
        {"server 1 and a build version", {{"Server", "1"}, {"BuildVersion", "31"}}, 8079, 31, 640, 500},
        {"full screen gives a window of the screen's size",
         {{"Fullscreen", "on"}},
         8078,
         29,
         Forms::TScreen::kWidth,
         Forms::TScreen::kHeight},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        HeadlessForm f(r.settings, StartUp{});
        TMainForm& form = f.Form();
        EXPECT_EQ(form.created, 1);
        EXPECT_EQ(form.client->Port, r.port);
        EXPECT_EQ(form.protocolVersion[2], r.build);
        EXPECT_EQ(form.GetWidth(), r.width);
        EXPECT_EQ(form.GetHeight(), r.height);
        // Holds for the full-screen row as well: the setting changes the window's size but the
        // configuration does not report full screen.
        EXPECT_FALSE(form.Config->GetFullscreen());
        // The start value lies outside the 1 to 49 rotation, and the first pass answers it with a
        // purge.
        EXPECT_EQ(form.drawPass, 640);
        EXPECT_TRUE(form.Timer1->GetEnabled());
        EXPECT_TRUE(morvane::legacy::Scheduler::Instance().Has(morvane::legacy::Scheduler::Kind::Multimedia));
        EXPECT_TRUE(form.OffscreenSurface->Created);
        EXPECT_TRUE(form.Dx_InputDevice1->Created);
    }
}

TEST(MainFormStartUp, SoundBuffersAndKeyboardLayoutAfterStart) {
    HeadlessForm f(Settings{{"SoundBuffers", "5"}, {"Keyboard", "4"}}, StartUp{});
    EXPECT_EQ(f.Form().Config->GetSoundBuffers(), 6);
    // keyboards.data defines no keys here.
    EXPECT_EQ(f.Form().Config->GetKeyboardLayout(), 0);
}

// The volume decides whether a device is opened at all. Here the list of devices is filled too,
// and its first entry is the one checked.
TEST(MainFormStartUp, APositiveSoundVolumeOpensTheFirstDevice) {
    HeadlessForm f(Settings{{"Sound", "80"}}, StartUp{});
    TMainForm& form = f.Form();
    EXPECT_TRUE(form.Dx_Sound1->Created);
    ASSERT_NE(form.soundDescriptions, nullptr);
    EXPECT_EQ(form.soundDescriptions->Get(0), "Primary Sound Driver");
    EXPECT_EQ(form.Config->GetSoundVolume(), 80);
}

// The counterpart of the test above: without a volume the list is never made, so soundDescriptions
// must be checked for null before use.
TEST(MainFormStartUp, NoSoundVolumeLeavesTheDeviceClosed) {
    HeadlessForm f({}, StartUp{});
    EXPECT_FALSE(f.Form().Dx_Sound1->Created);
    EXPECT_EQ(f.Form().soundDescriptions, nullptr);
}

struct ClickRow {
    const char* name;
    int x, y;
    bool focused;
};

// The box starts at (100, 200) and is 50 x 20. Its far edges count as inside, so x = 150 and y =
// 220 still hit while 151 and 221 miss.
TEST(MainFormMouse, AClickOnAnEditBoxFocusesItEdgesIncluded) {
    static constexpr ClickRow kRows[] = {
        {"inside", 120, 210, true},
        {"top-left corner", 100, 200, true},
        {"bottom-right edge", 150, 220, true},
        {"one right of the edge", 151, 210, false},
        {"one below the edge", 120, 221, false},
    };
    HeadlessForm f;
    f.With<Edits>().With<Mouser>().With<SfxController>();
    TMainForm& form = f.Form();
    for (const ClickRow& r : kRows) {
        SCOPED_TRACE(r.name);
        form.Edits->Clear();
        form.Edits->AddEdit(11, 3, 100, 200, 50, 20);
        // The box added last holds the focus, so focus on 11 can only come from the click.
        form.Edits->AddEdit(12, 3, 400, 400, 10, 10);  // takes the focus
        form.Edits->inputEnabled = 1;
        form.OnMouseDown(&form, Controls::mbLeft, 0, r.x, r.y);
        EXPECT_EQ(form.Edits->focusedId == 11, r.focused);
    }
    // While the boxes take no input a click focuses none.
    form.Edits->FocusEdit(12);
    form.Edits->inputEnabled = 0;
    form.OnMouseDown(&form, Controls::mbLeft, 0, 120, 210);
    EXPECT_EQ(form.Edits->focusedId, 12);
}

// Points are scaled by 640 over the client width and 480 over its height, with fractions dropped:
// in a 1280 x 960 client, 639 gives 319 and 479 gives 239. A client without size would mean a
// division by zero, so its points pass through unscaled.
TEST(MainFormMouse, MovesScaleToGameCoordinates) {
    struct Row {
        const char* name;
        int clientWidth, clientHeight, x, y, gameX, gameY;
    };
    static constexpr Row kRows[] = {
        {"the 640 x 480 client leaves points alone", 640, 480, 639, 479, 639, 479},
        {"a doubled client halves them", 1280, 960, 639, 479, 319, 239},
        {"a client without size divides nothing", 0, 0, 33, 44, 33, 44},
    };
    HeadlessForm f;
    f.With<Mouser>();
    TMainForm& form = f.Form();
    // No start-up has run here, so the flag that lets moves through is set by hand.
    form.created = 1;
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        form.SetClientWidth(r.clientWidth);
        form.SetClientHeight(r.clientHeight);
        if (r.clientHeight == 0) form.SetHeight(0);
        form.OnMouseMove(&form, 0, r.x, r.y);
        EXPECT_EQ(form.Mouser->pointerX, r.gameX);
        EXPECT_EQ(form.Mouser->pointerY, r.gameY);
    }
    form.created = 0;
    form.OnMouseMove(&form, 0, 5, 6);
    // 33 is left from the last row of the table, so that row must stay last or this value must
    // change with it.
    EXPECT_EQ(form.Mouser->pointerX, 33) << "moves before start-up completed are ignored";
}

TEST(MainFormServices, ThreeDrawErrorsWithinAPurgeCycleSwitchTheCopyPath) {
    HeadlessForm f({}, StartUp{});
    TMainForm& form = f.Form();
    form.Timer1Timer(&form);  // the first pass purges
    form.CountDrawError();
    form.CountDrawError();
    EXPECT_FALSE(form.Config->GetUseBitBltDraw());
    // The passes run from 1 to 49 and the last one purges. Had the two errors been kept, the next
    // one would be the third and would switch the path, which the check after it rules out.
    for (int i = 0; i < 49; ++i) form.Timer1Timer(&form);  // the purge forgets them
    form.CountDrawError();
    EXPECT_FALSE(form.Config->GetUseBitBltDraw());
    form.CountDrawError();
    form.CountDrawError();
    // Three errors since the purge, and only now does the setting change.
    EXPECT_TRUE(form.Config->GetUseBitBltDraw());
    EXPECT_EQ(TMainForm::VersionString(0, 3, 29), "0.3.29");
}

// The same key is judged by screen mode. The intro ignores it and leaves the controllers alone; in
// game it opens a message box and does not end the program by itself.
TEST(MainFormKeys, AltF4InTheIntroDoesNothingAndInGameAsks) {
    HeadlessForm f(Settings{{"SkipIntro", "off"}});
    f.With<AnimationController>().With<StringContainer>().With<Edits>();
    TMainForm& form = f.Form();
    uint16_t key = 115;
    form.OnKeyDown(&form, key, 2);
    EXPECT_FALSE(Forms::Application.Terminated);
    EXPECT_NE(form.AnimationController, nullptr);
    form.AnimationController->SetScreenMode(AnimationController::kGame);
    // Switched on first, so the 0 below shows that opening the box stops input to the edit boxes.
    form.Edits->inputEnabled = 1;
    form.OnKeyDown(&form, key, 2);
    EXPECT_EQ(form.AnimationController->game->messageBoxOpen, 1);
    EXPECT_EQ(form.AnimationController->game->messageAction, 2);
    EXPECT_EQ(form.Edits->inputEnabled, 0);
    EXPECT_FALSE(Forms::Application.Terminated);
}

// In the menus no question is asked: the controllers are freed and their pointers set to null, the
// drawing device is closed and the multimedia timer is gone. Handlers called after this must not
// rely on those pointers.
TEST(MainFormKeys, AltF4InTheMenusTearsDownAndEnds) {
    HeadlessForm f({}, StartUp{});
    TMainForm& form = f.Form();
    uint16_t key = 115;
    form.OnKeyDown(&form, key, 0);
    EXPECT_FALSE(Forms::Application.Terminated) << "F4 alone";
    form.OnKeyDown(&form, key, 2);
    EXPECT_TRUE(Forms::Application.Terminated);
    EXPECT_EQ(form.AnimationController, nullptr);
    EXPECT_EQ(form.GfxController, nullptr);
    EXPECT_FALSE(form.Dx_Draw1->Created);
    EXPECT_FALSE(morvane::legacy::Scheduler::Instance().Has(morvane::legacy::Scheduler::Kind::Multimedia));
}

// Both clocks have to stop, or ticks and passes would go on reaching a closing form. The handler
// leaves the caller's close action as it was.
TEST(MainFormClose, CloseStopsBothTimers) {
    HeadlessForm f({}, StartUp{});
    TMainForm& form = f.Form();
    Forms::TCloseAction action = Forms::caHide;
    form.OnClose(&form, action);
    EXPECT_FALSE(form.Timer1->GetEnabled());
    EXPECT_FALSE(morvane::legacy::Scheduler::Instance().Has(morvane::legacy::Scheduler::Kind::Multimedia));
    EXPECT_EQ(action, Forms::caHide);
}

}  // namespace

namespace {

// Calls the application's own handlers in place of real window events. Losing the focus releases
// the keyboard and regaining it acquires it again, while the redraw countdown is started only when
// the setting is on.
TEST(MainFormActivation, ReactivatingWithForceBufferRepaintsTwoCountdownStepsLater) {
    struct Row {
        const char* name;
        const char* forceBuffer;
        int countdown;
    };
    static constexpr Row kRows[] = {{"force buffer on", "on", 2}, {"force buffer off", "off", 0}};
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        HeadlessForm f(Settings{{"ForceBuffer", r.forceBuffer}}, StartUp{});
        TMainForm& form = f.Form();
        Forms::TApplication& app = Forms::Application;
        app.OnDeactivate(&app);
        EXPECT_FALSE(form.Dx_InputDevice1->Created);
        EXPECT_FALSE(form.isActive());
        app.OnActivate(&app);
        EXPECT_TRUE(form.Dx_InputDevice1->Created) << "the keyboard is acquired again";
        EXPECT_TRUE(form.isActive());
        EXPECT_EQ(form.redrawCountdown, r.countdown);
        app.OnMinimize(&app);
        EXPECT_FALSE(form.isActive());
        app.OnRestore(&app);
        EXPECT_TRUE(form.isActive());
        // In game the countdown runs out on the second countdown pass.
        form.AnimationController->SetScreenMode(AnimationController::kGame);
        // Countdown passes are those with drawPass % 4 == 1, so setting 1 and then 5 runs two in a
        // row without the passes between them.
        form.drawPass = 1;
        form.Timer1Timer(&form);
        // Cleared between the two passes, so a redraw seen at the end was asked for by the second
        // one.
        form.viewportRedraw = 0;
        form.drawPass = 5;
        form.Timer1Timer(&form);
        EXPECT_EQ(form.viewportRedraw, r.countdown == 2 ? 1 : 0);
    }
}

}  // namespace
