// The interface controller: the status line's labels, timer and hold, the
// full-redraw passes, the HUD hover zones and the corner button, the timed
// text and the screen shake, the cooldowns, the open panel's invalidation
// and the logout back to the main menu.

#include "app/InterfaceController.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "interface/Edits.h"
#include "interface/HotkeysController.h"
#include "interface/PaperdollController.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/TextDataWriter.h"
#include "windows/BarberController.h"
#include "windows/BookController.h"
#include "windows/ChestController.h"
#include "windows/DialogController.h"
#include "windows/LockerController.h"
#include "windows/MsgBoardController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/TradeController.h"
#include "world/GfxController.h"
#include "world/Players.h"

namespace {

using morvane::test::GraphicsFiles;
using morvane::test::HeadlessForm;
using morvane::test::TextDataWriter;

// A form whose interface texts n read "tN", so that each label shows which
// text it came from.
class InterfaceControllerTest : public testing::Test {
protected:
    // The text file is written before StringContainer is added to the form, so that the lookups
    // find it. A failed write is a fatal assertion, and then the test's body does not run.
    void SetUp() override {
        TextDataWriter texts;
        // The numbers 38 to 41, 55, 298 and 299 serve as status labels; 1, 4, 5, 78, 150 and 151
        // are the texts the hover zones show. A test that expects a further text has to add its
        // number here, or its "tN" will not exist.
        for (int n : {1, 4, 5, 38, 39, 40, 41, 55, 78, 150, 151, 298, 299})
            texts.Record({"text", "0", "ui." + std::to_string(n), "t" + std::to_string(n)});
        std::filesystem::create_directories(form.Folder().PathOf("data"));
        ASSERT_TRUE(texts.Write(form.Folder().PathOf("data/localization.data")));
        form.With<Config>().With<StringContainer>().With<AnimationController>();
    }
    // The controller under test is the one the AnimationController owns, not one made here, so the
    // pointer chain holds only once SetUp has added AnimationController to the form.
    InterfaceController& panels() { return *form->AnimationController->panelOwner; }

    HeadlessForm form;
};

// Kinds 1 to 10 put a bracketed label before the text. The label comes from the localized texts
// except for 6, 9 and 10, which use fixed words. A kind outside that range, here 0, 11 and -1,
// shows the bare text and still starts the timer.
TEST_F(InterfaceControllerTest, EachKindGetsItsLabelAndEveryMessageStartsTheTimer) {
    struct Row {
        int kind;
        const char* shown;
    };
    const Row rows[] = {
        {1, "[ t38 ] go"}, {2, "[ t39 ] go"},  {3, "[ t40 ] go"},  {4, "[ t41 ] go"},    {5, "[ t55 ] go"},
        {6, "[ Npc ] go"}, {7, "[ t298 ] go"}, {8, "[ t299 ] go"}, {9, "[ Hotkey ] go"}, {10, "[ Locker ] go"},
        {0, "go"},         {11, "go"},         {-1, "go"},
    };
    for (const Row& r : rows) {
        InterfaceController& p = panels();
        // The controller is shared by all rows, so the timer is zeroed first; otherwise the value
        // left by the previous row would satisfy the check below.
        p.statusTimer = 0;
        p.ShowStatusMessage(r.kind, "go");
        EXPECT_EQ(p.GetStatusMessage().str(), r.shown) << r.kind;
        EXPECT_EQ(p.statusTimer, InterfaceController::kStatusSteps) << r.kind;
        EXPECT_EQ(p.TakeStatusChange(), InterfaceController::kStatusNew) << r.kind;
        // Taking the change also consumes it: the first call answers new, the second unchanged,
        // with no other call between them.
        EXPECT_EQ(p.TakeStatusChange(), InterfaceController::kStatusUnchanged) << r.kind;
    }
}

// The timer starts at ten and loses one with each OnTimer. Nine calls leave one, the tenth reaches
// zero and reports the expiry, and an eleventh reports nothing more.
TEST_F(InterfaceControllerTest, AMessageExpiresAfterTenPeriodsAndAHoldDropsNewOnes) {
    InterfaceController& p = panels();
    p.ShowStatusMessage(1, "first");
    // The "new" answer is taken out of the way here, so that what is read after the timer calls
    // can only come from the timer.
    p.TakeStatusChange();
    for (int i = 0; i < 9; ++i) p.OnTimer();
    EXPECT_EQ(p.TakeStatusChange(), InterfaceController::kStatusUnchanged) << "still shown after nine periods";
    p.OnTimer();
    EXPECT_EQ(p.TakeStatusChange(), InterfaceController::kStatusExpired);
    p.OnTimer();
    EXPECT_EQ(p.TakeStatusChange(), InterfaceController::kStatusUnchanged) << "expires once";

    p.ShowStatusMessage(1, "kept");
    p.TakeStatusChange();
    // One period takes the timer from 10 to 9. Had the dropped message restarted it, the check
    // below would read 10 instead.
    p.OnTimer();
    p.HoldStatusMessages();
    p.ShowStatusMessage(2, "dropped");
    EXPECT_EQ(p.GetStatusMessage().str(), "[ t38 ] kept");
    EXPECT_EQ(p.statusTimer, 9) << "not even the timer is touched";
    EXPECT_EQ(p.TakeStatusChange(), InterfaceController::kStatusUnchanged);
    // The hold is counted down by the same OnTimer as the message: after two calls a new message
    // is accepted again, while "kept" still has periods left.
    p.OnTimer();
    p.OnTimer();
    p.ShowStatusMessage(2, "taken");
    EXPECT_EQ(p.GetStatusMessage().str(), "[ t39 ] taken") << "the hold lasts two periods";
}

// Each question uses up one pass, and the answer stays true once more than the number asked for: 0
// passes answer true once, 3 passes four times. The loop therefore runs up to and including the
// count, and the next question must be false.
TEST_F(InterfaceControllerTest, AFullRedrawOfNPassesAnswersNPlusOneTimes) {
    for (int passes : {0, 1, 3}) {
        InterfaceController& p = panels();
        p.RequestFullRedraw(static_cast<unsigned char>(passes));
        for (int i = 0; i <= passes; ++i) EXPECT_TRUE(p.IsFullRedrawPending()) << passes << " pass " << i;
        EXPECT_FALSE(p.IsFullRedrawPending()) << passes;
    }
    panels().RequestFullRedraw(5);
    // Clearing drops whatever is outstanding at once; without it the next six questions would
    // answer true.
    panels().ClearFullRedraw();
    EXPECT_FALSE(panels().IsFullRedrawPending());
}

// The moves are made in order on one controller, and each starts from the highlight the move
// before it left. Reordering or removing a row therefore changes what the following rows should
// expect.
TEST_F(InterfaceControllerTest, TheHoverZonesLightUpShowTheirTextAndMarkTheButtonsOnce) {
    struct Move {
        int x, y;
        int lit;  // the zone whose flag is set afterwards, -1 none
        bool dirty;
        const char* status;  // shown by this move; nullptr none
    };
    // The dirty mark follows a change of the lit zone, not the movement itself. From 70,355 to
    // 80,360 zone 1 stays lit, so nothing is marked or shown; going on to 70,349 puts the light
    // out, which marks the buttons but shows no text.
    const Move moves[] = {
        {70, 355, 1, true, "[ t38 ] t4"},      // into the inventory button
        {80, 360, 1, false, nullptr},          // within it
        {70, 349, -1, true, nullptr},          // the gap between two buttons
        {62, 330, 0, true, "[ t38 ] t5"},      // the minimap button's corner
        {600, 355, 6, true, "[ t38 ] t78"},    // straight to the paperdoll button
        {605, 320, 11, true, "[ t38 ] t151"},  // the friends list
        {616, 320, 12, true, "[ t38 ] t150"},  // the ignore list beside it
        {634, 320, -1, true, nullptr},         // out of the right column
        {300, 200, -1, false, nullptr},
    };
    InterfaceController& p = panels();
    for (const Move& m : moves) {
        // Kind 0 adds no label, so the line reads exactly "none" unless the move replaces it. This
        // is how a row with a null status proves that its move showed nothing.
        p.ShowStatusMessage(0, "none");
        p.OnMouseMove(m.x, m.y);
        // Every zone is checked, not just the expected one, so a move straight from one button to
        // another must also put out the light it left.
        for (int zone = 0; zone < InterfaceController::kHoverZones; ++zone)
            EXPECT_EQ(p.highlightFlags[zone], zone == m.lit ? 1 : 0) << m.x << "," << m.y << " zone " << zone;
        EXPECT_EQ(p.TakeButtonHoverDirty(), m.dirty) << m.x << "," << m.y;
        EXPECT_EQ(p.GetStatusMessage().str(), m.status != nullptr ? m.status : "none") << m.x << "," << m.y;
        EXPECT_FALSE(p.TakeCornerHoverDirty());
    }

    // The corner button keeps a dirty mark of its own, apart from the other buttons. The point
    // 623,349 is still on it and 624,349 is not, so its right edge is exclusive. Entering and
    // leaving each mark it once.
    p.OnMouseMove(594, 333);
    EXPECT_EQ(p.highlightFlags[InterfaceController::kCornerHover], 1);
    EXPECT_TRUE(p.TakeCornerHoverDirty());
    EXPECT_EQ(p.GetStatusMessage().str(), "[ t38 ] t1");
    p.OnMouseMove(623, 349);
    EXPECT_FALSE(p.TakeCornerHoverDirty()) << "still on the button";
    p.OnMouseMove(624, 349);
    EXPECT_EQ(p.highlightFlags[InterfaceController::kCornerHover], 0);
    EXPECT_TRUE(p.TakeCornerHoverDirty());
}

// The update is called once a step and the redraw flag is cleared before each call, so every step
// must ask for its own redraw. The tenth does so too, although it ends the shake: that last redraw
// shows the world back at offset 0.
TEST_F(InterfaceControllerTest, AShakeOfStrengthZeroLastsTenStepsWithinNinePixels) {
    InterfaceController& p = panels();
    p.StartScreenShake(0);
    bool moved = false;
    for (int step = 1; step <= 10; ++step) {
        form->viewportRedraw = 0;
        p.UpdateScreenEffects();
        EXPECT_TRUE(form->viewportRedraw) << step;
        EXPECT_GE(p.shakeOffset, -9) << step;
        EXPECT_LE(p.shakeOffset, 9) << step;
        // A single step may leave the offset at 0, so movement is required only somewhere within
        // the ten steps.
        moved = moved || p.shakeOffset != 0;
        EXPECT_EQ(p.shakeActive, step < 10 ? 1 : 0) << step;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(p.shakeOffset, 0) << "the world stands still again";
    form->viewportRedraw = 0;
    p.UpdateScreenEffects();
    EXPECT_FALSE(form->viewportRedraw) << "an ended shake asks for nothing";

    // A strength from the server too large for the steps is held at the limit.
    p.StartScreenShake(INT_MAX);
    // A shake of strength 0 already has steps and a bound above zero, so something is added to the
    // strength. Adding to INT_MAX would overflow a signed int, which is undefined, so both values
    // must stop at INT_MAX.
    EXPECT_EQ(p.shakeSteps, INT_MAX);
    EXPECT_EQ(p.shakeBound, INT_MAX);
}

// With a count of 2, the first two updates leave the text up and ask for no redraw; the third
// takes it down and requests one, so that the world is drawn again. The text thus goes on the call
// after its last step.
TEST_F(InterfaceControllerTest, TheTimedTextStaysItsStepsAndThenGivesTheWorldBack) {
    InterfaceController& p = panels();
    p.ShowTimedText("The storm rises", 2);
    EXPECT_EQ(p.loadingScreen, 1);
    EXPECT_TRUE(form->viewportRedraw);
    for (int step = 0; step < 2; ++step) {
        form->viewportRedraw = 0;
        p.UpdateScreenEffects();
        EXPECT_EQ(p.loadingScreen, 1) << step;
        EXPECT_FALSE(form->viewportRedraw) << step;
    }
    p.UpdateScreenEffects();
    EXPECT_EQ(p.loadingScreen, 0);
    EXPECT_TRUE(form->viewportRedraw);
}

// Both cooldowns run off the same OnTimer yet end separately. The screenshot one is over at the
// second period, while panel input comes back only at the fifth.
TEST_F(InterfaceControllerTest, TheCooldownsCountTheirPeriods) {
    InterfaceController& p = panels();
    p.StartPlayerListCooldown();
    p.StartScreenshotCooldown();
    EXPECT_EQ(p.panelInputEnabled, 0);
    for (int period = 1; period <= 5; ++period) {
        p.OnTimer();
        EXPECT_EQ(p.IsScreenshotCooldown(), period < 2) << period;
        EXPECT_EQ(p.panelInputEnabled, period < 5 ? 0 : 1) << period;
    }
    p.SetTradeRequesterId(4711);
    EXPECT_EQ(p.GetTradeRequesterId(), 4711);
}

// Each row pairs a sub-state with the call that reads and clears that panel's dirty mark. All
// marks are read after each invalidation, so one that reached a second panel would fail in that
// panel's row.
TEST_F(InterfaceControllerTest, InvalidatingTheActivePanelMarksOnlyTheOpenOne) {
    struct Row {
        int subState;
        bool (*taken)(InterfaceController&);
    };
    const Row rows[] = {
        {6, [](InterfaceController& p) { return p.inventory->TestAndClearItemsDirty(); }},
        {8, [](InterfaceController& p) { return p.spells->TestAndClearDirty(); }},
        {9, [](InterfaceController& p) { return p.skills->TestAndClearDirty(); }},
        {10, [](InterfaceController& p) { return p.status->TestAndClearDirty(); }},
        {11, [](InterfaceController& p) { return p.chat->TakeTextDirty(); }},
        {12, [](InterfaceController& p) { return p.playerlist->TestAndClearListDirty(); }},
        {13, [](InterfaceController& p) { return p.group->TestAndClearListDirty(); }},
        {15, [](InterfaceController& p) { return p.settings->TestAndClearDirty(); }},
        {16, [](InterfaceController& p) { return p.help->TestAndClearTextDirty(); }},
        {18, [](InterfaceController& p) { return p.newslist->TestAndClearTextDirty(); }},
    };
    InterfaceController& p = panels();
    for (const Row& open : rows) {
        // Marks left from setting up or from the round before are cleared first, with the answers
        // ignored; only those made by InvalidateActivePanel may count.
        for (const Row& r : rows) r.taken(p);
        form->AnimationController->SetSubState(open.subState);
        p.InvalidateActivePanel();
        for (const Row& r : rows)
            EXPECT_EQ(r.taken(p), r.subState == open.subState) << open.subState << " " << r.subState;
    }
    for (const Row& r : rows) r.taken(p);
    form->AnimationController->SetSubState(7);
    p.InvalidateActivePanel();
    for (const Row& r : rows) EXPECT_FALSE(r.taken(p)) << "sub-state 7 has no panel; " << r.subState;
}

// Each value planted before the logout differs from the one expected after it, so a check cannot
// pass by chance. The locker and the status line are the exceptions: they are planted to show that
// Logout leaves them alone.
TEST_F(InterfaceControllerTest, LogoutEmptiesTheGameAndLeavesTheMainMenu) {
    // The shared SetUp does not add these three, and this test both fills them and reads them
    // after the logout.
    form.With<Edits>().With<Players>().With<Client>();
    AnimationController& flow = *form->AnimationController;
    flow.SetScreenMode(AnimationController::kGame);
    flow.SetSubState(11);
    form->client->SetActive(true);
    form->Edits->AddEdit(11, 3, 120, 309, 470, 20);
    form->Edits->inputEnabled = 0;
    form->Players->AddPlayer(7, "Vesper", "", 0, 10, 10, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0, 0);
    flow.shop->open = 1;
    flow.hotkeys->open = 1;
    flow.locker->open = 1;
    flow.game->messageBoxOpen = 1;
    flow.game->messageBoxLeft = 300;
    flow.menu->messageBoxX = 10;
    flow.menu->loginPending = 1;
    InterfaceController& p = panels();
    p.chat->AddSystemMessage(0, 0, "old line", false);
    p.ShowStatusMessage(1, "stays");

    p.Logout();

    EXPECT_EQ(flow.GetScreenMode(), AnimationController::kMenus);
    EXPECT_EQ(flow.GetSubState(), 1);
    EXPECT_FALSE(form->client->GetActive());
    EXPECT_EQ(form->Edits->GetCount(), 0);
    EXPECT_EQ(form->Edits->inputEnabled, 1);
    EXPECT_EQ(form->Players->GetCount(), 0);
    EXPECT_TRUE(p.chat->added.empty());
    EXPECT_EQ(flow.shop->open, 0);
    EXPECT_EQ(flow.hotkeys->open, 0);
    EXPECT_EQ(flow.locker->open, 1) << "the locker keeps its state";
    EXPECT_EQ(flow.game->messageBoxOpen, 0);
    EXPECT_EQ(flow.game->messageBoxLeft, 170);
    EXPECT_EQ(flow.menu->messageBoxX, 175);
    EXPECT_EQ(flow.menu->loginPending, 0);
    EXPECT_EQ(p.GetStatusMessage().str(), "[ t38 ] stays") << "the status line outlives a logout";
}

// Every window and box dragged away stands where logout puts it: the
// places the next login finds them in.
TEST_F(InterfaceControllerTest, LogoutPutsEveryWindowAndBoxBackInItsPlace) {
    AnimationController& a = *form->AnimationController;
    struct Row {
        const char* what;
        int* x;
        int* y;
        int placeX, placeY;
    };
    // The rows point straight into the controllers and are read again after the logout. Logout
    // must therefore reset these objects in place; replacing one would leave its pointers
    // dangling.
    const Row rows[] = {
        {"paperdoll", &a.paperdoll->left, &a.paperdoll->top, 120, 16},
        {"book", &a.book->left, &a.book->top, 120, 16},
        {"hotkeys", &a.hotkeys->left, &a.hotkeys->top, 97, 135},
        {"menu message box", &a.menu->messageBoxX, &a.menu->messageBoxY, 175, 166},
        {"menu form window", &a.menu->formWindowX, &a.menu->formWindowY, 100, 112},
        {"message box", &a.game->messageBoxLeft, &a.game->messageBoxTop, 170, 100},
        {"large message box", &a.game->largeBoxLeft, &a.game->largeBoxTop, 170, 68},
        {"input box", &a.game->inputBoxLeft, &a.game->inputBoxTop, 175, 95},
        {"amount box", &a.game->amountBoxLeft, &a.game->amountBoxTop, 190, 70},
        {"shop", &a.shop->x, &a.shop->y, 49, 13},
        {"chest", &a.chest->left, &a.chest->top, 35, 23},
        {"trade", &a.trade->left, &a.trade->top, 49, 13},
        {"barber", &a.barber->left, &a.barber->top, 107, 53},
        {"friends window", &a.social->x, &a.social->y, 333, 13},
        {"message board", &a.msgBoard->x, &a.msgBoard->y, 79, 16},
        {"quest dialog", &a.dialog->x, &a.dialog->y, 49, 115},
    };
    // No window's place has 301 as its x or 201 as its y, so every coordinate has to be rewritten
    // for its row to pass.
    for (const Row& r : rows) *r.x = 301, *r.y = 201;
    a.paperdoll->slotPictures.fill(7);
    a.SetScreenMode(AnimationController::kGame);

    panels().Logout();

    for (const Row& r : rows) {
        EXPECT_EQ(*r.x, r.placeX) << r.what;
        EXPECT_EQ(*r.y, r.placeY) << r.what;
    }
    for (int picture : a.paperdoll->slotPictures) EXPECT_EQ(picture, -1) << "the worn pictures are let go";
}

// The menu pictures are made anew at logout: the main menu they show must
// have its artwork, as it had at start.
TEST(Logout, TheMainMenuComesBackWithAnArtwork) {
    // Two clearly different colours tell artwork from background. All artworks share one colour
    // and size, as do all backgrounds, so the result does not depend on which of them is picked.
    constexpr std::uint32_t kBackground = 0x102030, kArtwork = 0x30C060;
    HeadlessForm form;
    form.WithSurfaces().With<AnimationController>().With<GfxController>();
    GraphicsFiles files(form);
    std::map<int, GraphicsFiles::Bitmap> menu;
    for (int id = 130; id <= 136; ++id) menu[id] = GraphicsFiles::Bitmap{640, 480, kBackground};
    for (int id = 141; id <= 144; ++id) menu[id] = GraphicsFiles::Bitmap{120, 90, kArtwork};
    files.Write(1, menu);
    GfxController& gfx = *form->GfxController;
    gfx.CreateMenuGraphics();
    gfx.LoadMenuGraphics(1);
    gfx.LoadMainMenuScreen(true);
    // From here the menu pictures are gone, so the frame below can show them only if Logout
    // creates and loads them again from the file.
    gfx.FreeMenuGraphics();  // as entering the game does
    AnimationController& flow = *form->AnimationController;
    flow.SetScreenMode(AnimationController::kGame);
    flow.SetSubState(11);

    flow.panelOwner->Logout();
    form->RenderMainLoop_Menu();

    const morvane::gfx::PixelBuffer& frame = *form.Offscreen().Buffer;
    // The artwork is 120 by 90 with its corner at 229,70, so its last pixel is 348,159. The pixel
    // at 228 lies just outside it. The mask drops the top byte, which is no part of the colour
    // compared.
    EXPECT_EQ(frame.Get(229, 70) & 0xFFFFFF, kArtwork) << "the artwork's corner";
    EXPECT_EQ(frame.Get(229 + 119, 70 + 89) & 0xFFFFFF, kArtwork) << "and its far corner";
    EXPECT_EQ(frame.Get(228, 70) & 0xFFFFFF, kBackground) << "the background round it";
}

}  // namespace
