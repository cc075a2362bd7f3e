#include "app/GameController.h"

#include <algorithm>

#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "interface/Edits.h"
#include "windows/GameGraphics.h"
#include "world/MapController.h"
#include "world/Players.h"

namespace {

// The form's rows on the screen, relative to its top edge.
constexpr int kFormRowOffsets[GameController::kFormVisibleRows] = {70, 93, 116, 139, 162};
constexpr int kFormEditColumn = 126;
constexpr int kFormRowHeight = 23;

// An inclusive rectangle relative to a box's corner.
struct Area {
    int left, right, top, bottom;
    constexpr bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

constexpr Area kMessageBoxArea{0, 290, 0, 125};
constexpr Area kLargeBoxArea{0, 290, 0, 189};
constexpr Area kInputBoxArea{0, 265, 0, 148};
constexpr Area kAmountBoxArea{0, 265, 0, 170};
// The form's scroll bar; the thumb's rows move with its offset.
constexpr int kScrollLeft = 284, kScrollRight = 299;
constexpr Area kUpArrow{kScrollLeft, kScrollRight, 71, 85};
constexpr Area kDownArrow{kScrollLeft, kScrollRight, 163, 177};
constexpr Area kThumbTrack{kScrollLeft, kScrollRight, 85, 160};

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

void GameController::Tick() {
    if (inputFormOpen == 0 || inputFormRows <= kFormVisibleRows) return;
    if (formArrowDelay > 0) {
        --formArrowDelay;
        return;
    }
    if (formUpHeld != 0) InputFormScrollUp();
    if (formDownHeld != 0) InputFormScrollDown();
}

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

void GameController::ClearAmountAndInputDrags() {
    amountDrag.on = 0;
    inputDrag.on = 0;
    sliderDrag = 0;
    amountLeftHover = amountRightHover = 0;
}

void GameController::ShowMessageBox(int type, int action, AnsiString title, AnsiString text) {
    largeBoxOpen = 0;
    messageBoxOpen = 1;
    messageDrag.on = 0;
    messageText = std::move(text);
    messageTitle = std::move(title);
    messageType = type;
    messageAction = action;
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
    if (action > 1)
        for (AnsiString& line : largeLines) line = "";
    largeType = type;
    largeAction = action;
    largeTitle = std::move(title);
    HideBoxEdits(false);
    ClearAmountAndInputDrags();
    Redraw();
}

void GameController::OpenInputBox(int action, AnsiString prompt, int filter, int maximum) {
    inputBoxOpen = 1;
    inputDrag.on = 0;
    inputPrompt = std::move(prompt);
    inputAction = action;
    inputSecondLine = "";
    if (Edits* boxes = Boxes()) {
        AddBoxEdit(*boxes, kInputEdit, kBoxScreen, inputBoxLeft + 43, inputBoxTop + 73, 178);
        boxes->SetCharFilter(kInputEdit, filter);
        boxes->SetMaxLength(kInputEdit, maximum);
        // Fourteen characters is a character name: no spaces in it.
        if (maximum == 14) {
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
        boxes->FocusEdit(kChatEdit);
        boxes->inputEnabled = 1;
    }
    Redraw();
}

int GameController::FormTopLimit(int rows) { return rows < kFormVisibleRows ? 184 - kFormRowHeight * rows : 69; }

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
    inputFormTop = std::min(inputFormTop, FormTopLimit(inputFormRows));
    if (Edits* boxes = Boxes()) {
        const int width = inputFormRows < 6 ? 170 : 145;  // room for the scroll bar
        for (int k = 0; k < kFormVisibleRows; ++k) {
            // Rows 3 to 5 only when the form has them.
            if (k >= 2 && inputFormRows <= k) break;
            AddFormEdit(kFirstFormEdit + k, kFormRowOffsets[k], width, filter, maximum);
        }
        boxes->FocusEdit(kFirstFormEdit);
    }
    Redraw();
}

void GameController::AddFormEdit(int id, int offset, int width, int filter, int maximum) {
    Edits& boxes = *Boxes();
    AddBoxEdit(boxes, id, kFormScreen, inputFormLeft + kFormEditColumn, inputFormTop + offset, width);
    boxes.SetCharFilter(id, filter);
    boxes.SetMaxLength(id, maximum);
}

void GameController::AddInputFormRow(AnsiString label, AnsiString value, short filter, short maximum, short caseMode,
                                     char password) {
    int row = 0;
    while (row < kFormRowSlots && rowLabels[row].Length() != 0) ++row;
    if (row == kFormRowSlots) return;
    rowLabels[row] = std::move(label);
    rowValues[row] = std::move(value);
    rowFilters[row] = filter;
    rowMaxLengths[row] = maximum;
    rowCaseModes[row] = caseMode;
    rowPasswords[row] = password != 0 ? 1 : 0;
    if (row < kFormVisibleRows && formTopRow == 0) ShowInputFormRows(0);
}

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

void GameController::SetThumbFromTopRow() {
    formThumbOffset = formTopRow * kThumbTravel / (inputFormRows - kFormVisibleRows);
}

void GameController::InputFormScrollUp() {
    if (inputFormRows <= kFormVisibleRows || formTopRow <= 0) return;
    SaveInputFormRows();
    ShowInputFormRows(formTopRow - 1);
    SetThumbFromTopRow();
}

void GameController::InputFormScrollDown() {
    if (inputFormRows <= kFormVisibleRows || formTopRow >= inputFormRows - kFormVisibleRows) return;
    SaveInputFormRows();
    ShowInputFormRows(formTopRow + 1);
    SetThumbFromTopRow();
}

void GameController::InputFormDragThumb(int y) {
    if (formThumbDrag == 0 || inputFormRows <= kFormVisibleRows) return;
    formThumbOffset = std::clamp(y - formThumbGrab - inputFormTop, 0, kThumbTravel);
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

void GameController::OpenAmountBox(int action, int maximum, int subject, int detail) {
    amountBoxOpen = 1;
    amountDrag.on = 0;
    amountSubject = subject;
    amountDetail = detail;
    amountAction = action;
    amountMaximum = maximum;
    sliderOffset = 0;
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
    playerMenuX = std::max(x + 20, view.left + 4);
    playerMenuY = std::max(y - 20, view.top + 4);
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
    auto startDrag = [x, y](Drag& drag, int left, int top, const Area& area) {
        if (!area.Holds(x - left, y - top)) return;
        drag.on = 1;
        drag.grabX = x - left;
        drag.grabY = y - top;
    };
    if (messageBoxOpen != 0) return startDrag(messageDrag, messageBoxLeft, messageBoxTop, kMessageBoxArea);
    if (largeBoxOpen != 0) return startDrag(largeDrag, largeBoxLeft, largeBoxTop, kLargeBoxArea);
    if (inputBoxOpen != 0) return startDrag(inputDrag, inputBoxLeft, inputBoxTop, kInputBoxArea);
    if (inputFormOpen != 0 && MouseDownForm(x, y)) return;
    if (amountBoxOpen != 0) MouseDownAmount(x, y);
}

// True when the press went to the thumb and ends there.
bool GameController::MouseDownForm(int x, int y) {
    const int dx = x - inputFormLeft, dy = y - inputFormTop;
    if (inputFormRows >= 6) {
        if (Area{kScrollLeft, kScrollRight, formThumbOffset + 85, formThumbOffset + 100}.Holds(dx, dy)) {
            formThumbDrag = 1;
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
    if (Area{sliderOffset + 25, sliderOffset + 40, 97, 111}.Holds(dx, dy)) {
        sliderDrag = 1;
        sliderGrab = dx - (sliderOffset + 25);
    } else if (kAmountBoxArea.Holds(dx, dy)) {
        amountDrag.on = 1;
        amountDrag.grabX = dx;
        amountDrag.grabY = dy;
    }
}

bool GameController::MoveDragged(Drag& drag, int& left, int& top, int x, int y, int maxX, int maxY) {
    if (drag.on == 0) return false;
    left = ClampEdge(x - drag.grabX, 10, maxX);
    top = ClampEdge(y - drag.grabY, 8, maxY);
    return true;
}

void GameController::MouseMove(int x, int y) {
    moves.Hear(x, y);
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
        if (x > playerMenuX + 12 && x < playerMenuX + 92 && y > playerMenuY + 13 && y < playerMenuY + 131)
            playerMenuRow = (y - playerMenuY - 17) / 15;
    } else {
        return;
    }
    Redraw();
}

void GameController::MouseMoveForm(int x, int y) {
    if (formThumbDrag != 0 && kThumbTrack.Holds(x - inputFormLeft, y - inputFormTop)) InputFormDragThumb(y);
    if (MoveDragged(formDrag, inputFormLeft, inputFormTop, x, y, 300, FormTopLimit(inputFormRows))) PlaceFormEdits();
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
        if (amountMaximum < 2) {
            sliderOffset = 0;
            if (boxes != nullptr) boxes->SetText(kAmountEdit, "1");
            return;
        }
        sliderOffset = std::clamp(dx - sliderGrab - 25, 0, kSliderTravel);
        // In 64 bits: a maximum near the top of int times the knob's travel
        // would overflow.
        const long long amount = (static_cast<long long>(amountMaximum) - 1) * sliderOffset / kSliderTravel + 1;
        if (boxes != nullptr) boxes->SetText(kAmountEdit, System::AnsiString(static_cast<int>(amount)));
        return;
    }
    if (MoveDragged(amountDrag, amountBoxLeft, amountBoxTop, x, y, 365, 139) && boxes != nullptr)
        boxes->SetPosition(kAmountEdit, amountBoxLeft + 158, amountBoxTop + 94);
}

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
