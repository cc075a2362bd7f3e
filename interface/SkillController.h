#pragma once
// The skill panel: the spell panel's twin without its use, tooltip and
// casting. Its grid of skills is laid out by dragging, kept per character,
// and a selected skill is trained with skill points. No server packet places
// a skill here, so the grid starts and stays empty unless a caller fills it.

#include <utility>
#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "runtime/system/AnsiString.h"

struct SkillValue;

// One grid entry.
struct SkillItem {
    explicit SkillItem(int id) : skill(id) {}
    int column = 0;  // 0..7
    int row = 0;     // 0..3
    int skill = 0;
    int level = 0;
    unsigned char shown = 1;  // 0 while dragged
    unsigned char placed = 0;
};

class SkillController {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 4;
    static constexpr int kLayoutSlot = 3;

    void MouseMove(int x, int y);
    void MouseDown(int x, int y, int button);
    void MouseUp();
    void ScrollUp();
    void ScrollDown();
    void Tick();
    bool TestAndClearDragDirty() { return TestAndClear(dragDirty); }
    // At logout: no skills known, none selected.
    void Reset();

    bool TestAndClearDirty() { return TestAndClear(dirty); }
    bool TestAndClearButtonsDirty() { return TestAndClear(buttonsDirty); }
    void MarkDirty() { dirty = 1; }
    void MarkSelectionDirty() { selectionDirty = 1; }
    int GetTopRow() const { return topRow; }
    int GetScrollThumbOffset() const { return thumbOffset; }
    int GetBlinkPhase() const { return blinkPhase; }

    void SetSkillLevel(int skill, int level);
    void RemoveSkill(int skill);
    bool HasSkill(int skill) const { return FindPlaced(skill) != nullptr; }
    void SaveLayout();
    // The yes of the training question.
    void TrainConfirmed();

    std::vector<std::pair<int, int>> knownSkills;  // (skill id, level)
    std::vector<SkillItem> grid;
    std::vector<SkillItem> savedLayout;

    unsigned char dirty = 0;
    unsigned char buttonsDirty = 0;
    unsigned char dragDirty = 0;  // the dragged skill moved since the last ask
    unsigned char selectionDirty = 0;
    MoveTrace moves;  // the router's moves the panel heard

    int hoverSkill = -1, hoverColumn = -1, hoverRow = -1;
    unsigned char hoverActive = 0;

    int selectedSkill = -1;
    int selectedIcon = -1;
    int selectedCategory = 0;
    int selectedLevel = 0;
    System::AnsiString selectedName;
    int lastUsedSkill = 0, lastUsedColumn = -1, lastUsedRow = -1;

    unsigned char skillDragging = 0;
    unsigned char dragArmed = 0;
    int dragCounter = 1000;
    int dragSkill = 0;
    int dragIcon = 0;
    int lastX = 0, lastY = 0;

    int topRow = 0;
    int thumbOffset = 0;
    unsigned char thumbDragging = 0;
    int thumbGrab = 0;
    unsigned char upHover = 0, downHover = 0, upHeld = 0, downHeld = 0;
    int repeatDelay = 0;

    int trainCooldown = 0;
    int trainSkill = 0;
    int pressCounter = 10;
    int blinkPhase = 0;

private:
    SkillItem* FindPlaced(int skill);
    const SkillItem* FindPlaced(int skill) const;
    SkillItem* At(int column, int row);
    void Select(const SkillValue& record, const SkillItem& item);
    void ClearChosen();
    void CancelDrag(int x, int y);
    void Drop(int column, int row);
    void PressTraining(int x, int y);
    void PressScrollbar(int x, int y);
};
