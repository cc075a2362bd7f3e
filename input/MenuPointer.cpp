/*
 * Turns presses and pointer moves on the pre-game screens into sounds, screen changes, edit boxes
 * and server requests. Press and Hover first look for an open box or window in the menu
 * controller; if there is one it gets the pointer, otherwise the screen named by the flow's
 * sub-state does. The methods share their state through the menu controller: slotClickDelay and
 * loginAllowed hold back repeated requests, and loginPending carries a login over the wait for a
 * connection. OpenLoginScreen sets that mark, and ShowPendingScreen clears it and opens the
 * screen.
 */
#include "input/MenuPointer.h"

#include "app/AnimationController.h"
#include "app/CreditsController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/StringContainer.h"
#include "data/WinRegister.h"
#include "input/MenuArea.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "runtime/ProjectValues.h"
#include "runtime/compat/RandomState.h"
#include "runtime/forms/TApplication.h"
#include "runtime/host/Host.h"
#include "runtime/legacy/TimerFunctions.h"
#include "runtime/system/Sysutils.h"
#include "world/CacheStep.h"
#include "world/Effects.h"
#include "world/GfxController.h"
#include "world/MapItems.h"
#include "world/Players.h"

namespace {

using System::AnsiString;

// These accessors dereference the main form and its members without a null test, so the code here
// may run only once the form has its controllers.
AnimationController& Flow() { return *MainForm->AnimationController; }
MenuController& Menu() { return *MainForm->AnimationController->menu; }
Edits& Boxes() { return *MainForm->Edits; }
Players& Previews() { return *MainForm->Players; }
PacketOperator& Requests() { return MainForm->Client->Requests(); }

// Slots count from 1 while the ids start at kFirstSlotId: slot 1 is player 999991 and slot 3 is
// 999993.
int SlotId(int slot) { return MenuPointer::kFirstSlotId + slot - 1; }

// The menu's message box with its two buttons, relative to the box.
constexpr MenuArea kMessageOkButton{182, 270, 114, 140};
// Answers only in a question box, where it confirms a character delete. Columns 178 to 181 between
// the two buttons belong to neither.
constexpr MenuArea kMessageSecondButton{89, 177, 114, 140};
// The text window's close button, relative to the window.
constexpr MenuArea kTextCloseButton{137, 225, 196, 224};

// Character select. Slot k's preview, play and delete buttons.
struct SlotButtons {
    MenuArea preview;
    MenuArea play;
    MenuArea remove;
};
// Entry k - 1 belongs to slot k. Play and delete rectangles meet without sharing a row (slot 1
// plays on rows 93 to 120 and deletes on 121 to 148), so one press cannot do both.
constexpr SlotButtons kSlots[MenuPointer::kSlotCount] = {
    {{345, 450, 45, 150}, {485, 585, 93, 120}, {485, 585, 121, 148}},
    {{345, 450, 170, 275}, {485, 585, 217, 244}, {485, 585, 245, 272}},
    {{345, 450, 294, 399}, {485, 585, 341, 368}, {485, 585, 369, 396}},
};
constexpr MenuArea kChangePasswordButton{452, 570, 416, 456};
constexpr MenuArea kCreateCharacterButton{332, 450, 416, 456};
// Character requests in flight hold the slot buttons this many timer steps.
constexpr int kSlotBusySteps = 10;
constexpr int kDeleteQuestionText = 108;

// The login screens' buttons by layout. The typed layout's OK answers a
// press three rows lower than its highlight reaches.
struct LoginButtons {
    MenuArea ok;
    MenuArea okHover;
    MenuArea cancel;
};
constexpr LoginButtons kTypedLogin{{360, 450, 394, 426}, {360, 450, 394, 423}, {452, 542, 394, 423}};
constexpr LoginButtons kPadLogin{{382, 472, 391, 420}, {382, 472, 391, 420}, {474, 564, 391, 420}};

// PressLogin and HoverScreens take their rectangles from here, and OpenLoginScreenNow reads the
// same setting when it places the edit boxes. All three must agree, or the buttons would answer
// beside their pictures.
const LoginButtons& LoginLayout() { return MainForm->Config->GetSkipSoftpad() ? kTypedLogin : kPadLogin; }

// The "Remember account name" box, right edge and bottom excluded as the
// menu pictures give it.
constexpr int kRememberLeft = 306, kRememberTop = 373, kRememberRight = 454, kRememberBottom = 389;

// Both layouts use this box for the account name. Only the typed layout adds the password box;
// with the letter keys the password gathers in padText instead.
constexpr int kAccountBox = 1;
constexpr int kPasswordBox = 2;
constexpr int kLoginBoxLength = 16;
constexpr int kLoginScreen = 2;  // the edit boxes' screen number of the menus
constexpr int kNameFilter = 4;
constexpr int kPasswordFilter = 3;
constexpr int kPadNameFilter = 5;

// The on-screen letter keys, pointer position. Letters are chosen with the
// arrows only; pointing at the grid explains so.
constexpr MenuArea kLetterGrid{289, 423, 240, 374};
constexpr int kPadHelpTitle = 41;
constexpr int kPadHelpText = 384;

// axis names padRow or padColumn. There is no range check here: the key's enabled test has to run
// first. Each move also sets padBlink back to 5.
void MovePadCursor(int MenuController::*axis, int step) {
    MenuController& menu = Menu();
    MenuPointer::PlaySound(MenuPointer::kPadMoveSound);
    menu.*axis += step;
    menu.padBlink = 5;
}

// hover: index into padKeyHover, which follows the drawn order of the keys.
struct PadKey {
    MenuArea area;
    int hover;
    // Asked right before act. The four arrows depend on it: a move down is allowed while padRow is
    // at most 4, so the cursor reaches 5 and stops there, and a move up stops at 0.
    bool (*enabled)(const MenuController&);
    void (*act)();
};
// The rectangles share no point, so one press works at most one key. The hover numbers do not
// follow the order of this table: the left arrow stands second but lights index 2, and the down
// arrow stands third and lights index 1. Keep each number with its key when entries move.
constexpr PadKey kPadKeys[] = {
    {{464, 486, 335, 354},
     0,
     [](const MenuController& m) { return m.padRow > 0; },
     [] { MovePadCursor(&MenuController::padRow, -1); }},
    {{445, 463, 355, 374},
     2,
     [](const MenuController& m) { return m.padColumn > 0; },
     [] { MovePadCursor(&MenuController::padColumn, -1); }},
    {{464, 486, 355, 374},
     1,
     [](const MenuController& m) { return m.padRow <= 4; },
     [] { MovePadCursor(&MenuController::padRow, 1); }},
    {{487, 509, 355, 374},
     3,
     [](const MenuController& m) { return m.padColumn <= 4; },
     [] { MovePadCursor(&MenuController::padColumn, 1); }},
    {{514, 562, 335, 354},
     4,
     [](const MenuController&) { return true; },
     [] {
         MenuPointer::PlaySound(MenuPointer::kButtonSound);
         Menu().AddSpace();
     }},
    {{514, 562, 355, 374}, 5, [](const MenuController&) { return true; }, [] { Menu().AddSelectedLetter(); }},
    {{558, 562, 284, 298},
     6,
     [](const MenuController&) { return true; },
     [] {
         MenuPointer::PlaySound(MenuPointer::kDeleteLetterSound);
         Menu().DeleteLastLetter();
     }},
};

// The main menu's four buttons share their columns; each takes the 40 rows
// from its top edge. The highlight leaves a two-row margin inside.
constexpr int kMainButtonLeft = 30, kMainButtonRight = 210;
constexpr int kCreateAccountTop = 280, kLoginTop = 320, kCreditsTop = 360, kExitTop = 400;
constexpr int kMainButtonRows = 40;

// The bottom edge is excluded because the next button begins there. Row 319 still belongs to
// create account and row 320 to login, so the four buttons never answer together.
bool OnMainButton(int top, int x, int y) {
    return x >= kMainButtonLeft && x <= kMainButtonRight && y >= top && y < top + kMainButtonRows;
}

// The credits and login screens keep the main buttons working, so the player can go from one to
// another without returning first. The account screens and character select do not.
bool ShowsMainButtons(int subState) {
    using P = MenuPointer;
    return subState == P::kMainMenu || subState == P::kCredits || subState == P::kTypedLogin ||
           subState == P::kPadAccount || subState == P::kPadPassword;
}

bool IsLoginScreen(int subState) {
    return subState == MenuPointer::kTypedLogin || subState == MenuPointer::kPadAccount ||
           subState == MenuPointer::kPadPassword;
}

// What the exit button empties before the loop ends: the world's caches.
using G = GfxController;
// The item cache stands here twice because its item and sub-item graphics have separate release
// calls.
constexpr CacheStep kReleaseAtExit[] = {
    kCacheStep<&G::objectGraphics, &ObjectGraphics::ReleaseGraphics>,
    kCacheStep<&G::blendGraphics, &BlendGraphics::ReleaseGraphics>,
    kCacheStep<&G::wallGraphics, &WallGraphics::ReleaseGraphics>,
    kCacheStep<&G::tileGraphics, &TileGraphics::ReleaseGraphics>,
    kCacheStep<&G::maskGraphics, &MaskGraphics::ReleaseGraphics>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::ReleaseGraphics>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::ReleaseSubItemGraphics>,
    kCacheStep<&G::npcGraphics, &NpcGraphics::ReleaseGraphics>,
};

void SetFlag(unsigned char& flag, bool on) { flag = on ? 1 : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Shared steps

void MenuPointer::PlaySound(int n) {
    // Without a sound controller the press still does its work, only silently.
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

// Typing goes off here and comes back when the box's OK button sets inputEnabled to 1 in
// PressWindows. The same text number gives the title with false and the body with true.
void MenuPointer::Notice(int n) {
    Boxes().inputEnabled = 0;
    StringContainer& texts = *MainForm->StringContainer;
    Menu().ShowMessageBox(MenuController::kMessageBox, texts.GetDialogText(n, false), texts.GetDialogText(n, true));
}

// Ends what an account screen may have left running: its progress, its edit boxes and a typing
// lock set by Notice. The sub-state changes last, after the main menu's graphics are loaded.
void MenuPointer::ReturnToMainMenu() {
    Flow().StopAccountProgress();
    PlaySound(kButtonSound);
    Boxes().inputEnabled = 1;
    Boxes().Clear();
    MainForm->GfxController->LoadMainMenuScreen(true);
    Flow().SetSubState(kMainMenu);
}

// ---------------------------------------------------------------------------
// Press routing

void MenuPointer::Press(int x, int y, int button, int pointerX, int pointerY) {
    MenuController& menu = Menu();
    // An open window takes presses of both button kinds, so the screen beneath cannot react
    // through it.
    if (menu.messageBoxOpen != 0 || menu.textWindowOpen != 0 || menu.formWindowOpen != 0) {
        PressWindows(x, y, pointerX, pointerY);
        return;
    }
    // The loading box also keeps presses from the screens. With it closed, a button other than the
    // left goes straight to the screens, so only a left press can open the community link below.
    if (button != 0 || menu.loadingBoxOpen != 0) {
        if (menu.loadingBoxOpen != 0) {
            PressWindows(x, y, pointerX, pointerY);
        } else {
            PressScreens(x, y, button, pointerX, pointerY);
        }
        return;
    }
    const TMainForm& form = *MainForm;
    // linkRect: left, top, right, bottom of the community link as last drawn.
    if (Flow().GetSubState() == kMainMenu && x >= form.linkRect[0] && x < form.linkRect[2] && y >= form.linkRect[1] &&
        y < form.linkRect[3]) {
        PlaySound(kButtonSound);
        morvane::host::Current().OpenExternalUrl(morvane::values::kCommunityPageAddress);
        // The press ends with the link, so no main menu button hears it as well.
        return;
    }
    PressScreens(x, y, button, pointerX, pointerY);
}

void MenuPointer::PressWindows(int x, int y, int pointerX, int pointerY) {
    MenuController& menu = Menu();
    Edits& boxes = Boxes();
    menu.OnMouseDown(x, y);
    // The hit tests in this method use the stored pointer, while OnMouseDown above got the press
    // position itself.
    if (menu.textWindowOpen != 0 && kTextCloseButton.HoldsAt(menu.textWindowX, menu.textWindowY, pointerX, pointerY)) {
        PlaySound(kCloseSound);
        menu.textWindowOpen = 0;
        boxes.inputEnabled = 1;
    }
    if (menu.messageBoxOpen != 0) {
        // The rectangle moves with the box: for a box at (100, 100) the OK button answers on
        // columns 282 to 370 and rows 214 to 240.
        if (kMessageOkButton.HoldsAt(menu.messageBoxX, menu.messageBoxY, pointerX, pointerY)) {
            PlaySound(kCloseSound);
            menu.messageBoxOpen = 0;
            boxes.inputEnabled = 1;
            // The box is already closed here, and its kind says what follows. The end of a
            // recovery leads to the main menu, the reset box goes to recovery step 1 with cleared
            // edit boxes, and other kinds just close.
            if (menu.messageBoxKind == MenuController::kRecoverEndBox) {
                // The player is taken to the main menu only from the recovery screen; on another
                // screen the box closes and the screen stays.
                if (Flow().GetSubState() == kRecovery) {
                    Flow().StopAccountProgress();
                    boxes.Clear();
                    MainForm->GfxController->LoadMainMenuScreen(true);
                    Flow().SetSubState(kMainMenu);
                }
                boxes.inputEnabled = 1;
            } else if (menu.messageBoxKind == MenuController::kResetScreenBox) {
                menu.recoverStep = 1;
                boxes.Clear();
                MainForm->GfxController->LoadPasswordResetScreen(0, false);
            }
        } else if (menu.messageBoxKind == MenuController::kQuestionBox &&
                   kMessageSecondButton.HoldsAt(menu.messageBoxX, menu.messageBoxY, pointerX, pointerY)) {
            Requests().ConfirmCharacterDelete();
            menu.messageBoxOpen = 0;
            boxes.inputEnabled = 1;
        }
    }
    // messageBoxOpen is read after the box had its turn. A form window hears the press when no box
    // was open, or when this press has just closed one.
    if (menu.formWindowOpen != 0 && menu.messageBoxOpen == 0) forms_.PressFormWindow(pointerX, pointerY);
}

// Each block reads the sub-state afresh: a block that switched screens hands
// the same press to the blocks of the new screen.
void MenuPointer::PressScreens(int x, int y, int button, int pointerX, int pointerY) {
    if (Flow().GetSubState() == kCharacterSelect) PressCharacterSelect(x, y);
    if (Flow().GetSubState() == kCreateAccount) forms_.PressAccountCreation(x, y);
    if (Flow().GetSubState() == kActivation) forms_.PressActivation(x, y);
    if (Flow().GetSubState() == kRecovery) forms_.PressRecovery(x, y);
    // Only the remember box ends the press in PressLogin. Its other outcomes go on, because the
    // login screens also show the main buttons.
    if (IsLoginScreen(Flow().GetSubState()) && PressLogin(x, y, button, pointerX, pointerY)) return;
    // OK on the account screen of the letter-key layout switches to kPadPassword, and the same
    // press then arrives here. It hits no key, since that OK button starts at row 391 while the
    // keys and the grid end at row 374.
    if (Flow().GetSubState() == kPadPassword) PressLetterPad(pointerX, pointerY);
    if (ShowsMainButtons(Flow().GetSubState())) PressMainButtons(x, y);
}

// ---------------------------------------------------------------------------
// Character select

void MenuPointer::TurnSlot(int slot) {
    const int id = SlotId(slot);
    // Taken as a byte before the step, so a direction from the server
    // cannot overflow on its way round.
    int direction = static_cast<unsigned char>(static_cast<unsigned char>(Previews().GetDirection(id)) + 1);
    // Directions run from 0 to 3, so 3 steps to 4 and wraps to 0. A stored -1 reads as byte 255,
    // steps to 256 and also becomes 0.
    if (direction >= 4) direction = 0;
    Previews().SetDirection(id, direction);
    PlaySound(kSelectSound);
}

namespace {

// A slot holds a character when its preview player is there with draw group
// 0. A slot the character list never filled has no player at all, whose
// draw group also reads 0; it must not send a request for character 0.
bool SlotHoldsCharacter(int id) { return Previews().HasPlayer(id) && Previews().GetDrawGroup(id) == 0; }

}  // namespace

void MenuPointer::PlaySlot(int slot) {
    MenuController& menu = Menu();
    const int id = SlotId(slot);
    // A running slotClickDelay blocks play, delete and create alike, so two character requests
    // cannot go out together from these buttons.
    if (menu.slotClickDelay != 0 || !SlotHoldsCharacter(id)) return;
    if (MainForm->WinRegister != nullptr) MainForm->WinRegister->SetCharacterName(Previews().GetName(id));
    PlaySound(kButtonSound);
    menu.formWindowOpen = 0;
    menu.slotClickDelay = kSlotBusySteps;
    // These marks are cleared before the request goes out, so the answer to this choice starts
    // with none of them set.
    menu.SetMapNeeded(0);
    menu.SetItemFileNeeded(0);
    menu.SetClassFileNeeded(0);
    menu.SetReservedFileNeeded(0);
    menu.SetEnteringGame(0);
    Requests().SelectCharacter(Previews().GetCharacterId(id));
}

// Deleting takes two presses on the same slot's button: the first asks.
void MenuPointer::DeleteSlot(int slot) {
    MenuController& menu = Menu();
    const int id = SlotId(slot);
    if (menu.slotClickDelay != 0 || !SlotHoldsCharacter(id)) return;
    // The question box takes the presses until it is closed, so the second delete press comes
    // after the question was shown. Even then only a request goes out; the confirmation is sent by
    // the question box's second button in PressWindows.
    if (menu.deleteConfirmSlot == slot) {
        PlaySound(kButtonSound);
        menu.formWindowOpen = 0;
        menu.slotClickDelay = kSlotBusySteps;
        Requests().RequestCharacterDelete(Previews().GetCharacterId(id));
        return;
    }
    // Pressing delete on slot 1 and then on slot 2 asks again, because the remembered slot no
    // longer matches.
    menu.deleteConfirmSlot = slot;
    StringContainer& texts = *MainForm->StringContainer;
    menu.ShowMessageBox(MenuController::kMessageBox, texts.GetDialogText(kDeleteQuestionText, false),
                        "Character '" + Previews().GetName(id) + "' " + texts.GetDialogText(kDeleteQuestionText, true));
}

void MenuPointer::PressCharacterSelect(int x, int y) {
    MenuController& menu = Menu();
    bool handled = false;
    if (IsOnCornerButton(x, y)) {
        // The lower-case client is the socket, a different member from Client. Leaving character
        // select closes the connection rather than changing the sub-state here.
        if (MainForm->client->GetActive()) MainForm->client->SetActive(false);
        menu.loadingBoxOpen = 0;
    } else if (kSlots[0].preview.Holds(x, y)) {
        TurnSlot(1);
    } else {
        // Slot 1's preview was tested above, so the loop tests previews from slot 2 on. A play
        // press counts as handled even when PlaySlot refuses it, so nothing further is tried.
        for (int k = 1; k <= kSlotCount && !handled; ++k) {
            const SlotButtons& slot = kSlots[k - 1];
            if (k > 1 && slot.preview.Holds(x, y)) TurnSlot(k);
            if (slot.play.Holds(x, y)) {
                PlaySlot(k);
                handled = true;
            }
        }
    }
    for (int k = 1; k <= kSlotCount && !handled; ++k) {
        if (!kSlots[k - 1].remove.Holds(x, y)) continue;
        DeleteSlot(k);
        handled = true;
    }
    if (handled) return;
    // Create waits for slotClickDelay as play and delete do; the password form is opened without
    // that test.
    if (kChangePasswordButton.Holds(x, y)) {
        forms_.OpenChangePasswordForm();
    } else if (kCreateCharacterButton.Holds(x, y) && menu.slotClickDelay == 0) {
        Boxes().Clear();
        PlaySound(kButtonSound);
        menu.slotClickDelay = kSlotBusySteps;
        Requests().RequestCharacterCreate();
    }
}

// ---------------------------------------------------------------------------
// Login screens and letter keys

bool MenuPointer::PressLogin(int x, int y, int button, int pointerX, int pointerY) {
    MenuController& menu = Menu();
    Edits& boxes = Boxes();
    Config& config = *MainForm->Config;
    const LoginButtons& layout = LoginLayout();
    const int subState = Flow().GetSubState();

    if ((subState == kTypedLogin || subState == kPadAccount) && button == 0 && x >= kRememberLeft &&
        x < kRememberRight && y >= kRememberTop && y < kRememberBottom) {
        const bool remember = menu.rememberAccount == 0;
        // The mark changes only after the setting has been saved. When saving fails the box keeps
        // its old state and a message tells the player, so the screen does not show a choice that
        // was not stored.
        if (config.SaveRememberAccountName(remember)) {
            SetFlag(menu.rememberAccount, remember);
        } else {
            menu.ShowMessageBox(MenuController::kMessageBox, "Remember account name",
                                "Could not save config/setup.ini");
        }
        PlaySound(kButtonSound);
        MainForm->viewportRedraw = 1;
        return true;
    }

    const bool onOk = layout.ok.Holds(pointerX, pointerY);
    if (subState == kTypedLogin && onOk && menu.loginAllowed == 1 && !boxes.GetText(kAccountBox).IsEmpty() &&
        !boxes.GetText(kPasswordBox).IsEmpty()) {
        // Cleared before the request leaves, so a second press on OK sends nothing.
        // OpenLoginScreen sets it to 1 again.
        menu.loginAllowed = 0;
        if (WinRegister* registry = MainForm->WinRegister) {
            registry->SetServerHost(config.GetHost());
            registry->SetServerPort(config.GetPort());
            registry->SetAccountName(boxes.GetText(kAccountBox));
        }
        PlaySound(kButtonSound);
        Requests().SendLogin(boxes.GetText(kAccountBox), boxes.GetText(kPasswordBox));
    }
    if (subState == kPadPassword && onOk && menu.loginAllowed == 1 && !menu.padAccountName.IsEmpty() &&
        !menu.padText.IsEmpty()) {
        menu.loginAllowed = 0;
        PlaySound(kButtonSound);
        // padAccountName was capitalised when the account screen handed it over, so it is lowered
        // again here: a typed "bob" becomes "Bob" and is sent as "bob". The password from the
        // letter keys is lowered too.
        Requests().SendLogin(Sysutils::LowerCase(menu.padAccountName), Sysutils::LowerCase(menu.padText));
    }
    if (subState == kPadAccount && onOk && !boxes.GetText(kAccountBox).IsEmpty()) {
        // Copied first, because the edit boxes are cleared below while the name is still needed.
        const AnsiString name = boxes.GetText(kAccountBox);
        if (WinRegister* registry = MainForm->WinRegister) {
            registry->SetServerHost(config.GetHost());
            registry->SetServerPort(config.GetPort());
            registry->SetAccountName(name);
        }
        menu.padAccountName = Client::Capitalize(name);
        compat::borland::RandomState& random = *compat::borland::ThreadState();
        // Random(4) gives 0 to 3, so the cursor starts at 1 to 4 on each axis. That lies inside
        // the grid's range of 0 to 5, and all four arrows work from the start.
        menu.padColumn = 1 + random.Random(4);
        menu.padRow = 1 + random.Random(4);
        menu.padText = AnsiString();
        boxes.Clear();
        MainForm->Client->failedLogins = 0;
        MainForm->GfxController->LoadPasswordScreen();
        Flow().SetSubState(kPadPassword);
        // A login the connection dropped, typed again soon after, gets its
        // password back.
        if (menu.rememberedLoginTicks > 0 &&
            Sysutils::AnsiCompareText(menu.rememberedAccountName, menu.padAccountName) == 0) {
            // Set to 0 so the password is given back once. The names are compared without regard
            // to case.
            menu.rememberedLoginTicks = 0;
            menu.padText = menu.rememberedPassword;
        }
    }
    // The press goes on to the main buttons with the new sub-state, but cancel lies right of
    // column 450 and they end at column 210, so none of them answers.
    if (layout.cancel.Holds(pointerX, pointerY)) {
        boxes.Clear();
        MainForm->GfxController->LoadMainMenuScreen(true);
        Flow().SetSubState(kMainMenu);
    }
    return false;
}

void MenuPointer::PressLetterPad(int pointerX, int pointerY) {
    MenuController& menu = Menu();
    if (kLetterGrid.Holds(pointerX, pointerY)) {
        StringContainer& texts = *MainForm->StringContainer;
        menu.ShowMessageBox(MenuController::kMessageBox, texts.GetText(kPadHelpTitle), texts.GetText(kPadHelpText));
        menu.messageBoxIcon = 1;
        Boxes().inputEnabled = 0;
    }
    for (const PadKey& key : kPadKeys) {
        if (key.area.Holds(pointerX, pointerY) && key.enabled(menu)) key.act();
    }
}

// ---------------------------------------------------------------------------
// Main menu

void MenuPointer::PressMainButtons(int x, int y) {
    if (OnMainButton(kExitTop, x, y)) ExitProgram();
    if (OnMainButton(kCreditsTop, x, y)) {
        PlaySound(kButtonSound);
        Boxes().Clear();
        Flow().SetSubState(kCredits);
        // Pressing credits again while they run leaves them running instead of starting over.
        if (Flow().credits->running == 0) {
            MainForm->GfxController->LoadMenuBackground();
            Flow().credits->Start();
            MainForm->SampleCreditNameColor();
        }
    }
    if (OnMainButton(kLoginTop, x, y)) OpenLoginScreen();
    if (OnMainButton(kCreateAccountTop, x, y)) forms_.CreateAccountButton();
}

// The exit button ends the program from the menus; the main loop ends after
// the current event, and the objects stay for the destroy handler.
void MenuPointer::ExitProgram() {
    TMainForm& form = *MainForm;
    // The timer stops first, so it starts no further tick while the objects and graphics below are
    // being emptied. An id of 0 means no timer was started.
    if (form.mmTimerId != 0) timeKillEvent(form.mmTimerId);
    if (form.client->GetActive()) form.client->SetActive(false);
    Boxes().Clear();
    Previews().Clear();
    form.Effects->Clear();
    form.MapItems->ClearAll();
    GfxController& gfx = *form.GfxController;
    // The effects, players and map items were cleared above, before the graphics they draw with
    // are released.
    RunCacheSteps(kReleaseAtExit, gfx);
    gfx.FreeMenuGraphics();
    gfx.FreeGameGraphics();
    gfx.FreeHoverLabel();
    // Each device is destroyed only if it was created, so leaving also works when one of them
    // failed to start.
    if (form.Dx_Input1->Created) form.Dx_Input1->Destroy();
    if (form.Dx_Sound1->Created) form.Dx_Sound1->Destroy();
    if (form.Dx_Draw1->Created) {
        // In full screen the surface that Windows draws on is brought to the front before
        // DirectDraw goes.
        if (form.Config->GetFullscreen()) form.Dx_Draw1->FlipToGDISurface();
        form.Dx_Draw1->Destroy();
    }
    Forms::Application.Terminate();
}

// ---------------------------------------------------------------------------
// Opening the login screen

void MenuPointer::OpenLoginScreen() {
    MenuController& menu = Menu();
    // A newly opened login screen may send one login; PressLogin takes the permission back when it
    // does.
    menu.loginAllowed = 1;
    if (MainForm->Client->accepted != 0) {
        OpenLoginScreenNow(true);
        return;
    }
    // A connection is on its way; its acceptance opens the screen.
    if (menu.accountCreationPending != 0 || menu.reconnectPending != 0 || menu.loginPending != 0) return;
    Scktcomp::TClientSocket& socket = *MainForm->client;
    // A socket that is active without being accepted is closed and opened afresh. The 60 ms pause
    // between the two holds up the calling thread.
    if (socket.GetActive()) {
        socket.SetActive(false);
        Sleep(60);
    }
    PlaySound(kButtonSound);
    socket.SetActive(true);
    // ShowPendingScreen reads this mark when the connection is accepted. The other two are cleared
    // so that only the login screen is waiting.
    menu.loginPending = 1;
    menu.accountCreationPending = 0;
    menu.reconnectPending = 0;
}

// Both layouts, on the login button and on an accepted pending login alike:
// the typed layout's password box sits under its name box.
void MenuPointer::OpenLoginScreenNow(bool sound) {
    CreditsController& credits = *Flow().credits;
    // Login can be pressed while the credits run, so they are stopped before the screen changes.
    if (credits.running != 0) credits.Stop();
    if (sound) PlaySound(kButtonSound);
    Edits& boxes = Boxes();
    boxes.Clear();
    MainForm->Client->failedLogins = 0;
    MainForm->GfxController->LoadLoginScreen();
    if (MainForm->Config->GetSkipSoftpad()) {
        Flow().SetSubState(kTypedLogin);
        boxes.AddEdit(kAccountBox, kLoginScreen, 402, 308, 141, 20);
        boxes.SetCharFilter(kAccountBox, kNameFilter);
        boxes.SetAllowSpaces(kAccountBox, 1);
        boxes.SetMaxLength(kAccountBox, kLoginBoxLength);
        boxes.AddEdit(kPasswordBox, kLoginScreen, 402, 339, 141, 20);
        boxes.SetCharFilter(kPasswordBox, kPasswordFilter);
        boxes.SetAllowSpaces(kPasswordBox, 0);
        boxes.SetPasswordMode(kPasswordBox, 1);
        boxes.SetMaxLength(kPasswordBox, kLoginBoxLength);
        Menu().PrefillAccountName(true);
    } else {
        Flow().SetSubState(kPadAccount);
        boxes.AddEdit(kAccountBox, kLoginScreen, 402, 353, 161, 20);
        boxes.SetCharFilter(kAccountBox, kPadNameFilter);
        boxes.SetAllowSpaces(kAccountBox, 1);
        boxes.SetMaxLength(kAccountBox, kLoginBoxLength);
        Menu().PrefillAccountName(false);
    }
}

// Each mark is cleared before its screen opens, so a later acceptance does not open it again. The
// screens open silently here, since the login press that started the wait already made its sound.
void MenuPointer::ShowPendingScreen() {
    MenuController& menu = Menu();
    menu.reconnectPending = 0;
    if (menu.accountCreationPending != 0) {
        menu.accountCreationPending = 0;
        forms_.OpenAccountCreationScreen(false);
    }
    if (menu.loginPending != 0) {
        menu.loginPending = 0;
        OpenLoginScreenNow(false);
    }
}

// ---------------------------------------------------------------------------
// Hover

void MenuPointer::Hover(int x, int y) {
    const MenuController& menu = Menu();
    // The same rule as in Press, so a button under an open window does not light up when it could
    // not be pressed.
    if (menu.messageBoxOpen != 0 || menu.textWindowOpen != 0 || menu.formWindowOpen != 0 || menu.loadingBoxOpen != 0) {
        HoverWindows(x, y);
    } else {
        HoverScreens(x, y);
    }
}

void MenuPointer::HoverWindows(int x, int y) {
    MenuController& menu = Menu();
    menu.OnMouseMove(x, y);
    SetFlag(menu.textWindowButtonHover, kTextCloseButton.HoldsAt(menu.textWindowX, menu.textWindowY, x, y));
    if (menu.messageBoxOpen != 0) {
        SetFlag(menu.messageBoxButtonHover[0], kMessageOkButton.HoldsAt(menu.messageBoxX, menu.messageBoxY, x, y));
        SetFlag(menu.messageBoxButtonHover[1], kMessageSecondButton.HoldsAt(menu.messageBoxX, menu.messageBoxY, x, y));
        // While the message box shows, the form window beneath it gets no hover, just as it gets
        // no press.
        return;
    }
    if (menu.formWindowOpen != 0) forms_.HoverFormWindow(x, y);
}

void MenuPointer::HoverScreens(int x, int y) {
    MenuController& menu = Menu();
    if (Flow().GetSubState() == kCharacterSelect) {
        SetFlag(menu.cornerButtonHover, IsOnCornerButton(x, y));
        SetFlag(menu.selectButtonHover[0], kChangePasswordButton.Holds(x, y));
        SetFlag(menu.selectButtonHover[1], kCreateCharacterButton.Holds(x, y));
        // selectButtonHover holds change password at 0, create at 1, the play buttons at 2 to 4
        // and the delete buttons at 5 to 7. Slot 3's delete is 5 + 2 = 7.
        for (int k = 0; k < kSlotCount; ++k) {
            SetFlag(menu.selectButtonHover[2 + k], kSlots[k].play.Holds(x, y));
            SetFlag(menu.selectButtonHover[5 + k], kSlots[k].remove.Holds(x, y));
        }
    }
    if (IsLoginScreen(Flow().GetSubState())) {
        const LoginButtons& layout = LoginLayout();
        SetFlag(menu.confirmButtonHover[0], layout.okHover.Holds(x, y));
        // Cancel lights up only when OK does not, so at most one of the two is highlighted.
        SetFlag(menu.confirmButtonHover[1], menu.confirmButtonHover[0] == 0 && layout.cancel.Holds(x, y));
    }
    if (Flow().GetSubState() == kPadPassword) {
        for (const PadKey& key : kPadKeys) SetFlag(menu.padKeyHover[key.hover], key.area.Holds(x, y));
    }
    const int subState = Flow().GetSubState();
    if (subState == kCreateAccount || subState == kRecovery || subState == kActivation) forms_.HoverAccountScreen(x, y);
    if (ShowsMainButtons(subState)) {
        // Top to bottom: create account, login, credits, exit; the highlight
        // keeps two rows inside each button's edges.
        constexpr int kTops[] = {kCreateAccountTop, kLoginTop, kCreditsTop, kExitTop};
        // The login button starts at row 320: it can be pressed on rows 320 to 359 but is
        // highlighted on 322 to 358.
        for (int i = 0; i < 4; ++i) {
            const bool over = x >= kMainButtonLeft && x <= kMainButtonRight && y >= kTops[i] + 2 &&
                              y <= kTops[i] + kMainButtonRows - 2;
            SetFlag(menu.mainButtonHover[i], over);
        }
    }
}
