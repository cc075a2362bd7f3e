#pragma once
// The hotkey bar: a movable window of two rows of eight slots, each an item
// or a spell, used by F1-F8 (the second row with Shift or Alt), kept per
// character in the layout store.

#include <array>
#include <cstdint>

#include "input/MoveTrace.h"
#include "interface/Tooltip.h"
#include "runtime/system/AnsiString.h"

struct HotkeyItem {
    static constexpr std::int16_t kItem = 1, kSpell = 2;
    int id = -1;  // -1 empty
    std::int16_t kind = 0;
    bool Used() const { return id > 0; }
};

class HotkeysController {
public:
    static constexpr int kLayoutSlot = 5;
    static constexpr int kColumns = 8, kRows = 2, kSlots = kColumns * kRows;
    static constexpr int kWidth = 455, kHeight = 170;
    static constexpr int kCellWidth = 51, kCellHeight = 46;
    static constexpr int kFirstX = 18, kFirstY = 25;
    // The second block of four columns sits this much further right; it takes
    // presses and drops from x 232 on, two pixels right of where it is drawn.
    static constexpr int kBlockGap = 8;
    static constexpr int kSecondBlockHitX = 232;

    void Open();
    void Close();
    void DropItem(int item, int x, int y);
    void DropSpell(int spell, int x, int y);
    // button 0 left, 1 right.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp() { dragging = 0; }
    // n: 0 to 7; the second row with Shift or left Alt.
    void UseHotkey(int column, bool secondRow) { UseHotkey(column, secondRow ? 1 : 0); }
    void UseHotkey(int column, int row);
    void LoadHotkeys();
    void SaveHotkeys();

    // The cell origin of a column and row, relative to the window: the one
    // geometry drawing, hit test and tooltip share.
    static int CellX(int column) { return kFirstX + kCellWidth * column + (column >= 4 ? kBlockGap : 0); }
    static int CellY(int row) { return kFirstY + kCellHeight * row; }
    void HitTest(int x, int y);
    static int ParseNumber(const System::AnsiString& text);
    static System::AnsiString StoredForm(const HotkeyItem& slot);
    // A stored text read into a slot, which may keep what it had.
    static void ReadStoredForm(const System::AnsiString& text, HotkeyItem& slot);
    static bool IsAllowedType(int type);

    unsigned char closeHover = 0;
    std::array<HotkeyItem, kSlots> slots{};
    // What the slot tooltip shows, an item or a spell, at an anchor; 0 when
    // hidden.
    int tooltipItem = 0, tooltipSpell = 0;
    int tooltipX = 0, tooltipY = 0;
    Tooltip slotTooltip = MakeSlotTooltip();
    unsigned char open = 0;  // the window is shown
    int left = 97, top = 135;
    int lastColumn = -1, lastRow = -1;
    unsigned char dragging = 0;
    int dragOffsetX = 0, dragOffsetY = 0;
    int hitColumn = -1, hitRow = -1;
    MoveTrace moves;  // the router's moves the window heard

private:
    void Place(int id, std::int16_t kind, int x, int y, int sound);
    void UpdateTooltip(int x, int y);
    void ShowSlot(const HotkeyItem& slot, int column, int row);
    void HideTooltip() {
        tooltipItem = tooltipSpell = 0;
        slotTooltip.Hide();
    }
    static Tooltip MakeSlotTooltip();
};
