/*
 * Runs the jukebox window from mouse presses, pointer moves and a step counter. Open builds the
 * graphics and takes over the busy state; a press on the upper row steps through the songs, and
 * one on the lower row goes to PressRequest, which ends in a message box and sends nothing itself.
 * The busy flag and its countdown are shared by Open, MarkBusy, Tick and PressRequest. Rows are
 * tested before the drag, so a press that a row takes does not move the window.
 */
#include "windows/JukeboxController.h"

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/StatusController.h"
#include "world/GfxController.h"

using System::AnsiString;

const DragLimits JukeboxController::kDrag{10, 358, 8, 107};

namespace {

constexpr int kGoldItem = 1;
constexpr int kRowHeight = 37;
// The rows' area, open at its edges.
constexpr int kRowsLeft = 17, kRowsRight = 252, kRowsTop = 50, kRowsBottom = 170;
constexpr int kSongRowBottom = 88, kRequestRowBottom = 125;
// The hover rows match the press rows: dy 52 to 88 gives 0 to 36, row 0, and dy 89 to 125 gives 37
// to 73, row 1.
constexpr int kHoverTop = 52, kHoverReach = 73;
constexpr int kWidth = 270, kHeight = 202;
constexpr int kShortGoldDialog = 56, kBusyDialog = 107;
constexpr int kConfirmTitleText = 283, kConfirmText = 284;

GameController* Game() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->game
                                                                           : nullptr;
}

// A missing link in the chain counts as no gold, so a request then ends in the short-of-gold box.
int GoldHeld() {
    const AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
    return flow != nullptr && flow->panelOwner != nullptr && flow->panelOwner->status != nullptr
               ? flow->panelOwner->status->gold
               : 0;
}

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

AnsiString DialogText(int n, bool body) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr
               ? MainForm->StringContainer->GetDialogText(n, body)
               : AnsiString();
}

AnsiString GoldName() {
    return MainForm != nullptr && MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGoldItem).LowerCase()
                                                                  : AnsiString();
}

// Every box here is modal: typing stops until it is answered.
void ShowBox(int type, int action, const AnsiString& title, const AnsiString& text) {
    if (GameController* game = Game()) game->ShowMessageBox(type, action, title, text);
    if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

bool InRows(int dx, int dy) { return dx > kRowsLeft && dx < kRowsRight && dy > kRowsTop && dy < kRowsBottom; }

}  // namespace

void JukeboxController::Open(int id, unsigned char isBusy, int, AnsiString text) {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateJukeboxGraphics();
        MainForm->GfxController->LoadJukeboxGraphics();
    }
    jukeboxId = id;
    busy = isBusy;
    playingText = text;
    // Set only for a busy jukebox; Tick ignores the count otherwise, so an old value has no
    // effect.
    if (busy != 0) busyTimer = kBusySteps;
    songIndex = 0;
    open = 1;
    Redraw();
}

void JukeboxController::Close() {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeJukeboxGraphics();
    open = 0;
    // A drag still held must end here, or the reopened window would follow the pointer.
    drag.Stop();
    Redraw();
}

void JukeboxController::MarkBusy() {
    busy = 1;
    busyTimer = kBusySteps;
    Redraw();
}

void JukeboxController::Tick() {
    if (busy == 0) return;
    // With 800 steps the count stands at 1 after 799 ticks, and the next tick clears both fields.
    if (busyTimer <= 1) {
        busy = 0;
        busyTimer = 0;
        Redraw();
        return;
    }
    --busyTimer;
}

void JukeboxController::PressRequest() {
    // Gold is tested before the busy state, so a player who fails both is told about the gold.
    // Exactly 25 is enough.
    if (GoldHeld() < kPrice) {
        ShowBox(1, 0, DialogText(kShortGoldDialog, false), DialogText(kShortGoldDialog, true) + " " + GoldName());
        return;
    }
    if (busy != 0) {
        ShowBox(1, 0, DialogText(kBusyDialog, false), DialogText(kBusyDialog, true));
        return;
    }
    ShowBox(3, kRequestConfirmAction, Text(kConfirmTitleText),
            Text(kConfirmText) + " " + AnsiString(kPrice) + " " + GoldName() + "?");
}

void JukeboxController::MouseDown(int x, int y, int button) {
    const int dx = x - left, dy = y - top;
    if ((button == 0 || button == 1) && InRows(dx, dy)) {
        if (dy <= kSongRowBottom) {
            // Wraps, so song 19 is followed by song 0.
            songIndex = (songIndex + 1) % kSongCount;
            Redraw();
            return;
        }
        if (dy <= kRequestRowBottom) {
            PressRequest();
            return;
        }
    }
    // Presses at dy 126 to 169 belong to no row and fall through to here, as do those outside the
    // rows.
    if (dx >= 0 && dx <= kWidth && dy >= 0 && dy <= kHeight) drag.Start(x, y, left, top);
}

void JukeboxController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    const int dx = x - left, dy = y - top;
    if (drag.Follow(x, y, left, top)) {
        Redraw();
    } else if (InRows(dx, dy)) {
        // At dy 51, v is -1 and the division truncates it to row 0. Past dy 125 there is no row,
        // though InRows still holds.
        const int v = dy - kHoverTop;
        const int row = v > kHoverReach ? -1 : v / kRowHeight;
        if (row != hoveredRow) Redraw();
        hoveredRow = row;
    } else if (hoveredRow != -1) {
        hoveredRow = -1;
        Redraw();
    }
    const unsigned char close = x >= left + 91 && x <= left + 181 && y >= top + 159 && y <= top + 185;
    if (close != closeHover) Redraw();
    closeHover = close;
}
