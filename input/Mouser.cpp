#include "input/Mouser.h"

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "data/ScreenModes.h"
#include "interface/HotkeysController.h"
#include "interface/PaperdollController.h"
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

// A rectangle with both edges of each range included, as every hover and
// press test of the router reads its rectangles.
struct Area {
    int left, right, top, bottom;
    constexpr bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The map view on the screen; the world hears the pointer only over it.
constexpr Area kMapView{9, 629, 8, 308};

// A box's two drawn buttons, relative to its left and top edge. These hover
// rectangles lie one pixel off the press rectangles of the same buttons, and
// are kept so on purpose: the drawn highlight follows them.
struct BoxButtons {
    unsigned char GameController::*open;
    int GameController::*left;
    int GameController::*top;
    unsigned char GameController::*leftHover;
    unsigned char GameController::*rightHover;
    Area leftButton;
    Area rightButton;
};

constexpr BoxButtons kMessageBox{&GameController::messageBoxOpen,
                                 &GameController::messageBoxLeft,
                                 &GameController::messageBoxTop,
                                 &GameController::messageLeftHover,
                                 &GameController::messageRightHover,
                                 {91, 179, 83, 109},
                                 {184, 272, 83, 109}};
constexpr BoxButtons kLargeBox{&GameController::largeBoxOpen,
                               &GameController::largeBoxLeft,
                               &GameController::largeBoxTop,
                               &GameController::largeLeftHover,
                               &GameController::largeRightHover,
                               {91, 179, 147, 173},
                               {184, 272, 147, 173}};
constexpr BoxButtons kInputBox{&GameController::inputBoxOpen,
                               &GameController::inputBoxLeft,
                               &GameController::inputBoxTop,
                               &GameController::inputLeftHover,
                               &GameController::inputRightHover,
                               {41, 129, 103, 129},
                               {134, 222, 103, 129}};
constexpr BoxButtons kInputForm{&GameController::inputFormOpen,
                                &GameController::inputFormLeft,
                                &GameController::inputFormTop,
                                &GameController::formLeftHover,
                                &GameController::formRightHover,
                                {73, 161, 194, 220},
                                {166, 254, 194, 220}};
constexpr BoxButtons kAmountBox{&GameController::amountBoxOpen,
                                &GameController::amountBoxLeft,
                                &GameController::amountBoxTop,
                                &GameController::amountLeftHover,
                                &GameController::amountRightHover,
                                {60, 148, 125, 151},
                                {153, 241, 125, 151}};

// The input form's buttons sit below its rows: a form of fewer than five rows
// is shorter by a row height for each missing row.
constexpr int kFormFullRows = 5;
constexpr int kFormRowHeight = 23;

int FormButtonShift(const GameController& game) {
    return game.inputFormRows < kFormFullRows ? (game.inputFormRows - kFormFullRows) * kFormRowHeight : 0;
}

// Sets one hover flag; a box's flag that changes asks for the world view to
// be drawn again, since the box is drawn over it.
void SetHover(unsigned char& flag, bool over) {
    const unsigned char value = over ? 1 : 0;
    if (flag == value) return;
    flag = value;
    MainForm->viewportRedraw = 1;
}

void HoverBox(GameController& game, const BoxButtons& box, int x, int y, int shiftY) {
    const int left = game.*box.left;
    const int top = game.*box.top + shiftY;
    SetHover(game.*box.leftHover, box.leftButton.Holds(x - left, y - top));
    SetHover(game.*box.rightHover, box.rightButton.Holds(x - left, y - top));
}

// The windows that hear the pointer, in the order they take it: the first
// open one is the only one. The amount box stands among them with its two
// button flags.
struct HoverWindow {
    bool (*isOpen)(const AnimationController&);
    void (*move)(AnimationController&, int, int);
};

constexpr HoverWindow kHoverWindows[] = {
    {[](const AnimationController& a) { return a.social->open != 0; },
     [](AnimationController& a, int x, int y) { a.social->OnMouseMove(x, y); }},
    {[](const AnimationController& a) { return a.msgBoard->open != 0; },
     [](AnimationController& a, int x, int y) { a.msgBoard->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.game->amountBoxOpen != 0; },
     [](AnimationController& a, int x, int y) { HoverBox(*a.game, kAmountBox, x, y, 0); }},
    {[](const AnimationController& a) { return a.trade->open != 0; },
     [](AnimationController& a, int x, int y) { a.trade->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.captcha->open != 0; },
     [](AnimationController& a, int x, int y) { a.captcha->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.visualDoc->open != 0; },
     [](AnimationController& a, int x, int y) { a.visualDoc->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.hotkeys->open != 0; },
     [](AnimationController& a, int x, int y) { a.hotkeys->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.paperdoll->open != 0; },
     [](AnimationController& a, int x, int y) { a.paperdoll->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.book->open != 0; },
     [](AnimationController& a, int x, int y) { a.book->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.bank->open != 0; },
     [](AnimationController& a, int x, int y) { a.bank->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.musician->open != 0; },
     [](AnimationController& a, int x, int y) { a.musician->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.jukebox->open != 0; },
     [](AnimationController& a, int x, int y) { a.jukebox->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.learn->open != 0; },
     [](AnimationController& a, int x, int y) { a.learn->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.crafter->open != 0; },
     [](AnimationController& a, int x, int y) { a.crafter->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.shop->open != 0; },
     [](AnimationController& a, int x, int y) { a.shop->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.locker->open != 0; },
     [](AnimationController& a, int x, int y) { a.locker->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.guild->open != 0; },
     [](AnimationController& a, int x, int y) { a.guild->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.dialog->open != 0; },
     [](AnimationController& a, int x, int y) { a.dialog->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.memo->open != 0; },
     [](AnimationController& a, int x, int y) { a.memo->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.report->open != 0; },
     [](AnimationController& a, int x, int y) { a.report->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.law->open != 0; },
     [](AnimationController& a, int x, int y) { a.law->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.inn->open != 0; },
     [](AnimationController& a, int x, int y) { a.inn->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.chest->open != 0; },
     [](AnimationController& a, int x, int y) { a.chest->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.barber->open != 0; },
     [](AnimationController& a, int x, int y) { a.barber->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.stat->open != 0; },
     [](AnimationController& a, int x, int y) { a.stat->MouseMove(x, y); }},
    {[](const AnimationController& a) { return a.quest->open != 0; },
     [](AnimationController& a, int x, int y) { a.quest->MouseMove(x, y); }},
};

// The bottom panels by the game screen's sub-state, each with its own hover.
struct HoverPanel {
    int subState;
    void (*move)(InterfaceController&, int, int);
};

constexpr HoverPanel kHoverPanels[] = {
    {6, [](InterfaceController& p, int x, int y) { p.inventory->MouseMove(x, y); }},
    {8, [](InterfaceController& p, int x, int y) { p.spells->MouseMove(x, y); }},
    {9, [](InterfaceController& p, int x, int y) { p.skills->MouseMove(x, y); }},
    {11, [](InterfaceController& p, int x, int y) { p.chat->OnMouseMove(x, y); }},
    {12, [](InterfaceController& p, int x, int y) { p.playerlist->MouseMove(x, y); }},
    {13, [](InterfaceController& p, int x, int y) { p.group->MouseMove(x, y); }},
    {15, [](InterfaceController& p, int x, int y) { p.settings->MouseMove(x, y); }},
    {18, [](InterfaceController& p, int x, int y) { p.newslist->MouseMove(x, y); }},
    {16, [](InterfaceController& p, int x, int y) { p.help->MouseMove(x, y); }},
};

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }

}  // namespace

Mouser::Mouser() = default;

Mouser::~Mouser() = default;

void Mouser::SetPosition(int x, int y) {
    pointerX = x;
    pointerY = y;
    movePending = 1;
}

void Mouser::HandleMove() {
    if (movePending == 0) return;
    movePending = 0;
    AnimationController* flow = Flow();
    if (flow == nullptr) return;
    const int mode = flow->GetScreenMode();
    if (mode == ScreenModes::kGame) {
        HoverGame(pointerX, pointerY);
    } else if (mode == ScreenModes::kMenus) {
        HoverMenus(pointerX, pointerY);
    }
}

void Mouser::HoverGame(int x, int y) {
    AnimationController& flow = *Flow();
    flow.game->MouseMove(x, y);
    if (IsGameWindowOpen()) {
        if (!HoverBoxes(x, y)) HoverWindows(x, y);
    } else {
        HoverMap(x, y);
    }
    HoverPanels(x, y);
}

// The boxes over every window: each open one among the message box, the large
// box and the input box keeps its flags; the input form only when none of
// them is open. True when a box heard the pointer, which then reaches no
// window.
bool Mouser::HoverBoxes(int x, int y) {
    GameController& game = *Flow()->game;
    bool served = false;
    for (const BoxButtons* box : {&kMessageBox, &kLargeBox, &kInputBox}) {
        if (game.*box->open == 0) continue;
        HoverBox(game, *box, x, y, 0);
        served = true;
    }
    if (!served && game.inputFormOpen != 0) {
        HoverBox(game, kInputForm, x, y, FormButtonShift(game));
        served = true;
    }
    return served;
}

void Mouser::HoverWindows(int x, int y) {
    AnimationController& flow = *Flow();
    for (const HoverWindow& w : kHoverWindows) {
        if (!w.isOpen(flow)) continue;
        w.move(flow, x, y);
        return;
    }
}

void Mouser::HoverMap(int x, int y) {
    // Off the view (over the bottom panel, say) the world keeps the hover it
    // had, so a name label stays until the pointer comes back.
    if (!kMapView.Holds(x, y)) return;
    MainForm->Players->SetMousePosition(x, y);
    MainForm->Npcs->SetMousePosition(x, y);
    MainForm->MapItems->SetMousePosition(x, y);
    MainForm->MapController->UpdateCursorTile(x, y);
}

void Mouser::HoverPanels(int x, int y) {
    AnimationController& flow = *Flow();
    InterfaceController& panels = *flow.panelOwner;
    panels.OnMouseMove(x, y);
    for (const HoverPanel& p : kHoverPanels) {
        if (p.subState != flow.GetSubState()) continue;
        p.move(panels, x, y);
        return;
    }
}

void Mouser::HoverMenus(int x, int y) { menus.Hover(x, y); }

bool Mouser::IsGameWindowOpen() const {
    const AnimationController* flow = Flow();
    if (flow == nullptr) return false;
    const GameController& game = *flow->game;
    for (const BoxButtons* box : {&kMessageBox, &kLargeBox, &kInputBox, &kInputForm}) {
        if (game.*box->open != 0) return true;
    }
    for (const HoverWindow& w : kHoverWindows) {
        if (w.isOpen(*flow)) return true;
    }
    return false;
}

void Mouser::HandleMouseDown(int x, int y, int button) {
    AnimationController* flow = Flow();
    if (flow == nullptr) return;
    if (flow->GetScreenMode() == ScreenModes::kGame) {
        flow->game->ResetIdleTimer();
        PressGame(x, y, button);
    }
    // Read again: a game press that logged out has switched to the menus, and
    // the main menu hears the same press.
    if (flow->GetScreenMode() == ScreenModes::kMenus) PressMenus(x, y, button);
}

// The boxes first; the screen buttons when no box and no window is open. The
// windows, the map view and the bottom panel come with those screens.
void Mouser::PressGame(int x, int y, int button) {
    if (PressBoxes(x, y)) return;
    if (!IsGameWindowOpen()) PressScreenButtons(x, y, button);
}

void Mouser::PressMenus(int x, int y, int button) { menus.Press(x, y, button, pointerX, pointerY); }

// The game screen's drops and release handlers come with the game screen.
void Mouser::HandleMouseUp() {
    AnimationController* flow = Flow();
    if (flow != nullptr && flow->GetScreenMode() == ScreenModes::kMenus) flow->menu->StopDragging();
}

void Mouser::HandleWheel(int) {}

void Mouser::OpenLoginScreen() { menus.OpenLoginScreen(); }
