/*
 * Shows the report window and turns presses on its marked rows into actions. Open clears the open
 * flags of six other windows, loads the window's own pictures, resets the text and sets open;
 * Close clears open and frees the pictures. A press is first matched to a text row, then to that
 * row's place among the marks, and this place picks the action. Scrolling, dragging and button
 * hits are left to the PagedTextWindow, which also holds the list of marked rows.
 */
#include "windows/ReportController.h"

#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "runtime/ProjectValues.h"
#include "runtime/legacy/TimerFunctions.h"
#include "windows/CrafterController.h"
#include "windows/InnController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/ShopController.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

constexpr int kClickSound = 4, kCloseSound = 3;

// MouseDown has actions for marks 0, 1 and 2, so this limit and its switch must change together.
WrappedTextStore::Policy ThreeMarks() {
    WrappedTextStore::Policy policy;
    policy.markLimit = 3;
    return policy;
}

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
GameController* Game() { return Flow() != nullptr ? Flow()->game : nullptr; }

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

}  // namespace

ReportController::ReportController() : window(269, 16, ThreeMarks()) {
    window.hasBack = false;
    window.scrollsAlways = true;
    window.page = PagedTextWindow::kFirstTextPage;
}

AnsiString ReportController::Address() {
    std::string plain = morvane::values::kReportAddressShifted;
    // The loop works on a local copy, so the stored text stays shifted and each call starts again
    // from it.
    for (char& c : plain) c = static_cast<char>(c - morvane::values::kReportAddressShift);
    return AnsiString(plain);
}

void ReportController::Open(AnsiString name) {
    // Only flags are cleared here; none of these windows' Close methods runs. The six pointers are
    // used unchecked, so they must be set whenever the animation controller exists.
    if (AnimationController* flow = Flow()) {
        flow->crafter->open = 0;
        flow->shop->open = 0;
        flow->locker->open = 0;
        flow->law->open = 0;
        flow->learn->open = 0;
        flow->inn->open = 0;
    }
    // A background of its own: loaded into the shop's, it would show under
    // a shop-family window left open beside this one.
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateReportGraphics();
        MainForm->GfxController->LoadReportGraphics();
    }
    window.Reset(PagedTextWindow::kFirstTextPage);
    title = name;
    open = 1;
    Redraw();
}

void ReportController::Close() {
    open = 0;
    window.MouseUp();
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeReportGraphics();
    Redraw();
}

// The result is the place in markedRows, not the row: with marks at rows 2, 5 and 9, row 5 gives 1
// and row 6 gives -1.
int ReportController::MarkOf(int row) const {
    const std::vector<int>& marks = window.text.markedRows;
    for (std::size_t k = 0; k < marks.size(); ++k)
        if (marks[k] == row) return static_cast<int>(k);
    return -1;
}

void ReportController::MouseDown(int x, int y, int button) {
    const int row = window.TextRowAt(x, y);
    switch (row >= 0 ? MarkOf(row) : -1) {
        case 0:
            PlaySound(kClickSound);
            ShellExecuteA(nullptr, "open", Address().c_str(), nullptr, nullptr, 1);
            // Leaves before PressScrollAndDrag, so this press starts no scroll or drag in the
            // window; the other two marks break out of the switch and do reach that call.
            return;
        case 1:
            PlaySound(kClickSound);
            if (GameController* game = Game()) {
                game->OpenInputForm(kReportForm, 2, 2, 32, "Report Player", "Who do you want to report, and why?");
                game->AddInputFormRow("Name", "", 2, 16, 0, 0);
                game->AddInputFormRow("Reason", "", 1, 48, 0, 0);
            }
            break;
        case 2:
            PlaySound(kClickSound);
            if (GameController* game = Game())
                game->OpenInputBox(kQuestionInput, "Please enter your question, and we will try to get back to you.", 1,
                                   48);
            break;
        default:
            break;
    }
    (void)button;
    window.PressScrollAndDrag(x, y);
}

void ReportController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    window.MouseMove(x, y, 0);
}

void ReportController::PressButtons(int px, int py) {
    if (window.ButtonAt(px, py) != ButtonPair::Hit::Close) return;
    PlaySound(kCloseSound);
    Close();
}
