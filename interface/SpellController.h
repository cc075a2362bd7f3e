#pragma once
// The spell panel: the grid of known spells with its layout kept per
// character, the selection, training, and the casting flow from the checks
// before a use to the request sent when the cast time has run out.

#include <utility>
#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "interface/Tooltip.h"
#include "runtime/system/AnsiString.h"

struct SkillValue;

// One grid entry.
struct SpellItem {
    explicit SpellItem(int id) : spell(id) {}
    int column = 0;  // 0..7
    int row = 0;     // 0..3
    int spell = 0;
    int level = 0;
    unsigned char shown = 1;  // 0 while dragged
    unsigned char placed = 0;
};

class SpellController {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 4;
    static constexpr int kLayoutSlot = 2;

    void MouseMove(int x, int y);
    void MouseDown(int x, int y, int button);
    void MouseUp();
    void ScrollUp();
    void ScrollDown();
    void Tick();
    bool TestAndClearDragDirty();
    // At logout: no spells known, none selected.
    void Reset();

    bool TestAndClearDirty() { return TestAndClear(dirty); }
    bool TestAndClearButtonsDirty() { return TestAndClear(buttonsDirty); }
    void MarkDirty() { dirty = 1; }
    void MarkSelectionDirty() { selectionDirty = 1; }
    int GetTopRow() const { return topRow; }
    int GetScrollThumbOffset() const { return thumbOffset; }
    int GetBlinkPhase() const { return blinkPhase; }
    bool IsTargetIconShown() const { return selected != 0; }

    // The spell list from the server.
    void AddKnownSpell(int spell, int level) {
        knownSpells.emplace_back(spell, level);
        dirty = 1;
    }
    void RestoreLayout();
    bool AddSpell(int spell, int level);
    bool RemoveSpell(int spell);
    void SetSpellLevel(int spell, int level);
    void SaveLayout();
    bool HasSpell(int spell) const { return FindPlaced(spell) != nullptr; }

    // 1 done or waiting for a target; -1 unknown or not placed, -2 use
    // cool-down, -3 a cast in progress, -4 too little mana, -6 cannot act.
    int UseSpell(int spell, int source);
    void UseSlot(int column, int row);

    bool IsCasting() const { return castPending != 0; }
    void ClearSelection();
    void CancelCast() { castPending = 0; }
    // targetKind: 0 self, 1 an NPC by index, 2 a player by id, 3 the group.
    void BeginCast(int spell, int targetKind, int target, bool immediate);
    // The yes of the training question.
    void TrainConfirmed();

    std::vector<std::pair<int, int>> knownSpells;  // (spell id, level) as the server listed them
    std::vector<SpellItem> grid;
    std::vector<SpellItem> savedLayout;

    unsigned char dirty = 0;
    unsigned char buttonsDirty = 0;
    unsigned char dragDirty = 0;
    unsigned char selectionDirty = 0;
    MoveTrace moves;  // the router's moves the panel heard

    int hoverSpell = -1, hoverColumn = -1, hoverRow = -1;
    unsigned char hoverActive = 0;
    Tooltip tooltip = MakeTooltip();
    // While hover is active and no drag runs: the hovered spell's tooltip,
    // its back and then its lines.
    bool IsTooltipShown() const { return hoverActive != 0 && spellDragging == 0 && tooltip.IsVisible(); }
    static Tooltip MakeTooltip();

    unsigned char selected = 0;  // a spell waits for its target click
    int selectedSpell = -1;
    int selectedIcon = -1;
    int selectedCategory = 0;
    int selectedKind = 0;        // the spell's type
    int selectedTargetRule = 0;  // 0 or 2 lets NPCs be aimed at, 1 or 2 players
    int selectedLevel = 0;
    System::AnsiString selectedName;
    int lastUsedSpell = 0, lastUsedColumn = -1, lastUsedRow = -1;

    unsigned char spellDragging = 0;
    unsigned char dragArmed = 0;
    int dragCounter = 1000;
    int dragSpell = 0;
    int dragIcon = 0;
    int lastX = 0, lastY = 0;

    int topRow = 0;
    int thumbOffset = 0;
    unsigned char thumbDragging = 0;
    int thumbGrab = 0;
    unsigned char upHover = 0, downHover = 0, upHeld = 0, downHeld = 0;
    int repeatDelay = 0;

    unsigned char castPending = 0;
    bool castFlag = false;  // immediate
    int castSpell = 0, castTargetKind = 0, castTarget = 0;
    int castCountdown = 0;

    int trainCooldown = 0;
    int trainSpell = 0;
    int useCooldown = 0;
    int pressCounter = 10;
    int blinkPhase = 0;

private:
    SpellItem* FindPlaced(int spell);
    const SpellItem* FindPlaced(int spell) const;
    SpellItem* At(int column, int row);
    void Select(const SkillValue& record, int spell, int level);
    void ClearChosen();
    void CancelDrag(int x, int y);
    void Drop(int column, int row);
    void PressTraining(int x, int y);
    void PressScrollbar(int x, int y);
    void SendCast();
};
