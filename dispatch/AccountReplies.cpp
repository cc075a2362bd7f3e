/*
 * Handles the server's replies about the connection, accounts, characters, login and password
 * recovery. A handler typically decodes a code from the start of the payload and then changes
 * state shared through MainForm: menu flags, edit boxes, the loaded screen, the sub-state and the
 * connection's session id. The helpers in the unnamed namespace carry out those changes. MainForm,
 * its animation controller, the menu and the client must exist before a reply is handled; the edit
 * boxes, sounds, screens, players and dialog texts are skipped when absent.
 */
#include "dispatch/AccountReplies.h"

#include <cstdint>

#include "app/AnimationController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "dispatch/PacketProcessor.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "runtime/ProjectValues.h"
#include "world/Effects.h"
#include "world/GfxController.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using System::AnsiString;

namespace {

// Edit boxes by id.
constexpr int kAccountEdit = 1;
constexpr int kPasswordEdit = 2;
constexpr int kPasswordFormEdit = 5;
constexpr int kEmailEdit = 10;
constexpr int kCharacterNameEdit = 12;
constexpr int kSignupCodeEdit = 22;

// Sub-states of the menus.
constexpr int kMainMenu = 1;
constexpr int kCharacterSelect = 5;
// The on-screen-keys login takes the name and the password in separate sub-states; a failed login
// in the second goes back to the first.
constexpr int kPadLogin = 7;
constexpr int kPadPassword = 8;

// Positions count from 1, so a two-byte code at 1 leaves the data after it at 3.
int Number(const AnsiString& payload, int position, int width) {
    morvane::net::PayloadReader reader(payload.view());
    return reader.NumberAt(static_cast<std::size_t>(position), width);
}

// In the account and character replies a code of 10 or more is not an outcome but the session id
// itself. A zero byte can make the code negative, so the handlers must not take "not 1" to mean a
// known refusal.
int ReplyCode(const AnsiString& payload) { return Number(payload, 1, 2); }

TMainForm& Form() { return *MainForm; }
MenuController& Menu() { return *Form().AnimationController->menu; }
AnimationController& Flow() { return *Form().AnimationController; }
Client& Connection() { return *Form().Client; }

// Gives the title when body is false and the message when it is true. Without a string container
// both are empty, and the box still opens.
AnsiString Dialog(int n, bool body) {
    return Form().StringContainer != nullptr ? Form().StringContainer->GetDialogText(n, body) : AnsiString();
}

void ShowBox(int kind, const AnsiString& title, const AnsiString& text) { Menu().ShowMessageBox(kind, title, text); }
void ShowDialogBox(int kind, int dialog) { ShowBox(kind, Dialog(dialog, false), Dialog(dialog, true)); }

void SetInputFlag(int flag) {
    if (Form().Edits != nullptr) Form().Edits->inputEnabled = static_cast<uint8_t>(flag);
}
void EmptyEdit(int id) {
    if (Form().Edits != nullptr) Form().Edits->SetText(id, "");
}
void FocusEdit(int id) {
    if (Form().Edits != nullptr) Form().Edits->FocusEdit(id);
}
void ClearEdits() {
    if (Form().Edits != nullptr) Form().Edits->Clear();
}
void PlaySound(int n) {
    if (Form().SfxController != nullptr) Form().SfxController->PlaySfx(n);
}
GfxController* Screens() { return Form().GfxController; }

// The accepting replies count only on a connection whose server answered
// the init challenge as the game's server does.
bool ChallengeAnswered() { return Client::HashChallenge(Connection().challenge) == Connection().challengeAnswer; }

// --- 4/3 -------------------------------------------------------------------

void ResetPadLogin() {
    // FailedLogin calls this after each failure, so this test is what limits the reset to the
    // on-screen-keys password step.
    if (Flow().GetSubState() != kPadPassword) return;
    // The name is dropped along with the password, because the player starts again from the
    // account step.
    Menu().padAccountName = "";
    Menu().padText = "";
    ClearEdits();
    Connection().failedLogins = 0;
    if (GfxController* screens = Screens()) screens->LoadLoginScreen();
    Flow().SetSubState(kPadLogin);
    // Added after ClearEdits and the screen load, since clearing later would remove the new box.
    if (Edits* edits = Form().Edits) {
        // The same box as the login screen's own on-screen-keys layout.
        edits->AddEdit(kAccountEdit, 2, 402, 353, 161, 20);
        edits->SetCharFilter(kAccountEdit, 5);
        edits->SetAllowSpaces(kAccountEdit, 1);
        edits->SetMaxLength(kAccountEdit, 16);
    }
    FocusEdit(kAccountEdit);
}

// The limit counts the present failure, and both refusal codes share one counter. Two failures
// with code 1 (limit 4) followed by one with code 2 (limit 3) make 3, which reaches the limit and
// leads back to the main menu.
void FailedLogin(int dialog, int limit) {
    ++Connection().failedLogins;
    SetInputFlag(0);
    ShowDialogBox(MenuController::kMessageBox, dialog);
    EmptyEdit(kPasswordEdit);
    FocusEdit(kPasswordEdit);
    // Lets the player try again, unlike RefuseLogin, which sets this to 0.
    Menu().loginAllowed = 1;
    if (Connection().failedLogins >= limit) {
        ClearEdits();
        if (GfxController* screens = Screens()) screens->LoadMainMenuScreen(false);
        Flow().SetSubState(kMainMenu);
    }
    // Comes last: once the limit has moved the sub-state to the main menu, this call has nothing
    // to do.
    ResetPadLogin();
}

// The common ending for login codes 4 and up. It shows no message itself; the reason is left in a
// connection flag or a box by the caller, where there is one.
void RefuseLogin() {
    EmptyEdit(kAccountEdit);
    EmptyEdit(kPasswordEdit);
    FocusEdit(kPasswordEdit);
    Menu().loginAllowed = 0;
}

// Moves from the login to character selection. Nothing changes unless the connection's challenge
// was answered correctly, so an accepting reply on another connection is ignored.
void AcceptLogin(PacketProcessor& processor, const AnsiString& payload) {
    if (!ChallengeAnswered()) return;
    bool saved = true;
    if (Menu().rememberAccount != 0 && Form().Config != nullptr) {
        // The result is held back so that a failed save is reported over the character screen and
        // does not stop the login.
        saved = Form().Config->SaveAutoAccountName(Menu().accountNameToRemember);
    }
    // Cleared whether or not it was saved, so that a later login cannot store this name by
    // mistake.
    Menu().accountNameToRemember = "";
    ClearEdits();
    // The old players must go before the character slots are added, or the slots would be cleared
    // with them.
    if (Form().Players != nullptr) Form().Players->Clear();
    if (Form().Effects != nullptr) Form().Effects->Clear();
    if (Form().Players != nullptr) Form().Players->AddCharacterSlots();
    if (GfxController* screens = Screens()) screens->LoadCharacterSelectScreen();
    Flow().SetSubState(kCharacterSelect);
    PlaySound(5);
    Menu().loginAllowed = 1;
    Menu().deleteConfirmSlot = 0;
    // A bare two-byte code carries no list. The full length as the count simply asks for the rest
    // of the text from position 3.
    if (payload.Length() >= 3) processor.ParseCharacterList(payload.SubString(3, payload.Length()));
    if (!saved) ShowBox(MenuController::kMessageBox, "Remember account name", "Could not save config/setup.ini");
}

// --- 3/3 -------------------------------------------------------------------

void RefuseCharacterName(int dialog) {
    // The form stays open: only the name is emptied, and createCharacterReady is set again for
    // another try.
    SetInputFlag(0);
    ShowDialogBox(MenuController::kMessageBox, dialog);
    Menu().createCharacterReady = 1;
    EmptyEdit(kCharacterNameEdit);
    FocusEdit(kCharacterNameEdit);
}

// Closes the form together with its preview player. It serves the refusals 2 and 3 and also code
// 5, after which CharacterReply reads a new character list.
void CloseCharacterForm(int dialog) {
    ClearEdits();
    if (Form().Players != nullptr) Form().Players->RemovePreviewPlayer();
    Menu().formWindowOpen = 0;
    SetInputFlag(0);
    ShowDialogBox(MenuController::kMessageBox, dialog);
}

// The session id is the reply code itself, 10 or more. The form's contents are set up before
// OpenFormWindow shows it.
void OpenCharacterForm(int sessionId) {
    MenuController& menu = Menu();
    if (GfxController* screens = Screens()) screens->LoadCreateCharacterPanel();
    Connection().SetSessionId(sessionId);
    if (Form().Players != nullptr) {
        Form().Players->AddPreviewPlayer(0, 0);
        // Offsets are from the form window's corner: with formWindowX at 100, the preview stands
        // at 485 and the name box starts at 213.
        Form().Players->SetPreviewPosition(menu.formWindowX + 385, menu.formWindowY + 94);
    }
    // Must precede AddEdit, which would otherwise lose its new box.
    ClearEdits();
    if (Edits* edits = Form().Edits) {
        edits->AddEdit(kCharacterNameEdit, 2, menu.formWindowX + 113, menu.formWindowY + 38, 132, 20);
        if (Form().FileThemes != nullptr) {
            edits->SetTextColor(kCharacterNameEdit, static_cast<int>(Form().FileThemes->EDITS));
        }
        edits->SetCharFilter(kCharacterNameEdit, 5);
        edits->SetCaseMode(kCharacterNameEdit, 5);
        edits->SetAllowSpaces(kCharacterNameEdit, 0);
        edits->SetBackgroundVisible(kCharacterNameEdit, 0);
        edits->SetBorderVisible(kCharacterNameEdit, 0);
        // LoginFormSettings keeps this limit between 12 and 14 when it sets it.
        edits->SetMaxLength(kCharacterNameEdit, Flow().maxCharacterNameLength);
    }
    FocusEdit(kCharacterNameEdit);
    menu.createCharacterReady = 1;
    SetInputFlag(1);
    menu.OpenFormWindow(MenuController::kCreateCharacterForm);
}

// --- 2/3 -------------------------------------------------------------------

void RefuseAccountName(int dialog) {
    // Only the account box is emptied; whatever was typed in the other boxes stays for the next
    // try.
    SetInputFlag(0);
    ShowDialogBox(MenuController::kMessageBox, dialog);
    Menu().accountStepFlag = 1;
    EmptyEdit(kAccountEdit);
    FocusEdit(kAccountEdit);
}

// Like AcceptLogin, this counts only when the challenge was answered correctly. The reply code
// becomes the session id.
void AcceptAccountStep(int sessionId, const AnsiString& payload) {
    if (!ChallengeAnswered()) return;
    Connection().SetSessionId(sessionId);
    // The third byte is optional; without it the sequence start stays as it was.
    if (payload.Length() >= 3) Connection().SetSequenceStart(Number(payload, 3, 1));
    // AccountReply stops this progress again when the next reply arrives.
    Flow().StartAccountProgress();
    SetInputFlag(0);
    // The mode comes from AccountFormSettings, so that packet must have been handled first for the
    // right text to appear.
    if (Flow().IsAccountConfirmMode()) {
        ShowBox(MenuController::kProgressBox, "Account Validation", "Email validation required by server.");
    } else {
        ShowDialogBox(MenuController::kProgressBox, 29);
    }
}

}  // namespace

// The sequence start is built from a two-byte number at 1 and a one-byte number at 3. It is set
// before the pong is sent, so the new value is in place by then.
void AccountReplies::ConnectionPing(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Client& client = Connection();
    client.SetSequenceStart(morvane::values::PingSequenceStart(Number(payload, 1, 2), Number(payload, 3, 1)));
    client.Requests().SendConnectionPong();
}

void AccountReplies::AccountFormSettings(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Flow().SetServerReplyTimeout(static_cast<short>(static_cast<int16_t>(Number(payload, 1, 2))));
    // Any non-zero number, negative ones included, switches the mode on as 1.
    Flow().SetAccountConfirmMode(Number(payload, 3, 1) != 0 ? 1 : 0);
}

// Code 1 moves on to the activation step, 0 and codes from 2 up show a refusal, and negative codes
// are ignored.
void AccountReplies::SignupCodeReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const int code = ReplyCode(payload);
    if (code == 1) {
        Menu().messageBoxOpen = 0;
        Menu().ShowActivationStep(0);
        return;
    }
    if (code == 0) {
        ShowBox(MenuController::kMessageBox, "Too many Signups",
                "Too many signup attempts on this email, Please try again tomorrow");
    } else if (code >= 2) {
        ShowBox(MenuController::kMessageBox, "Too Busy",
                "Sorry, the server currently too busy. Please try again in a minute.");
    } else {
        return;
    }
    // Both refusals reach this point and leave the player on the same step, with typing enabled
    // and the email box focused.
    SetInputFlag(1);
    Menu().accountStepFlag = 1;
    FocusEdit(kEmailEdit);
}

void AccountReplies::AccountReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // Stopped for every code, even those ignored below; AcceptAccountStep starts it afresh when
    // the server wants the player to wait.
    Flow().StopAccountProgress();
    const int code = ReplyCode(payload);
    switch (code) {
        case 1:
            RefuseAccountName(24);
            return;
        case 2:
            RefuseAccountName(25);
            return;
        case 3:
            ClearEdits();
            if (GfxController* screens = Screens()) screens->LoadMainMenuScreen(false);
            Flow().SetSubState(kMainMenu);
            SetInputFlag(0);
            ShowDialogBox(MenuController::kMessageBox, 26);
            return;
        case 5:
            // The account and password boxes are emptied, and changePasswordReady is set so the
            // form can be sent again.
            EmptyEdit(kAccountEdit);
            EmptyEdit(kPasswordFormEdit);
            FocusEdit(kAccountEdit);
            Menu().changePasswordReady = 1;
            SetInputFlag(0);
            ShowDialogBox(MenuController::kMessageBox, 27);
            return;
        case 6:
            ClearEdits();
            Menu().formWindowOpen = 0;
            SetInputFlag(0);
            ShowDialogBox(MenuController::kMessageBox, 28);
            return;
        case 7:
            // No message is shown here; the refusal is just recorded on the connection.
            Connection().loginRefusal1 = 1;
            ClearEdits();
            SetInputFlag(0);
            return;
        case 8:
            ShowBox(MenuController::kMessageBox, "Wrong PIN",
                    "Please enter the 7-digit code you received in your email.");
            SetInputFlag(1);
            Menu().accountStepFlag = 1;
            FocusEdit(kSignupCodeEdit);
            // The code may be sent again at once, without the menu timer's delay.
            Menu().activationStep = 2;
            return;
        default:
            // Codes 4 and 9, 0 and negative codes fall through without effect beyond the stopped
            // progress.
            if (code >= 10) AcceptAccountStep(code, payload);
            return;
    }
}

void AccountReplies::CharacterReply(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    const int code = ReplyCode(payload);
    switch (code) {
        case 1:
            RefuseCharacterName(31);
            return;
        case 2:
        case 3:
            CloseCharacterForm(32);
            return;
        case 4:
            RefuseCharacterName(33);
            return;
        case 5:
            // The form and its preview player are removed before the new character list is read.
            CloseCharacterForm(34);
            if (payload.Length() >= 3) processor.ParseCharacterList(payload.SubString(3, payload.Length()));
            return;
        case 6:
            // Refreshes the list with a sound and no message box.
            PlaySound(6);
            if (payload.Length() >= 3) processor.ParseCharacterList(payload.SubString(3, payload.Length()));
            return;
        default:
            // Codes 7 to 9, 0 and negative codes do nothing.
            if (code >= 10) OpenCharacterForm(code);
            return;
    }
}

void AccountReplies::CharacterDeleteQuestion(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // Tested first, so that a short payload leaves the session id and the open form alone.
    if (payload.Length() < 4) return;
    Connection().SetSessionId(Number(payload, 1, 2));
    const int characterId = Number(payload, 3, 4);
    Menu().formWindowOpen = 0;
    // Kept in the menu because the question box is only opened here; this handler does not wait
    // for the answer.
    Menu().pendingCharacterId = characterId;
    SetInputFlag(0);
    const AnsiString name =
        Form().Players != nullptr ? Form().Players->GetNameByCharacterId(characterId) : AnsiString();
    // Dialog 30's body is the end of the sentence that starts with the character's name. Without
    // the players object the name between the quotes is empty.
    ShowBox(MenuController::kQuestionBox, Dialog(30, false), "Character '" + name + "' " + Dialog(30, true));
}

void AccountReplies::LoginFormSettings(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Menu().allowedSkinCount = static_cast<int16_t>(Number(payload, 1, 2));
    Menu().hairStyleCount = static_cast<int16_t>(Number(payload, 3, 2));
    const int length = static_cast<unsigned char>(Number(payload, 5, 1));
    // Clamped to 12..14: 0 gives 12, 13 stays, 20 gives 14. The cast above turns -1 into 255,
    // which gives 14.
    Flow().maxCharacterNameLength = static_cast<unsigned char>(length < 12 ? 12 : (length > 14 ? 14 : length));
}

// Codes 1 to 3 return from their own helpers; the cases that break share RefuseLogin below.
void AccountReplies::LoginReply(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    const int code = ReplyCode(payload);
    switch (code) {
        case 1:
            FailedLogin(21, 4);
            return;
        case 2:
            FailedLogin(22, 3);
            return;
        case 3:
            AcceptLogin(processor, payload);
            return;
        case 4:
            // Codes 4 and 6 to 8 each set their own flag on the connection and show nothing here.
            Connection().banned = 1;
            break;
        case 5:
            SetInputFlag(0);
            ShowDialogBox(MenuController::kMessageBox, 23);
            break;
        case 6:
            Connection().loginRefusal2 = 1;
            break;
        case 7:
            Connection().loginRefusal3 = 1;
            break;
        case 8:
            Connection().loginRefusal4 = 1;
            break;
        default:
            // 0 and negative codes are ignored, while 9 and up are refused without a flag or a
            // message.
            if (code < 9) return;
            break;
    }
    RefuseLogin();
}

void AccountReplies::RecoveryAccountNameReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (ReplyCode(payload) != 1) return;
    PlaySound(2);
    // Read before ShowRecoverStep and written back after it, so that the typed account name
    // survives the change of step.
    const AnsiString kept = Form().Edits != nullptr ? Form().Edits->GetText(kAccountEdit) : AnsiString();
    Menu().ShowRecoverStep(0);
    if (Form().Edits != nullptr) Form().Edits->SetText(kAccountEdit, kept);
}

void AccountReplies::RecoveryRequestReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // The two accepted outcomes, codes 1 and 2, use the reset box; the refusals use the end box.
    constexpr int kEnd = MenuController::kRecoverEndBox;
    constexpr int kReset = MenuController::kResetScreenBox;
    const int code = ReplyCode(payload);
    switch (code) {
        case 0:
            ShowBox(kEnd, "Account not found",
                    "Sorry, Account " + Flow().accountTexts[0].LowerCase() + " does not exist in the database.");
            return;
        case 1:
            ShowBox(kReset, "Account recover",
                    "Recover request accepted. You will receive the recovery email shortly.");
            return;
        case 2: {
            Client& client = Connection();
            // The payload is split at byte 255. The first token holds the reply code and is thrown
            // away; the second is the address shown.
            client.BeginTokens(payload, PacketProcessor::ByteToChar(255));
            client.NextToken();
            const AnsiString address = client.NextToken();
            ShowBox(kReset, "Account recover", "Recover request accepted. Check " + address + " in a few minutes.");
            return;
        }
        case 3:
            ShowBox(kEnd, "Too many attempts",
                    "Too many account lookups from this connection. Please wait a few minutes.");
            return;
        case 5:
            ShowBox(kEnd, "Too Busy", "Sorry, the recover system is currently too busy. Please try again later.");
            return;
        case 6:
            ShowBox(kEnd, "Too many attempts",
                    "Too many requests have been sent to this email, Please try again tomorrow.");
            return;
        // Code 4 and codes above 6 are also reported as a disabled recovery.
        default:
            // A code below 0 (a zero byte) names no row.
            if (code < 0) return;
            ShowBox(kEnd, "Recover Disabled",
                    "Sorry, the recover system is currently disabled. Please try again later.");
            return;
    }
}

// Code 1 goes on to step 3 and code 0 ends the recovery; other codes leave the screen unchanged.
void AccountReplies::RecoveryCodeReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const int code = ReplyCode(payload);
    if (code == 1) Menu().ShowRecoverStep(3);
    if (code == 0) {
        ShowBox(MenuController::kRecoverEndBox, "Wrong code",
                "Sorry, the code you entered is invalid. Please try a new attempt later.");
    }
}

// Codes 1 and 0 both end the recovery with the same kind of box, differing only in text; other
// codes are ignored.
void AccountReplies::NewPasswordReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const int code = ReplyCode(payload);
    if (code == 1) {
        ShowBox(MenuController::kRecoverEndBox, "Recovery Complete",
                "Congratulations, use the new password to login your account.");
    }
    if (code == 0) {
        ShowBox(MenuController::kRecoverEndBox, "Recovery Failed",
                "An unexpected error occured during recovery. Please try again later.");
    }
}
