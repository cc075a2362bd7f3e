/*
 * Runs a grid of skills that can be selected, rearranged by dragging, scrolled and trained. Each
 * item carries its own cell, and a cell is found by searching the items. A left press selects a
 * skill and lifts it; a second press, or a release after a long enough hold, puts it down, and the
 * new layout is then written to the register. Tick must run steadily, because the hold time, arrow
 * repeat and training delay are all counted in ticks. The mouse methods and Tick share the drag
 * and scroll fields.
 */
#include "interface/SkillController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/WinRegister.h"
#include "data/pub/SkillValues.h"
#include "interface/Blink.h"
#include "interface/Edits.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"

using System::AnsiString;

namespace {

// Eight columns of 45 pixels fill 201 to 560 exactly. Two of the four rows show at a time: 339 to
// 390 is the upper one and 391 to 440 the lower.
constexpr int kGridLeft = 201, kGridRight = 560, kGridTop = 339, kGridBottom = 440, kFirstRowBottom = 390;
constexpr int kHoverLeft = 202, kHoverTop = 334, kHoverBottom = 442;
constexpr int kCellWidth = 45, kCellHeight = 52;
constexpr int kBarLeft = 569, kBarRight = 585, kUpTop = 332, kUpBottom = 347, kDownTop = 432, kDownBottom = 447;
// There are three scroll positions, 0 to 2, so two steps of 34 pixels make up the full range of
// 68.
constexpr int kThumbTop = 348, kThumbRange = 68, kThumbStep = 34, kThumbHeight = 15;
constexpr int kLeftButton = 0;
constexpr int kRepeatDelay = 4;
constexpr int kDoublePress = 2;
// Counted in ticks. After a training request presses are ignored while the counter is at 200 down
// to 195. From 194 to 1 a press trains again without the question, and at 0 the question returns.
constexpr int kTrainWait = 200, kTrainBusy = 194;
constexpr int kSelectSound = 20, kDragEndSound = 40;
constexpr int kNameKind = 7;
constexpr int kTrainBox = 3, kTrainAction = 19;

InterfaceController* Panels() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    return MainForm->AnimationController->panelOwner;
}

const SkillValue* Record(int skill) {
    // Skill ids start at 1 while GetSkill counts from 0, so id 1 reads entry 0 and the id equal to
    // Count() is the last one accepted.
    if (MainForm == nullptr || MainForm->SkillValues == nullptr || skill < 1) return nullptr;
    if (skill > MainForm->SkillValues->Count()) return nullptr;
    return MainForm->SkillValues->GetSkill(skill - 1);
}

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

int SkillPoints() {
    InterfaceController* panels = Panels();
    return panels != nullptr && panels->status != nullptr ? panels->status->skillPoints : 0;
}

WinRegister* LayoutStore() {
    if (MainForm == nullptr || MainForm->WinRegister == nullptr) return nullptr;
    // The register object is shared with the spell panel, which opens its own slot key, so the key
    // is opened anew on each call before slots are read or written.
    MainForm->WinRegister->OpenSlotKey(SkillController::kLayoutSlot);
    return MainForm->WinRegister;
}

void SetFormDrag(unsigned char on) {
    if (MainForm != nullptr) MainForm->dragActive = on;
}

bool InGrid(int x, int y) { return x >= kGridLeft && x <= kGridRight && y >= kGridTop && y <= kGridBottom; }

}  // namespace

SkillItem* SkillController::FindPlaced(int skill) {
    // Looks through the grid alone, so a skill that is merely in knownSkills is not found. The
    // pointer is into a vector and must not be kept across adding or erasing items.
    for (SkillItem& item : grid)
        if (item.skill == skill) return &item;
    return nullptr;
}

const SkillItem* SkillController::FindPlaced(int skill) const {
    for (const SkillItem& item : grid)
        if (item.skill == skill) return &item;
    return nullptr;
}

SkillItem* SkillController::At(int column, int row) {
    // The row here is a grid row from 0 to 3, not a visible one. Callers working from the mouse
    // must add topRow first.
    for (SkillItem& item : grid)
        if (item.column == column && item.row == row) return &item;
    return nullptr;
}

void SkillController::SetSkillLevel(int skill, int level) {
    // The level is held in three places: the grid item, the known list and the current selection.
    // They are updated together so the panel does not show two different levels.
    if (SkillItem* item = FindPlaced(skill)) item->level = level;
    for (auto& [id, held] : knownSkills)
        if (id == skill) held = level;
    if (selectedSkill == skill) selectedLevel = level;
    dirty = 1;
}

void SkillController::RemoveSkill(int skill) {
    std::erase_if(grid, [skill](const SkillItem& s) { return s.skill == skill; });
    std::erase_if(knownSkills, [skill](const auto& s) { return s.first == skill; });
    dirty = 1;
}

// Every slot each time, changed or not.
void SkillController::SaveLayout() {
    WinRegister* store = LayoutStore();
    if (store == nullptr) return;
    for (int slot = 0; slot < kColumns * kRows; ++slot) {
        // Slots run row by row, so slot 13 is column 5 of row 1. Empty cells are written as 0,
        // which wipes the id of a skill that has moved away.
        const SkillItem* item = At(slot % kColumns, slot / kColumns);
        store->WriteSlotValue(slot, item != nullptr ? item->skill : 0);
    }
}

void SkillController::Select(const SkillValue& record, const SkillItem& item) {
    selectedSkill = item.skill;
    selectedIcon = record.icon;
    selectedCategory = record.category;
    selectedLevel = item.level;
    selectedName = record.name;
    lastUsedSkill = item.skill;
    lastUsedColumn = item.column;
    lastUsedRow = item.row;
}

void SkillController::ClearChosen() {
    // Just the id and icon are reset. The name, level and category keep their old values, so test
    // selectedSkill before using them.
    selectedSkill = -1;
    selectedIcon = -1;
    dirty = 1;
}

void SkillController::Tick() {
    if (trainCooldown > 0) --trainCooldown;
    // The blink advances just while there are points to spend and a skill is selected, because the
    // tests before AdvanceBlink stop it otherwise.
    if (SkillPoints() > 0 && selectedSkill > 0 && AdvanceBlink(blinkPhase)) buttonsDirty = dirty = 1;
    if (pressCounter < 10) ++pressCounter;
    if (skillDragging != 0 && dragCounter < 10) {
        // Two ticks of holding arm the drag, and an armed drag ends when the button is released. A
        // shorter click leaves the skill lifted until the next press.
        if (++dragCounter >= 2) dragArmed = 1;
    }
    // A held arrow waits out the delay set by the press, four ticks, and then scrolls one row on
    // each tick.
    if (repeatDelay > 0) {
        --repeatDelay;
    } else {
        if (upHeld != 0) ScrollUp();
        if (downHeld != 0) ScrollDown();
    }
}

void SkillController::ScrollUp() {
    if (topRow > 0) --topRow;
    thumbOffset = topRow * kThumbStep;
    buttonsDirty = dirty = 1;
}

void SkillController::ScrollDown() {
    // Stops at row 2, where the last two of the four rows are in view.
    if (topRow <= 1) ++topRow;
    thumbOffset = topRow * kThumbStep;
    buttonsDirty = dirty = 1;
}

void SkillController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    lastX = x;
    lastY = y;
    if (skillDragging != 0) dragDirty = 1;
    if (thumbDragging != 0) {
        thumbOffset = std::clamp(y - thumbGrab, 0, kThumbRange);
        // The cast cuts off the fraction: offsets 0 to 33 give row 0, 34 to 67 give row 1, and
        // just the full 68 gives row 2.
        topRow = static_cast<int>(static_cast<double>(thumbOffset) / kThumbRange * 2);
        buttonsDirty = dirty = 1;
    }
    const bool onBar = x >= kBarLeft && x <= kBarRight;
    const unsigned char up = onBar && y >= kUpTop && y <= kUpBottom;
    const unsigned char down = onBar && y >= kDownTop && y <= kDownBottom;
    if (up != upHover || down != downHover) buttonsDirty = 1;
    // Leaving an arrow ends its repeat. Coming back with the button still down does not restart
    // it, since a press is what sets the held flag.
    if (up == 0) upHeld = 0;
    if (down == 0) downHeld = 0;
    upHover = up;
    downHover = down;
    const bool over = x >= kHoverLeft && x <= kGridRight && y >= kHoverTop && y <= kHoverBottom;
    const int column = (x - kGridLeft) / kCellWidth;
    const int visible = (y - kGridTop) / kCellHeight;
    const SkillItem* item = over ? At(column, topRow + visible) : nullptr;
    // While a skill is carried, the marker follows the pointer over empty cells too, as these are
    // valid places to drop it.
    if (skillDragging != 0 && over) {
        hoverColumn = column;
        hoverRow = visible;
        hoverActive = 1;
        dirty = 1;
    } else if (item != nullptr && item->shown != 0) {
        // The name is shown on entering a cell, not on each move inside it. hoverRow holds the
        // visible row, 0 or 1, without the scroll position.
        if (column != hoverColumn || visible != hoverRow) {
            hoverSkill = item->skill;
            hoverColumn = column;
            hoverRow = visible;
            hoverActive = 1;
            if (const SkillValue* record = Record(item->skill))
                if (InterfaceController* panels = Panels())
                    panels->ShowStatusMessage(kNameKind + record->category, record->name);
            dirty = 1;
        }
    } else if (hoverSkill != -1 || hoverActive != 0) {
        hoverSkill = hoverColumn = hoverRow = -1;
        hoverActive = 0;
        dirty = 1;
    }
}

void SkillController::CancelDrag(int x, int y) {
    PlaySound(kDragEndSound);
    skillDragging = dragArmed = 0;
    dragCounter = 0;
    hoverColumn = hoverRow = -1;
    // Lifting hides an item without moving it, so showing it again is all that is needed to put it
    // back.
    for (SkillItem& item : grid) item.shown = 1;
    SetFormDrag(0);
    dirty = 1;
    // The hover cell was cleared above, so this finds the skill under the pointer afresh.
    MouseMove(x, y);
}

void SkillController::Drop(int column, int row) {
    if (SkillItem* dragged = FindPlaced(dragSkill)) {
        // The target is looked up before the dragged skill takes the cell. An occupied cell swaps:
        // dragging from (0, 0) onto a skill at (3, 1) sends that skill to (0, 0). Dropping on its
        // own cell moves nothing.
        SkillItem* target = At(column, row);
        if (target != nullptr && target != dragged) {
            target->column = dragged->column;
            target->row = dragged->row;
        }
        dragged->column = column;
        dragged->row = row;
        dragged->shown = 1;
    }
    SaveLayout();
    skillDragging = dragArmed = 0;
    SetFormDrag(0);
    PlaySound(kDragEndSound);
    dirty = 1;
}

void SkillController::MouseDown(int x, int y, int button) {
    if (InGrid(x, y)) {
        const int column = (x - kGridLeft) / kCellWidth;
        const int row = topRow + (y <= kFirstRowBottom ? 0 : 1);
        SkillItem* item = At(column, row);
        const SkillValue* record = item != nullptr && item->shown != 0 ? Record(item->skill) : nullptr;
        if (button != kLeftButton) {
            if (skillDragging != 0) CancelDrag(x, y);
        } else if (skillDragging == 0) {
            pressCounter = 0;
            if (record != nullptr) {
                // One press selects and lifts: skills are never used from here.
                PlaySound(kSelectSound);
                Select(*record, *item);
                skillDragging = 1;
                dragSkill = item->skill;
                dragIcon = record->icon;
                item->shown = 0;
                dragCounter = 0;
                SetFormDrag(1);
                dirty = 1;
            } else {
                ClearChosen();
            }
        } else {
            // The lifted skill's own cell holds it hidden; it is selected all the same.
            const SkillValue* held = item != nullptr ? Record(item->skill) : nullptr;
            // pressCounter is cleared when the skill is lifted, so this is true for a second press
            // at most two ticks later. Selection comes before Drop and so records the cell as it
            // was.
            if (pressCounter <= kDoublePress && held != nullptr) Select(*held, *item);
            Drop(column, row);
        }
    } else if (skillDragging != 0) {
        // The skill stays lifted for presses on the scrollbar, so the player can scroll to another
        // row while carrying it.
        const bool keeps = (x <= kBarRight && y >= kGridTop && y <= kGridBottom) ||
                           (x >= kBarLeft && x <= kBarRight && y >= kUpTop && y <= kDownBottom);
        if (!keeps) CancelDrag(x, y);
    }
    PressScrollbar(x, y);
    PressTraining(x, y);
}

void SkillController::PressScrollbar(int x, int y) {
    if (x < kBarLeft || x > kBarRight) return;
    if (y >= kUpTop && y <= kUpBottom) {
        ScrollUp();
        upHeld = 1;
        repeatDelay = kRepeatDelay;
    } else if (y >= kDownTop && y <= kDownBottom) {
        ScrollDown();
        downHeld = 1;
        repeatDelay = kRepeatDelay;
    } else if (y >= kThumbTop + thumbOffset && y <= kThumbTop + thumbOffset + kThumbHeight) {
        thumbDragging = 1;
        // Keeps the distance between pointer and offset, so the thumb does not jump. Pressing at
        // 390 with offset 34 stores 356, and moving to 400 then gives offset 44.
        thumbGrab = y - thumbOffset;
    }
}

void SkillController::PressTraining(int x, int y) {
    if (x < 174 || x > 189 || !((y >= 408 && y <= 423) || (y >= 426 && y <= 441))) return;
    // Having points also proves that the form and its animation controller exist, which the code
    // below relies on.
    if (SkillPoints() <= 0 || selectedSkill <= 0) return;
    if (trainCooldown > kTrainBusy) return;
    // Remembered now because the selection may change before the question is answered.
    trainSkill = selectedSkill;
    if (trainCooldown > 0) {
        TrainConfirmed();
        return;
    }
    if (MainForm->AnimationController != nullptr && MainForm->AnimationController->game != nullptr)
        MainForm->AnimationController->game->ShowMessageBox(kTrainBox, kTrainAction, "Skill training",
                                                            "Do you want to train?");
    // Typing waits for the answer, as with every question box.
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

void SkillController::TrainConfirmed() {
    if (MainForm != nullptr && MainForm->Client != nullptr) MainForm->Client->Requests().SendTrainSkill(trainSkill);
    trainCooldown = kTrainWait;
}

void SkillController::MouseUp() {
    // Releasing an armed drag is handled as a press at the last pointer position, which drops the
    // skill in the grid or cancels outside it. This must come before dragArmed is cleared.
    if (dragArmed != 0) MouseDown(lastX, lastY, kLeftButton);
    // Any value of 10 or more stops Tick from counting, so a skill lifted by a short click is not
    // armed after the release.
    dragCounter = 1000;
    dragArmed = 0;
    upHeld = downHeld = 0;
    thumbDragging = 0;
}

void SkillController::Reset() {
    selectedSkill = selectedIcon = -1;
    hoverSkill = hoverColumn = hoverRow = -1;
    hoverActive = 0;
    skillDragging = dragArmed = 0;
    thumbDragging = 0;
    topRow = thumbOffset = 0;
    upHeld = downHeld = 0;
    // The stored layout is not written here, so emptying the grid leaves the register slots as
    // they were.
    trainCooldown = 0;
    knownSkills.clear();
    grid.clear();
    savedLayout.clear();
    dirty = 1;
}
