/*
 * Carries the account and character forms from press to server request. A press is matched against
 * fixed screen areas, the edit boxes are read and checked, and only a form that passes goes out
 * through the client's packet operator. Account creation spans two presses: the first stores the
 * typed texts in the flow's accountTexts and asks for a name check, the second sends those texts
 * with the code. Password recovery keeps its name and code in the same array from step to step. A
 * step or ready flag is cleared just before a request that ends a step, so a second press sends
 * nothing while the flag is down. Form-window controls are measured from the window's corner,
 * which lets the window be dragged.
 */
#include "input/AccountForms.h"

#include "app/AnimationController.h"
#include "app/CreditsController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "input/MenuArea.h"
#include "input/MenuPointer.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "world/GfxController.h"
#include "world/Players.h"

namespace {

using System::AnsiString;
using P = MenuPointer;

// These accessors look the object up through MainForm at each call and keep nothing, so MainForm
// and its members must exist before a form method runs.
AnimationController& Flow() { return *MainForm->AnimationController; }
MenuController& Menu() { return *MainForm->AnimationController->menu; }
Edits& Boxes() { return *MainForm->Edits; }
Players& Previews() { return *MainForm->Players; }
PacketOperator& Requests() { return MainForm->Client->Requests(); }
AnsiString DialogTitle(int n) { return MainForm->StringContainer->GetDialogText(n, false); }

// Edit box ids of the forms.
constexpr int kNameBox = 1;
constexpr int kPasswordBox = 3;
constexpr int kPasswordAgainBox = 4;
constexpr int kOldPasswordBox = 5;
constexpr int kNewPasswordBox = 6;
constexpr int kNewPasswordAgainBox = 7;
constexpr int kProfileBox1 = 8;
constexpr int kProfileBox2 = 9;
constexpr int kEmailBox = 10;
constexpr int kCharacterNameBox = 12;
constexpr int kCodeBox = 22;
constexpr int kMenuScreen = 2;  // the edit boxes' screen number of the menus
constexpr int kBoxHeight = 20;

// Notices, by dialog text.
constexpr int kNameTooShortNotice = 2;
constexpr int kPasswordsDifferNotice = 3;
constexpr int kNameTooShortForAccount = 6;
constexpr int kFewDistinctNotice = 7;
constexpr int kBadEmailNotice = 9;
constexpr int kMissingFieldNotice = 10;
// Titles come from the same dialog numbering as the notices: 6 is the too-short notice for an
// account name and also the title over the spacebar messages.
constexpr int kPasswordRuleTitle = 5;
constexpr int kSpacebarTitle = 6;

// A code is sent only once all seven of its characters are there.
constexpr int kCodeLength = 7;

// The account-creation screen's boxes. maxLength 0 keeps the box's own.
struct BoxRule {
    // The table rows below fill these fields by position, so a new field or a changed order shifts
    // the meaning of each row. The password row, for example, reads: box at 358, 120, width 242,
    // filter 3, no spaces, masked, strength shown, no rule on leading or double spaces, at most 16
    // characters.
    int id, x, y, width, filter;
    bool spaces, masked, strength, noLeadingSpace, noDoubleSpaces;
    int maxLength;
};
constexpr BoxRule kAccountBoxes[] = {
    {kNameBox, 358, 69, 242, 4, true, false, false, true, true, 16},
    {kPasswordBox, 358, 120, 242, 3, false, true, true, false, false, 16},
    {kPasswordAgainBox, 358, 171, 242, 3, false, true, false, false, false, 16},
    {kProfileBox1, 358, 260, 242, 5, true, false, false, true, true, 0},
    {kProfileBox2, 358, 311, 242, 5, true, false, false, true, true, 0},
    {kEmailBox, 358, 362, 221, 2, false, false, false, false, false, 0},
};
constexpr int kAccountIntroTexts[] = {358, 359, 360};

// The account screens' buttons, press position; the hover highlight of the
// left button reaches two columns further right.
constexpr MenuArea kLeftButton{358, 476, 416, 455};
// Areas are given as left, right, top, bottom. The highlight ends at 478 and the right button
// starts at 480, so the wider hover area still doesn't reach its neighbour.
constexpr MenuArea kLeftButtonHover{358, 478, 416, 455};
constexpr MenuArea kRightButton{480, 598, 416, 455};
constexpr MenuArea kAtButton{580, 600, 363, 383};

// The change-password form's boxes, relative to the form window.
constexpr int kChangePasswordBoxes[] = {kNameBox, kOldPasswordBox, kNewPasswordBox, kNewPasswordAgainBox};
// Runs parallel to kChangePasswordBoxes: entry i is the row of box i. Both loops that use the pair
// count to 4, so a new box needs an entry in each array and a new bound.
constexpr int kChangePasswordRows[] = {39, 76, 128, 166};
constexpr int kChangePasswordColumn = 200;
constexpr int kChangePasswordWidth = 226;

// The form window's controls, relative to the window.
constexpr MenuArea kResetHair{430, 445, 44, 66};
constexpr MenuArea kTurnPreview{335, 448, 38, 202};
constexpr MenuArea kGender{30, 62, 28, 60};
constexpr MenuArea kPageBack{25, 44, 125, 161};
constexpr MenuArea kPageForward{292, 313, 125, 161};
constexpr int kHairButtons = 8, kSkinButtons = 12, kColourButtons = 10;
// Hair buttons are 31 wide and 31 apart, so neighbours meet: button 0 spans 45 to 76, button 1
// spans 76 to 107. Skin and colour buttons are 21 wide and 22 apart, so skin button 0 ends at 58
// and button 1 starts at 59.
constexpr MenuArea HairButton(int i) { return {45 + 31 * i, 76 + 31 * i, 127, 160}; }
constexpr MenuArea SkinButton(int i) { return {37 + 22 * i, 58 + 22 * i, 86, 109}; }
constexpr MenuArea ColourButton(int i) { return {56 + 22 * i, 77 + 22 * i, 164, 187}; }

struct FormButtons {
    MenuArea ok;
    MenuArea cancel;
};
constexpr FormButtons kChangePasswordButtons{{218, 306, 216, 242}, {311, 399, 216, 242}};
constexpr FormButtons kCreateCharacterButtons{{79, 167, 216, 242}, {172, 260, 216, 242}};

// Any kind other than the change-password form gets the create-character buttons, so a third kind
// of form would need its own case here.
const FormButtons& ButtonsOf(int kind) {
    return kind == MenuController::kChangePasswordForm ? kChangePasswordButtons : kCreateCharacterButtons;
}

constexpr int kCharacterNameColumn = 113, kCharacterNameRow = 38;
constexpr int kPreviewColumn = 385, kPreviewRow = 94;

void SetFlag(unsigned char& flag, bool on) { flag = on ? 1 : 0; }

// The first id in the list receives the focus, so callers name the box to retype first. The list
// must not be empty, because its first element is read unconditionally.
void EmptyAndFocus(std::initializer_list<int> ids) {
    for (int id : ids) Boxes().SetText(id, AnsiString());
    Boxes().FocusEdit(*ids.begin());
}

// Switches typing off and shows the message but leaves the box's text alone, so the player can
// correct a name instead of typing it again.
void Refuse(const AnsiString& title, const AnsiString& text) {
    Boxes().inputEnabled = 0;
    Menu().ShowMessageBox(MenuController::kMessageBox, title, text);
}

// The password rule's answer as the player reads it; true when there was a
// problem (one without a message among them).
bool ReportPasswordProblem(int problem) {
    switch (problem) {
        case 0:
            return false;
        // These two results are themselves dialog text numbers, so the result is passed straight
        // on as the notice.
        case 4:
        case 5:
            MenuPointer::Notice(problem);
            return true;
        case -1:
            Menu().ShowMessageBox(MenuController::kMessageBox, DialogTitle(kPasswordRuleTitle),
                                  "At least 1 uppercase character ( A,B etc..) is required in your new password");
            return true;
        case -2:
            Menu().ShowMessageBox(MenuController::kMessageBox, DialogTitle(kPasswordRuleTitle),
                                  "At least 1 1owercase character ( a,b etc..) is required in your new password");
            return true;
        case -3:
            Menu().ShowMessageBox(MenuController::kMessageBox, DialogTitle(kPasswordRuleTitle),
                                  "At least 1 number or token ( 1,2,#,$ etc..) is required in your new password");
            return true;
        // An unlisted result still counts as a problem, so the callers stop and empty the password
        // boxes instead of sending.
        default:
            return true;
    }
}

// Leaves inputEnabled alone: both callers have already switched typing off before they get here.
void WrongCode() {
    Menu().ShowMessageBox(MenuController::kMessageBox, "Wrong PIN",
                          "Please enter the 7-digit code you received in your email.");
    EmptyAndFocus({kCodeBox});
}

// Follows each change of the preview's gender, hair style, hair colour or skin. Turning the
// preview only sets its direction and goes without it.
void RedrawPreview() { Previews().ReloadGraphics(AccountForms::kPreviewId); }

}  // namespace

// ---------------------------------------------------------------------------
// Account creation

void AccountForms::CreateAccountButton() {
    MenuController& menu = Menu();
    // Arms the OK button of the creation screen, which ignores presses unless this flag is 1. It
    // is set before the connection is looked at, so it also holds for a screen that opens later,
    // once the connection is accepted.
    menu.accountStepFlag = 1;
    if (MainForm->Client->accepted != 0) {
        OpenAccountCreationScreen(true);
        return;
    }
    // The three kinds of attempt share one socket. Starting another while one is pending would
    // close the connection the first is waiting for, so the press is dropped without even a sound.
    if (menu.accountCreationPending != 0 || menu.reconnectPending != 0 || menu.loginPending != 0) return;
    Scktcomp::TClientSocket& socket = *MainForm->client;
    // With neither a host nor an address there is nothing to connect to, and the press ends
    // silently.
    if (socket.Host.IsEmpty() && socket.Address.IsEmpty()) return;
    // A socket that is open but not yet accepted is closed first, so that the activation below
    // starts a new connection.
    if (socket.GetActive()) socket.SetActive(false);
    P::PlaySound(P::kButtonSound);
    socket.SetActive(true);
    // Records what this connection is for, and makes further presses return at the pending check
    // above.
    menu.accountCreationPending = 1;
    menu.reconnectPending = 0;
    menu.loginPending = 0;
}

void AccountForms::OpenAccountCreationScreen(bool sound) {
    CreditsController& credits = *Flow().credits;
    if (credits.running != 0) credits.Stop();
    if (sound) P::PlaySound(P::kButtonSound);
    Edits& boxes = Boxes();
    // Box ids are reused between forms (the name and password boxes appear in several), so the old
    // boxes go before new ones with the same ids are added.
    boxes.Clear();
    Flow().SetSubState(P::kCreateAccount);
    MainForm->GfxController->LoadCreateAccountScreen();
    // Apart from spaces, which is set either way, the rules are only ever switched on. A false
    // flag or a zero length relies on what a freshly added box starts with.
    for (const BoxRule& rule : kAccountBoxes) {
        boxes.AddEdit(rule.id, kMenuScreen, rule.x, rule.y, rule.width, kBoxHeight);
        boxes.SetCharFilter(rule.id, rule.filter);
        boxes.SetAllowSpaces(rule.id, rule.spaces ? 1 : 0);
        if (rule.masked) boxes.SetPasswordMode(rule.id, 1);
        if (rule.strength) boxes.SetShowStrength(rule.id, 1);
        if (rule.noLeadingSpace) boxes.DisallowLeadingSpace(rule.id);
        if (rule.noDoubleSpaces) boxes.DisallowDoubleSpaces(rule.id);
        if (rule.maxLength > 0) boxes.SetMaxLength(rule.id, rule.maxLength);
    }
    boxes.FocusEdit(kNameBox);
    // The screen opens under its text window, whose close button lets the
    // player type.
    boxes.inputEnabled = 0;
    MenuController& menu = Menu();
    menu.OpenTextWindow();
    StringContainer& texts = *MainForm->StringContainer;
    // The second argument is true for texts 358 and 359 and false for the last one, 360.
    for (int text : kAccountIntroTexts) menu.AddWrappedText(texts.GetText(text), text != kAccountIntroTexts[2]);
}

void AccountForms::PressAccountCreation(int x, int y) {
    if (IsOnCornerButton(x, y)) {
        P::ReturnToMainMenu();
    } else if (kAtButton.Holds(x, y)) {
        P::PlaySound(P::kButtonSound);
        // TypeText names no box, so the e-mail box must have the focus before the character is
        // typed.
        Boxes().FocusEdit(kEmailBox);
        Boxes().TypeText("@");
    } else if (kLeftButton.Holds(x, y)) {
        // The flag is 0 once a name check has been sent, so repeated presses cannot send a second
        // one until it is set to 1 again.
        if (Menu().accountStepFlag != 1) return;
        P::PlaySound(P::kButtonSound);
        // Copied before the check, because a failed check may empty boxes and the activation
        // screen needs these texts later. The order is name, password, two profile texts, e-mail,
        // the same order in which PressActivation passes them on. The repeated password is only
        // compared, not stored.
        AnsiString* texts = Flow().accountTexts;
        texts[0] = Boxes().GetText(kNameBox);
        texts[1] = Boxes().GetText(kPasswordBox);
        texts[2] = Boxes().GetText(kProfileBox1);
        texts[3] = Boxes().GetText(kProfileBox2);
        texts[4] = Boxes().GetText(kEmailBox);
        CheckAccount();
    } else if (kRightButton.Holds(x, y)) {
        P::ReturnToMainMenu();
    }
}

// The first problem found is the one reported; a password-rule message is
// shown even so.
void AccountForms::CheckAccount() {
    Edits& boxes = Boxes();
    // A missing field ends the check at once and leaves what was typed in place, so the checks
    // below can count on text in each box as they start.
    for (int id : {kNameBox, kPasswordBox, kPasswordAgainBox, kProfileBox1, kProfileBox2, kEmailBox}) {
        if (boxes.GetText(id).IsEmpty()) {
            P::Notice(kMissingFieldNotice);
            return;
        }
    }
    // Once set, this holds back the later notices while the checks themselves go on. A name of
    // "abc" gets the too-short notice and has its box emptied; the distinct-characters check then
    // reads an empty box, but whatever it answers can no longer replace that notice.
    bool reported = false;
    const AnsiString name = boxes.GetText(kNameBox);
    // Strings are indexed from 1, so name[1] is the first character and name[name.Length()] the
    // last. The length test comes first and makes both positions valid; a name of four characters
    // is the shortest that passes.
    if (name.Length() > 3) {
        if (name[name.Length()] == ' ') {
            Refuse(DialogTitle(kSpacebarTitle),
                   "Please remove the last spacebar token from your accountname and try again.");
            boxes.FocusEdit(kNameBox);
            reported = true;
        }
        if (name[1] == ' ') {
            Refuse(DialogTitle(kSpacebarTitle),
                   "Please remove the first spacebar token from your accountname and try again.");
            boxes.FocusEdit(kNameBox);
            reported = true;
        }
    } else {
        P::Notice(kNameTooShortForAccount);
        EmptyAndFocus({kNameBox});
        reported = true;
    }
    if (Edits::HasFewDistinctChars(boxes.GetText(kNameBox))) {
        if (!reported) {
            P::Notice(kFewDistinctNotice);
            EmptyAndFocus({kNameBox});
        }
        reported = true;
    }
    if (boxes.GetText(kPasswordBox) != boxes.GetText(kPasswordAgainBox)) {
        if (!reported) {
            P::Notice(kPasswordsDifferNotice);
            EmptyAndFocus({kPasswordBox, kPasswordAgainBox});
        }
        reported = true;
        // Without this the rule would judge the emptied box and replace
        // "passwords differ" with "too short".
    } else if (ReportPasswordProblem(boxes.GetPasswordProblem(kPasswordBox))) {
        boxes.inputEnabled = 0;
        EmptyAndFocus({kPasswordBox, kPasswordAgainBox});
        reported = true;
    }
    // A valid address is the only way to the request, and an earlier problem still stops it here.
    // An invalid address gets its notice only if nothing was reported before.
    if (Edits::IsValidEmail(boxes.GetText(kEmailBox))) {
        if (reported) return;
        // Looks at the copies taken by the press, since those are what will be sent with the code.
        // The shortest accepted are four characters for the name and six for the password.
        const AnsiString* texts = Flow().accountTexts;
        if (texts[0].Length() < 4 || texts[1].Length() < 6) {
            P::Notice(kMissingFieldNotice);
            return;
        }
        boxes.inputEnabled = 0;
        // Cleared before the request so that another press on OK is ignored while the answer is
        // awaited. Only the name goes out now; the other texts wait in accountTexts for the
        // activation screen.
        Menu().accountStepFlag = 0;
        Requests().RequestAccountNameCheck(boxes.GetText(kNameBox));
    } else if (!reported) {
        P::Notice(kBadEmailNotice);
        EmptyAndFocus({kEmailBox});
    }
}

// ---------------------------------------------------------------------------
// Activation code and password recovery

void AccountForms::PressActivation(int x, int y) {
    MenuController& menu = Menu();
    if (kLeftButton.Holds(x, y)) {
        P::PlaySound(P::kButtonSound);
        // Before step 2, or with a request already under way, the press makes its sound and does
        // nothing else.
        if (menu.activationStep < 2 || menu.accountStepFlag != 1) return;
        Boxes().inputEnabled = 0;
        if (Boxes().GetTextLength(kCodeBox) >= kCodeLength) {
            menu.accountStepFlag = 0;
            // These are the texts PressAccountCreation stored, so nothing may overwrite
            // accountTexts between the two screens.
            const AnsiString* t = Flow().accountTexts;
            Requests().SendAccountCreate(t[0], t[1], t[2], t[3], t[4], Boxes().GetText(kCodeBox));
        } else {
            WrongCode();
        }
        return;
    }
    if (IsOnCornerButton(x, y)) P::ReturnToMainMenu();
    if (kRightButton.Holds(x, y)) P::ReturnToMainMenu();
}

void AccountForms::PressRecovery(int x, int y) {
    if (kLeftButton.Holds(x, y)) {
        P::PlaySound(P::kButtonSound);
        RecoveryStepOk();
        return;
    }
    if (IsOnCornerButton(x, y)) P::ReturnToMainMenu();
    if (kRightButton.Holds(x, y)) P::ReturnToMainMenu();
}

// Does the work of the OK button for the current recoverStep: 0 takes the account name, 2 the
// code, 3 the new password. The step number is only read here, so pressing OK never moves the
// player on by itself.
void AccountForms::RecoveryStepOk() {
    MenuController& menu = Menu();
    Edits& boxes = Boxes();
    // Entry 0 holds the name, as in account creation, but entry 1 holds the code here, where
    // account creation keeps the password.
    AnsiString* texts = Flow().accountTexts;
    switch (menu.recoverStep) {
        case 0:
            texts[0] = boxes.GetText(kNameBox);
            // An empty name is passed over without a message, and typing stays on.
            if (texts[0].IsEmpty()) return;
            boxes.inputEnabled = 0;
            if (texts[0].Length() <= 3) {
                P::Notice(kNameTooShortForAccount);
                EmptyAndFocus({kNameBox});
                return;
            }
            menu.accountStepFlag = 0;
            // No recovery timeout starts here: every answer to this request
            // opens a box and none stops the timeout, so 2.2 s later its
            // "not supported" box would replace the answer and send the
            // player back to the main menu.
            Requests().RequestPasswordReset(texts[0]);
            return;
        case 2:
            texts[1] = boxes.GetText(kCodeBox);
            boxes.inputEnabled = 0;
            if (texts[1].Length() >= kCodeLength) {
                menu.accountStepFlag = 0;
                Requests().SendPasswordResetCode(texts[1]);
            } else {
                WrongCode();
            }
            return;
        case 3:
            if (boxes.GetText(kPasswordBox) != boxes.GetText(kPasswordAgainBox)) {
                // Reported alone: the rule would judge the emptied box.
                P::Notice(kPasswordsDifferNotice);
                EmptyAndFocus({kPasswordBox, kPasswordAgainBox});
                return;
            }
            if (ReportPasswordProblem(boxes.GetPasswordProblem(kPasswordBox))) {
                EmptyAndFocus({kPasswordBox, kPasswordAgainBox});
                return;
            }
            boxes.inputEnabled = 0;
            menu.accountStepFlag = 0;
            // Name and code come from steps 0 and 2, so both entries must survive until this last
            // step; the password is read from its box and not stored.
            Requests().SendPasswordReset(texts[0], texts[1], boxes.GetText(kPasswordBox));
            return;
        default:
            return;  // step 1 waits for the server
    }
}

void AccountForms::HoverAccountScreen(int x, int y) {
    MenuController& menu = Menu();
    SetFlag(menu.cornerButtonHover, IsOnCornerButton(x, y));
    // The creation screen has its own pair of highlight flags; the other account screens share the
    // second pair.
    unsigned char* flags = Flow().GetSubState() == P::kCreateAccount ? menu.accountButtonHover : menu.stepButtonHover;
    SetFlag(flags[0], kLeftButtonHover.Holds(x, y));
    // The left button wins, so at most one of the two is lit.
    SetFlag(flags[1], flags[0] == 0 && kRightButton.Holds(x, y));
}

// ---------------------------------------------------------------------------
// The form windows

void AccountForms::OpenChangePasswordForm() {
    MenuController& menu = Menu();
    Edits& boxes = Boxes();
    MainForm->GfxController->LoadChangePasswordPanel();
    // Arms the form's OK button; ChangePasswordOk clears it when the request goes out.
    menu.changePasswordReady = 1;
    boxes.inputEnabled = 1;
    boxes.Clear();
    P::PlaySound(P::kButtonSound);
    const int colour = static_cast<int>(MainForm->FileThemes->POPUPEDITS);
    for (int i = 0; i < 4; ++i) {
        const int id = kChangePasswordBoxes[i];
        // Places each box from the window's current corner. With the window at 100, 50 the
        // old-password box lands at 300, 126. HoverFormWindow repeats the same sum after a drag,
        // so the two must stay in step.
        boxes.AddEdit(id, kMenuScreen, menu.formWindowX + kChangePasswordColumn,
                      menu.formWindowY + kChangePasswordRows[i], kChangePasswordWidth, kBoxHeight);
        boxes.SetBackgroundVisible(id, 0);
        boxes.SetBorderVisible(id, 0);
        boxes.SetTextColor(id, colour);
        boxes.SetMaxLength(id, 16);
        // The name box takes the same filter, spaces and length as on the creation screen, and the
        // three password boxes take those of its password box, so what could be typed there can be
        // typed here.
        boxes.SetAllowSpaces(id, id == kNameBox ? 1 : 0);
        boxes.SetCharFilter(id, id == kNameBox ? 4 : 3);
        if (id != kNameBox) boxes.SetPasswordMode(id, 1);
    }
    boxes.SetShowStrength(kNewPasswordBox, 1);
    boxes.FocusEdit(kNameBox);
    menu.OpenFormWindow(MenuController::kChangePasswordForm);
}

void AccountForms::PressFormWindow(int x, int y) {
    MenuController& menu = Menu();
    const int fx = menu.formWindowX;
    const int fy = menu.formWindowY;
    // These controls expect coordinates relative to the window, while HoldsAt below takes the
    // window corner and the raw position. Mixing the two would shift the areas by the window's
    // offset.
    if (menu.formKind == MenuController::kCreateCharacterForm) PressCreateCharacterControls(x - fx, y - fy);
    const FormButtons& buttons = ButtonsOf(menu.formKind);
    if (buttons.ok.HoldsAt(fx, fy, x, y)) {
        // The ready flag drops to 0 when the request is sent, so a second press on OK does nothing
        // until the form is armed again.
        if (menu.formKind == MenuController::kCreateCharacterForm && menu.createCharacterReady == 1)
            CreateCharacterOk();
        if (menu.formKind == MenuController::kChangePasswordForm && menu.changePasswordReady == 1) ChangePasswordOk();
    }
    // One path closes both forms, so the preview player is removed even when the change-password
    // form was open. The boxes are separate from the window and have to be cleared along with it.
    if (buttons.cancel.HoldsAt(fx, fy, x, y)) {
        P::PlaySound(P::kCloseSound);
        menu.formWindowOpen = 0;
        Previews().RemovePreviewPlayer();
        Boxes().Clear();
    }
}

// (x, y) relative to the form window. Each control is tested on its own.
void AccountForms::PressCreateCharacterControls(int x, int y) {
    MenuController& menu = Menu();
    Players& players = Previews();
    if (kResetHair.Holds(x, y)) {
        P::PlaySound(P::kResetHairSound);
        // With no style chosen there is nothing to change, so only the sound plays and the redraw
        // is spared.
        if (menu.hairStyleChoice != 0) {
            menu.hairStyleChoice = 0;
            players.SetPreviewHairStyle(0);
            RedrawPreview();
        }
    } else if (kTurnPreview.Holds(x, y)) {
        const int direction = players.GetDirection(kPreviewId);
        // Directions run 0, 1, 2, 3 and back to 0.
        players.SetDirection(kPreviewId, direction < 3 ? direction + 1 : 0);
        P::PlaySound(P::kSelectSound);
    }
    if (kGender.Holds(x, y)) {
        // Toggles between 0 and 1.
        menu.genderChoice = static_cast<int16_t>(menu.genderChoice <= 0 ? menu.genderChoice + 1 : 0);
        players.SetPreviewGender(menu.genderChoice);
        RedrawPreview();
        P::PlaySound(P::kSelectSound);
    }
    for (int i = 0; i < kHairButtons; ++i) {
        // Counts styles across pages from 0: button 2 on page 1 is 2 + 8 * 1 = 10. Buttons past
        // hairStyleCount on the last page are skipped. The stored choice is one higher, here 11,
        // because 0 stands for the reset hair.
        const int style = i + kHairButtons * menu.hairStylePage;
        if (!HairButton(i).Holds(x, y) || menu.hairStylePage < 0 || style >= menu.hairStyleCount) continue;
        menu.hairStyleChoice = static_cast<int16_t>(style + 1);
        players.SetPreviewHairStyle(menu.hairStyleChoice);
        RedrawPreview();
        P::PlaySound(P::kSelectSound);
    }
    for (int i = 0; i < kSkinButtons; ++i) {
        if (!SkinButton(i).Holds(x, y)) continue;
        // Any of the twelve skins can be previewed; the server's limit is applied only when OK is
        // pressed.
        menu.skinChoice = static_cast<int16_t>(i);
        players.SetPreviewSkin(i);
        RedrawPreview();
        P::PlaySound(P::kSelectSound);
    }
    if (kPageBack.Holds(x, y) && menu.hairStylePage > 0) {
        --menu.hairStylePage;
        P::PlaySound(P::kSelectSound);
    }
    // (count - 1) / 8 is the number of the last page: 20 styles give 19 / 8 = 2, so pages 0 to 2,
    // and 16 give 15 / 8 = 1, with no empty third page. A count of 0 gives 0 and allows no step.
    // Turning the page leaves the chosen style as it is.
    if (kPageForward.Holds(x, y) && (menu.hairStyleCount - 1) / kHairButtons > menu.hairStylePage) {
        ++menu.hairStylePage;
        P::PlaySound(P::kSelectSound);
    }
    for (int i = 0; i < kColourButtons; ++i) {
        if (!ColourButton(i).Holds(x, y)) continue;
        // Unlike the hair style, the colour is stored counting from 0, just as the skin is.
        menu.hairColorChoice = static_cast<int16_t>(i);
        players.SetPreviewHairColor(i);
        RedrawPreview();
        P::PlaySound(P::kSelectSound);
    }
}

void AccountForms::CreateCharacterOk() {
    MenuController& menu = Menu();
    Edits& boxes = Boxes();
    P::PlaySound(P::kButtonSound);
    const AnsiString name = boxes.GetText(kCharacterNameBox);
    // An empty name ends the press quietly; one to three characters bring up the notice and empty
    // the box.
    if (name.IsEmpty()) return;
    if (name.Length() <= 3) {
        P::Notice(kNameTooShortNotice);
        EmptyAndFocus({kCharacterNameBox});
        return;
    }
    boxes.inputEnabled = 0;
    // Skins count from 0, so an allowed count of 3 admits 0, 1 and 2. On refusal
    // createCharacterReady stays 1, which lets the player pick another skin and press OK again.
    if (menu.skinChoice < menu.allowedSkinCount) {
        menu.createCharacterReady = 0;
        Requests().SendCharacterCreate(name, menu.genderChoice, menu.hairStyleChoice, menu.hairColorChoice,
                                       menu.skinChoice);
    } else {
        menu.ShowMessageBox(MenuController::kMessageBox, "Skin Lock",
                            "The selected skin is not supported on this server, please pick another one.");
    }
}

void AccountForms::ChangePasswordOk() {
    MenuController& menu = Menu();
    Edits& boxes = Boxes();
    P::PlaySound(P::kButtonSound);
    // A single empty box ends the press without a message. For the name and the old password this
    // is the only check made here; the rule is applied to the new password alone.
    for (int id : kChangePasswordBoxes)
        if (boxes.GetText(id).IsEmpty()) return;
    if (boxes.GetText(kNewPasswordBox) != boxes.GetText(kNewPasswordAgainBox)) {
        // Reported alone: the rule would judge the emptied box.
        P::Notice(kPasswordsDifferNotice);
        EmptyAndFocus({kNewPasswordBox, kNewPasswordAgainBox});
        return;
    }
    if (ReportPasswordProblem(boxes.GetPasswordProblem(kNewPasswordBox))) {
        boxes.inputEnabled = 0;
        EmptyAndFocus({kNewPasswordBox, kNewPasswordAgainBox});
        return;
    }
    boxes.inputEnabled = 0;
    // Cleared before sending, so a repeated press on OK cannot send the change twice.
    menu.changePasswordReady = 0;
    Requests().SendChangePassword(boxes.GetText(kNameBox), boxes.GetText(kOldPasswordBox),
                                  boxes.GetText(kNewPasswordBox));
}

void AccountForms::HoverFormWindow(int x, int y) {
    MenuController& menu = Menu();
    const int fx = menu.formWindowX;
    const int fy = menu.formWindowY;
    // The boxes and the preview follow a dragged window.
    if (menu.formKind == MenuController::kChangePasswordForm) {
        // Repeated on each call, whether or not the window has moved, so no drag has to be
        // detected.
        for (int i = 0; i < 4; ++i)
            Boxes().SetPosition(kChangePasswordBoxes[i], fx + kChangePasswordColumn, fy + kChangePasswordRows[i]);
    } else if (menu.formKind == MenuController::kCreateCharacterForm) {
        Boxes().SetPosition(kCharacterNameBox, fx + kCharacterNameColumn, fy + kCharacterNameRow);
        Previews().SetPreviewPosition(fx + kPreviewColumn, fy + kPreviewRow);
    }
    SetFlag(menu.hairPageArrowHover[0], kPageBack.HoldsAt(fx, fy, x, y));
    SetFlag(menu.hairPageArrowHover[1], kPageForward.HoldsAt(fx, fy, x, y));
    // Whatever its name suggests, this flag follows the reset-hair button's area.
    SetFlag(menu.genderToggleHover, kResetHair.HoldsAt(fx, fy, x, y));
    // The buttons sit at different columns in the two forms, so the pair is chosen by the kind of
    // form, just as for a press.
    const FormButtons& buttons = ButtonsOf(menu.formKind);
    SetFlag(menu.formButtonHover[0], buttons.ok.HoldsAt(fx, fy, x, y));
    SetFlag(menu.formButtonHover[1], buttons.cancel.HoldsAt(fx, fy, x, y));
}
