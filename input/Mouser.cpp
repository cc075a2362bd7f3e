/*
 * Routes pointer moves, presses and releases to the menus or the game screen, by the flow's screen
 * mode. SetPosition only stores the pointer, and HandleMove later serves the newest position once.
 * A game press passes the boxes, then the open windows or the screen buttons and map view, and
 * usually ends at the bottom panel; on the map it either drops what is being dragged or tries one
 * use after another until one acts. A release drops first and then tells the panels and windows.
 * The inventory's and spell panel's drag flags tie these paths together.
 */
#include "input/Mouser.h"

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/MessageBoxKinds.h"
#include "data/ScreenModes.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValue.h"
#include "data/pub/SkillValues.h"
#include "interface/Edits.h"
#include "interface/HotkeysController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/PaperdollController.h"
#include "interface/PopupElement.h"
#include "net/Client.h"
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
#include "world/GfxController.h"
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
    // Member pointers let one HoverBox serve all the boxes. The controller is handed over with
    // each call, so the tables hold no object and can be constants.
    unsigned char GameController::*open;
    int GameController::*left;
    int GameController::*top;
    unsigned char GameController::*leftHover;
    unsigned char GameController::*rightHover;
    Area leftButton;
    Area rightButton;
};

// A message box at (100, 50) lights its left button on columns 191 to 279 and rows 133 to 159. The
// four columns between the buttons light neither.
constexpr BoxButtons kMessageBox{&GameController::messageBoxOpen,
                                 &GameController::messageBoxLeft,
                                 &GameController::messageBoxTop,
                                 &GameController::messageLeftHover,
                                 &GameController::messageRightHover,
                                 {91, 179, 83, 109},
                                 {184, 272, 83, 109}};
// The same columns as the message box, with the buttons 64 rows lower.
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
// These rows fit a form of five rows. A shorter form needs the shift from FormButtonShift, or the
// highlight would sit below its buttons.
constexpr BoxButtons kInputForm{&GameController::inputFormOpen,
                                &GameController::inputFormLeft,
                                &GameController::inputFormTop,
                                &GameController::formLeftHover,
                                &GameController::formRightHover,
                                {73, 161, 194, 220},
                                {166, 254, 194, 220}};
// Served from the window table and not by HoverBoxes, so the social window and the message board
// come before it.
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

// The result is zero or negative, which moves the buttons up. Three rows give (3 - 5) * 23 = -46;
// five or more give 0.
int FormButtonShift(const GameController& game) {
    return game.inputFormRows < kFormFullRows ? (game.inputFormRows - kFormFullRows) * kFormRowHeight : 0;
}

// Sets one hover flag; a box's flag that changes asks for the world view to
// be drawn again, since the box is drawn over it.
void SetHover(unsigned char& flag, bool over) {
    const unsigned char value = over ? 1 : 0;
    // An unchanged flag returns early; without this each pointer move over a box would have the
    // whole view drawn again.
    if (flag == value) return;
    flag = value;
    MainForm->viewportRedraw = 1;
}

// The pointer is turned into box coordinates by taking off the box's corner, with shiftY added to
// the top. Both flags are set each time, so leaving a button also puts its light out.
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

// IsGameWindowOpen walks this table too, so an entry both gives a window its hover and keeps the
// pointer from the map under it. IsModalGroupOpen has a list of its own for presses; a new window
// has to be added there as well. The order matters only when several are open at once.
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

// The sub-states are the numbers SwitchPanel sets. They are all different, so at most one entry
// matches and the order is free. The status panel, sub-state 10, has no entry and gets only the
// owner's hover.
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

// Null until the main form exists. HandleMove, HandleMouseDown and HandleMouseUp test for that;
// the hover steps behind them use the result directly.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }

}  // namespace

Mouser::Mouser() = default;

Mouser::~Mouser() = default;

// Only stores the position. Several moves before the next HandleMove cost a single hover pass,
// with the last position. The stored pair also serves the drops in HandleMouseUp and the menu
// buttons that test the pointer instead of the press.
void Mouser::SetPosition(int x, int y) {
    pointerX = x;
    pointerY = y;
    movePending = 1;
}

void Mouser::HandleMove() {
    if (movePending == 0) return;
    // Cleared before the work, so a position set while the hover runs stays pending for the next
    // call. A move that finds no flow is dropped.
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
    // Boxes and windows keep the hover from the map. The panels below are asked either way,
    // because they lie outside the map view.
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
    // There is no early exit here: when two of these boxes are open, both update their flags.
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
    // Only the first open window is served, so the others keep the hover flags they had.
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
    // PressMap, PickUpItem and DropOnGround work on the cursor cell, not on a cell of their own
    // reckoning from the press position.
    MainForm->MapController->UpdateCursorTile(x, y);
}

void Mouser::HoverPanels(int x, int y) {
    AnimationController& flow = *Flow();
    InterfaceController& panels = *flow.panelOwner;
    // The panels' owner hears the pointer before the one open panel does.
    panels.OnMouseMove(x, y);
    for (const HoverPanel& p : kHoverPanels) {
        if (p.subState != flow.GetSubState()) continue;
        p.move(panels, x, y);
        return;
    }
}

void Mouser::HoverMenus(int x, int y) { menus.Hover(x, y); }

// Counts the four boxes and all windows of the hover table, the amount box among them. Without a
// flow nothing can be open, so the answer is false.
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
        // Pressing either button on the game screen counts as activity, even where it hits
        // nothing.
        flow->game->ResetIdleTimer();
        PressGame(x, y, button);
    }
    // Read again: a game press that logged out has switched to the menus, and
    // the main menu hears the same press.
    if (flow->GetScreenMode() == ScreenModes::kMenus) PressMenus(x, y, button);
}

// The message box, the large box, the modal group with the windows' chains
// or, with none of them open, the screen buttons and then the map view; the
// bottom panel hears every press in the end but the status widget's.
void Mouser::PressGame(int x, int y, int button) {
    // The game screen is never shown without the world and the connection;
    // a form made without them hears only the boxes, windows and buttons.
    const bool world =
        MainForm->Client != nullptr && MainForm->Players != nullptr && MainForm->MapController != nullptr;
    if (!PressBoxes(x, y)) {
        // With a modal window open, neither the screen buttons nor the map view is asked. A
        // dragged item or spell changes that answer, so the press can drop it.
        if (IsModalGroupOpen()) {
            PressModalGroup(x, y, button);
        } else {
            const ScreenButton hit = PressScreenButtons(x, y, button);
            // The status widget is the one hit that ends the press at once. Another screen button
            // keeps it from the map view but still lets the bottom panel hear it.
            if (hit == ScreenButton::kStatusWidget) return;
            if (hit == ScreenButton::kNone && world) PressMapView(x, y, button);
        }
    }
    if (world) PressBottomPanel(x, y, button);
}

void Mouser::PressMenus(int x, int y, int button) { menus.Press(x, y, button, pointerX, pointerY); }

void Mouser::OpenLoginScreen() { menus.OpenLoginScreen(); }

// --- the game screen: the map view, the drops, the bottom panel -----------------

namespace {

// A press is on the map view only strictly inside its edges.
bool OnMapView(int x, int y) { return x > 9 && x < 629 && y > 8 && y < 308; }

// A rectangle with its edges excluded, as the drop targets test them.
struct OpenArea {
    // Offsets from a window's corner, which Holds gets as (wx, wy), so one constant fits wherever
    // the window is dragged.
    int left, right, top, bottom;
    bool Holds(int x, int y, int wx, int wy) const {
        return x > wx + left && x < wx + right && y > wy + top && y < wy + bottom;
    }
};

constexpr OpenArea kTradeDrop{280, 515, 43, 243};
constexpr OpenArea kHotkeysDrop{0, 398, 0, 122};
constexpr OpenArea kPaperdollDrop{0, 380, 0, 290};
// With the bank at (100, 60) a drop counts on columns 118 to 351 and rows 111 to 229, because the
// edges themselves are left out.
constexpr OpenArea kBankDrop{17, 252, 50, 170};
constexpr OpenArea kLockerDrop{17, 252, 17, 217};
constexpr OpenArea kChestDrop{17, 252, 17, 217};

constexpr int kGold = 1;
constexpr int kUntradable = 4;  // the special value of an item that is never given away

// Amount-box actions of the drops.
constexpr int kGroundAmount = 1;
constexpr int kTradeAmount = 4;
constexpr int kChestAmount = 5;
constexpr int kBankAmount = 6;

constexpr int kPartyInviteCooldown = 200;
// Also the hold of the player menu's party invite, entry 3. It goes into the same counter as
// kPartyInviteCooldown, so a trade request holds back party requests and the other way round.
constexpr int kTradeCooldown = 300;
constexpr int kPartyListCooldown = 50;
constexpr int kQuestHoldOff = 16;
constexpr int kPartyListAction = 9;
constexpr int kPartyFamily = 24;

// Status-line kinds.
constexpr int kNotice = 2;
constexpr int kRefusal = 3;
constexpr int kItemNotice = 4;
constexpr int kNpcName = 6;

// Game, Panels, Map, Connection and Requests dereference without a null test; PressGame and
// HandleMouseUp check the connection, the players and the map before the paths that need them. The
// text, sound and item helpers below accept a missing member and give an empty text, silence or 0.
AnimationController& Game() { return *MainForm->AnimationController; }
InterfaceController& Panels() { return *MainForm->AnimationController->panelOwner; }
MapController& Map() { return *MainForm->MapController; }
Client& Connection() { return *MainForm->Client; }
PacketOperator& Requests() { return MainForm->Client->Requests(); }
int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

System::AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : System::AnsiString();
}

System::AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body)
                                                : System::AnsiString();
}

void Sound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void Status(int kind, const System::AnsiString& text) { Panels().ShowStatusMessage(kind, text); }

void Chat(int icon, int colour, const System::AnsiString& text, bool quiet = false) {
    Panels().chat->AddSystemMessage(icon, colour, text, quiet);
}

// Typed keys do not reach the edit boxes while a box shows.
void ShowBox(const System::AnsiString& title, const System::AnsiString& body) {
    Game().game->ShowMessageBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, title, body);
    // Closing the box has to switch typing on again; nothing in this helper does so.
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

void ShowDialogBox(int dialog) { ShowBox(DialogText(dialog, false), DialogText(dialog, true)); }

// Without the item values each item reads as 0, which is not kUntradable, so the item is treated
// as an ordinary one.
int ItemSpecial(int item) { return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetSpecial(item) : 0; }

System::AnsiString KeyName(int key) {
    return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetKeyName(key) : System::AnsiString();
}

// Where the player click box of a cell's character begins. The cell is the
// server's: in 64 bits, a far one cannot wrap round onto the screen.
std::pair<long long, long long> PlayerAnchor(const MapController& map, const Players::Player& p) {
    const long long px = p.x, py = p.y;
    // One cell along x moves 32 pixels right and 16 down, one along y moves 32 left and 16 down.
    // Cell (12, 10) therefore lies 32 * 2 = 64 to the right of the scroll offset and 16 * 22 = 352
    // below it.
    return {map.GetScrollOffsetX() + 32 * (px - py), map.GetScrollOffsetY() + 16 * (px + py)};
}

bool InPlayerBox(const MapController& map, const Players::Player& p, int x, int y) {
    const auto [sx, sy] = PlayerAnchor(map, p);
    // The box is 21 pixels wide and 59 high, edges included. It is the same for all characters,
    // whatever they wear or do.
    return x >= sx + 309 && x <= sx + 329 && y >= sy + 102 && y <= sy + 160;
}

bool BesideOwn(int x, int y) {
    const Players& players = *MainForm->Players;
    const int id = OwnId();
    // GetAdjacentDirection gives 0 when the cells are not neighbours. Its other results are the
    // direction plus one, which is why UseNpc takes one off before attacking.
    return Client::GetAdjacentDirection(x, y, players.GetX(id), players.GetY(id)) != 0;
}

// The map's Find calls answer with a negative cell when nothing lies under the pointer. Row or
// column 0 counts as found here, unlike for jukeboxes and doors.
bool Found(const std::pair<int, int>& cell) { return cell.first >= 0 && cell.second >= 0; }

const NpcValue* NpcRecord(const Npcs::Npc& npc) {
    // NPC ids count from 1 and the records from 0, so NPC 1 has record 0. The result can be null,
    // and the callers then take the kind as 0.
    return MainForm->NpcValues != nullptr ? MainForm->NpcValues->GetNpc(npc.npcId - 1) : nullptr;
}

// The NPC kinds a press uses, by the kind in the NPC's record.
enum NpcKind : int {
    // A kind with no name here, such as 3 or 8, and the 0 used for a missing record reach the
    // default branch in UseNpc: the press is used up and nothing is asked.
    kAggressive = 1,
    kPassive = 2,
    kAttackable4 = 4,
    kAttackable5 = 5,
    kShop = 6,
    kInn = 7,
    kBank = 9,
    kBarber = 10,
    kGuild = 11,
    kPriest = 12,
    kLaw = 13,
    kSkillMaster = 14,
    kQuest = 15,
};

// A chair is walked up to from the side it is sat on from.
struct ChairApproach {
    int dx, dy;
};
// Indexed by the chair's tile spec, 0 to 6. For spec 1 the offset is (-1, 0), so a chair at (20,
// 15) is walked up to at (19, 15). Specs 4 and 6 use the same side as spec 0, and spec 5 the same
// as spec 3.
constexpr ChairApproach kChairApproaches[7] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0, -1}, {0, 1}};

}  // namespace

// A carried item or spell leaves the hotkey bar, and a carried item the
// equipment, trade and storage windows, to the map view, which drops it on
// them.
bool Mouser::IsModalGroupOpen() const {
    const AnimationController& flow = Game();
    const GameController& game = *flow.game;
    const InterfaceController& panels = *flow.panelOwner;
    const bool itemDragged = panels.inventory->dragging != 0;
    const bool spellDragged = panels.spells->spellDragging != 0;
    // These three block the map view even during a drag. The message box and the large box are not
    // asked about here, since PressGame tries PressBoxes first.
    if (game.inputBoxOpen || game.inputFormOpen || game.amountBoxOpen) return true;
    if (flow.barber->open || flow.guild->open || flow.memo->open || flow.dialog->open || flow.report->open ||
        flow.law->open || flow.inn->open || flow.book->open || flow.visualDoc->open || flow.captcha->open ||
        flow.learn->open || flow.stat->open || flow.jukebox->open || flow.musician->open || flow.social->open ||
        flow.msgBoard->open || flow.quest->open)
        return true;
    if (flow.hotkeys->open && !itemDragged && !spellDragged) return true;
    // Only a dragged item opens the way past these windows. A dragged spell does not, because the
    // hotkey bar is the one place that takes it.
    return !itemDragged && (flow.paperdoll->open || flow.trade->open || flow.chest->open || flow.locker->open ||
                            flow.bank->open || flow.crafter->open || flow.shop->open);
}

void Mouser::PressMapView(int x, int y, int button) {
    if (!OnMapView(x, y) || MainForm->MapController == nullptr || MainForm->Players == nullptr) return;
    AnimationController& flow = Game();
    InterfaceController& panels = Panels();
    // The press ends here even when the hotkey bar is closed or another button was used, so nobody
    // walks or attacks with a spell in hand.
    if (panels.spells->spellDragging != 0) {
        if (button == kLeftButton && flow.hotkeys->open) flow.hotkeys->DropSpell(panels.spells->dragSpell, x, y);
        return;
    }
    if (panels.inventory->dragging != 0) {
        // An item taken from the paperdoll is not dropped by a press; the press is used up without
        // effect.
        if (button == kLeftButton && panels.inventory->dragFromPaperdoll == 0)
            DropItem(x, y, panels.inventory->dragItem, DropFrom::kViewCentre);
        return;
    }
    // A press with nothing in hand ends the walk under way, whichever button it was. A new path is
    // found only if PressMap gets that far.
    Map().pathFinder.CancelPath();
    if (button == kLeftButton)
        PressMapLeft(x, y);
    else
        PressMapRight(x, y);
}

// Only a player whose name is the hover label counts: the press acts on
// the character the player sees named.
void Mouser::PressMapRight(int x, int y) {
    GameController& game = *Game().game;
    // With the player menu open, a right press only closes it and does not open one for another
    // player.
    if (game.playerMenuOpen) {
        game.ClosePlayerMenu();
        return;
    }
    const Players& players = *MainForm->Players;
    const MapController& map = Map();
    // The search runs from the end of the list, so of two labelled players in the same place the
    // later one gets the menu.
    for (int i = players.GetCount() - 1; i >= 0; --i) {
        const Players::Player p = players.GetPlayer(i);
        if (!p.hoverLabelShown || !InPlayerBox(map, p, x, y)) continue;
        // The own character has no menu; its paperdoll is requested, with the hotkey bar closed as
        // the paperdoll button does. The search goes on, so another labelled player under the same
        // point can still open the menu.
        if (p.id == OwnId()) {
            Game().hotkeys->Close();
            Requests().RequestPaperdoll(OwnId());
            continue;
        }
        // Inside its box, so the anchor lies near the screen.
        const auto [sx, sy] = PlayerAnchor(map, p);
        game.OpenPlayerMenu(static_cast<int>(sx + 310), static_cast<int>(sy + 102), p.id, p.name);
        Status(kNotice, Text(27) + " " + Client::Capitalize(p.name));
        return;
    }
}

void Mouser::PressMapLeft(int x, int y) {
    GameController& game = *Game().game;
    if (game.playerMenuOpen) {
        // The menu's inside, edges left out: 13 to 100 pixels from its left and 6 to 141 from its
        // top.
        const bool inMenu = x > game.playerMenuX + 12 && x < game.playerMenuX + 101 && y > game.playerMenuY + 5 &&
                            y < game.playerMenuY + 142;
        // A left press beside the menu only closes it, so closing it does not start a walk or a
        // request.
        if (!inMenu) {
            game.ClosePlayerMenu();
            return;
        }
        if (game.playerMenuRow >= 0) {
            PressPlayerMenuEntry(game.playerMenuRow);
            return;
        }
    }
    PressMap(x, y);
}

void Mouser::PressPlayerMenuEntry(int entry) {
    GameController& game = *Game().game;
    GroupController& party = *Panels().group;
    StatusController& status = *Panels().status;
    // Taken once at the start, so the requests and texts below all name the same player.
    const int id = game.playerMenuPlayer;
    const System::AnsiString name = Client::Capitalize(game.playerMenuName);
    Sound(3);
    // True when the party is asked nothing because the player is in it.
    const auto alreadyMember = [&] {
        // Tells the player in both the status line and the chat. The caller then sends no request
        // and starts no hold, but the menu still closes.
        if (!party.HasMember(id)) return false;
        const System::AnsiString text = Client::Capitalize(party.GetMemberName(id)) + " " + Text(30);
        Status(kRefusal, text);
        Chat(2, 3, text);
        return true;
    };
    bool keepOpen = false;
    switch (entry) {
        case 0:
            Game().hotkeys->Close();
            Requests().RequestPaperdoll(id);
            Status(kNotice, name + " " + Text(26));
            break;
        case 1:
            Requests().RequestBook(id);
            Status(kNotice, name + " " + Text(25));
            break;
        case 2:
        case 3:
            if (party.IsInviteCoolingDown()) {
                Chat(2, 3, Text(28));
                Status(entry == 2 ? kRefusal : kNotice, Text(28));
                // A press that comes too early leaves the menu open, so the player can press the
                // entry again once the hold has run out.
                keepOpen = true;
            } else if (!alreadyMember()) {
                if (entry == 2) {
                    // Entry 2 asks to join the other player's party and holds for 200; entry 3
                    // invites that player and holds for 300. The hold is set before the request
                    // goes out.
                    party.SetInviteCooldown(kPartyInviteCooldown);
                    Status(kNotice, Text(24));
                    Requests().RequestPartyJoin(id);
                } else {
                    party.SetInviteCooldown(kTradeCooldown);
                    Status(kNotice, name + " " + Text(22));
                    Requests().RequestPartyInvite(id);
                }
            }
            break;
        case 4:
            if (Map().GetMapId() == game.restrictedMapId) {
                // The map is checked first and the weight second, and the hold only when both
                // allow a trade. The first two refusals close the menu, the last keeps it open.
                ShowBox(Text(40), Text(277));
            } else if (status.weight < status.maxWeight) {
                if (party.IsInviteCoolingDown()) {
                    ShowBox(DialogText(64, false), Text(98));
                    Chat(2, 3, Text(98));
                    Status(kNotice, Text(98));
                    keepOpen = true;
                } else {
                    party.SetInviteCooldown(kTradeCooldown);
                    Status(kNotice, Text(97));
                    Requests().RequestTrade(id);
                }
            } else {
                // The weight must be strictly below the limit: a character carrying 70 of 70 is
                // refused, one with 69 is not.
                Status(kRefusal, Text(109));
                ShowBox(Text(40), Text(109));
            }
            break;
        case 5:
            // Fills the box with the name and a trailing space, so the message can be typed right
            // behind it.
            if (MainForm->Edits != nullptr) MainForm->Edits->SetText(11, "!" + name + " ");
            break;
        case 6:
            Game().social->ToggleFriend(name);
            Status(kNotice, name + " " + Text(155));
            break;
        case 7:
            Game().social->ToggleIgnore(name);
            Status(kNotice, name + " " + Text(20));
            break;
        default:
            break;
    }
    if (!keepOpen) game.ClosePlayerMenu();
}

// An ordinary left press: the first use that acts ends it; a press that
// finds nothing walks towards the cell under the pointer.
void Mouser::PressMap(int x, int y) {
    AnimationController& flow = Game();
    GameController& game = *flow.game;
    MapController& map = Map();
    // Taken once for this press, so sitting, chairs and the final walk all mean the same cell.
    const int cx = map.GetCursorX(), cy = map.GetCursorY();

    // Whether a sit or stand went out shows in the sit delay it starts.
    const bool sitDelayed = flow.IsSitDelayed();
    game.SitOnChair(cx, cy);
    // Only a delay that began just now proves that something was sent. If one was already running
    // the two cases look alike, and the press goes on to the other uses.
    if (!sitDelayed && flow.IsSitDelayed()) return;
    game.StandUp();
    if (!sitDelayed && flow.IsSitDelayed()) return;

    const int chair = map.GetChairSpec(cx, cy);
    // Other values mean no chair. A chair press ends here even when no path is found, so it never
    // turns into a walk onto the chair's own cell.
    if (chair >= 0 && chair <= 6) {
        const ChairApproach from = kChairApproaches[chair];
        // Walking breaks off a cast, but only when a path was found; a press that leads nowhere
        // leaves the cast running. The plain walk at the end follows the same rule.
        if (map.pathFinder.FindPath(cx + from.dx, cy + from.dy)) Panels().spells->CancelCast();
        return;
    }
    // The first of these to return true ends the press. The spell comes first, so a press meant as
    // its target does not open a shop or pick something up.
    if (AimSpell(x, y)) return;
    if (PickUpItem()) return;
    if (UseNpc(x, y)) return;
    if (OpenLockerOrChest(x, y)) return;
    if (ReadSign(x, y)) return;
    if (OpenBoard(x, y)) return;
    if (OpenJukebox(x, y)) return;
    if (OpenDoor(x, y)) return;
    if (map.pathFinder.FindPath(cx, cy)) Panels().spells->CancelCast();
}

bool Mouser::AimSpell(int x, int y) {
    SpellController& spells = *Panels().spells;
    // During a cast a press does not aim again. It drops the selection and returns false, so
    // PressMap goes on with the other uses and the walk.
    if (spells.IsCasting()) {
        spells.ClearSelection();
        return false;
    }
    if (spells.selected == 0) return false;
    const Npcs::Npc* npc = MainForm->Npcs != nullptr ? MainForm->Npcs->FindAt(x, y) : nullptr;
    const NpcValue* record = npc != nullptr ? NpcRecord(*npc) : nullptr;
    const int kind = record != nullptr ? record->behaviour : 0;
    const bool npcTarget = npc != nullptr && (kind == kAggressive || kind == kPassive);
    // An NPC of another kind is refused, but the search for a player at the same point still runs.
    if (npc != nullptr && !npcTarget) Status(kRefusal, Text(122));

    const Players& players = *MainForm->Players;
    // Stays -1 when nobody is hit. The search stops at the first match from the end of the list,
    // and the own character counts as a match.
    int player = -1;
    for (int i = players.GetCount() - 1; i >= 0 && player < 0; --i) {
        const Players::Player p = players.GetPlayer(i);
        if (InPlayerBox(Map(), p, x, y)) player = p.id;
    }
    // Rule 0 takes NPCs only, rule 1 players only and rule 2 both. Under rule 2 an NPC wins over a
    // player in the same place.
    const int rule = spells.selectedTargetRule;
    const int spell = spells.selectedSpell;
    const auto announce = [&] {
        SkillValue* data = MainForm->SkillValues != nullptr ? MainForm->SkillValues->GetSkill(spell) : nullptr;
        // The spell's name stays up for four times its cast time: 3 gives 12. Without a record the
        // label is left out and the chant is still sent.
        if (data != nullptr) MainForm->Players->ShowTextLabel(OwnId(), data->name, 2, 1, data->castTime * 4);
        Requests().SendSpellChant(spell);
    };
    if (npcTarget && (rule == 0 || rule == 2)) {
        // record cannot be null here: npcTarget needs kind 1 or 2, and a missing record gives 0.
        const bool flag = spells.selectedKind == 3 ? MorvaneShowWeaknessPopup(record) : false;
        announce();
        spells.BeginCast(spell, 1, npc->index, flag);
    } else if (player >= 0 && (rule == 1 || rule == 2)) {
        // On a player a spell of kind 1 goes out only on a map of type 3; the other kinds go out
        // on all maps. Otherwise the chat gives the reason.
        if (Map().GetMapType() == 3 || spells.selectedKind != 1) {
            announce();
            spells.BeginCast(spell, 2, player, false);
        } else {
            Chat(3, 0, Text(427));
        }
    }
    // The selection is used up whether the press hit a target or not. Returning true keeps a miss
    // from turning into a walk.
    spells.ClearSelection();
    return true;
}

bool Mouser::PickUpItem() {
    const MapController& map = Map();
    const int cx = map.GetCursorX(), cy = map.GetCursorY();
    const MapItems* ground = MainForm->MapItems;
    if (ground == nullptr || !Client::IsWithinReach(cx, cy, map.GetCenterX(), map.GetCenterY())) return false;
    const int uid = ground->FindItemAt(cx, cy);
    // Ids from 0 up are real items; only a negative one means that the cell is empty.
    if (uid < 0) return false;
    const int item = ground->GetItemId(uid);
    StatusController& status = *Panels().status;
    if (!Panels().inventory->HasRoomForItem(item)) {
        Status(kItemNotice, Text(64));
        // A full inventory lets the press go on, so the character can still walk to the cell. The
        // refusal for weight below ends the press.
        return false;
    }
    // Both weights come from outside: added in 64 bits, they cannot wrap.
    const long long weight = MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetWeight(item) : 0;
    // Reaching the limit exactly is allowed: 68 + 2 of 70 passes and 69 + 2 is refused.
    if (status.weight + weight > status.maxWeight) {
        Status(kRefusal, Text(86));
        return true;
    }
    const int owner = ground->GetProtectionOwner(uid);
    // An owner of 0 or less means the item is free for all; a protected one may be taken by its
    // owner alone.
    if (owner <= 0 || owner == OwnId()) {
        Requests().SendPickupItem(uid);
        return true;
    }
    const System::AnsiString name = MainForm->Players->GetName(owner);
    // The owner may be no player known here, which gives an empty name; the text without a name is
    // used then.
    Status(kItemNotice, name.IsEmpty() ? Text(88) : Text(89) + " " + name);
    return true;
}

// Services open from anywhere on the screen; attackable NPCs only beside
// the own character.
bool Mouser::UseNpc(int x, int y) {
    const Npcs::Npc* npc = MainForm->Npcs != nullptr ? MainForm->Npcs->FindAt(x, y) : nullptr;
    // From here on the press is used up, even by an NPC that has nothing to offer, so the
    // character does not walk onto its cell.
    if (npc == nullptr) return false;
    const NpcValue* record = NpcRecord(*npc);
    const int kind = record != nullptr ? record->behaviour : 0;
    AnimationController& flow = Game();
    PacketOperator& requests = Requests();
    switch (kind) {
        case kShop:
            requests.RequestShopOpen(npc->index);
            break;
        case kInn:
            // Stored before the request leaves, so the name is in place when the answer arrives.
            // The law and quest windows get theirs the same way.
            flow.inn->npcName = npc->name;
            requests.RequestInnOpen(npc->index);
            break;
        case kBank:
            requests.RequestBankOpen(npc->index);
            break;
        case kBarber:
            requests.RequestBarberOpen(npc->index);
            break;
        case kGuild:
            requests.RequestGuildOpen(npc->index);
            break;
        case kPriest:
            requests.RequestPriestOpen(npc->index);
            break;
        case kLaw:
            flow.law->npcName = npc->name;
            requests.RequestLawOpen(npc->index);
            break;
        case kSkillMaster:
            requests.RequestSkillMasterOpen(npc->index);
            break;
        case kQuest:
            // Repeated presses on a quest NPC send nothing while the hold of 16 set below runs.
            if (flow.dialog->requestCooldown > 0) break;
            flow.dialog->npcName = npc->name;
            flow.dialog->npcIndex = npc->index;
            flow.dialog->requestCooldown = kQuestHoldOff;
            requests.RequestQuestDialog(npc->index, 0);
            break;
        case kAggressive:
        case kPassive:
        case kAttackable4:
        case kAttackable5: {
            const int id = OwnId();
            const int direction =
                Client::GetAdjacentDirection(npc->x, npc->y, MainForm->Players->GetX(id), MainForm->Players->GetY(id));
            // Too far to attack: the status line shows the NPC's name instead. Next to it, a
            // character that cannot act yet uses up the press without attacking.
            if (direction == 0) {
                Status(kNpcName, record != nullptr ? record->name : System::AnsiString());
            } else if (Connection().CanAct()) {
                Map().pathFinder.CancelPath();
                // Takes off the one that GetAdjacentDirection adds, so its 1 becomes direction 0.
                flow.game->Attack(0, direction - 1);
            }
            break;
        }
        default:
            break;
    }
    return true;
}

bool Mouser::OpenLockerOrChest(int x, int y) {
    AnimationController& flow = Game();
    // While the delay runs the press goes on to signs, boards, jukeboxes, doors and the walk.
    if (flow.IsObjectClickDelayed()) return false;
    // Started for each press that gets here, not only for one that finds a locker or chest.
    flow.StartObjectClickDelay();
    const MapController& map = Map();
    bool lockerOpened = false;
    const auto locker = map.FindLockerAt(x, y);
    // From further off the press is not used up, so PressMap ends by walking towards the locker.
    // The chest below follows the same rule.
    if (Found(locker) && BesideOwn(locker.first, locker.second)) {
        Requests().RequestLockerOpen(Windows::TPoint{locker.first, locker.second});
        lockerOpened = true;
    }
    const auto chest = map.FindChestAt(x, y);
    if (Found(chest) && BesideOwn(chest.first, chest.second)) {
        const int key = map.GetChestKey(chest.first, chest.second);
        // A key of 0 or less means the chest has no lock. A locked one without its key names the
        // key and still ends the press.
        if (key <= 0 || Panels().inventory->HasKey(key)) {
            Requests().RequestChestOpen(Windows::TPoint{chest.first, chest.second});
        } else {
            Status(kRefusal, Text(114) + " - " + KeyName(key));
            ShowDialogBox(43);
            Sound(25);
        }
        return true;
    }
    return lockerOpened;
}

// A sign's text is its title length in one byte of the number code, the
// title and the body.
bool Mouser::ReadSign(int x, int y) {
    const std::string text = Map().FindSignTextAt(x, y);
    // The shortest sign has its length byte and one more character.
    if (text.size() < 2) return false;
    // With a box already open the sign is not shown over it, but the press is still used up.
    if (Game().game->messageBoxOpen) return true;
    const int rest = static_cast<int>(text.size()) - 1;
    // The length comes from a map file, which may be the server's: a byte
    // that decodes below 0 or past the text would cut outside it.
    const int length = std::clamp(Client::DecodeNumber(System::AnsiString(text.substr(0, 1))), 0, rest);
    // With 11 bytes of text and a first byte that decodes to 4, rest is 10: the title takes the
    // next 4 characters and the body the last 6. A length decoding to 60 is cut to 10, which
    // leaves the body empty.
    System::AnsiString title(text.substr(1, static_cast<std::size_t>(length)));
    const System::AnsiString body(text.substr(1 + static_cast<std::size_t>(length)));
    if (title.IsEmpty()) title = "Sign";
    Sound(4);
    ShowBox(title, body);
    return true;
}

bool Mouser::OpenBoard(int x, int y) {
    const auto board = Map().FindBoardAt(x, y);
    if (!Found(board)) return false;
    const int kind = Map().GetUsableTileSpec(board.first, board.second);
    // Tile spec 14 opens board 8, and specs 19 to 26 open boards 0 to 7, so 21 opens board 2. A
    // board with another spec uses up the press without a request.
    if (kind == 14)
        Requests().RequestBoardOpen(8);
    else if (kind >= 19 && kind <= 26)
        Requests().RequestBoardOpen(kind - 19);
    return true;
}

// A jukebox or a door on the first row or column is never used; kept as the
// game has it.
bool Mouser::OpenJukebox(int x, int y) {
    const auto jukebox = Map().FindJukeboxAt(x, y);
    if (jukebox.first <= 0 || jukebox.second <= 0) return false;
    Requests().RequestJukeboxOpen(Windows::TPoint{jukebox.first, jukebox.second});
    return true;
}

bool Mouser::OpenDoor(int x, int y) {
    const auto door = Map().FindDoorAt(x, y);
    if (door.first <= 0 || door.second <= 0) return false;
    const int key = Map().GetDoorKey(door.first, door.second);
    // The same key rule as for chests. A locked door ends the press, so the character does not
    // start walking towards it.
    if (key <= 0 || Panels().inventory->HasKey(key)) {
        Requests().SendOpenDoor(door.first, door.second);
    } else {
        Status(kRefusal, Text(115) + " - " + KeyName(key));
        ShowDialogBox(44);
        Sound(25);
    }
    return true;
}

// An open window takes the drop even where the point misses it; the ground
// is tried only when none is open. A press drops on the hotkeys and the
// paperdoll wherever it lands.
void Mouser::DropItem(int x, int y, int item, DropFrom from) {
    AnimationController& flow = Game();
    GameController& game = *flow.game;
    InventoryController& inventory = *Panels().inventory;
    const int amount = inventory.GetItemAmount(item);
    // True for a press, which the hotkey bar and the paperdoll take wherever it lands; a release
    // has to fall on them.
    const bool anywhere = from == DropFrom::kViewCentre;
    bool windowOpen = false;
    if (flow.trade->open) {
        windowOpen = true;
        // Nothing can be added once both sides have agreed, or while a message box is open.
        // windowOpen is already set, so the item does not fall to the ground instead.
        if (kTradeDrop.Holds(x, y, flow.trade->left, flow.trade->top) && !game.messageBoxOpen &&
            !flow.trade->BothAgreed()) {
            if (ItemSpecial(item) == kUntradable) {
                ShowDialogBox(99);
            } else {
                // From two pieces on the amount box asks how many; a single one is offered at
                // once. The chest follows the same rule.
                if (amount >= 2)
                    game.OpenAmountBox(kTradeAmount, amount, item, 0);
                else
                    Requests().SendTradeAddItem(item, 1);
                inventory.ready = 1;
            }
        }
    }
    if (flow.hotkeys->open) {
        windowOpen = true;
        if (anywhere || kHotkeysDrop.Holds(x, y, flow.hotkeys->left, flow.hotkeys->top))
            flow.hotkeys->DropItem(item, x, y);
    }
    if (flow.paperdoll->open) {
        windowOpen = true;
        if (anywhere || kPaperdollDrop.Holds(x, y, flow.paperdoll->left, flow.paperdoll->top))
            flow.paperdoll->EquipDroppedItem(item, x, y);
    }
    if (flow.bank->open) {
        windowOpen = true;
        // The bank takes gold only. Another item dropped there goes nowhere, since the open window
        // also keeps it off the ground.
        if (kBankDrop.Holds(x, y, flow.bank->left, flow.bank->top) && item == kGold) {
            // No gold gives a message, one piece is deposited without a question, and from two on
            // the amount box asks.
            if (amount <= 0) {
                ShowDialogBox(52);
                Status(kRefusal, DialogText(52, true));
            } else if (amount == 1) {
                Requests().SendBankDeposit(flow.bank->dialogId, 1);
            } else {
                game.OpenAmountBox(kBankAmount, amount, kGold, 0);
                inventory.ready = 1;
            }
        }
    }
    if (flow.locker->open) {
        windowOpen = true;
        if (kLockerDrop.Holds(x, y, flow.locker->left, flow.locker->top)) {
            // What may be stored, and how many, is left to the locker; it gets the whole amount
            // held.
            flow.locker->StartDeposit(item, amount);
            inventory.ready = 1;
        }
    }
    if (flow.chest->open) {
        windowOpen = true;
        if (kChestDrop.Holds(x, y, flow.chest->left, flow.chest->top)) {
            if (ItemSpecial(item) == kUntradable) {
                ShowDialogBox(99);
            } else {
                if (amount >= 2)
                    game.OpenAmountBox(kChestAmount, amount, item, 0);
                else
                    Requests().SendChestAddItem(Windows::TPoint{flow.chest->cellX, flow.chest->cellY}, item, 1);
                inventory.ready = 1;
            }
        }
    }
    if (!windowOpen) DropOnGround(item, amount, from);
}

void Mouser::DropOnGround(int item, int amount, DropFrom from) {
    MapController& map = Map();
    InventoryController& inventory = *Panels().inventory;
    const int cx = map.GetCursorX(), cy = map.GetCursorY();
    // A press measures the reach from the map view's centre cell, a release from the own
    // character's cell.
    int ox = map.GetCenterX(), oy = map.GetCenterY();
    if (from == DropFrom::kOwnCell) {
        ox = MainForm->Players->GetX(OwnId());
        oy = MainForm->Players->GetY(OwnId());
    }
    if (!Client::IsWithinReach(cx, cy, ox, oy)) {
        Status(kRefusal, Text(77));
        Chat(18, 0, Text(77), true);
        return;
    }
    // This test and the reach test come before CancelDrag, so the item stays in hand and can be
    // dropped on another cell.
    if (map.IsWallOrSpecTile(cx, cy)) return;
    // The drag ends before any refusal, so a refused item is back in its place.
    inventory.CancelDrag();
    bool refused = true;
    if (ItemSpecial(item) == kUntradable)
        ShowDialogBox(99);
    else if (map.GetMapId() == Game().game->restrictedMapId)
        ShowBox(Text(40), Text(276));
    else
        refused = false;
    // A cell where a protected item lies takes no drop, and no message is added for it.
    if (MainForm->MapItems != nullptr && MainForm->MapItems->GetProtectionOwnerAt(cx, cy) > 0) return;
    if (refused) return;
    if (amount >= 2) {
        // The cell goes along with the request for an amount, because the pointer will have moved
        // by the time the player answers.
        Game().game->OpenAmountBoxAtTile(kGroundAmount, amount, item, 0, cx, cy);
        inventory.ready = 0;
        return;
    }
    // Width and height themselves still count as inside: a width of 50 allows cells 0 to 50.
    if (cx < 0 || cx > map.GetWidth() || cy < 0 || cy > map.GetHeight()) return;
    // Gold can be dragged with none held; a message replaces the request then.
    if (item == kGold && amount <= 0) {
        const System::AnsiString gold = MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGold) : "";
        Status(kItemNotice, Text(63) + " " + gold);
        return;
    }
    Requests().SendDropItem(item, 1, cx, cy);
    inventory.ready = 1;
}

void Mouser::HandleMouseUp() {
    AnimationController* flow = Flow();
    if (flow == nullptr) return;
    if (flow->GetScreenMode() == ScreenModes::kMenus) {
        // On the menus a release only ends the dragging of a window.
        flow->menu->StopDragging();
        return;
    }
    if (flow->GetScreenMode() != ScreenModes::kGame) return;
    InterfaceController& panels = *flow->panelOwner;
    HotkeysController& hotkeys = *flow->hotkeys;
    // A release carries no position of its own, so the stored pointer decides. Unlike a press on
    // the map view, it must fall on the hotkey bar itself.
    if (panels.spells->spellDragging != 0 && hotkeys.open &&
        kHotkeysDrop.Holds(pointerX, pointerY, hotkeys.left, hotkeys.top))
        hotkeys.DropSpell(panels.spells->dragSpell, pointerX, pointerY);
    InventoryController& inventory = *panels.inventory;
    // Off the map view nothing is dropped, so a release over the bottom panel is left to
    // inventory.MouseUp below.
    if (inventory.dragging != 0 && inventory.dragFromPaperdoll == 0 && OnMapView(pointerX, pointerY) &&
        MainForm->MapController != nullptr && MainForm->Players != nullptr && MainForm->Client != nullptr)
        DropItem(pointerX, pointerY, inventory.dragItem, DropFrom::kOwnCell);
    // The inventory hears the release after the drop, so a release the drop
    // left alone can still act inside the inventory.
    panels.chat->StopScrolling();
    // These are told without asking which of them is open, so a drag or scroll cannot go on in a
    // window that was closed while the button was held.
    panels.playerlist->MouseUp();
    panels.group->MouseUp();
    panels.newslist->MouseUp();
    panels.help->MouseUp();
    inventory.MouseUp();
    panels.spells->MouseUp();
    panels.skills->MouseUp();
    flow->captcha->MouseUp();
    flow->visualDoc->MouseUp();
    hotkeys.MouseUp();
    flow->paperdoll->MouseUp();
    flow->book->MouseUp();
    flow->trade->MouseUp();
    flow->bank->MouseUp();
    flow->jukebox->MouseUp();
    flow->musician->MouseUp();
    flow->barber->MouseUp();
    flow->stat->MouseUp();
    flow->learn->MouseUp();
    flow->crafter->MouseUp();
    flow->shop->MouseUp();
    flow->guild->MouseUp();
    flow->memo->MouseUp();
    flow->dialog->MouseUp();
    flow->report->MouseUp();
    flow->law->MouseUp();
    flow->inn->MouseUp();
    flow->chest->MouseUp();
    flow->locker->MouseUp();
    flow->social->StopDragging();
    flow->msgBoard->MouseUp();
    flow->quest->MouseUp();
    flow->game->MouseUp();
}

namespace {

// The bottom panel's buttons, in screen coordinates, both edges included.
constexpr Area kMinimapButton{62, 98, 330, 348};
// The buttons are 19 rows high with one free row between them: row 349, for example, belongs to
// none.
constexpr Area kInventoryButton{62, 98, 350, 368};
constexpr Area kSpellButton{62, 98, 370, 388};
constexpr Area kSkillButton{62, 98, 390, 408};
constexpr Area kChatButton{62, 98, 410, 428};
constexpr Area kStatusButton{62, 98, 430, 448};
constexpr Area kPaperdollButton{590, 633, 350, 368};
constexpr Area kHotkeysButton{590, 633, 370, 388};
constexpr Area kPlayerlistButton{590, 633, 390, 408};
constexpr Area kPartyButton{590, 633, 410, 428};
constexpr Area kSettingsButton{590, 633, 430, 448};
// Friends ends at column 615 and ignore begins at 616, so the pair leaves no gap and shares no
// column.
constexpr Area kFriendsButton{598, 615, 311, 330};
constexpr Area kIgnoreButton{616, 633, 311, 330};

// The left column's buttons and the openers they call with their sound.
struct PanelButton {
    Area area;
    void (Mouser::*open)(bool);
};

// The openers are called with true, for their sound. The cast picks the one-argument OpenChatPanel
// out of its two overloads.
constexpr PanelButton kLeftColumn[] = {
    {kMinimapButton, &Mouser::ToggleMinimap},
    {kInventoryButton, &Mouser::OpenInventoryPanel},
    {kSpellButton, &Mouser::OpenSpellPanel},
    {kSkillButton, &Mouser::OpenSkillPanel},
    {kChatButton, static_cast<void (Mouser::*)(bool)>(&Mouser::OpenChatPanel)},
    {kStatusButton, &Mouser::OpenStatusPanel},
};

// The open panels that hear every press first, in the order they are asked.
struct PanelPress {
    int subState;
    void (*press)(InterfaceController&, int, int, int);
};

// These panels hear the press before the buttons do, so the press that opens the inventory is not
// also a press inside it. The player list and the party, 12 and 13, are missing here because
// PressBottomPanel asks them after their buttons.
constexpr PanelPress kPanelPresses[] = {
    {10, [](InterfaceController& p, int x, int y, int b) { p.status->MouseDown(x, y, b); }},
    {11, [](InterfaceController& p, int x, int y, int b) { p.chat->OnMouseClick(x, y, b); }},
    {15, [](InterfaceController& p, int x, int y, int) { p.settings->MouseDown(x, y); }},
    {18, [](InterfaceController& p, int x, int y, int) { p.newslist->MouseDown(x, y); }},
    {16, [](InterfaceController& p, int x, int y, int) { p.help->MouseDown(x, y); }},
    {6, [](InterfaceController& p, int x, int y, int b) { p.inventory->MouseDown(x, y, b); }},
    {8, [](InterfaceController& p, int x, int y, int b) { p.spells->MouseDown(x, y, b); }},
    {9, [](InterfaceController& p, int x, int y, int b) { p.skills->MouseDown(x, y, b); }},
};

bool NoDrag(const InterfaceController& panels) {
    return panels.inventory->dragging == 0 && panels.spells->spellDragging == 0 && panels.skills->skillDragging == 0;
}

}  // namespace

void Mouser::PressBottomPanel(int x, int y, int button) {
    AnimationController& flow = Game();
    InterfaceController& panels = *flow.panelOwner;
    // Switches the whole bottom panel off for presses, the friends and ignore buttons included.
    if (panels.panelInputEnabled == 0) return;
    for (const PanelPress& p : kPanelPresses) {
        if (p.subState != flow.GetSubState()) continue;
        p.press(panels, x, y, button);
        break;
    }
    // Read after the open panel had the press, which may have picked something up. A press that
    // starts a drag therefore opens no other panel.
    const bool noDrag = NoDrag(panels);
    if (noDrag) PressPanelButtons(x, y);
    // The list and the party hear the press after their buttons, so the
    // press that opens one also reaches it.
    if (flow.GetSubState() == 12) panels.playerlist->MouseDown(x, y, button);
    if (noDrag && kPartyButton.Holds(x, y)) OpenGroupPanel(true);
    if (flow.GetSubState() == 13) panels.group->MouseDown(x, y);
    if (noDrag && kSettingsButton.Holds(x, y)) OpenSettingsPanel(true);
    // Not held back by a drag, unlike the panel buttons above.
    PressSocialButtons(x, y);
}

void Mouser::PressPanelButtons(int x, int y) {
    AnimationController& flow = Game();
    for (const PanelButton& b : kLeftColumn)
        if (b.area.Holds(x, y)) (this->*b.open)(true);
    if (kPaperdollButton.Holds(x, y)) {
        // The paperdoll is only requested here; opening it is left to the answer. The hotkey bar
        // is closed first, and its own button closes the paperdoll in turn.
        if (flow.paperdoll->open == 0) {
            Sound(2);
            flow.hotkeys->Close();
            Requests().RequestPaperdoll(OwnId());
            // Opened without its sound, because the press has already made one.
            if (MainForm->Config != nullptr && MainForm->Config->GetAutoOpenInventory()) OpenInventoryPanel(false);
        } else {
            Sound(3);
            flow.paperdoll->Close();
        }
    }
    if (kHotkeysButton.Holds(x, y)) {
        if (flow.hotkeys->open == 0) {
            Sound(2);
            flow.paperdoll->Close();
            flow.hotkeys->Open();
        } else {
            Sound(3);
            flow.hotkeys->Close();
        }
    }
    if (kPlayerlistButton.Holds(x, y)) OpenPlayerlistPanel(true);
}

void Mouser::PressSocialButtons(int x, int y) {
    SocialController& social = *Game().social;
    // With the window open both buttons do nothing, so switching between the lists means closing
    // it first.
    if (social.open != 0) return;
    const bool friends = kFriendsButton.Holds(x, y);
    if (!friends && !kIgnoreButton.Holds(x, y)) return;
    const int list = friends ? 151 : 150;
    Status(kNotice, Text(list) + " " + Text(152));
    Sound(2);
    // Emptied before the window opens, so names from an earlier visit do not show. Only the
    // friends list then asks the server who is online.
    social.ClearOnlineNames();
    social.OpenWindow();
    social.title = Client::Capitalize(MainForm->Players->GetName(OwnId())) + "'s " + Text(list);
    social.listMode = friends ? 0 : 1;
    if (friends) Requests().RequestOnlineNames();
}

bool Mouser::SwitchPanel(int subState, void (*load)(GfxController&)) {
    AnimationController& flow = Game();
    // False tells the opener that its panel is already showing, so it skips loading and redrawing.
    if (flow.GetSubState() == subState) return false;
    InterfaceController& panels = *flow.panelOwner;
    // Global chat is wanted only while the chat panel shows. OpenChatPanel joins it again through
    // SyncGlobalSubscription, after the sub-state has changed.
    if (subState != 11) panels.chat->UnsubscribeGlobalChat();
    if (MainForm->GfxController != nullptr) load(*MainForm->GfxController);
    flow.SetSubState(subState);
    // Comes after the new sub-state is set, so the redraw it asks for is of the new panel.
    panels.Invalidate();
    return true;
}

void Mouser::OpenInventoryPanel(bool sound) {
    // The sound plays even when the panel is already open; only the loading and the redraw marks
    // are skipped. The other panel openers do the same.
    if (sound) Sound(2);
    if (!SwitchPanel(6, [](GfxController& g) { g.LoadInventoryPanel(); })) return;
    // The panel's background was just loaded, so its items and the hover text have to be drawn on
    // it again.
    Panels().inventory->MarkItemsDirty();
    Panels().inventory->MarkHoverDirty();
}

void Mouser::OpenSpellPanel(bool sound) {
    if (sound) Sound(2);
    if (!SwitchPanel(8, [](GfxController& g) { g.LoadSpellPanel(); })) return;
    Panels().spells->MarkDirty();
    Panels().spells->MarkSelectionDirty();
}

void Mouser::OpenSkillPanel(bool sound) {
    if (sound) Sound(2);
    if (!SwitchPanel(9, [](GfxController& g) { g.LoadSkillPanel(); })) return;
    Panels().skills->MarkDirty();
    Panels().skills->MarkSelectionDirty();
}

void Mouser::OpenChatPanel(bool sound) {
    if (sound) Sound(2);
    if (!SwitchPanel(11, [](GfxController& g) { g.LoadChatPanel(); })) return;
    // The chat panel keeps the global chat it shows in step with its tab.
    Panels().chat->SyncGlobalSubscription();
    Status(kNotice, Text(17));
    Panels().chat->MarkTextDirty();
}

void Mouser::OpenChatPanel(bool sound, int tab) {
    // The tab is chosen even when the panel was already open. Tabs 0 to 3 are local, global, group
    // and system; another number leaves the current tab.
    OpenChatPanel(sound);
    ChatController& chat = *Panels().chat;
    constexpr void (ChatController::*kShowTab[])() = {&ChatController::ShowLocalTab, &ChatController::ShowGlobalTab,
                                                       &ChatController::ShowGroupTab, &ChatController::ShowSystemTab};
    if (tab >= 0 && tab < static_cast<int>(std::size(kShowTab))) (chat.*kShowTab[tab])();
}

void Mouser::OpenStatusPanel(bool sound) {
    if (sound) Sound(2);
    if (!SwitchPanel(10, [](GfxController& g) { g.LoadStatusPanel(); })) return;
    Status(kNotice, Text(18));
    Panels().status->MarkDirty();
}

// Asked again on every press, open or not: the list is what the server
// sends now.
void Mouser::OpenPlayerlistPanel(bool sound) {
    if (sound) Sound(2);
    InterfaceController& panels = Panels();
    // Emptied before the request, so old names are not mixed with the new answer. All this comes
    // before SwitchPanel, because a press with the list already open must ask again too.
    panels.playerlist->Clear();
    Requests().RequestOnlinePlayers();
    panels.StartPlayerListCooldown();
    if (!SwitchPanel(12, [](GfxController& g) { g.LoadPlayerlistPanel(); })) return;
    panels.playerlist->MarkListDirty();
}

void Mouser::OpenGroupPanel(bool sound) {
    if (sound) Sound(2);
    if (!SwitchPanel(13, [](GfxController& g) { g.LoadGroupPanel(); })) return;
    GroupController& party = *Panels().group;
    party.MarkListDirty();
    // Opening the party again within the hold of 50 shows the list already held and sends nothing.
    if (party.IsListRequestCoolingDown()) return;
    party.SetListRequestCooldown(kPartyListCooldown);
    // Sends the number of members known here, encoded in one byte.
    Connection().SendPacket(kPartyListAction, kPartyFamily,
                            Client::EncodeNumber(static_cast<unsigned>(party.GetMemberCount()), 1));
}

void Mouser::OpenSettingsPanel(bool sound) {
    if (sound) Sound(2);
    if (!SwitchPanel(15, [](GfxController& g) { g.LoadSettingsPanel(); })) return;
    Panels().settings->MarkDirty();
}

void Mouser::OpenHelpPanel(bool sound) {
    if (sound) Sound(2);
    // Unlike the other openers this one goes on when the panel is already open, so the button also
    // leads back from a help page to the index.
    if (SwitchPanel(16, [](GfxController& g) { g.LoadHelpPanel(); })) Status(kNotice, Text(14));
    Panels().help->LoadPage("index");
    Panels().help->MarkTextDirty();
}

void Mouser::ToggleMinimap(bool sound) {
    if (sound) Sound(2);
    InterfaceGraphics* graphics =
        MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics : nullptr;
    // Stands in for the overlay mode when there are no graphics, so the steps below need no null
    // test of their own.
    unsigned char dummy = 0;
    unsigned char& state = graphics != nullptr ? graphics->overlayMode : dummy;
    // A map that forbids the minimap turns it off whatever it was, and the status line tells why.
    if (MainForm->MapController != nullptr && MainForm->MapController->IsMinimapDisabled()) {
        state = 0;
        Status(kRefusal, Text(90));
    } else {
        const int mode = MainForm->Config != nullptr ? MainForm->Config->GetMinimapMode() : 0;
        // The configured mode decides the round. With 0 the overlay goes 0, 1, 2 and back to 0;
        // with 1 it switches between 0 and 1; with a higher mode it switches between 0 and 2.
        if (state != 0)
            state = mode == 0 && state == 1 ? 2 : 0;
        else
            state = mode > 1 ? 2 : 1;
    }
    // The overlay lies on the world view, so the view is drawn again, also when the map forced it
    // off.
    MainForm->viewportRedraw = 1;
}
