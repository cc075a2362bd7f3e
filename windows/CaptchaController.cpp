/*
 * Runs the captcha window from opening to take-down: it sets the answer, judges what is typed,
 * animates the letters and handles the mouse. Open places the window, draws the shift, sets the
 * answer, then adds the edit box and loads the sheets; TakeDown undoes the box and the sheets.
 * Submit compares through Matches, and what follows depends on whether the answer came from the
 * server or was made here. Update advances the sway and the hidden places, while Draw reads them
 * and keeps the decoy's own counter. The edit box is a separate control that has to be moved along
 * with the window.
 */
#include "windows/CaptchaController.h"

#include <algorithm>
#include <utility>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/FileThemes.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "runtime/compat/RandomState.h"
#include "windows/CaptchaGraphics.h"
#include "windows/GameGraphics.h"
#include "world/GfxController.h"
#include "world/MapController.h"

using System::AnsiString;

// x of 10 or less becomes 10, above 403 becomes 404; y 8 and 123 alike.
const DragLimits CaptchaController::kDrag{10, 404, 8, 123};

namespace {

constexpr int kChatEdit = 11;
constexpr int kEditScreen = 3;
constexpr int kEditWidth = 100, kEditHeight = 20;
constexpr int kCaseUpper = 1;
constexpr int kLettersOnly = 5;
constexpr int kRightSound = 17, kMissSound = 52, kNewCaptchaSound = 53;
constexpr int kStatusKind = 3;
constexpr int kMissesBeforeNew = 3;
constexpr int kDecoyAlpha = 180;
constexpr int kLetterPitch = 34;

// Gives 0..n-1 from the thread's Borland generator.
int Random(int n) { return compat::borland::ThreadState()->Random(n); }

Edits* Boxes() { return MainForm != nullptr ? MainForm->Edits : nullptr; }
GfxController* Gfx() { return MainForm != nullptr ? MainForm->GfxController : nullptr; }

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void ShowStatus(const char* text) {
    AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
    if (flow != nullptr && flow->panelOwner != nullptr) flow->panelOwner->ShowStatusMessage(kStatusKind, text);
}

PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

// Window positions are in screen coordinates, but the blits count from the view's corner, so that
// corner is taken off first.
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

}  // namespace

CaptchaController::CaptchaController() : drag(kDrag) {}

AnsiString CaptchaController::RandomAnswer() {
    std::string letters;
    // Y and Z never come up; the practice has always been drawn from A..X.
    for (int i = 0; i < kAnswerLength; ++i) letters += static_cast<char>('A' + Random(24));
    return AnsiString(std::move(letters));
}

// The subtraction wraps modulo 256: 'A' (65) lowered by 70 becomes 251. Characters past the fifth
// keep their value.
AnsiString CaptchaController::Lowered(AnsiString text, unsigned char by) {
    std::string bytes(text.view());
    for (std::size_t i = 0; i < bytes.size() && i < static_cast<std::size_t>(kAnswerLength); ++i)
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) - by);
    return AnsiString(std::move(bytes));
}

// The typed text is lowered by the same shift as compareCopy, so equal results mean equal texts.
// Whoever changes answer or shift must rebuild compareCopy, or right answers will fail.
bool CaptchaController::Matches(const AnsiString& typed) const {
    return Lowered(typed, shift).view() == compareCopy.view();
}

int CaptchaController::LetterCount() const { return std::min(answer.Length(), kAnswerLength); }

// Rises 0..6 over counters 0..69, then falls: 70 gives 12 - 7 = 5 and 139 gives 12 - 13 = -1,
// after which the counter wraps to 0.
int CaptchaController::SwayOffset(int s) { return s < 70 ? s / 10 : 12 - s / 10; }

bool CaptchaController::OnSubmit(int px, int py) const {
    return px >= x + 116 && px <= x + 206 && py >= y + 144 && py <= y + 175;
}

void CaptchaController::PickHidden() {
    hidden[0] = static_cast<unsigned char>(Random(5) + 1);
    hidden[1] = static_cast<unsigned char>(Random(5) + 1);
}

void CaptchaController::PickJitter() {
    for (unsigned char& j : jitter) j = static_cast<unsigned char>(Random(5));
}

// Uses the same offsets from the corner as AddEdit in Open; change both together.
void CaptchaController::PlaceBox() {
    if (Edits* boxes = Boxes()) boxes->SetPosition(kEditId, x + 118, y + 116);
}

// Every way of closing comes through here. Focus goes back to the chat edit, since the box that
// held it is gone.
void CaptchaController::TakeDown() {
    if (Edits* boxes = Boxes()) {
        boxes->RemoveEdit(kEditId);
        boxes->FocusEdit(kChatEdit);
    }
    if (GfxController* gfx = Gfx()) gfx->FreeCaptchaGraphics();
    open = 0;
    drag.Stop();
    Redraw();
}

void CaptchaController::Open(int id, AnsiString text, int promised) {
    // A captcha arriving while one is shown first removes the old box and sheets, so that they are
    // not set up twice.
    if (open != 0) TakeDown();
    if (MainForm != nullptr && MainForm->MapController != nullptr) MainForm->MapController->pathFinder.CancelPath();
    compat::borland::ThreadState()->Randomize();
    x = 200 + Random(20);
    y = 60 + Random(16);
    sway = static_cast<unsigned char>(10 * Random(4));
    // Has to be set before SetAnswer, which lowers the answer by it.
    shift = static_cast<unsigned char>(Random(256));
    PickHidden();
    PickJitter();
    hideCounter = 0;
    decoyCounter = 0;
    SetAnswer(id, std::move(text));
    reward = promised;
    open = 1;
    Redraw();
    if (Edits* boxes = Boxes()) {
        boxes->AddEdit(kEditId, kEditScreen, x + 118, y + 116, kEditWidth, kEditHeight);
        boxes->SetBackgroundVisible(kEditId, 0);
        boxes->SetBorderVisible(kEditId, 0);
        if (MainForm->FileThemes != nullptr)
            boxes->SetTextColor(kEditId, static_cast<int>(MainForm->FileThemes->POPUPEDITS));
        boxes->SetMaxLength(kEditId, kAnswerLength);
        // Typing is forced to upper case because SetAnswer stores the answer in upper case and
        // Matches compares exact bytes.
        boxes->SetCaseMode(kEditId, kCaseUpper);
        boxes->SetAllowSpaces(kEditId, 0);
        boxes->SetCharFilter(kEditId, kLettersOnly);
        boxes->FocusEdit(kEditId);
    }
    // Assumed failed until Load succeeds, so a missing graphics controller counts as a failure
    // too.
    graphicsFailed = 1;
    if (GfxController* gfx = Gfx()) {
        gfx->CreateCaptchaGraphics();
        graphicsFailed = gfx->captchaGraphics != nullptr && gfx->captchaGraphics->Load(0) ? 0 : 1;
    }
}

// Five characters or more are taken as the server's answer; anything shorter makes a local captcha
// with random letters. Also replaces the answer of an open window, keeping the current shift and
// clearing the misses.
void CaptchaController::SetAnswer(int id, AnsiString text) {
    if (text.Length() >= kAnswerLength) {
        answer = text.UpperCase();
        answerSource = kServerAnswer;
    } else {
        answer = RandomAnswer();
        answerSource = kLocalAnswer;
    }
    compareCopy = Lowered(answer, shift);
    captchaId = id;
    misses = 0;
}

void CaptchaController::Submit() {
    Edits* boxes = Boxes();
    const AnsiString typed = boxes != nullptr ? boxes->GetText(kEditId) : AnsiString();
    // Too short an entry is not counted as a miss and stays in the box for the player to finish.
    if (typed.Length() < kAnswerLength) {
        PlaySound(kMissSound);
        ShowStatus("Please enter the 5 characters of the captcha.");
        return;
    }
    if (Matches(typed)) {
        if (FromServer()) {
            // The server's confirmation closes the window.
            if (PacketOperator* requests = Requests()) requests->SendCaptchaAnswer(captchaId, typed);
            return;
        }
        // A local captcha reports its answer only when a reward was set, and closes at once
        // without waiting for a reply.
        if (reward > 0)
            if (PacketOperator* requests = Requests()) requests->SendCaptchaAnswer(captchaId, typed);
        PlaySound(kRightSound);
        TakeDown();
        return;
    }
    if (boxes != nullptr) boxes->SetText(kEditId, AnsiString());
    // From 0, four wrong answers raise misses to 4; the fifth takes the other branch and starts
    // over with a new captcha.
    if (misses <= kMissesBeforeNew) {
        ++misses;
        PlaySound(kMissSound);
    } else {
        PlaySound(kNewCaptchaSound);
        misses = 0;
        if (FromServer()) {
            // The old answer stays in force until SetAnswer brings the next one.
            if (PacketOperator* requests = Requests()) requests->RequestNewCaptcha(captchaId);
        } else {
            answer = RandomAnswer();
            compareCopy = Lowered(answer, shift);
        }
    }
    ShowStatus("Wrong captcha answer, please try again.");
}

void CaptchaController::Close() { TakeDown(); }

void CaptchaController::Update() {
    if (open == 0) return;
    Redraw();
    if (++sway >= kSwayPeriod) sway = 0;
    // New heights come at counters 0, 40, 80 and 120, so the last set lasts only 20 steps before
    // the wrap at 140.
    if (sway % 40 == 0) PickJitter();
    if (++hideCounter >= kHideSteps) {
        hideCounter = 0;
        PickHidden();
    }
}

void CaptchaController::Draw() {
    GfxController* gfx = Gfx();
    GameGraphics* view = gfx != nullptr ? gfx->gameGraphics : nullptr;
    const CaptchaGraphics* sheets = gfx != nullptr ? gfx->captchaGraphics : nullptr;
    if (view == nullptr || sheets == nullptr) return;
    // A new piece of noise is cut on each draw. The top row is at most 159, so the 37 rows end by
    // 196, inside the 201-row sheet.
    view->BlitClipped(ViewX(x + 16), ViewY(y + 72), sheets->StripSheet(), CaptchaGraphics::GetNoiseRect(Random(160)));
    const int o = SwayOffset(sway);
    const std::string_view letters = answer.view();
    for (int i = 0; i < LetterCount(); ++i) {
        // Hidden places count from 1, hence i + 1; when both are equal only one letter is left
        // out.
        if (i + 1 == hidden[0] || i + 1 == hidden[1]) continue;
        view->BlitClipped(ViewX(x + 24 + o + kLetterPitch * i), ViewY(y + 71 + jitter[i + 1]), sheets->LetterSheet(),
                          CaptchaGraphics::GetLetterRect(letters[static_cast<std::size_t>(i)]));
    }
    // Counts draws, not updates. The threshold is drawn afresh from 12..15 each time, so the decoy
    // never shows at 12 or below, shows one time in four at 13, and is certain from 16. At 17 the
    // count starts again.
    if (++decoyCounter > 12 + Random(4)) {
        const char decoy = static_cast<char>('A' + Random(24));
        const int dx = x + 33 + kLetterPitch * Random(4);
        const int dy = y + 73 + Random(2);
        view->BlitClippedAlpha(ViewX(dx), ViewY(dy), sheets->LetterSheet(), CaptchaGraphics::GetLetterRect(decoy),
                               kDecoyAlpha);
        if (decoyCounter >= 17) decoyCounter = 0;
    }
}

void CaptchaController::MouseDown(int px, int py, int) {
    // The button lies inside the window, so it is tested before the drag; otherwise pressing it
    // would take hold of the window.
    if (OnSubmit(px, py)) {
        Submit();
        return;
    }
    if (px >= x && px <= x + kWidth && py >= y && py <= y + kHeight) drag.Start(px, py, x, y);
}

void CaptchaController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    if (drag.Follow(px, py, x, y)) {
        // The edit box does not follow the window by itself, so each drag step places it again.
        PlaceBox();
        Redraw();
        return;
    }
    const unsigned char over = OnSubmit(px, py) ? 1 : 0;
    if (over != submitHover) {
        submitHover = over;
        Redraw();
    }
}

void CaptchaController::MouseUp() { drag.Stop(); }
