/*
 * Keeps a character's spells in a scrolling grid and carries a spell from a press to the request
 * that casts it. RestoreLayout and AddSpell fill the grid from the known spells and the register.
 * UseSpell checks whether a spell may be used and then either marks it as waiting for a target or
 * starts the cast through BeginCast. Tick counts the cast down and calls SendCast when it runs
 * out, so nothing is cast unless Tick keeps running. The same ticks time the drag, the arrow
 * repeat and the waits after using and training.
 */
#include "interface/SpellController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/WinRegister.h"
#include "data/pub/SkillValues.h"
#include "interface/Blink.h"
#include "interface/Edits.h"
#include "interface/GroupController.h"
#include "interface/Notification.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "windows/MusicianController.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/Players.h"

using System::AnsiString;

namespace {

constexpr int kGridLeft = 201, kGridRight = 560, kGridTop = 339, kGridBottom = 440;
constexpr int kCellWidth = 45, kCellHeight = 52;
constexpr int kBarLeft = 569, kBarRight = 585, kUpTop = 332, kUpBottom = 347, kDownTop = 432, kDownBottom = 447;
constexpr int kThumbRange = 68, kThumbStep = 34, kThumbHeight = 15;
constexpr int kLeftButton = 0;
// One unit of a record's cast time lasts four ticks.
constexpr int kStepsPerCastTime = 4;
// The short wait follows an accepted press even when the use is then refused. The longer one
// replaces it once a cast starts or a bard spell is used.
constexpr int kShortUseWait = 2, kCastUseWait = 10;
constexpr int kTrainWait = 200, kTrainBusy = 194;
constexpr int kSelectSound = 20, kDragEndSound = 40, kUnknownSound = 51, kNoManaSound = 65, kAimSound = 4;
constexpr int kAimText = 300, kNotPlacedText = 301, kNoManaText = 303, kNoGroupText = 305;
constexpr int kAlertKind = 3, kGroupKind = 4, kNameKind = 7;
constexpr int kTrainBox = 3, kTrainAction = 18;
constexpr int kChantColour = 2;

InterfaceController* Panels() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    return MainForm->AnimationController->panelOwner;
}

const SkillValue* Record(int spell) {
    // Ids are one higher than the index GetSkill takes, and 0 or a negative id counts as no spell.
    // A result that is not null also proves that the form exists, which several callers depend on.
    if (MainForm == nullptr || MainForm->SkillValues == nullptr || spell < 1) return nullptr;
    if (spell > MainForm->SkillValues->Count()) return nullptr;
    return MainForm->SkillValues->GetSkill(spell - 1);
}

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

AnsiString InterfaceText(int n) {
    if (MainForm == nullptr || MainForm->StringContainer == nullptr) return AnsiString();
    return MainForm->StringContainer->GetText(n);
}

void ShowStatus(int kind, const AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

// Gives 0 when there is no client. The form is not tested, so callers must know it exists.
int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

PacketOperator* Requests() { return MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr; }

WinRegister* LayoutStore() {
    if (MainForm == nullptr || MainForm->WinRegister == nullptr) return nullptr;
    // Each call selects this panel's slots again, because the skill panel opens a different key on
    // the same register object.
    MainForm->WinRegister->OpenSlotKey(SpellController::kLayoutSlot);
    return MainForm->WinRegister;
}

bool InGrid(int x, int y) { return x >= kGridLeft && x <= kGridRight && y >= kGridTop && y <= kGridBottom; }

// The record's bytes as the panel reads them: the heal-target byte is the
// target kind, the byte before it the target restriction, tech points the mana.
int TargetKind(const SkillValue& r) { return r.healTarget; }
int TargetRule(const SkillValue& r) { return r.byte18; }
int ManaCost(const SkillValue& r) { return r.tpCost; }

// A placed spell's icon starts loading before the panel first draws it.
void RequestIcon(const SkillValue* record) {
    // The form needs no test of its own, as a record can be found just when the form exists.
    if (record != nullptr && MainForm->GfxController != nullptr)
        MainForm->GfxController->iconGraphics.RequestGraphic(record->icon);
}

// The use notice over the view: the spell, with the badge of a refusal.
constexpr int kNotPlacedBadge = 1, kNoManaBadge = 3;
// A badge of 0 announces a normal use, while the constants above mark a refusal.
void Notice(int spell, int badge) {
    if (MainForm->AnimationController != nullptr && MainForm->AnimationController->notification != nullptr)
        MainForm->AnimationController->notification->NotifyWithStatus(Notification::kSpell, spell, badge);
}

}  // namespace

SpellItem* SpellController::FindPlaced(int spell) {
    // Searches placed spells alone. A known spell that found no free cell is not here, so UseSpell
    // turns it down as not placed.
    for (SpellItem& item : grid)
        if (item.spell == spell) return &item;
    return nullptr;
}

const SpellItem* SpellController::FindPlaced(int spell) const {
    for (const SpellItem& item : grid)
        if (item.spell == spell) return &item;
    return nullptr;
}

SpellItem* SpellController::At(int column, int row) {
    // Takes grid rows from 0 to 3, whatever the scroll position. Null means the cell is free.
    for (SpellItem& item : grid)
        if (item.column == column && item.row == row) return &item;
    return nullptr;
}

// Works in three passes: read the stored cells, put known spells into them, then give the
// remaining known spells the first free cells. The last pass must come last, or a spell without a
// stored cell could take one that belongs to another.
void SpellController::RestoreLayout() {
    savedLayout.clear();
    if (WinRegister* store = LayoutStore()) {
        for (int slot = 0; slot < kColumns * kRows; ++slot) {
            const int id = store->ReadSlotValue(slot);
            // An empty slot holds 0. An id found in two slots keeps the first one, so no spell is
            // placed twice.
            if (id <= 0) continue;
            if (std::any_of(savedLayout.begin(), savedLayout.end(), [id](const SpellItem& s) { return s.spell == id; }))
                continue;
            SpellItem item(id);
            // Undoes the slot numbering used when saving: slot 10 gives column 2 of row 1.
            item.column = slot % kColumns;
            item.row = slot / kColumns;
            savedLayout.push_back(item);
        }
    }
    for (const auto& [id, level] : knownSpells) {
        // A spell that is already placed stays where it is, so running this again adds no second
        // copy.
        if (HasSpell(id)) continue;
        for (const SpellItem& saved : savedLayout) {
            // A cell a stale layout gave twice keeps its first spell.
            if (saved.spell != id || At(saved.column, saved.row) != nullptr) continue;
            SpellItem item = saved;
            // The register stores just ids, so the level comes from the known list.
            item.level = level;
            item.placed = 1;
            grid.push_back(item);
            RequestIcon(Record(id));
            break;
        }
    }
    // AddSpell can append to knownSpells, which would break this loop. It does not do so here,
    // because every id passed is already in that list.
    for (const auto& [id, level] : knownSpells)
        if (!HasSpell(id) && AddSpell(id, level)) RequestIcon(Record(id));
    dirty = 1;
}

// Returns false both for a spell that is already placed and for a full grid. In the second case
// the spell is still recorded as known.
bool SpellController::AddSpell(int spell, int level) {
    if (HasSpell(spell)) return false;
    // A spell learned in play is known even when the grid has no room for it.
    if (std::none_of(knownSpells.begin(), knownSpells.end(), [spell](const auto& s) { return s.first == spell; }))
        knownSpells.emplace_back(spell, level);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            if (At(column, row) != nullptr) continue;
            SpellItem item(spell);
            item.column = column;
            item.row = row;
            item.level = level;
            item.placed = 1;
            grid.push_back(item);
            // Writes the one slot that changed. Column 2 of row 1 is slot 1 * 8 + 2 = 10.
            if (WinRegister* store = LayoutStore()) store->WriteSlotValue(row * kColumns + column, spell);
            dirty = 1;
            return true;
        }
    return false;
}

void SpellController::SaveLayout() {
    WinRegister* store = LayoutStore();
    if (store == nullptr) return;
    for (int slot = 0; slot < kColumns * kRows; ++slot) {
        const SpellItem* item = At(slot % kColumns, slot / kColumns);
        const int id = item != nullptr ? item->spell : 0;
        // Reads before writing so that unchanged slots are left alone. A swap of two spells writes
        // two slots out of the whole grid.
        if (store->ReadSlotValue(slot) != id) store->WriteSlotValue(slot, id);
    }
}

bool SpellController::RemoveSpell(int spell) {
    const auto before = grid.size();
    std::erase_if(grid, [spell](const SpellItem& s) { return s.spell == spell; });
    std::erase_if(knownSpells, [spell](const auto& s) { return s.first == spell; });
    dirty = 1;
    // Tells whether a grid cell was freed. A spell that was known but had no cell is forgotten as
    // well, yet the answer is false.
    return grid.size() != before;
}

void SpellController::SetSpellLevel(int spell, int level) {
    // The grid item, the known list and the selection each hold a copy of the level, and all three
    // have to change together.
    if (SpellItem* item = FindPlaced(spell)) item->level = level;
    for (auto& [id, held] : knownSpells)
        if (id == spell) held = level;
    if (selectedSpell == spell) selectedLevel = level;
    dirty = 1;
}

void SpellController::Select(const SkillValue& record, int spell, int level) {
    // Copies the record but leaves the selected flag alone. The caller decides that: UseSpell sets
    // it to 1 to wait for a target, a left press on the panel sets it to 0.
    selectedSpell = spell;
    selectedIcon = record.icon;
    selectedCategory = record.category;
    selectedKind = record.kind;
    selectedTargetRule = TargetRule(record);
    selectedLevel = level;
    selectedName = record.name;
}

void SpellController::ClearChosen() {
    // Ends the wait for a target and drops the selection together, so no spell id is left behind
    // that a later target could be applied to.
    selected = 0;
    selectedSpell = -1;
    selectedIcon = -1;
    dirty = 1;
}

void SpellController::ClearSelection() { ClearChosen(); }

// Returns 1 when the press was handled, which includes waiting for a target and lacking a group.
// The refusals are -1 for an unknown or unplaced spell, -2 for too soon, -3 for a cast already
// running, -4 for too little mana and -6 when the character is busy or sitting.
int SpellController::UseSpell(int spell, int) {
    const SkillValue* record = Record(spell);
    if (record == nullptr) return -1;
    const SpellItem* item = FindPlaced(spell);
    if (item == nullptr) {
        Notice(spell, kNotPlacedBadge);
        ShowStatus(kAlertKind, InterfaceText(kNotPlacedText));
        PlaySound(kUnknownSound);
        return -1;
    }
    // Recorded before the checks below, so a press that comes too soon or lacks mana still counts
    // as the last used spell.
    lastUsedSpell = spell;
    lastUsedColumn = item->column;
    lastUsedRow = item->row;
    if (useCooldown > 0) return -2;
    // Set before the mana check, so a refusal also starts the wait and quick presses do not repeat
    // its notice and sound.
    useCooldown = kShortUseWait;
    if (InterfaceController* panels = Panels())
        if (panels->status != nullptr && panels->status->mana < ManaCost(*record)) {
            Notice(spell, kNoManaBadge);
            ShowStatus(kAlertKind, InterfaceText(kNoManaText));
            PlaySound(kNoManaSound);
            return -4;
        }
    // Pressing a spell during a cast leaves that cast running and just drops the selection.
    if (IsCasting()) {
        ClearChosen();
        return -3;
    }
    const int own = OwnId();
    if ((MainForm->MapController != nullptr && MainForm->MapController->IsActionBlocked()) ||
        (MainForm->AnimationController != nullptr && MainForm->AnimationController->IsSitDelayed()) ||
        (MainForm->Players != nullptr &&
         (MainForm->Players->IsCasting(own) || MainForm->Players->IsAttacking(own) ||
          MainForm->Players->IsSittingOnChair(own) || MainForm->Players->IsSittingOnFloor(own))))
        return -6;
    Notice(spell, 0);
    // Bard spells never reach the cast steps. They open the musician panel if an instrument is
    // held, and return 1 even when none is.
    if (record->kind == SkillValue::kBardKind) {
        ClearChosen();
        useCooldown = kCastUseWait;
        if (MusicianController::HeldInstrument() != 0 && MainForm->AnimationController != nullptr)
            MainForm->AnimationController->musician->Open();
        return 1;
    }
    const int kind = TargetKind(*record);
    // These kinds need a target, so nothing is sent yet. The spell is selected and flagged, and
    // the status line asks for the target.
    if (kind == 0 || kind == 2) {
        Select(*record, spell, item->level);
        selected = 1;
        MainForm->viewportRedraw = 1;
        PlaySound(kAimSound);
        ShowStatus(kNameKind + record->category, record->name + " " + InterfaceText(kAimText));
        dirty = 1;
        return 1;
    }
    if (kind == 3) {
        InterfaceController* panels = Panels();
        // A group spell needs at least two members. This leaves before the longer wait is set, so
        // the short one from above still applies.
        if (panels == nullptr || panels->group == nullptr || panels->group->GetMemberCount() < 2) {
            ShowStatus(kGroupKind, InterfaceText(kNoGroupText));
            return 1;
        }
    }
    ClearChosen();
    useCooldown = kCastUseWait;
    // The chant label is given the same length as the countdown in BeginCast. A cast time of 3
    // makes both 12 ticks.
    if (MainForm->Players != nullptr)
        MainForm->Players->ShowTextLabel(own, record->secondName, kChantColour, true,
                                         record->castTime * kStepsPerCastTime);
    if (PacketOperator* requests = Requests()) requests->SendSpellChant(spell);
    // Group spells keep kind 3 and every other kind that gets this far is cast as kind 0. Neither
    // has a target id, hence -1.
    BeginCast(spell, kind == 3 ? 3 : 0, -1, false);
    return 1;
}

void SpellController::UseSlot(int column, int row) {
    // Puts a held spell back into view before the use, as CancelDrag shows all items again.
    if (dragArmed != 0) CancelDrag(lastX, lastY);
    // Column and row count from 1 here and mean grid cells, not visible ones, so scrolling the
    // panel does not change which spell a slot uses.
    if (const SpellItem* item = At(column - 1, row - 1)) {
        UseSpell(item->spell, 0);
    } else {
        ClearChosen();
        ShowStatus(kAlertKind, InterfaceText(kNotPlacedText));
    }
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
    dirty = 1;
}

void SpellController::BeginCast(int spell, int targetKind, int target, bool immediate) {
    const SkillValue* record = Record(spell);
    if (record == nullptr) return;
    // A cast time of 2 gives 8 and is sent on the eighth tick. An immediate cast starts at -1 and
    // is sent on the very next one. Starting a cast overwrites any that is still pending.
    castCountdown = immediate ? -1 : record->castTime * kStepsPerCastTime;
    castFlag = immediate;
    castSpell = spell;
    castTargetKind = targetKind;
    castTarget = target;
    castPending = 1;
}

void SpellController::SendCast() {
    PacketOperator* requests = Requests();
    const int own = OwnId();
    // Kind 0 is handed to the game controller, 1 goes to an npc, 2 to a player and 3 to the group.
    // The id in castTarget has a meaning for 1 and 2 alone.
    switch (castTargetKind) {
        case 0:
            if (MainForm->AnimationController != nullptr && MainForm->AnimationController->game != nullptr)
                MainForm->AnimationController->game->CastUntargetedSpell(castSpell);
            break;
        case 1:
        case 2:
            // The casting pose starts even without a client; just the request is left out.
            if (MainForm->Players != nullptr)
                MainForm->Players->StartSpellCast(own, MainForm->Players->GetDirection(own));
            if (requests == nullptr) break;
            if (castTargetKind == 1)
                requests->SendSpellCastOnNpc(castSpell, castTarget);
            else
                requests->SendSpellCastOnPlayer(castSpell, castTarget);
            break;
        case 3:
            if (requests != nullptr) requests->SendSpellCastGroup(castSpell);
            break;
        default:
            break;
    }
}

void SpellController::Tick() {
    if (castPending != 0) {
        // The count is lowered before the test, so 0 or a negative start value sends on the first
        // tick. The pending flag is cleared before sending, so one cast is sent once.
        if (--castCountdown <= 0) {
            castPending = 0;
            SendCast();
        }
        // A target that leaves during the countdown ends the cast and removes the chant label.
        // Kinds 0 and 3 have no single target to lose.
        const bool gone =
            (castTargetKind == 1 && (MainForm->Npcs == nullptr || !MainForm->Npcs->HasNpc(castTarget))) ||
            (castTargetKind == 2 && (MainForm->Players == nullptr || !MainForm->Players->HasPlayer(castTarget)));
        if (gone) {
            castPending = 0;
            if (MainForm->Players != nullptr) MainForm->Players->HideTextLabel(OwnId());
        }
    }
    if (trainCooldown > 0) --trainCooldown;
    InterfaceController* panels = Panels();
    const int points = panels != nullptr && panels->status != nullptr ? panels->status->skillPoints : 0;
    if (points > 0 && selectedSpell > 0 && AdvanceBlink(blinkPhase)) buttonsDirty = dirty = 1;
    if (useCooldown > 0) --useCooldown;
    if (pressCounter < 10) ++pressCounter;
    // Counting stops at 10, and the value of 1000 set on release keeps it from starting again. Two
    // ticks of holding are enough to arm the drag.
    if (spellDragging != 0 && dragCounter < 10) {
        if (++dragCounter >= 2) dragArmed = 1;
    }
    if (repeatDelay > 0) {
        --repeatDelay;
    } else {
        if (upHeld != 0) ScrollUp();
        if (downHeld != 0) ScrollDown();
    }
}

void SpellController::ScrollUp() {
    if (topRow > 0) --topRow;
    // The thumb follows the row: rows 0, 1 and 2 put it at 0, 34 and 68.
    thumbOffset = topRow * kThumbStep;
    buttonsDirty = dirty = 1;
}

void SpellController::ScrollDown() {
    // Row 2 is the last start row, since two of the four rows are visible.
    if (topRow <= 1) ++topRow;
    thumbOffset = topRow * kThumbStep;
    buttonsDirty = dirty = 1;
}

Tooltip SpellController::MakeTooltip() {
    Tooltip t(252, 350, 2);
    t.SetFlipEdge(566, 55);
    t.SetBottomLimit(446, 10);
    t.SetRaise(-1);
    return t;
}

void SpellController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    lastX = x;
    lastY = y;
    if (spellDragging != 0) dragDirty = 1;
    if (thumbDragging != 0) {
        thumbOffset = std::clamp(y - thumbGrab, 0, kThumbRange);
        // Cutting off the fraction makes row 1 begin at offset 34 and row 2 at 68. The thumb stays
        // where it was dragged and is not moved to a step.
        topRow = static_cast<int>(static_cast<double>(thumbOffset) / kThumbRange * 2);
        buttonsDirty = dirty = 1;
    }
    const bool onBar = x >= kBarLeft && x <= kBarRight;
    const unsigned char up = onBar && y >= kUpTop && y <= kUpBottom;
    const unsigned char down = onBar && y >= kDownTop && y <= kDownBottom;
    if (up != upHover || down != downHover) buttonsDirty = 1;
    if (up == 0) upHeld = 0;
    if (down == 0) downHeld = 0;
    upHover = up;
    downHover = down;
    // Reaches a few pixels above the grid. There y - 339 is negative, but division cuts towards
    // zero, so 334 gives -5 / 52 = 0 and still means the upper row.
    const bool over = x >= 202 && x <= kGridRight && y >= 334 && y <= 442;
    const int column = (x - kGridLeft) / kCellWidth;
    const int visible = (y - kGridTop) / kCellHeight;
    const SpellItem* item = over ? At(column, topRow + visible) : nullptr;
    // Comes before the spell test, so during a drag empty cells are marked as well and no tooltip
    // or name is shown.
    if (spellDragging != 0 && over) {
        hoverColumn = column;
        hoverRow = visible;
        hoverActive = 1;
        dirty = 1;
    } else if (item != nullptr && item->shown != 0) {
        if (column != hoverColumn || visible != hoverRow) {
            hoverSpell = item->spell;
            hoverColumn = column;
            hoverRow = visible;
            hoverActive = 1;
            tooltip.ShowSpell(item->spell);
            // The anchors are distances from the grid's corner, not screen positions: column 3
            // gives 135 and the lower row gives 52.
            tooltip.SetAnchorX(column * kCellWidth);
            tooltip.SetAnchorY(visible * kCellHeight);
            if (const SkillValue* record = Record(item->spell)) ShowStatus(kNameKind + record->category, record->name);
            dirty = 1;
        }
    } else if (hoverSpell != -1 || hoverActive != 0) {
        hoverSpell = hoverColumn = hoverRow = -1;
        hoverActive = 0;
        dirty = 1;
    }
}

void SpellController::CancelDrag(int x, int y) {
    PlaySound(kDragEndSound);
    spellDragging = dragArmed = 0;
    dragCounter = 0;
    // With the hover cell cleared, the MouseMove call below sees the cell as new and shows its
    // tooltip and name again.
    hoverColumn = hoverRow = -1;
    for (SpellItem& item : grid) item.shown = 1;
    if (MainForm != nullptr) MainForm->dragActive = 0;
    dirty = 1;
    MouseMove(x, y);
}

void SpellController::Drop(int column, int row) {
    SpellItem* dragged = FindPlaced(dragSpell);
    if (dragged != nullptr) {
        // Looked up before the dragged spell moves, as afterwards two items would share the cell.
        // A spell already there takes the old cell of the dragged one, so no cell ever holds two.
        SpellItem* target = At(column, row);
        if (target != nullptr && target != dragged) {
            target->column = dragged->column;
            target->row = dragged->row;
        }
        dragged->column = column;
        dragged->row = row;
        dragged->shown = 1;
    }
    // Saved after both cells are final, so the register gets the finished swap.
    SaveLayout();
    spellDragging = dragArmed = 0;
    if (MainForm != nullptr) MainForm->dragActive = 0;
    PlaySound(kDragEndSound);
    dirty = 1;
}

void SpellController::MouseDown(int x, int y, int button) {
    if (InGrid(x, y)) {
        const int column = (x - kGridLeft) / kCellWidth;
        const int row = topRow + (y <= 390 ? 0 : 1);
        SpellItem* item = At(column, row);
        // A lifted spell counts as no spell here, because its cell still holds it hidden.
        const int spell = item != nullptr && item->shown != 0 ? item->spell : 0;
        // Another button puts a carried spell back, uses the spell under the pointer, or clears
        // the selection on an empty cell.
        if (button != kLeftButton) {
            if (spellDragging != 0)
                CancelDrag(x, y);
            else if (spell > 0)
                UseSpell(spell, 0);
            else
                ClearChosen();
        } else if (spellDragging == 0) {
            // No spell is selected or lifted by a left press during a cast. Returning here skips
            // nothing else, since the scrollbar and training buttons lie outside the grid.
            if (IsCasting()) return;
            pressCounter = 0;
            const SkillValue* record = item != nullptr ? Record(item->spell) : nullptr;
            if (record != nullptr) {
                PlaySound(kSelectSound);
                // The first press on a spell selects it, and a press on the spell already selected
                // lifts it. The test must come before Select, which would make it true for every
                // press.
                if (item->spell == selectedSpell) {
                    spellDragging = 1;
                    dragSpell = item->spell;
                    dragIcon = record->icon;
                    item->shown = 0;
                    dragCounter = 0;
                    if (MainForm != nullptr) MainForm->dragActive = 1;
                }
                Select(*record, item->spell, item->level);
                selected = 0;
                dirty = 1;
            } else {
                ClearChosen();
            }
        } else {
            // The counter starts at 0 with the press that lifted the spell, so a second press
            // within two ticks uses the spell in this cell. A slower one just drops.
            if (pressCounter <= 2) {
                // The dragged spell's own cell holds it hidden: a quick second
                // press there casts it, as on any other cell.
                if (item != nullptr)
                    UseSpell(item->spell, 0);
                else
                    ClearChosen();
            }
            // Runs after a use as well, so the drag ends whichever way the press was read.
            // UseSpell comes first and therefore records the cell from before the move.
            Drop(column, row);
        }
    } else if (spellDragging != 0) {
        // Presses level with the grid or on the scrollbar keep the spell in hand, so it can be
        // carried to a row that is not in view. Any other place cancels.
        const bool keeps = (x >= 190 && x <= kBarRight && y >= kGridTop && y <= kGridBottom) ||
                           (x >= kBarLeft && x <= kBarRight && y >= kUpTop && y <= kDownBottom);
        if (!keeps) CancelDrag(x, y);
    }
    PressScrollbar(x, y);
    PressTraining(x, y);
}

void SpellController::PressScrollbar(int x, int y) {
    if (x < kBarLeft || x > kBarRight) return;
    if (y >= kUpTop && y <= kUpBottom) {
        ScrollUp();
        upHeld = 1;
        repeatDelay = 4;
    } else if (y >= kDownTop && y <= kDownBottom) {
        ScrollDown();
        downHeld = 1;
        repeatDelay = 4;
    } else if (y >= 348 + thumbOffset && y <= 348 + thumbOffset + kThumbHeight) {
        thumbDragging = 1;
        // Storing the difference keeps the thumb under the pointer. Pressed at 352 with offset 0,
        // a move to 386 gives offset 34 and row 1.
        thumbGrab = y - thumbOffset;
    }
}

void SpellController::PressTraining(int x, int y) {
    if (x < 174 || x > 189 || !((y >= 408 && y <= 423) || (y >= 426 && y <= 441))) return;
    InterfaceController* panels = Panels();
    const int points = panels != nullptr && panels->status != nullptr ? panels->status->skillPoints : 0;
    // Passing this test means the panels were found, so the form and animation controller used
    // below exist.
    if (points <= 0 || selectedSpell <= 0) return;
    // Ignores presses for the first six ticks after a request, so a quick double press does not
    // spend two points.
    if (trainCooldown > kTrainBusy) return;
    trainSpell = selectedSpell;
    // Between the busy time and the end of the wait the player has recently said yes, so the next
    // point is spent without asking. Each such request starts the wait again.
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

void SpellController::TrainConfirmed() {
    // Uses the id remembered when the question was asked, since another spell may have been
    // selected in the meantime.
    if (PacketOperator* requests = Requests()) requests->SendTrainSkill(trainSpell);
    trainCooldown = kTrainWait;
}

void SpellController::MouseUp() {
    // An armed drag ends here by repeating the press at the last known position. The flag has to
    // be read before it is cleared below.
    if (dragArmed != 0) MouseDown(lastX, lastY, kLeftButton);
    dragCounter = 1000;
    dragArmed = 0;
    upHeld = downHeld = 0;
    thumbDragging = 0;
}

bool SpellController::TestAndClearDragDirty() {
    const bool was = dragDirty != 0;
    dragDirty = 0;
    return was;
}

void SpellController::Reset() {
    selected = 0;
    selectedSpell = selectedIcon = -1;
    hoverSpell = hoverColumn = hoverRow = -1;
    hoverActive = 0;
    spellDragging = dragArmed = 0;
    thumbDragging = 0;
    topRow = thumbOffset = 0;
    upHeld = downHeld = 0;
    trainCooldown = useCooldown = 0;
    // A cast still counting down is dropped, so a later Tick does not send it. The register slots
    // are not touched, which lets RestoreLayout bring the layout back.
    castPending = 0;
    knownSpells.clear();
    grid.clear();
    savedLayout.clear();
    dirty = 1;
}
