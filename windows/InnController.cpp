/*
 * Handles an inn's window of two menus and two text pages, from which the player sleeps, applies
 * for citizenship or gives it up. PagedTextWindow holds the page, text, scrolling and buttons,
 * while this code decides what a pressed row does. An application puts three questions one after
 * another through the same input box: AskQuestion opens it, and AnswerQuestion stores the answer
 * and either asks again or sends all three. `questionIndex` ties these steps together and is set
 * back to 0 before each new round.
 */
#include "windows/InnController.h"

#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "windows/CrafterController.h"
#include "windows/GuildController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/SharedWindowGraphics.h"
#include "windows/ShopController.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

constexpr int kClickSound = 4, kCloseSound = 3;
// An answer: letters only, at most 12.
constexpr int kAnswerFilter = 2, kAnswerLength = 12;
constexpr int kOneButton = 0;  // a box of one button, as type 1
constexpr int kCitizenshipTitle = 385, kAlreadyCitizen = 404;
// The texts go onto the page in this order, each followed by a blank line.
constexpr int kBecomeCitizenTexts[] = {387, 391, 392, 393};
constexpr int kGiveUpTexts[] = {389, 394, 395};

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
GameController* Game() { return Flow() != nullptr ? Flow()->game : nullptr; }

// Null without a main form or client; callers then skip the sending but still change the page or
// the cooldown.
PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

}  // namespace

InnController::InnController() : window(49, 15) {}

void InnController::Open(int id, int citizenFlag) {
    // Only the flags of the windows sharing the background: they have always
    // given way to one another without their own close.
    if (AnimationController* flow = Flow()) {
        flow->crafter->open = 0;
        flow->shop->open = 0;
        flow->locker->open = 0;
        flow->learn->open = 0;
        flow->guild->open = 0;
        flow->memo->open = 0;
        flow->law->open = 0;
    }
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateShopGraphics();
        MainForm->GfxController->LoadShopGraphics();
    }
    // Brings the window back to its starting state before the new dialog is set, and clearing the
    // cooldown lets the player sleep at once after reopening.
    window.Reset();
    questionIndex = 0;
    sleepCooldown = 0;
    dialogId = id;
    citizen = citizenFlag;
    open = 1;
    Redraw();
}

void InnController::Close() {
    open = 0;
    dialogId = -1;
    // Treats the mouse button as released, so that a scroll or drag in progress does not carry
    // over into the next opening.
    window.MouseUp();
    SharedWindowGraphics::ReleaseShopGraphics();
    Redraw();
}

void InnController::Tick() {
    if (sleepCooldown > 0) --sleepCooldown;
    window.Tick();
}

void InnController::MouseDown(int x, int y, int button) {
    // Other buttons skip the rows but still reach the scroll bar and drag at the end.
    if (button == 0 || button == 1) {
        if (window.page >= PagedTextWindow::kFirstTextPage) {
            const int row = window.TextRowAt(x, y);
            if (row >= 0 && row == window.text.MarkedRow()) {
                // Giving the citizenship up ends the press: the page it was
                // on is gone.
                const bool givingUp = window.page == PagedTextWindow::kSecondTextPage;
                // The page has to be noted before this call, which moves a citizenship surrender
                // to the first menu; read afterwards, it would no longer show what was pressed.
                PressMarkedRow();
                if (givingUp) return;
            }
        } else {
            const int row = window.MenuRowAt(x, y);
            if (row >= 0) PressMenuRow(row);
        }
    }
    window.PressScrollAndDrag(x, y);
}

void InnController::PressMenuRow(int row) {
    if (window.page == PagedTextWindow::kFirstMenu) {
        if (row == 0) {
            window.page = PagedTextWindow::kSecondMenu;
            // Row 0 needs no server answer: the second menu is shown at once.
            Redraw();
        } else if (row == 1 && sleepCooldown <= 0) {
            // The cooldown starts before the request and Tick lowers it by one each time; until it
            // reaches 0, further presses on the row do nothing.
            sleepCooldown = kSleepCooldown;
            if (PacketOperator* requests = Requests()) requests->RequestInnSleep(dialogId);
            Redraw();
        }
        return;
    }
    // Past this point the row is 0 or 1, which lets the else branch below stand for giving up
    // citizenship.
    if (window.page != PagedTextWindow::kSecondMenu || (row != 0 && row != 1)) return;
    // Old text must go first, or the new page would follow on from what was shown before.
    window.ClearText();
    if (row == 0) {
        for (int n : kBecomeCitizenTexts) window.AddText(Text(n), true);
        window.page = PagedTextWindow::kFirstTextPage;
    } else {
        for (int n : kGiveUpTexts) window.AddText(Text(n), true);
        window.page = PagedTextWindow::kSecondTextPage;
    }
    Redraw();
}

void InnController::PressMarkedRow() {
    PlaySound(kClickSound);
    // Giving up is sent straight from the marked row, with no question asked first.
    if (window.page == PagedTextWindow::kSecondTextPage) {
        if (PacketOperator* requests = Requests()) requests->SendGiveUpCitizenship(dialogId);
        window.page = PagedTextWindow::kFirstMenu;
        Redraw();
        return;
    }
    if (citizen != 0) {
        if (GameController* game = Game())
            game->ShowMessageBox(kOneButton, MessageBoxActions::kNone, Text(kCitizenshipTitle), Text(kAlreadyCitizen));
        return;
    }
    // Starting from the first question drops a round that was broken off halfway; its old answers
    // are overwritten as the new ones come in.
    questionIndex = 0;
    AskQuestion();
}

// Numbers questions from 1 for the player: index 0 gives "1. " and the first question. An index
// outside 0 to 2 gives an empty title and keeps the array access in range.
AnsiString InnController::QuestionTitle(int index) const {
    if (index < 0 || index > 2) return AnsiString();
    return AnsiString(std::to_string(index + 1) + ". ") + questions[index];
}

void InnController::AskQuestion() {
    if (GameController* game = Game())
        game->OpenInputBox(kCitizenshipInput, QuestionTitle(questionIndex), kAnswerFilter, kAnswerLength);
}

// True means another question has been opened, false that none follows. An empty answer is not
// stored and leaves the index where it was.
bool InnController::AnswerQuestion(const AnsiString& answer) {
    if (answer.IsEmpty() || questionIndex < 0 || questionIndex > 2) return false;
    answers[questionIndex] = answer;
    ++questionIndex;
    // After the third answer the index goes from 2 to 3 and all three are sent together. It stays
    // at 3, so any further answer is refused until PressMarkedRow starts a new round.
    if (questionIndex > 2) {
        if (PacketOperator* requests = Requests())
            requests->SendCitizenshipAnswers(dialogId, answers[0], answers[1], answers[2]);
        return false;
    }
    // The answered box is closed before AskQuestion opens it afresh with the next title.
    if (GameController* game = Game()) game->CloseInputBox();
    PlaySound(kCloseSound);
    AskQuestion();
    return true;
}

void InnController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    window.MouseMove(x, y, 73);
}

// Both buttons make the same sound, but closing ends the visit and releases the graphics, while
// back leaves the window open and lets it choose the earlier page.
void InnController::PressButtons(int px, int py) {
    switch (window.ButtonAt(px, py)) {
        case ButtonPair::Hit::Close:
            PlaySound(kCloseSound);
            Close();
            break;
        case ButtonPair::Hit::Back:
            PlaySound(kCloseSound);
            window.Back();
            break;
        case ButtonPair::Hit::None:
            break;
    }
}
