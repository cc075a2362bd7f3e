/*
 * Turns the credits texts into a timed roll. Start rebuilds the source lists and rewinds; each
 * Step lets the next line in once its wait has passed, then moves the shown lines up and drops the
 * top one when it gets out. When the source is used up and the last line has gone, Step loads the
 * main menu screen and stops itself. The three shown lists share their indexes, so lines are added
 * to and removed from all of them together.
 */
#include "app/CreditsController.h"

#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "world/GfxController.h"

namespace {

using System::AnsiString;

// Steps a line waits after the one before it, by kind.
constexpr int kHeadingWait = 14;
constexpr int kFirstHeadingWait = 1;
constexpr int kTitleWait = 22;
constexpr int kOtherWait = 10;

constexpr int kRisePerStep = 3;
// The roll ends once the last line has risen this far past the top.
constexpr int kEndMargin = 10;

// Co-authors with shorter texts are placeholders, not names.
constexpr int kShortestCoAuthor = 4;

}  // namespace

CreditsController::CreditsController()
    : shownKinds(new Classes::TStringList),
      shownY(new Classes::TStringList),
      shownTexts(new Classes::TStringList),
      sourceTexts(new Classes::TStringList),
      sourceKinds(new Classes::TStringList) {}

CreditsController::~CreditsController() {
    for (Classes::TStringList* list : {shownKinds, shownY, shownTexts, sourceTexts, sourceKinds}) {
        list->Clear();
        delete list;
    }
}

void CreditsController::Start() {
    BuildRoll();
    running = 1;
    next = 0;
    wait = 0;
}

void CreditsController::Stop() {
    running = 0;
    next = 0;
    wait = 0;
    ClearShown();
}

void CreditsController::ClearShown() {
    shownKinds->Clear();
    shownY->Clear();
    shownTexts->Clear();
}

void CreditsController::BuildRoll() {
    sourceTexts->Clear();
    sourceKinds->Clear();
    // The source lists are already empty here, so without texts the roll shows nothing and Step
    // still ends it after the closing wait.
    if (MainForm == nullptr || MainForm->StringContainer == nullptr) return;
    const FileThemes* theme = MainForm->FileThemes;
    auto add = [this](const AnsiString& kind, const AnsiString& text) {
        sourceKinds->Add(kind);
        sourceTexts->Add(text);
    };
    for (const StringContainer::Credit& credit : MainForm->StringContainer->Credits()) {
        if (credit.style != "theme") {
            add(credit.style, credit.text);
            continue;
        }
        // The theme's place in the roll names its makers, when one is loaded.
        if (theme == nullptr || !theme->loaded) continue;
        add("t", credit.text);
        add("n", theme->author);
        for (const AnsiString& coAuthor : theme->coAuthor)
            if (coAuthor.Length() >= kShortestCoAuthor) add("n", coAuthor);
    }
}

int CreditsController::WaitFor(int line) const {
    const AnsiString& kind = sourceKinds->Get(line);
    // The wait belongs to the line about to enter and sets the gap above it: a title's 22 steps at
    // 3 pixels leave 66. A heading that opens the roll enters on the first step.
    if (kind == "h") return line == 0 ? kFirstHeadingWait : kHeadingWait;
    if (kind == "t") return kTitleWait;
    return kOtherWait;
}

void CreditsController::Step() {
    if (!running) return;
    const int waited = wait;
    ++wait;
    if (next < sourceTexts->Count()) {
        if (wait >= WaitFor(next)) {
            wait = 0;
            shownTexts->Add(sourceTexts->Get(next));
            shownKinds->Add(sourceKinds->Get(next));
            shownY->Add(AnsiString(startY));
            ++next;
        }
    } else if (waited * kRisePerStep + kRisePerStep >= startY - topY + kEndMargin) {
        // With lines entering at 420 and leaving at 50, this needs 127 steps since the last line:
        // 127 x 3 = 381, at least 370 + 10. That line was removed on step 123.
        if (MainForm != nullptr && MainForm->GfxController != nullptr)
            MainForm->GfxController->LoadMainMenuScreen(true);
        running = 0;
    }
    // A line added in this step moves too, so it is first shown at 417.
    for (int i = 0; i < shownY->Count(); ++i) shownY->Get(i) = AnsiString(shownY->Get(i).ToInt() - kRisePerStep);
    // Index 0 is the oldest and highest line. One removal per step is enough, as the waits keep
    // lines at least 30 pixels apart.
    if (shownY->Count() > 0 && shownY->Get(0).ToInt() <= topY) {
        shownKinds->Delete(0);
        shownY->Delete(0);
        shownTexts->Delete(0);
    }
}
