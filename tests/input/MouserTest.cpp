/*
 * Checks how pointer moves and presses travel from Mouser to the HUD, the boxes, the windows, the
 * bottom panels and the world. SetPosition only records a point and marks a move pending;
 * HandleMove later delivers that point, so the tests drive the two as a pair. The receivers keep
 * counters or hover flags, and the tests read those to see who heard a move and with what
 * coordinates. Most cases build a fresh GameScreen so that counts start from zero, then open boxes
 * or windows through their flags before hovering.
 */
#include <gtest/gtest.h>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "data/ScreenModes.h"
#include "input/Mouser.h"
#include "interface/HotkeysController.h"
#include "interface/PaperdollController.h"
#include "tests/support/HeadlessForm.h"
#include "windows/BankController.h"
#include "windows/BarberController.h"
#include "windows/BookController.h"
#include "windows/CaptchaController.h"
#include "windows/ChestController.h"
#include "windows/CrafterController.h"
#include "windows/DialogController.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/JukeboxController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/MsgBoardController.h"
#include "windows/MusicianController.h"
#include "windows/QuestController.h"
#include "windows/ReportController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/StatController.h"
#include "windows/TradeController.h"
#include "windows/VisualDocController.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::test::HeadlessForm;

// A form in the game screen with everything the hover step reaches.
struct GameScreen {
    GameScreen() {
        // The accessors below dereference these parts, so they are added before the first call to
        // flow().
        f.With<AnimationController>()
            .With<MapController>()
            .With<Players>()
            .With<Npcs>()
            .With<MapItems>()
            .With<Mouser>();
        flow().SetScreenMode(ScreenModes::kGame);
        flow().SetSubState(0);
        // The boxes stand at the screen's corner here, not where they open.
        GameController& g = game();
        // With every corner at zero, a screen point equals a point within a box, so (91, 83) is
        // both the screen position and the offset of the message box's left button.
        g.messageBoxLeft = g.messageBoxTop = g.largeBoxLeft = g.largeBoxTop = 0;
        g.inputBoxLeft = g.inputBoxTop = g.inputFormLeft = g.inputFormTop = 0;
        g.amountBoxLeft = g.amountBoxTop = 0;
    }
    AnimationController& flow() { return *f->AnimationController; }
    GameController& game() { return *flow().game; }
    Mouser& mouse() { return *f->Mouser; }
    // One pointer move and the hover step after it.
    void Hover(int x, int y) {
        // The order matters: HandleMove delivers the point stored last and does nothing when no
        // move is pending.
        mouse().SetPosition(x, y);
        mouse().HandleMove();
    }
    // Whether the world was told of the pointer, all four parts alike.
    int WorldHeard() {
        // The players' count serves as the reference for the other three. A mismatch is recorded
        // as a non-fatal failure, so the caller still gets a number to compare and the test runs
        // on.
        const int n = f->Players->moves.count;
        EXPECT_EQ(f->Npcs->moves.count, n);
        EXPECT_EQ(f->MapItems->moves.count, n);
        EXPECT_EQ(f->MapController->cursorMoves.count, n);
        return n;
    }
    HeadlessForm f;
};

// The windows of the hover chain, in the order they take the pointer.
struct Window {
    const char* name;
    // Returns a reference, so a test opens or closes the window by assigning through the call.
    unsigned char& (*open)(AnimationController&);
    // Refers to the window's live trace, so a reference taken before or after a hover shows the
    // current count and the last point.
    MoveTrace& (*moves)(AnimationController&);
};

// Builds one table row from a member name: the name as text for failure messages, then two
// lambdas. They capture nothing, which lets them convert to the plain function pointers in Window.
#define MORVANE_WINDOW(member)                                                                                       \
    {                                                                                                                \
#member, [](AnimationController &                                                                            \
                    a) -> unsigned char& { return a.member->open; }, [](AnimationController &                        \
                                                                        a) -> MoveTrace& { return a.member->moves; } \
    }

// The order of the rows is part of what is tested: a row takes the pointer ahead of all rows after
// it. A new window has to be put at its place in the hover chain, not simply at the end.
const Window kWindows[] = {
    MORVANE_WINDOW(social),    MORVANE_WINDOW(msgBoard), MORVANE_WINDOW(trade),     MORVANE_WINDOW(captcha),
    MORVANE_WINDOW(visualDoc), MORVANE_WINDOW(hotkeys),  MORVANE_WINDOW(paperdoll), MORVANE_WINDOW(book),
    MORVANE_WINDOW(bank),      MORVANE_WINDOW(musician), MORVANE_WINDOW(jukebox),   MORVANE_WINDOW(learn),
    MORVANE_WINDOW(crafter),   MORVANE_WINDOW(shop),     MORVANE_WINDOW(locker),    MORVANE_WINDOW(guild),
    MORVANE_WINDOW(dialog),    MORVANE_WINDOW(memo),     MORVANE_WINDOW(report),    MORVANE_WINDOW(law),
    MORVANE_WINDOW(inn),       MORVANE_WINDOW(chest),    MORVANE_WINDOW(barber),    MORVANE_WINDOW(stat),
    MORVANE_WINDOW(quest),
};

#undef MORVANE_WINDOW

// Sums the counts over the whole table, so a result of 1 means that a single window heard a single
// move. Comparing it with one window's own count shows that no other window heard anything.
int WindowsHeard(AnimationController& a) {
    int n = 0;
    for (const Window& w : kWindows) n += w.moves(a).count;
    return n;
}

// Three positions are stored before the first step, and only (200, 100) may arrive. The point lies
// inside the map view with nothing open, so the HUD, the game's boxes and the world should each
// count one move.
TEST(MouserHover, MovesBetweenTwoStepsAreAppliedOnceAtTheLast) {
    GameScreen s;
    s.mouse().SetPosition(10, 20);
    s.mouse().SetPosition(300, 40);
    s.mouse().SetPosition(200, 100);
    s.mouse().HandleMove();
    s.mouse().HandleMove();  // the pointer rests: nothing more
    const MoveTrace& hud = s.flow().panelOwner->moves;
    EXPECT_EQ(hud.count, 1);
    EXPECT_EQ(hud.x, 200);
    EXPECT_EQ(hud.y, 100);
    EXPECT_EQ(s.game().moves.count, 1);
    EXPECT_EQ(s.WorldHeard(), 1);
    EXPECT_EQ(s.f->Players->moves.x, 200);
    EXPECT_EQ(s.f->MapController->cursorMoves.y, 100);
    // The first step clears the mark, which is why the second one found nothing to deliver.
    EXPECT_EQ(s.mouse().movePending, 0);
}

// Takes the whole path from the form's mouse event to the timer instead of calling Mouser
// directly. Three events arrive before any tick, so the later count of 1 with x at 300 shows that
// they were merged into the last one.
TEST(MouserHover, TheFormsMovesReachTheGameScreenOnceAGameStep) {
    HeadlessForm f({}, HeadlessForm::StartUp{});
    TMainForm& form = f.Form();
    form.AnimationController->SetScreenMode(ScreenModes::kGame);
    const MoveTrace& hud = form.AnimationController->panelOwner->moves;
    for (int x : {100, 200, 300}) form.OnMouseMove(&form, 0, x, 150);
    EXPECT_EQ(hud.count, 0) << "a move waits for the game step";
    // Any 20 ticks in a row hold one game step.
    for (int tick = 0; tick < 20; ++tick) form.HandleMMTimerEvent();
    EXPECT_EQ(hud.count, 1);
    EXPECT_EQ(hud.x, 300);
    EXPECT_EQ(form.Players->moves.x, 300);
    // Forty ticks hold at least two more game steps, and no new mouse event comes before them, so
    // the count has to stay at 1.
    for (int tick = 0; tick < 40; ++tick) form.HandleMMTimerEvent();
    EXPECT_EQ(hud.count, 1) << "a resting pointer costs nothing";
}

// The move is dropped, not saved: the pending mark falls to 0 although nobody heard the point, so
// it will not turn up later when the game screen is shown.
TEST(MouserHover, OutsideTheGameScreenAStepOnlyClearsTheMove) {
    for (int mode : {ScreenModes::kIntro, ScreenModes::kMenus}) {
        SCOPED_TRACE(mode);
        GameScreen s;
        s.flow().SetScreenMode(mode);
        s.game().messageBoxOpen = 1;
        s.Hover(200, 100);
        EXPECT_EQ(s.mouse().movePending, 0);
        EXPECT_EQ(s.game().moves.count, 0);
        EXPECT_EQ(s.flow().panelOwner->moves.count, 0);
        EXPECT_EQ(s.WorldHeard(), 0);
        EXPECT_EQ(s.game().messageLeftHover, 0);
    }
}

// The view's edges are inclusive: x runs from 9 to 629 and y from 8 to 308. Each outside row steps
// one pixel over a single edge, so a wrong comparison on one side fails under its own name.
TEST(MouserHover, TheWorldHearsThePointerOnlyOverTheMapViewWithNothingOpen) {
    struct Row {
        const char* name;
        int x, y;
        bool heard;
    };
    static constexpr Row kRows[] = {
        {"top-left corner", 9, 8, true},        {"bottom-right corner", 629, 308, true},
        {"left of the view", 8, 100, false},    {"above the view", 100, 7, false},
        {"right of the view", 630, 100, false}, {"over the bottom panel", 100, 309, false},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        GameScreen s;
        s.Hover(r.x, r.y);
        EXPECT_EQ(s.WorldHeard(), r.heard ? 1 : 0);
        EXPECT_EQ(s.flow().panelOwner->moves.count, 1) << "the HUD hears every move";
        EXPECT_EQ(s.game().moves.count, 1) << "the boxes' own hover hears every move";
    }
    // Off the view the world keeps the last point it heard.
    GameScreen s;
    s.Hover(100, 100);
    // At y = 400 the point is below the last row of the view, 308, so the count stays at 1 and the
    // stored y stays at 100.
    s.Hover(100, 400);
    EXPECT_EQ(s.WorldHeard(), 1);
    EXPECT_EQ(s.f->Npcs->moves.y, 100);
}

// Walks the chain from the front. With first = 2, social and msgBoard are closed while trade and
// everything after it are open, so trade has to hear the move and the rest must not.
TEST(MouserHover, OnlyTheFirstOpenWindowHearsAndTheWorldDoesNot) {
    for (size_t first = 0; first < std::size(kWindows); ++first) {
        SCOPED_TRACE(kWindows[first].name);
        GameScreen s;
        // This window and every one after it are open.
        for (size_t i = first; i < std::size(kWindows); ++i) kWindows[i].open(s.flow()) = 1;
        // The point is inside the map view, so the world's silence below comes from the open
        // windows and not from the position.
        s.Hover(150, 160);
        const MoveTrace& heard = kWindows[first].moves(s.flow());
        EXPECT_EQ(heard.count, 1);
        EXPECT_EQ(heard.x, 150);
        EXPECT_EQ(heard.y, 160);
        EXPECT_EQ(WindowsHeard(s.flow()), 1);
        EXPECT_EQ(s.WorldHeard(), 0);
        EXPECT_EQ(s.flow().panelOwner->moves.count, 1);
    }
}

// Fixes the amount box's place in the chain from both sides: it goes ahead of trade, the third
// window, but behind msgBoard, the second.
TEST(MouserHover, TheAmountBoxTakesThePointerBetweenTheBoardAndTheTradeWindow) {
    GameScreen s;
    s.game().amountBoxOpen = 1;
    s.flow().trade->open = 1;
    s.Hover(60, 125);  // on its left button, the box at (0, 0)
    EXPECT_EQ(s.game().amountLeftHover, 1);
    EXPECT_EQ(s.flow().trade->moves.count, 0);

    GameScreen t;
    t.game().amountBoxOpen = 1;
    t.flow().msgBoard->open = 1;
    t.Hover(60, 125);
    // The same point lit the button in the first half, so a flag of 0 here means that the board
    // took the move before the amount box was asked.
    EXPECT_EQ(t.game().amountLeftHover, 0);
    EXPECT_EQ(t.flow().msgBoard->moves.count, 1);
}

// Each of the four boxes is tried alone against social, the first window of the chain, a later
// window and the amount box. Only the HUD still counts the move.
TEST(MouserHover, ABoxOverTheWindowsKeepsThemFromThePointer) {
    struct Row {
        const char* name;
        unsigned char GameController::*box;
    };
    static constexpr Row kRows[] = {
        {"message box", &GameController::messageBoxOpen},
        {"large message box", &GameController::largeBoxOpen},
        {"input box", &GameController::inputBoxOpen},
        {"input form", &GameController::inputFormOpen},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        GameScreen s;
        s.game().*r.box = 1;
        s.flow().social->open = 1;
        s.flow().shop->open = 1;
        s.game().amountBoxOpen = 1;
        s.Hover(200, 100);
        EXPECT_EQ(WindowsHeard(s.flow()), 0);
        EXPECT_EQ(s.WorldHeard(), 0);
        EXPECT_EQ(s.game().amountLeftHover + s.game().amountRightHover, 0);
        EXPECT_EQ(s.flow().panelOwner->moves.count, 1);
    }
}

// Which box's flags a hover set: the left and right drawn button of one box.
struct Flags {
    // Pointers to members name a flag without an object, so the constant tables can hold them and
    // each test applies them to its own GameController.
    unsigned char GameController::*left;
    unsigned char GameController::*right;
};
constexpr Flags kMessage{&GameController::messageLeftHover, &GameController::messageRightHover};
constexpr Flags kLarge{&GameController::largeLeftHover, &GameController::largeRightHover};
constexpr Flags kInput{&GameController::inputLeftHover, &GameController::inputRightHover};
constexpr Flags kForm{&GameController::formLeftHover, &GameController::formRightHover};
constexpr Flags kAmount{&GameController::amountLeftHover, &GameController::amountRightHover};

// Each row opens one box and sends one point, given as an offset from the box's corner. Rows on an
// edge pixel expect a lit flag, and rows just outside expect both flags dark.
TEST(MouserHover, BoxButtonsLightUpInsideTheirRectanglesEdgesIncluded) {
    struct Row {
        const char* name;
        unsigned char GameController::*open;
        int GameController::*left;
        int GameController::*top;
        Flags flags;
        // Zero means that the row is not about the input form, and the row count is then left
        // alone. Below five rows the form's buttons move up 23 pixels per missing row: three rows
        // put the left button's top at 194 - 46 = 148. Five and six rows share the same place.
        int rows;    // the input form's
        int dx, dy;  // the point, from the box's corner
        unsigned char leftHover, rightHover;
    };
    static constexpr Row kRows[] = {
        {"message left button, first pixel", &GameController::messageBoxOpen, &GameController::messageBoxLeft,
         &GameController::messageBoxTop, kMessage, 0, 91, 83, 1, 0},
        {"message left button, last pixel", &GameController::messageBoxOpen, &GameController::messageBoxLeft,
         &GameController::messageBoxTop, kMessage, 0, 179, 109, 1, 0},
        {"message between the buttons", &GameController::messageBoxOpen, &GameController::messageBoxLeft,
         &GameController::messageBoxTop, kMessage, 0, 181, 90, 0, 0},
        {"message right button", &GameController::messageBoxOpen, &GameController::messageBoxLeft,
         &GameController::messageBoxTop, kMessage, 0, 272, 83, 0, 1},
        {"message below the buttons", &GameController::messageBoxOpen, &GameController::messageBoxLeft,
         &GameController::messageBoxTop, kMessage, 0, 100, 110, 0, 0},
        {"large left button", &GameController::largeBoxOpen, &GameController::largeBoxLeft,
         &GameController::largeBoxTop, kLarge, 0, 91, 147, 1, 0},
        {"large right button", &GameController::largeBoxOpen, &GameController::largeBoxLeft,
         &GameController::largeBoxTop, kLarge, 0, 184, 173, 0, 1},
        {"large above the buttons", &GameController::largeBoxOpen, &GameController::largeBoxLeft,
         &GameController::largeBoxTop, kLarge, 0, 100, 146, 0, 0},
        {"input left button", &GameController::inputBoxOpen, &GameController::inputBoxLeft,
         &GameController::inputBoxTop, kInput, 0, 41, 103, 1, 0},
        {"input right button", &GameController::inputBoxOpen, &GameController::inputBoxLeft,
         &GameController::inputBoxTop, kInput, 0, 222, 129, 0, 1},
        {"input left of its left button", &GameController::inputBoxOpen, &GameController::inputBoxLeft,
         &GameController::inputBoxTop, kInput, 0, 40, 110, 0, 0},
        {"form of five rows, left button", &GameController::inputFormOpen, &GameController::inputFormLeft,
         &GameController::inputFormTop, kForm, 5, 73, 194, 1, 0},
        {"form of six rows, right button", &GameController::inputFormOpen, &GameController::inputFormLeft,
         &GameController::inputFormTop, kForm, 6, 254, 220, 0, 1},
        {"form of three rows, buttons 46 higher", &GameController::inputFormOpen, &GameController::inputFormLeft,
         &GameController::inputFormTop, kForm, 3, 73, 194 - 46, 1, 0},
        {"form of three rows, not at the full form's place", &GameController::inputFormOpen,
         &GameController::inputFormLeft, &GameController::inputFormTop, kForm, 3, 73, 194, 0, 0},
        {"form of four rows, right button 23 higher", &GameController::inputFormOpen, &GameController::inputFormLeft,
         &GameController::inputFormTop, kForm, 4, 166, 220 - 23, 0, 1},
        {"amount left button", &GameController::amountBoxOpen, &GameController::amountBoxLeft,
         &GameController::amountBoxTop, kAmount, 0, 148, 151, 1, 0},
        {"amount right button", &GameController::amountBoxOpen, &GameController::amountBoxLeft,
         &GameController::amountBoxTop, kAmount, 0, 153, 125, 0, 1},
        {"amount above its buttons", &GameController::amountBoxOpen, &GameController::amountBoxLeft,
         &GameController::amountBoxTop, kAmount, 0, 153, 124, 0, 0},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        GameScreen s;
        GameController& g = s.game();
        g.*r.open = 1;
        // A corner away from zero shows that the rectangles move with the box. The first row's
        // offset (91, 83) becomes the screen point (211, 153).
        g.*r.left = 120;
        g.*r.top = 70;
        if (r.rows != 0) g.inputFormRows = r.rows;
        // Both flags start wrong, so a flag that is not written shows.
        g.*r.flags.left = r.leftHover ? 0 : 1;
        g.*r.flags.right = r.rightHover ? 0 : 1;
        s.Hover(120 + r.dx, 70 + r.dy);
        EXPECT_EQ(g.*r.flags.left, r.leftHover);
        EXPECT_EQ(g.*r.flags.right, r.rightHover);
    }
}

// The first three boxes do not shut each other out: each open one tests the move against its own
// buttons and also clears a flag that no longer applies. The input form comes after them and is
// reached only when all three are closed.
TEST(MouserHover, EveryOpenBoxAmongTheFirstThreeKeepsItsFlagsAndTheFormWaits) {
    GameScreen s;
    GameController& g = s.game();
    g.messageBoxOpen = g.largeBoxOpen = g.inputBoxOpen = g.inputFormOpen = 1;
    g.inputFormRows = 5;
    // Every box stands at (0, 0); each point lies on one box's left button.
    s.Hover(91, 83);
    EXPECT_EQ(g.messageLeftHover, 1);
    // y = 150 is past the message buttons, which end at 109, and inside the large box's, which run
    // from 147 to 173. One move therefore lights one flag and clears the other.
    s.Hover(100, 150);
    EXPECT_EQ(g.largeLeftHover, 1);
    EXPECT_EQ(g.messageLeftHover, 0) << "every open box hears the same move";
    s.Hover(50, 110);
    EXPECT_EQ(g.inputLeftHover, 1);
    EXPECT_EQ(g.largeLeftHover, 0);
    // The form hears nothing while any of the three is open.
    s.Hover(80, 200);
    EXPECT_EQ(g.formLeftHover, 0);
    g.messageBoxOpen = g.largeBoxOpen = g.inputBoxOpen = 0;
    // The point is the same as before, so this also relies on SetPosition marking a move as
    // pending when the coordinates have not changed.
    s.Hover(80, 200);
    EXPECT_EQ(g.formLeftHover, 1);
}

TEST(MouserHover, ABoxFlagAsksForARedrawOnlyWhenItChanges) {
    GameScreen s;
    TMainForm& form = s.f.Form();
    s.game().messageBoxOpen = 1;
    struct Step {
        const char* name;
        int x, y;
        unsigned char redraw;
    };
    // The steps share one screen and build on each other, so their order matters. Going from (120,
    // 95) to (200, 95) turns the left flag off and the right one on, while moving from (20, 20) to
    // (30, 30) changes neither.
    static constexpr Step kSteps[] = {
        {"onto the left button", 100, 90, 1},
        {"along the left button", 120, 95, 0},
        {"onto the right button", 200, 95, 1},
        {"off both buttons", 20, 20, 1},
        {"still off", 30, 30, 0},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        // Cleared before each hover so that a request left by the previous step cannot pass for a
        // new one.
        form.viewportRedraw = 0;
        s.Hover(step.x, step.y);
        EXPECT_EQ(form.viewportRedraw, step.redraw);
    }
}

// The sub-state picks which bottom panel gets the move, and the HUD counts it in each case. Adding
// up the traces of all listed panels shows that the chosen one was the only one to hear it.
TEST(MouserHover, TheOpenBottomPanelHearsThePointerAfterTheHud) {
    struct Row {
        int subState;
        MoveTrace& (*moves)(InterfaceController&);
    };
    static const Row kRows[] = {
        {8, [](InterfaceController& p) -> MoveTrace& { return p.spells->moves; }},
        {9, [](InterfaceController& p) -> MoveTrace& { return p.skills->moves; }},
        {11, [](InterfaceController& p) -> MoveTrace& { return p.chat->moves; }},
        {12, [](InterfaceController& p) -> MoveTrace& { return p.playerlist->moves; }},
        {13, [](InterfaceController& p) -> MoveTrace& { return p.group->moves; }},
        {15, [](InterfaceController& p) -> MoveTrace& { return p.settings->moves; }},
        {16, [](InterfaceController& p) -> MoveTrace& { return p.help->moves; }},
        {18, [](InterfaceController& p) -> MoveTrace& { return p.newslist->moves; }},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.subState);
        GameScreen s;
        s.flow().SetSubState(r.subState);
        s.flow().bank->open = 1;  // a window open changes nothing for the panels
        s.Hover(300, 400);
        InterfaceController& panels = *s.flow().panelOwner;
        int heard = 0;
        for (const Row& other : kRows) heard += other.moves(panels).count;
        EXPECT_EQ(r.moves(panels).count, 1);
        EXPECT_EQ(r.moves(panels).y, 400);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(panels.moves.count, 1);
    }
    // The inventory keeps where the pointer was for its hover.
    GameScreen inventory;
    inventory.flow().SetSubState(6);
    inventory.flow().bank->open = 1;
    inventory.Hover(300, 400);
    // The inventory is checked through its stored pointer position, so it has no row in the table;
    // the loop after this makes sure that none of the listed panels heard the move in its place.
    EXPECT_EQ(inventory.flow().panelOwner->inventory->lastMouseY, 400);
    for (const Row& other : kRows) EXPECT_EQ(other.moves(*inventory.flow().panelOwner).count, 0);
    // A sub-state that names no panel: only the HUD hears.
    GameScreen s;
    s.flow().SetSubState(14);
    s.Hover(300, 400);
    EXPECT_EQ(s.flow().panelOwner->moves.count, 1);
    EXPECT_EQ(s.flow().panelOwner->chat->moves.count, 0);
}

// Opens one thing at a time and closes it again before the next. Leaving one open would make the
// later checks pass whatever their own flag did.
TEST(MouserWindows, AnyOneOpenBoxOrWindowCounts) {
    GameScreen s;
    EXPECT_FALSE(s.mouse().IsGameWindowOpen());
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        w.open(s.flow()) = 1;
        EXPECT_TRUE(s.mouse().IsGameWindowOpen());
        w.open(s.flow()) = 0;
    }
    for (unsigned char GameController::*box :
         {&GameController::messageBoxOpen, &GameController::largeBoxOpen, &GameController::inputBoxOpen,
          &GameController::inputFormOpen, &GameController::amountBoxOpen}) {
        s.game().*box = 1;
        EXPECT_TRUE(s.mouse().IsGameWindowOpen());
        s.game().*box = 0;
    }
    // The player menu is drawn over the map view and leaves its hover alone.
    s.game().playerMenuOpen = 1;
    EXPECT_FALSE(s.mouse().IsGameWindowOpen());
}

// The idle count starts at 77, so a restart to 0 can be told from a count left alone. Both buttons
// restart it in the game screen, while presses in the menus and the intro leave it at 77.
TEST(MouserPress, OnlyAGamePressRestartsTheIdleCount) {
    struct Row {
        const char* name;
        int mode;
        int button;
        int idle;
    };
    static constexpr Row kRows[] = {
        {"left press in game", ScreenModes::kGame, Mouser::kLeftButton, 0},
        {"other press in game", ScreenModes::kGame, Mouser::kOtherButton, 0},
        {"press in the menus", ScreenModes::kMenus, Mouser::kLeftButton, 77},
        {"press in the intro", ScreenModes::kIntro, Mouser::kLeftButton, 77},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        GameScreen s;
        s.flow().SetScreenMode(r.mode);
        s.game().idleTimer = 77;
        // Leaves a move pending at (5, 6) with no step after it. The press at (300, 200) must
        // neither replace that point nor use up the mark.
        s.mouse().SetPosition(5, 6);
        s.mouse().HandleMouseDown(300, 200, r.button);
        EXPECT_EQ(s.game().idleTimer, r.idle);
        EXPECT_EQ(s.mouse().pointerX, 5) << "a press is not a move";
        EXPECT_EQ(s.mouse().movePending, 1);
    }
}

}  // namespace
