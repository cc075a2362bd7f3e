/*
 * Turns presses on a note grid into instrument notes. MouseDown finds the cell, checks the
 * cooldown, the client's rate limit and the equipped weapon, then plays the note, sends it, swings
 * the character and starts the cooldown that Tick counts down. A press inside the window that
 * plays nothing starts a drag instead. MouseMove follows that drag or tracks the hovered cell and
 * the close button, asking for a redraw when one of them changes.
 */
#include "windows/MusicianController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/pub/ItemValues.h"
#include "interface/PaperdollController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "world/GfxController.h"

const DragLimits MusicianController::kDrag{10, 358, 8, 184};

namespace {

constexpr int kOpenLeft = 185, kOpenTop = 176;
// The note grid, edges included, and where its first cell's column and row
// are counted from.
constexpr int kGridLeft = 16, kGridRight = 253, kGridTop = 15, kGridBottom = 73;
constexpr int kColumnOrigin = 14, kRowOrigin = 15, kCellSize = 20;
constexpr int kWidth = 270, kHeight = 125;

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

}  // namespace

void MusicianController::Open() {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateMusicianGraphics();
        MainForm->GfxController->LoadMusicianGraphics();
    }
    // The corner is set anew on opening, so a position reached by dragging does not outlast Close.
    left = kOpenLeft;
    top = kOpenTop;
    open = 1;
    Redraw();
}

void MusicianController::Close() {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeMusicianGraphics();
    open = 0;
    drag.Stop();
    Redraw();
}

void MusicianController::Tick() {
    if (cooldown > 0) --cooldown;
}

bool MusicianController::CellAt(int x, int y, int& column, int& row) const {
    const int dx = x - left, dy = y - top;
    // These bounds keep the divisions in range: dx 16 gives column 0, dx 253 gives 239 / 20 = 11,
    // and dy 73 gives 58 / 20 = 2. On a miss column and row are left as the caller set them.
    if (dx < kGridLeft || dx > kGridRight || dy < kGridTop || dy > kGridBottom) return false;
    column = (dx - kColumnOrigin) / kCellSize;
    row = (dy - kRowOrigin) / kCellSize;
    return true;
}

// Notes count along the rows from 1: column 3 of row 1 is 3 + 12 + 1 = 16, and the last cell gives
// 11 + 24 + 1 = 36.
int MusicianController::NoteOf(int column, int row) { return std::min(column + kColumns * row + 1, kNoteCount); }

int MusicianController::HeldInstrument() {
    if (MainForm == nullptr || MainForm->ItemValues == nullptr || MainForm->AnimationController == nullptr ||
        MainForm->AnimationController->paperdoll == nullptr)
        return 0;
    const int weapon = MainForm->AnimationController->paperdoll->ownEquipment[PaperdollController::kWeapon];
    const ItemValue* record = MainForm->ItemValues->FindById(weapon);
    return record != nullptr ? record->InstrumentSample() : 0;
}

void MusicianController::MouseDown(int x, int y, int) {
    int column = 0, row = 0;
    // The rate limit is asked before the weapon, as it notes the action it lets through.
    if (CellAt(x, y, column, row) && cooldown < 1 && MainForm != nullptr && MainForm->Client != nullptr &&
        MainForm->Client->CanAct()) {
        if (const int instrument = HeldInstrument(); instrument != 0) {
            const int note = NoteOf(column, row);
            if (MainForm->SfxController != nullptr) MainForm->SfxController->PlayInstrumentNote(instrument, note);
            MainForm->Client->Requests().SendPlayInstrument(instrument, note);
            // AnimationController needs no test of its own here: HeldInstrument returns 0 without
            // it.
            if (MainForm->AnimationController->game != nullptr) MainForm->AnimationController->game->AttackForward(1);
            // Two ticks bring this from 2 to 0, and a press needs a value below 1 to play.
            cooldown = kCooldownSteps;
            return;
        }
    }
    const int dx = x - left, dy = y - top;
    if (dx >= 0 && dx <= kWidth && dy >= 0 && dy <= kHeight) drag.Start(x, y, left, top);
}

void MusicianController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    int column = -1, row = -1;
    if (drag.Follow(x, y, left, top)) {
        Redraw();
    } else {
        if (!CellAt(x, y, column, row)) column = row = -1;
        if (column != hoveredColumn || row != hoveredRow) Redraw();
        hoveredColumn = column;
        hoveredRow = row;
    }
    const unsigned char close = x >= left + 91 && x <= left + 181 && y >= top + 82 && y <= top + 108;
    if (close != closeHover) Redraw();
    closeHover = close;
}
