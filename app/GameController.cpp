/*
 * Keeps the state of the in-game pop-up boxes (messages, text input, scrolling form, amount,
 * player menu) and turns the player's commands into local animation and server requests. Pointer
 * events go to one open box by a fixed precedence, and each box moves its text fields along with
 * itself. Commands such as Walk and Attack first check that the world exists and that nothing is
 * still running, then change the local player and report to the server. Tick drives what needs
 * time: idle warnings, the spot countdown, pushing through players and held scroll arrows. Walk
 * and TickPush share the blocking-player fields, so the push count depends on both.
 */
#include "app/GameController.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FileThemes.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValue.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "windows/GameGraphics.h"
#include "windows/WindowEdits.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

// The form's rows on the screen, relative to its top edge.
constexpr int kFormRowOffsets[GameController::kFormVisibleRows] = {70, 93, 116, 139, 162};
constexpr int kFormEditColumn = 126;
constexpr int kFormRowHeight = 23;

// An inclusive rectangle relative to a box's corner.
struct Area {
    // Both ends belong to the area, so {0, 290, 0, 125} covers 291 by 126 pixels. Callers subtract
    // the box's corner before asking.
    int left, right, top, bottom;
    constexpr bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

constexpr Area kMessageBoxArea{0, 290, 0, 125};
constexpr Area kLargeBoxArea{0, 290, 0, 189};
constexpr Area kInputBoxArea{0, 265, 0, 148};
constexpr Area kAmountBoxArea{0, 265, 0, 170};
// The form's scroll bar; the thumb's rows move with its offset.
constexpr int kScrollLeft = 284, kScrollRight = 299;
// Row 85 belongs both to this arrow and to the thumb at offset 0. MouseDownForm tests the thumb
// first, so the thumb wins there.
constexpr Area kUpArrow{kScrollLeft, kScrollRight, 71, 85};
constexpr Area kDownArrow{kScrollLeft, kScrollRight, 163, 177};
constexpr Area kThumbTrack{kScrollLeft, kScrollRight, 85, 160};

// Null until the form and its edit list exist. Callers test the result, so the boxes' own state
// still changes when there are no fields to update.
Edits* Boxes() { return MainForm != nullptr ? MainForm->Edits : nullptr; }

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

int ThemeTextColour() {
    return MainForm != nullptr && MainForm->FileThemes != nullptr ? static_cast<int>(MainForm->FileThemes->POPUPEDITS)
                                                                  : 0;
}

// A box of the boxes' kind: no background, no border, reporting changes.
void AddBoxEdit(Edits& boxes, int id, int screen, int x, int y, int width) {
    // A box opened again over itself would leave its old field in the list.
    boxes.RemoveEdit(id);
    // The remaining calls need the field to exist, so it is added first. The text starts empty;
    // callers that want a default, such as the amount box with "1", set it afterwards.
    boxes.AddEdit(id, screen, x, y, width, 20);
    boxes.EnableChangeNotify(id);
    boxes.SetText(id, "");
    boxes.SetTextColor(id, ThemeTextColour());
    boxes.SetBackgroundVisible(id, 0);
    boxes.SetBorderVisible(id, 0);
}

// Moves a box to pointer - grab; each edge clamps at its low bound inclusive
// (a value at or below it becomes it) and at its high bound.
int ClampEdge(int v, int low, int high) { return v <= low ? low : std::min(v, high); }

}  // namespace

GameController::GameController() = default;

// The input form's held scroll arrows.
void GameController::TickInputForm() {
    // Forms of up to five rows have nothing to scroll. This also keeps SetThumbFromTopRow from
    // dividing by zero when there are exactly five rows.
    if (inputFormOpen == 0 || inputFormRows <= kFormVisibleRows) return;
    // MouseDownForm scrolls once on the press and loads this delay. Once it has run down to 0, a
    // held arrow scrolls one row on every tick.
    if (formArrowDelay > 0) {
        --formArrowDelay;
        return;
    }
    if (formUpHeld != 0) InputFormScrollUp();
    if (formDownHeld != 0) InputFormScrollDown();
}

// The fields are only hidden, not removed, so RestoreBoxEdits can show them again. With formRows
// set, the form's rows are hidden too and the board's subject and body stop taking input.
void GameController::HideBoxEdits(bool formRows) {
    Edits* boxes = Boxes();
    if (boxes == nullptr) return;
    boxes->SetVisible(kAmountEdit, 0);
    boxes->SetVisible(kInputEdit, 0);
    if (!formRows) return;
    for (int k = 0; k < kFormVisibleRows; ++k) boxes->SetVisible(kFirstFormEdit + k, 0);
    boxes->SetEditable(kBoardSubjectEdit, 0);
    boxes->SetEditable(kBoardBodyEdit, 0);
}

// Makes the fields visible without asking which box is open; WindowEdits::Restore then has the
// last word, so it must stay after these calls.
void GameController::RestoreBoxEdits() {
    if (Edits* boxes = Boxes()) {
        boxes->SetVisible(kAmountEdit, 1);
        boxes->SetVisible(kInputEdit, 1);
        for (int k = 0; k < kFormVisibleRows; ++k) boxes->SetVisible(kFirstFormEdit + k, 1);
    }
    // The amount field and the post boxes as the windows still open want them.
    WindowEdits::Restore();
}

// A message box takes over the pointer, so a drag begun in the amount or input box has to end
// here; otherwise the box would go on following the pointer once the message is gone.
void GameController::ClearAmountAndInputDrags() {
    amountDrag.on = 0;
    inputDrag.on = 0;
    sliderDrag = 0;
    amountLeftHover = amountRightHover = 0;
}

void GameController::ShowMessageBox(int type, int action, AnsiString title, AnsiString text) {
    // The small and the large message box exclude each other: opening either closes the other.
    largeBoxOpen = 0;
    messageBoxOpen = 1;
    messageDrag.on = 0;
    messageText = std::move(text);
    messageTitle = std::move(title);
    messageType = type;
    messageAction = action;
    // Cleared on every opening, so a caller that wants a third line has to set it after this call.
    messageThirdLine = "";
    HideBoxEdits(true);
    ClearAmountAndInputDrags();
    Redraw();
}

void GameController::ShowLargeMessageBox(int type, int action, AnsiString title, AnsiString text) {
    largeBoxOpen = 1;
    messageBoxOpen = 0;
    largeDrag.on = 0;
    largeText = std::move(text);
    // Only actions above 1 empty the extra lines; with action 0 or 1 they keep what they held
    // before the call.
    if (action > 1)
        for (AnsiString& line : largeLines) line = "";
    largeType = type;
    largeAction = action;
    largeTitle = std::move(title);
    HideBoxEdits(false);
    ClearAmountAndInputDrags();
    Redraw();
}

// Unlike the message boxes, this one creates its field on opening and CloseInputBox removes it.
// The second line is emptied here, so a caller sets it afterwards.
void GameController::OpenInputBox(int action, AnsiString prompt, int filter, int maximum) {
    inputBoxOpen = 1;
    inputDrag.on = 0;
    inputPrompt = std::move(prompt);
    inputAction = action;
    inputSecondLine = "";
    if (Edits* boxes = Boxes()) {
        // The offsets 43 and 73 from the box's corner are repeated in MouseMove, which places the
        // field again during a drag. Change both together.
        AddBoxEdit(*boxes, kInputEdit, kBoxScreen, inputBoxLeft + 43, inputBoxTop + 73, 178);
        boxes->SetCharFilter(kInputEdit, filter);
        boxes->SetMaxLength(kInputEdit, maximum);
        // Fourteen characters is a character name: no spaces in it.
        if (maximum == 14) {
            // Replaces the filter the caller passed, so for a maximum of 14 the filter argument
            // has no effect.
            boxes->SetCharFilter(kInputEdit, 5);
            boxes->SetAllowSpaces(kInputEdit, 0);
        }
    }
    inputLeftHover = inputRightHover = 0;
    Redraw();
}

void GameController::CloseInputBox() {
    inputBoxOpen = 0;
    if (Edits* boxes = Boxes()) {
        boxes->RemoveEdit(kInputEdit);
        // With its field gone, the keyboard goes back to the chat line, and input is enabled again
        // in case a box had switched it off.
        boxes->FocusEdit(kChatEdit);
        boxes->inputEnabled = 1;
    }
    Redraw();
}

// The lowest position the form's top may take. Shorter forms may sit further down: 2 rows give 184
// - 46 = 138 and 4 rows give 92. The formula would give 69 for 5 rows, so the limit joins the
// fixed value without a jump.
int GameController::FormTopLimit(int rows) { return rows < kFormVisibleRows ? 184 - kFormRowHeight * rows : 69; }

// Resets every row slot to the form's defaults before anything is shown. Rows are filled
// afterwards with AddInputFormRow, which finds free slots by their empty labels, so calling it
// before this method would lose the rows.
void GameController::OpenInputForm(int action, int rows, int filter, int maximum, AnsiString title, AnsiString text) {
    for (int i = 0; i < kFormRowSlots; ++i) {
        rowLabels[i] = "";
        rowValues[i] = "";
        rowFilters[i] = static_cast<short>(filter);
        rowMaxLengths[i] = static_cast<short>(maximum);
        rowCaseModes[i] = 0;
        rowPasswords[i] = 0;
    }
    inputFormOpen = 1;
    formDrag.on = 0;
    // The form holds 25 rows; a server-driven window asking for more would
    // otherwise scroll past them.
    inputFormRows = std::clamp(rows, 2, kFormRowSlots);
    formAction = action;
    formTitle = std::move(title);
    formText = std::move(text);
    formTopRow = 0;
    formThumbOffset = 0;
    formUpHeld = formDownHeld = 0;
    formThumbDrag = 0;
    // A shorter form may have been left lower than this one is allowed to be, so the old position
    // is pulled up to the new limit.
    inputFormTop = std::min(inputFormTop, FormTopLimit(inputFormRows));
    if (Edits* boxes = Boxes()) {
        const int width = inputFormRows < 6 ? 170 : 145;  // room for the scroll bar
        for (int k = 0; k < kFormVisibleRows; ++k) {
            // Rows 3 to 5 only when the form has them.
            if (k >= 2 && inputFormRows <= k) break;
            // The count is at least 2 after the clamp, so the first two fields exist in every
            // form. With 3 rows, k = 0, 1 and 2 get a field and the loop ends at k = 3.
            AddFormEdit(kFirstFormEdit + k, kFormRowOffsets[k], width, filter, maximum);
        }
        boxes->FocusEdit(kFirstFormEdit);
    }
    Redraw();
}

// Dereferences Boxes() without a test, so the caller must have checked that the edit list exists,
// as OpenInputForm does.
void GameController::AddFormEdit(int id, int offset, int width, int filter, int maximum) {
    Edits& boxes = *Boxes();
    AddBoxEdit(boxes, id, kFormScreen, inputFormLeft + kFormEditColumn, inputFormTop + offset, width);
    boxes.SetCharFilter(id, filter);
    boxes.SetMaxLength(id, maximum);
}

void GameController::AddInputFormRow(AnsiString label, AnsiString value, short filter, short maximum, short caseMode,
                                     char password) {
    // An empty label marks a free slot, so a row added with an empty label would be overwritten by
    // the next one.
    int row = 0;
    while (row < kFormRowSlots && rowLabels[row].Length() != 0) ++row;
    // With every slot taken the row is dropped without notice.
    if (row == kFormRowSlots) return;
    rowLabels[row] = std::move(label);
    rowValues[row] = std::move(value);
    rowFilters[row] = filter;
    rowMaxLengths[row] = maximum;
    rowCaseModes[row] = caseMode;
    rowPasswords[row] = password != 0 ? 1 : 0;
    // Reloads all five visible fields from the stored values. Text typed but not yet saved with
    // SaveInputFormRows would be replaced, so rows belong in the form before the player types.
    if (row < kFormVisibleRows && formTopRow == 0) ShowInputFormRows(0);
}

// Rebinds the fixed set of five fields to the rows from top on. The fields hold the only copy of
// what was typed, so the scrolling methods call SaveInputFormRows first, while formTopRow still
// names the old rows.
void GameController::ShowInputFormRows(int top) {
    formTopRow = std::clamp(top, 0, kFormRowSlots - kFormVisibleRows);
    Edits* boxes = Boxes();
    if (boxes == nullptr) return;
    for (int k = 0; k < kFormVisibleRows; ++k) {
        const int row = formTopRow + k;
        const int id = kFirstFormEdit + k;
        boxes->SetText(id, rowValues[row]);
        boxes->SetMaxLength(id, rowMaxLengths[row]);
        boxes->SetCharFilter(id, rowFilters[row]);
        boxes->SetCaseMode(id, rowCaseModes[row]);
        boxes->SetPasswordMode(id, rowPasswords[row]);
        if (rowMaxLengths[row] <= 3) boxes->SetAllowSpaces(id, 0);
    }
}

void GameController::SaveInputFormRows() {
    Edits* boxes = Boxes();
    if (boxes == nullptr) return;
    // Only the rows the form shows have boxes; the others keep their values.
    const int shown = std::min(kFormVisibleRows, inputFormRows);
    for (int k = 0; k < shown && formTopRow + k < kFormRowSlots; ++k)
        rowValues[formTopRow + k] = boxes->GetText(kFirstFormEdit + k);
}

// Callers must have made sure that there are more than five rows, since the divisor is the number
// of hidden rows. With 10 rows, top row 5 gives 5 * travel / 5, the full travel.
void GameController::SetThumbFromTopRow() {
    formThumbOffset = formTopRow * kThumbTravel / (inputFormRows - kFormVisibleRows);
}

void GameController::InputFormScrollUp() {
    if (inputFormRows <= kFormVisibleRows || formTopRow <= 0) return;
    // Save, show, thumb: saving needs the old top row, and the thumb is worked out from the new
    // one.
    SaveInputFormRows();
    ShowInputFormRows(formTopRow - 1);
    SetThumbFromTopRow();
}

void GameController::InputFormScrollDown() {
    // The last top row leaves the final five rows visible: with 10 rows scrolling stops at 5.
    if (inputFormRows <= kFormVisibleRows || formTopRow >= inputFormRows - kFormVisibleRows) return;
    SaveInputFormRows();
    ShowInputFormRows(formTopRow + 1);
    SetThumbFromTopRow();
}

void GameController::InputFormDragThumb(int y) {
    if (formThumbDrag == 0 || inputFormRows <= kFormVisibleRows) return;
    // Taking off the grab distance keeps the thumb under the point where it was pressed instead of
    // jumping to the pointer.
    formThumbOffset = std::clamp(y - formThumbGrab - inputFormTop, 0, kThumbTravel);
    // The inverse of SetThumbFromTopRow. Division rounds down, so the last page is reached only at
    // full travel; with 10 rows the top row then is 5.
    const int top = (inputFormRows - kFormVisibleRows) * formThumbOffset / kThumbTravel;
    if (top == formTopRow) return;
    // What was typed into the rows scrolled away is kept, as the arrows keep it.
    SaveInputFormRows();
    ShowInputFormRows(top);
}

void GameController::CloseInputForm() {
    inputFormOpen = 0;
    if (Edits* boxes = Boxes()) {
        for (int k = kFormVisibleRows - 1; k >= 0; --k) boxes->RemoveEdit(kFirstFormEdit + k);
        boxes->FocusEdit(kChatEdit);
        boxes->inputEnabled = 1;
    }
    Redraw();
}

// The inventory is released before the field is removed. The typing argument decides whether the
// keyboard is enabled once the focus is back on the chat line.
void GameController::CloseAmountBox(bool typing) {
    if (MainForm != nullptr && MainForm->AnimationController != nullptr) {
        InventoryController& inventory = *MainForm->AnimationController->panelOwner->inventory;
        // Mended: the box opened for a stack or a deposit left the inventory
        // waiting for it, and its clicks were refused from then on.
        inventory.ready = 1;
        inventory.hoverColumn = inventory.hoverRow = -1;
        // The stack the box was for may have changed.
        inventory.MarkItemsDirty();
        inventory.MarkHoverDirty();
    }
    amountBoxOpen = 0;
    if (Edits* boxes = Boxes()) {
        boxes->RemoveEdit(kAmountEdit);
        boxes->FocusEdit(kChatEdit);
        boxes->inputEnabled = typing ? 1 : 0;
    }
    Redraw();
}

// The stored action, subject and detail describe what the chosen amount is for. The slider starts
// at the left end, which MouseMoveAmount maps to 1, matching the field's initial text.
void GameController::OpenAmountBox(int action, int maximum, int subject, int detail) {
    amountBoxOpen = 1;
    amountDrag.on = 0;
    amountSubject = subject;
    amountDetail = detail;
    amountAction = action;
    amountMaximum = maximum;
    sliderOffset = 0;
    // -1 means no tile belongs to the request. It also wipes a tile left from an earlier box.
    amountTileX = amountTileY = -1;
    if (Edits* boxes = Boxes()) {
        AddBoxEdit(*boxes, kAmountEdit, kBoxScreen, amountBoxLeft + 158, amountBoxTop + 94, 72);
        boxes->SetNumericRange(kAmountEdit, 1, maximum);
        boxes->SetText(kAmountEdit, "1");
        boxes->SetMaxLength(kAmountEdit, 8);
    }
    Redraw();
}

void GameController::OpenAmountBoxAtTile(int action, int maximum, int subject, int detail, int tileX, int tileY) {
    // Must come first, because OpenAmountBox resets the tile to -1.
    OpenAmountBox(action, maximum, subject, detail);
    amountTileX = tileX;
    amountTileY = tileY;
}

void GameController::OpenPlayerMenu(int x, int y, int id, AnsiString name) {
    playerMenuName = std::move(name);
    playerMenuPlayer = id;
    playerMenuRow = -1;
    playerMenuOpen = 1;
    const morvane::gfx::Rect view = GameGraphics::kViewRect;
    // The menu opens 20 pixels right of and 20 above the pointer, but at least 4 pixels inside the
    // view's left and top edges.
    playerMenuX = std::max(x + 20, view.left + 4);
    playerMenuY = std::max(y - 20, view.top + 4);
    // Flips the menu to the pointer's other side when its 100 pixels would not fit: a left edge at
    // x + 20 becomes x - 114, so the menu ends 14 pixels left of the pointer. At the bottom it is
    // only moved up.
    if (view.right < playerMenuX + 100) playerMenuX -= 134;
    if (view.bottom < playerMenuY + 148) playerMenuY = view.bottom - 148;
    Redraw();
}

void GameController::ClosePlayerMenu() {
    playerMenuPlayer = -1;
    playerMenuRow = -1;
    playerMenuOpen = 0;
    Redraw();
}

// --- pointer ------------------------------------------------------------------

void GameController::MouseDown(int x, int y) {
    // Records the distance from the box's corner to the pointer. MoveDragged subtracts it again,
    // so the box keeps its place under the pointer.
    auto startDrag = [x, y](Drag& drag, int left, int top, const Area& area) {
        if (!area.Holds(x - left, y - top)) return;
        drag.on = 1;
        drag.grabX = x - left;
        drag.grabY = y - top;
    };
    // An open message or input box takes the press even when it misses the box, so nothing below
    // it reacts. The order matches MouseMove; change both together.
    if (messageBoxOpen != 0) return startDrag(messageDrag, messageBoxLeft, messageBoxTop, kMessageBoxArea);
    if (largeBoxOpen != 0) return startDrag(largeDrag, largeBoxLeft, largeBoxTop, kLargeBoxArea);
    if (inputBoxOpen != 0) return startDrag(inputDrag, inputBoxLeft, inputBoxTop, kInputBoxArea);
    // A press that does not hit the thumb goes on to the amount box if that is open as well.
    if (inputFormOpen != 0 && MouseDownForm(x, y)) return;
    if (amountBoxOpen != 0) MouseDownAmount(x, y);
}

// True when the press went to the thumb and ends there.
bool GameController::MouseDownForm(int x, int y) {
    const int dx = x - inputFormLeft, dy = y - inputFormTop;
    // The scroll bar exists only with more rows than the five fields, the same limit that narrows
    // the fields to 145 in OpenInputForm.
    if (inputFormRows >= 6) {
        if (Area{kScrollLeft, kScrollRight, formThumbOffset + 85, formThumbOffset + 100}.Holds(dx, dy)) {
            formThumbDrag = 1;
            // Equals the pointer's row less the form's top and the thumb's offset, which is the
            // exact term InputFormDragThumb subtracts.
            formThumbGrab = y - (inputFormTop + formThumbOffset);
            return true;
        }
        if (kUpArrow.Holds(dx, dy)) {
            formUpHeld = 1;
            formArrowDelay = kArrowRepeatDelay;
            InputFormScrollUp();
        } else if (kDownArrow.Holds(dx, dy)) {
            formDownHeld = 1;
            formArrowDelay = kArrowRepeatDelay;
            InputFormScrollDown();
        }
    }
    const int top = inputFormRows < kFormVisibleRows ? kFormRowHeight * (inputFormRows - kFormVisibleRows) : 0;
    if (Area{0, 330, top, top + 240}.Holds(dx, dy)) {
        formDrag.on = 1;
        formDrag.grabX = dx;
        formDrag.grabY = dy;
    }
    return false;
}

void GameController::MouseDownAmount(int x, int y) {
    const int dx = x - amountBoxLeft, dy = y - amountBoxTop;
    // The knob is tested before the box because it lies inside the box's area; otherwise a press
    // on it would drag the whole box.
    if (Area{sliderOffset + 25, sliderOffset + 40, 97, 111}.Holds(dx, dy)) {
        sliderDrag = 1;
        // Pressing at dx 30 with the knob at offset 0 stores 5; moving to dx 50 then gives 50 - 5
        // - 25 = 20 as the new offset.
        sliderGrab = dx - (sliderOffset + 25);
    } else if (kAmountBoxArea.Holds(dx, dy)) {
        amountDrag.on = 1;
        amountDrag.grabX = dx;
        amountDrag.grabY = dy;
    }
}

// Returns false without touching the position when no drag is running, so callers can place fields
// or redraw only when needed. Left and top are references to the box's own fields.
bool GameController::MoveDragged(Drag& drag, int& left, int& top, int x, int y, int maxX, int maxY) {
    if (drag.on == 0) return false;
    left = ClampEdge(x - drag.grabX, 10, maxX);
    top = ClampEdge(y - drag.grabY, 8, maxY);
    return true;
}

void GameController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    // The topmost open box takes the movement whether or not it is being dragged, so no hover
    // changes behind it.
    if (messageBoxOpen != 0) {
        if (MoveDragged(messageDrag, messageBoxLeft, messageBoxTop, x, y, 340, 184)) Redraw();
        return;
    }
    if (largeBoxOpen != 0) {
        if (MoveDragged(largeDrag, largeBoxLeft, largeBoxTop, x, y, 340, 120)) Redraw();
        return;
    }
    if (inputBoxOpen != 0) {
        if (!MoveDragged(inputDrag, inputBoxLeft, inputBoxTop, x, y, 365, 161)) return;
        if (Edits* boxes = Boxes()) boxes->SetPosition(kInputEdit, inputBoxLeft + 43, inputBoxTop + 73);
        Redraw();
        return;
    }
    if (inputFormOpen != 0) {
        MouseMoveForm(x, y);
    } else if (amountBoxOpen != 0) {
        MouseMoveAmount(x, y);
    } else if (playerMenuOpen != 0) {
        playerMenuRow = -1;
        // Rows are 15 pixels high from 17 below the menu's top. The accepted rows run from 14 to
        // 130: 14 gives -3 / 15, which truncates to 0, 32 gives 1 and 130 gives 113 / 15 = 7. The
        // result therefore stays within 0 to 7, or -1 outside.
        if (x > playerMenuX + 12 && x < playerMenuX + 92 && y > playerMenuY + 13 && y < playerMenuY + 131)
            playerMenuRow = (y - playerMenuY - 17) / 15;
    } else {
        return;
    }
    Redraw();
}

void GameController::MouseMoveForm(int x, int y) {
    // The thumb follows only while the pointer is within the track, sideways as well; outside it
    // the thumb stays where it was until the pointer comes back or the button is released.
    if (formThumbDrag != 0 && kThumbTrack.Holds(x - inputFormLeft, y - inputFormTop)) InputFormDragThumb(y);
    if (MoveDragged(formDrag, inputFormLeft, inputFormTop, x, y, 300, FormTopLimit(inputFormRows))) PlaceFormEdits();
    // Worked out after the move, since the drag may have changed the form's corner.
    const int dx = x - inputFormLeft, dy = y - inputFormTop;
    formUpHover = kUpArrow.Holds(dx, dy) ? 1 : 0;
    formDownHover = kDownArrow.Holds(dx, dy) ? 1 : 0;
}

void GameController::PlaceFormEdits() {
    Edits* boxes = Boxes();
    if (boxes == nullptr) return;
    for (int k = kFormVisibleRows - 1; k >= 0; --k)
        boxes->SetPosition(kFirstFormEdit + k, inputFormLeft + kFormEditColumn, inputFormTop + kFormRowOffsets[k]);
}

void GameController::MouseMoveAmount(int x, int y) {
    const int dx = x - amountBoxLeft, dy = y - amountBoxTop;
    knobHover = Area{sliderOffset + 25, sliderOffset + 40, 97, 111}.Holds(dx, dy) ? 1 : 0;
    Edits* boxes = Boxes();
    if (sliderDrag != 0) {
        // With a maximum of 1 or less there is no range to slide over, so the knob stays at the
        // left and the amount at 1.
        if (amountMaximum < 2) {
            sliderOffset = 0;
            if (boxes != nullptr) boxes->SetText(kAmountEdit, "1");
            return;
        }
        sliderOffset = std::clamp(dx - sliderGrab - 25, 0, kSliderTravel);
        // In 64 bits: a maximum near the top of int times the knob's travel
        // would overflow.
        const long long amount = (static_cast<long long>(amountMaximum) - 1) * sliderOffset / kSliderTravel + 1;
        // The left end gives 0 + 1 = 1 and full travel gives (maximum - 1) + 1, the maximum. The
        // result lies between the two, so the cast back to int loses nothing.
        if (boxes != nullptr) boxes->SetText(kAmountEdit, System::AnsiString(static_cast<int>(amount)));
        return;
    }
    // 158 and 94 are the same field offsets that OpenAmountBox uses and have to change with them.
    if (MoveDragged(amountDrag, amountBoxLeft, amountBoxTop, x, y, 365, 139) && boxes != nullptr)
        boxes->SetPosition(kAmountEdit, amountBoxLeft + 158, amountBoxTop + 94);
}

// Ends every kind of drag and held arrow without asking which box is open, so a drag cannot
// outlive the button when another box opened in between.
void GameController::MouseUp() {
    messageDrag.on = largeDrag.on = amountDrag.on = inputDrag.on = formDrag.on = 0;
    formThumbDrag = 0;
    formUpHeld = formDownHeld = 0;
    sliderDrag = 0;
}

void GameController::CenterViewOnPlayer(int id) {
    if (MainForm == nullptr || MainForm->MapController == nullptr || MainForm->Players == nullptr) return;
    // The scroll offsets follow the centre at the map's next animation step.
    MainForm->MapController->SetCenterX(MainForm->Players->GetX(id));
    MainForm->MapController->SetCenterY(MainForm->Players->GetY(id));
}

// --- the player's actions ------------------------------------------------------

namespace {

// Tile-object kinds of the cells the player walks into or stands on.
constexpr int kLastChairKind = 6;
constexpr int kDoorKind = 7;
constexpr int kChestKind = 8;
constexpr int kBoardKind = 14;  // the ninth board; kinds 19 to 26 are boards 0 to 7
constexpr int kLockerKind = 15;
constexpr int kFirstBoardKind = 19;
constexpr int kLastBoardKind = 26;
constexpr int kJukeboxKind = 27;
constexpr int kJumpKind = 28;
constexpr int kWaterKind = 29;  // a splash on every step and swing there
constexpr int kSpotKind = 31;   // standing here too long ends the connection
constexpr int kSplashEffect = 8;

// The steps the delays of the screen flow run for.
constexpr int kFloorSitDelay = 4;
constexpr int kChairSitDelay = 4;
constexpr int kChairStandDelay = 8;
constexpr int kEmoteDelay = 4;

// More swings than these without a step in between are refused.
constexpr int kMaxAttacksWithoutStep = 10001;

// Idle: an emote every half minute after five minutes, and, with idle logout
// on, warnings from half an hour on and the logout at 35 minutes.
constexpr int kIdleEmoteFrom = 2500;
constexpr int kIdleEmoteEvery = 250;
constexpr int kIdleEmote = 8;
constexpr int kIdleWarnAbove = 14999;
constexpr int kIdleWarnEvery = 500;
constexpr int kIdleSecondWarnAt = 30;
constexpr int kIdleLogoutAt = 17500;

constexpr int kSpotCountdownSteps = 130;
constexpr int kSpotDisconnectAt = 30;
constexpr int kSpotBalloonAt = 71;

// Pushing: the notice in the fifth step against the same player, the walk
// through him in the 44th.
constexpr int kPushNoticeAt = 4;
constexpr int kPushThroughFrom = 43;

// Status-line kinds and sounds.
constexpr int kNoticeKind = 2;
constexpr int kRefusalKind = 3;
constexpr int kIdleKind = 1;
constexpr int kLockedSound = 25;
constexpr int kGhostStepSound = 30;
constexpr int kSplashSound = 33;
constexpr int kSpotSound = 34;
constexpr int kNoAmmoSound = 37;
constexpr int kIdleLogoutSound = 3;

// The actions need the world and the connection; a form without them (the
// menus' tests, a start-up that failed half-way) ignores them.
bool WorldReady() {
    // The short helpers below dereference these members without a test, so each action asks this
    // first. Config, Npcs, ItemValues, the texts and the sounds are not covered; they are tested
    // where they are used.
    return MainForm != nullptr && MainForm->AnimationController != nullptr && MainForm->MapController != nullptr &&
           MainForm->Players != nullptr && MainForm->Client != nullptr;
}

AnimationController& Flow() { return *MainForm->AnimationController; }
MapController& Map() { return *MainForm->MapController; }
Players& World() { return *MainForm->Players; }
int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }
PacketOperator& Requests() { return MainForm->Client->Requests(); }
InterfaceController* Panels() { return MainForm->AnimationController->panelOwner; }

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

void Status(int kind, const System::AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

void CancelSpell() {
    if (InterfaceController* panels = Panels()) panels->spells->CancelCast();
}

System::AnsiString KeyName(int key) {
    return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetKeyName(key) : System::AnsiString();
}

bool HoldsKey(int key) {
    InterfaceController* panels = Panels();
    return panels != nullptr && panels->inventory->HasKey(key);
}

// A locked door or chest: the key's name on the status line, a box, a sound.
void RefuseLocked(int text, int dialog, int key) {
    // The key's name comes from the item values; without them the line ends after the dash.
    Status(kRefusalKind, Text(text) + " - " + KeyName(key));
    Flow().game->ShowMessageBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(dialog, false),
                                DialogText(dialog, true));
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
    Sound(kLockedSound);
}

void ClosePlayerMenuIfOpen(GameController& game) {
    if (game.playerMenuOpen == 0) return;
    game.ClosePlayerMenu();
    MainForm->viewportRedraw = 1;
}

int PlayerLevel() {
    InterfaceController* panels = Panels();
    return panels != nullptr ? panels->status->level : 0;
}

// The refusals shared by sitting, standing and the chair.
bool SitRefused(int id) {
    const Players& p = World();
    return Flow().IsSitDelayed() || Map().IsActionBlocked() || Map().IsScrolling() || p.IsWalking(id) ||
           p.IsCasting(id) || p.IsAttacking(id);
}

// The neighbour of a cell in a direction.
void Step(int direction, int& x, int& y) {
    // Direction 0 is down, 1 left, 2 up and 3 right: direction 2 from (10, 10) gives (10, 9). The
    // index is not checked here, so the caller must pass 0 to 3.
    static constexpr int kDx[4] = {0, -1, 0, 1};
    static constexpr int kDy[4] = {1, 0, -1, 0};
    x += kDx[direction];
    y += kDy[direction];
}

}  // namespace

// A call ends in a turn on the spot, the use of a blocked cell, a note of the player in the way
// for TickPush, a real step, or nothing. Only the real step starts the scroll and reports a new
// cell to the server.
void GameController::Walk(int direction) {
    // Reset before the checks, so a refused key press still counts as activity.
    idleTimer = 0;
    if (!WorldReady()) return;
    const int id = OwnId();
    Players& players = World();
    MapController& map = Map();
    if (!players.HasPlayer(id) || map.IsActionBlocked() || Flow().IsWalkingBlocked() || players.IsCasting(id) ||
        players.IsAttacking(id) || players.IsSittingOnChair(id) || players.IsSittingOnFloor(id))
        return;
    ClosePlayerMenuIfOpen(*this);

    // A followed route turns and steps at once: its step must not cost a turn.
    if (direction != players.GetDirection(id) && !map.IsCursorUpdatePending()) {
        // Changing direction takes a call of its own: the player turns, the server hears of it,
        // and the short block keeps the next call from stepping at once.
        CancelSpell();
        players.HideTextLabel(id);
        players.SetDirection(id, direction);
        Requests().SendFace(direction);
        map.BlockActionsBriefly();
        return;
    }

    const int fromX = players.GetX(id), fromY = players.GetY(id);
    // A jump cell counts on the way out as well as on the way in, so its kind is read before the
    // step.
    const bool leavesJump = map.GetTileSpec(fromX, fromY) == kJumpKind;
    switch (direction) {
        case 0:
            if (map.GetCenterY() >= map.GetHeight()) return;
            break;
        case 1:
            if (map.GetCenterX() < 1) return;
            break;
        case 2:
            if (map.GetCenterY() < 1) return;
            break;
        case 3:
            if (map.GetCenterX() >= map.GetWidth()) return;
            break;
        default:
            // Rejects any other direction before Step uses it as an array index.
            return;
    }
    int x = fromX, y = fromY;
    Step(direction, x, y);
    if (map.IsScrolling()) return;
    // While the countdown runs, the cell that started it cannot be entered again, so stepping off
    // and straight back is refused.
    if (spotCountdown > 0 && x == spotX && y == spotY) return;

    if (map.IsBlocked(x, y) && ghostWalk == 0) {
        UseBlockedCell(x, y);
        return;
    }

    const int warpLevel = map.GetWarpLevel(x, y);
    // Ghost walking does not lift this: a level too low for the warp stops the step either way.
    if (warpLevel > PlayerLevel()) {
        map.BlockActionsBriefly();
        Status(kRefusalKind, Text(29) + " - LVL " + System::AnsiString(warpLevel));
        return;
    }
    if (ghostWalk == 0 && players.HasPlayerAt(x, y)) {
        // The game step's tick decides whether holding on pushes through.
        pushDirection = direction;
        pushTargetX = x;
        pushTargetY = y;
        // A player on a spot cell is not recorded, so TickPush does not count against him and he
        // cannot be pushed through.
        if (map.GetTileSpec(x, y) != kSpotKind) blockingPlayer = players.FindPlayerAt(x, y);
        return;
    }
    // Npcs block the way unless ghost walking is on or the configuration has the always-ghost
    // setting. Without a configuration they block.
    if (ghostWalk == 0 && MainForm->Npcs != nullptr && MainForm->Npcs->HasNpcAt(x, y) &&
        !(MainForm->Config != nullptr && MainForm->Config->GetAlwaysGhost()))
        return;

    const int targetKind = map.GetTileSpec(x, y);
    const bool jumps = leavesJump || targetKind == kJumpKind;
    // A jump replaces the walk animation; the two are not started together. Scrolling, the counter
    // and the report to the server are the same for both.
    if (jumps) players.StartJump(id, x, y, direction);
    if (targetKind == kWaterKind) {
        players.StartEffect(id, kSplashEffect);
        Sound(kSplashSound);
    }
    if (!jumps) players.StartWalk(id, x, y, direction);
    CancelSpell();
    players.HideTextLabel(id);
    map.StartScroll(direction);
    // A real step gives Attack its full allowance of swings back.
    attackCounter = 0;
    // The server is told the cell stepped onto, not the one left.
    if (ghostWalk != 0) {
        Sound(kGhostStepSound);
        Requests().SendWalkNoWall(direction, x, y);
    } else {
        Requests().SendWalk(direction, x, y);
    }
}

// Walking into a blocked cell uses what stands there; all but a door then
// hold the walking keys back for a while.
bool GameController::UseBlockedCell(int x, int y) {
    MapController& map = Map();
    AnimationController& flow = Flow();
    const int kind = map.GetUsableTileSpec(x, y);
    if (kind < 0 || flow.IsTileUseDelayed()) return false;
    // Started before the handlers run, so holding the key against a locked door does not open a
    // new refusal box on each call.
    flow.StartTileUseDelay();
    if (TryOpenDoor(x, y, kind)) return true;
    // Each handler tests the kind itself and returns false when it is not its own, so the chain
    // stops at the first match. Walking is held back even if none matches.
    TryOpenChest(x, y, kind) || TryOpenLocker(x, y, kind) || TryOpenBoard(x, y, kind) || TryOpenJukebox(x, y, kind) ||
        TrySitOnChair(x, y, kind);
    flow.BlockWalking();
    return true;
}

bool GameController::TryOpenDoor(int x, int y, int kind) {
    if (kind != kDoorKind) return false;
    const int key = Map().GetDoorKey(x, y);
    // A negative key means no usable door here, 0 a door without a lock, and a positive number the
    // key the player must hold.
    if (key < 0) return false;
    if (key > 0 && !HoldsKey(key)) {
        RefuseLocked(115, 44, key);
        return true;
    }
    Requests().SendOpenDoor(x, y);
    Map().BlockActionsBriefly();
    return true;
}

bool GameController::TryOpenChest(int x, int y, int kind) {
    if (kind != kChestKind) return false;
    const int key = Map().GetChestKey(x, y);
    // Only a positive key locks a chest; 0 and negative values go straight to the request.
    if (key > 0 && !HoldsKey(key)) {
        RefuseLocked(114, 43, key);
        return true;
    }
    Requests().RequestChestOpen(Windows::TPoint{x, y});
    return true;
}

bool GameController::TryOpenLocker(int x, int y, int kind) {
    if (kind != kLockerKind) return false;
    Flow().StartTileUseDelay();
    Requests().RequestLockerOpen(Windows::TPoint{x, y});
    return true;
}

bool GameController::TryOpenBoard(int, int, int kind) {
    if (kind == kBoardKind) {
        Requests().RequestBoardOpen(8);
        return true;
    }
    if (kind < kFirstBoardKind || kind > kLastBoardKind) return false;
    // Kind 21, for example, asks for board 2. Board 8 has its own kind outside this run and is
    // handled above.
    Requests().RequestBoardOpen(kind - kFirstBoardKind);
    return true;
}

bool GameController::TryOpenJukebox(int x, int y, int kind) {
    if (kind != kJukeboxKind) return false;
    Requests().RequestJukeboxOpen(Windows::TPoint{x, y});
    return true;
}

bool GameController::TrySitOnChair(int x, int y, int kind) {
    if (kind < 0 || kind > kLastChairKind) return false;
    Map().BlockActionsBriefly();
    Flow().StartTileUseDelay();
    Flow().StartSitDelay(kChairSitDelay);
    Requests().SendChairSit(x, y);
    return true;
}

void GameController::Attack(char localOnly, int direction) {
    idleTimer = 0;
    if (!WorldReady()) return;
    const int id = OwnId();
    Players& players = World();
    MapController& map = Map();
    // A swing is refused while any other movement or action of the player is running, including a
    // sit delay or the scroll of the last step.
    if (!players.HasPlayer(id) || map.IsActionBlocked() || Flow().IsSitDelayed() || map.IsScrolling() ||
        players.IsWalking(id) || players.IsCasting(id) || players.IsAttacking(id) || players.IsSittingOnChair(id) ||
        players.IsSittingOnFloor(id))
        return;

    // A bow needs arrows in the back slot.
    if (MainForm->ItemValues != nullptr && Flow().paperdoll != nullptr) {
        const int* worn = Flow().paperdoll->ownEquipment;
        const ItemValue* weapon = MainForm->ItemValues->FindById(worn[PaperdollController::kWeapon]);
        // The shield slot also holds back items, which is why the arrows are looked up there. An
        // empty slot finds no item and counts as having none.
        const ItemValue* back = MainForm->ItemValues->FindById(worn[PaperdollController::kShield]);
        if (weapon != nullptr && weapon->UsesBowAmmo() && (back == nullptr || !back->IsBackItem())) {
            Status(kRefusalKind, Text(425));
            Sound(kNoAmmoSound);
            return;
        }
    }
    // Tested before the increment, so a counter of 10001 still passes and 10002 is refused until
    // Walk sets it back to 0.
    if (attackCounter > kMaxAttacksWithoutStep) return;

    const int facing = players.GetDirection(id);
    int towards = facing;
    if (direction >= 0) {
        towards = direction;
        // A negative direction means strike the way the player faces. A different one is reported
        // first, so the server knows the facing before the attack arrives.
        if (direction != facing) Requests().SendFace(direction);
    }
    if (map.GetTileSpec(players.GetX(id), players.GetY(id)) == kWaterKind) {
        players.StartEffect(id, kSplashEffect);
        Sound(kSplashSound);
    }
    ++attackCounter;
    CancelSpell();
    players.HideTextLabel(id);
    // The stamina is the server's: one lower, but never below the int range.
    if (InterfaceController* panels = Panels())
        panels->status->SetStamina(std::max(panels->status->stamina, INT_MIN + 1) - 1, 0);
    players.StartAttack(id, towards, localOnly);
    // localOnly holds back the attack request alone; the animation, the stamina and a change of
    // facing are handled the same.
    if (localOnly == 0) Requests().SendAttack(towards);
}

// Returns whether the player sat before the call, also when the change is refused. The sitting
// state itself is not changed here, only requested from the server.
bool GameController::ToggleSit(int, int) {
    idleTimer = 0;
    if (!WorldReady()) return false;
    const int id = OwnId();
    Players& players = World();
    const bool sitting = players.IsSittingOnFloor(id);
    if (SitRefused(id)) return sitting;
    ClosePlayerMenuIfOpen(*this);
    Flow().StartSitDelay(kFloorSitDelay);
    if (sitting) {
        Requests().SendFloorStand();
    } else {
        CancelSpell();
        players.HideTextLabel(id);
        Requests().SendFloorSit(players.GetX(id), players.GetY(id));
    }
    Map().BlockActionsBriefly();
    return sitting;
}

void GameController::StandUp() {
    idleTimer = 0;
    if (!WorldReady()) return;
    const int id = OwnId();
    if (SitRefused(id) || !World().IsSittingOnFloor(id)) return;
    ClosePlayerMenuIfOpen(*this);
    Flow().StartSitDelay(kFloorSitDelay);
    Requests().SendFloorStand();
}

void GameController::SitOnChair(int x, int y) {
    idleTimer = 0;
    if (!WorldReady()) return;
    const int id = OwnId();
    Players& players = World();
    if (SitRefused(id)) return;
    // Already on a chair, the call means standing up, and the given cell is ignored. The delay is
    // 8 steps instead of 4.
    if (players.IsSittingOnChair(id)) {
        ClosePlayerMenuIfOpen(*this);
        Flow().StartSitDelay(kChairStandDelay);
        Requests().SendChairStand();
        Map().BlockActionsBriefly();
        return;
    }
    ClosePlayerMenuIfOpen(*this);
    const int kind = Map().GetUsableTileSpec(x, y);
    // Only chair kinds 0 to 6 that no player occupies are accepted, and a player sitting on the
    // floor has to stand up first.
    if (kind < 0 || kind > kLastChairKind || players.IsSittingOnFloor(id) || players.HasPlayerAt(x, y)) return;
    Flow().StartSitDelay(kChairSitDelay);
    CancelSpell();
    players.HideTextLabel(id);
    Requests().SendChairSit(x, y);
    Map().BlockActionsBriefly();
}

// Leaves idleTimer alone on purpose of its caller TickIdle: a reset here would let the idle emote
// at 2500 restart the count, and the idle logout would not be reached.
void GameController::PlayEmote(int emote) {
    if (!WorldReady()) return;
    const int id = OwnId();
    const Players& players = World();
    if (Flow().IsEmoteDelayed() || players.IsEmoting(id) || players.IsWalking(id) || players.IsCasting(id) ||
        players.IsAttacking(id) || players.HasBalloon(id))
        return;
    World().StartEmote(id, emote);
    Requests().SendEmote(emote);
    Flow().StartEmoteDelay(kEmoteDelay);
}

// Tests only that the world is ready, so whether a cast is allowed has to be settled before the
// call. The facing is read once so that the animation and the request agree.
void GameController::CastUntargetedSpell(int spell) {
    idleTimer = 0;
    if (!WorldReady()) return;
    const int id = OwnId();
    const int facing = World().GetDirection(id);
    World().StartSpellCast(id, facing);
    Requests().SendSpellCastDirectional(facing, spell);
}

void GameController::StartSpotCountdown(int x, int y) {
    if (!WorldReady()) return;
    const MapController& map = Map();
    // The cell itself or one of its four direct neighbours has to be of the spot kind; diagonal
    // cells do not count.
    const bool beside = map.GetTileSpec(x, y) == kSpotKind || map.GetTileSpec(x - 1, y) == kSpotKind ||
                        map.GetTileSpec(x + 1, y) == kSpotKind || map.GetTileSpec(x, y - 1) == kSpotKind ||
                        map.GetTileSpec(x, y + 1) == kSpotKind;
    if (!beside) return;
    // A further call starts the full count again and moves the watched cell.
    spotCountdown = kSpotCountdownSteps;
    spotX = x;
    spotY = y;
}

int GameController::ToggleGhostWalk() {
    const int level = MainForm != nullptr && MainForm->Client != nullptr ? MainForm->Client->GetAdminLevel() : 0;
    // Needs a level of 3 or more. The level is returned whether or not anything was toggled, so
    // the caller can tell a refusal from it.
    if (level > 2) ghostWalk = ghostWalk != 0 ? 0 : 1;
    return level;
}

// The total is (1.1 * level) cubed times 100, cut to a whole number: level 1 gives 133 and level 2
// gives 1064. Level 252 gives about 2.130 billion, the last to fit an int.
int GameController::GetExperienceForLevel(int level) {
    if (level <= 0) return 0;
    // From level 253 on the total no longer fits: it is held at the largest
    // value instead of wrapping to a negative one.
    const double total = std::pow(1.1 * level, 3) * 100;
    // The comparison is made in double, before the cast, because converting a value too large for
    // int is undefined.
    return total >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(total);
}

// Runs outside the game screen have no effect. The form's arrows are ticked even when the world is
// not ready, since they need only the edit fields.
void GameController::Tick() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr ||
        MainForm->AnimationController->GetScreenMode() != ScreenModes::kGame)
        return;
    if (WorldReady()) {
        TickIdle();
        TickSpotCountdown();
        TickPush();
    }
    TickInputForm();
}

void GameController::TickIdle() {
    ++idleTimer;
    if (idleTimer >= kIdleEmoteFrom && idleTimer % kIdleEmoteEvery == 0) PlayEmote(kIdleEmote);
    if (MainForm->Config == nullptr || !MainForm->Config->GetIdleDisconnect() || idleTimer <= kIdleWarnAbove) return;
    // The first warning comes at 15000 and the second at 15030, then again every 500 steps. 17500
    // is a multiple of 500 as well, so the first text is shown once more just before the logout.
    if (idleTimer % kIdleWarnEvery == 0) Status(kIdleKind, Text(296));
    if (idleTimer % kIdleWarnEvery == kIdleSecondWarnAt) Status(kIdleKind, Text(297));
    if (idleTimer == kIdleLogoutAt) {
        idleTimer = 0;
        Sound(kIdleLogoutSound);
        if (InterfaceController* panels = Panels()) panels->Logout();
    }
}

bool GameController::IsOnSpot() const {
    const int id = OwnId();
    return World().GetX(id) == spotX && World().GetY(id) == spotY;
}

void GameController::TickSpotCountdown() {
    if (spotCountdown <= 0) return;
    // The old value is kept because the warnings test the count before the decrement and the
    // disconnect tests it after.
    const int old = spotCountdown--;
    // From a start of 130, old is 81 on the 50th tick and 41 on the 90th, so the warnings come ten
    // ticks apart. They are given only while the player is still on the recorded cell.
    if ((old == 81 || old == 71 || old == 61 || old == 51 || old == 41) && IsOnSpot()) {
        Sound(kSpotSound);
        if (old == kSpotBalloonAt) World().ShowBalloon(OwnId(), Text(318), 0);
        Status(kRefusalKind, Text(317));
    }
    // Reached on the 100th tick. If the player has left the cell nothing is closed, and the
    // remaining 30 ticks only keep Walk from stepping back onto it.
    if (spotCountdown == kSpotDisconnectAt && IsOnSpot() && MainForm->client != nullptr)
        MainForm->client->SetActive(false);
}

void GameController::TickPush() {
    // No walk ran into a player since the last tick, so the push is broken off.
    // previousBlockingPlayer is kept, so a new push against the same player counts 1 on its first
    // tick.
    if (blockingPlayer < 0) {
        pushCounter = 0;
        return;
    }
    if (blockingPlayer == previousBlockingPlayer) {
        ++pushCounter;
        if (pushCounter == kPushNoticeAt) Status(kNoticeKind, Text(279));
        const int id = OwnId();
        const Players& players = World();
        // Compared with >= so that a push held up by a running action goes through on the first
        // later tick that allows it, provided the key is still held.
        if (pushCounter >= kPushThroughFrom && !Map().IsActionBlocked() && !Flow().IsWalkingBlocked() &&
            !players.IsCasting(id) && !players.IsAttacking(id) && !players.IsSittingOnChair(id) &&
            !players.IsSittingOnFloor(id)) {
            Sound(kGhostStepSound);
            Map().StartScroll(pushDirection);
            // The blocked player's id goes along with the cell, both as Walk recorded them, so the
            // request names the player being passed.
            Requests().SendWalkGhost(pushDirection, pushTargetX, pushTargetY, blockingPlayer);
            World().StartWalk(id, pushTargetX, pushTargetY, pushDirection);
            pushCounter = 0;
        }
    } else {
        // The first tick against another player only records him with a count of 0, which puts
        // count 4 on the fifth tick in a row.
        pushCounter = 0;
    }
    previousBlockingPlayer = blockingPlayer;
    // Walk has to set this again before the next tick; that is how letting go of the key ends the
    // push.
    blockingPlayer = -1;
}
