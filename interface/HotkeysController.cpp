/*
 * Runs the hotkey window: items and spells dropped on its cells become slots, which can be used,
 * deleted and kept between sessions in the registry store. HitTest turns a mouse point into
 * hitColumn and hitRow, and the mouse and drop handlers read their cell from there, so it must run
 * before they use those fields. A drop or a deletion saves the layout at once. UseHotkey passes a
 * slot on to the inventory or spell panel, and an empty slot falls back to the spell panel's own
 * slot.
 */
#include "interface/HotkeysController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/WinRegister.h"
#include "data/pub/ItemValues.h"
#include "data/pub/SkillValues.h"
#include "interface/InventoryController.h"
#include "interface/SpellController.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

using HC = HotkeysController;

constexpr int kAllowedTypes[] = {3, 4, 5, 6, 8, 10, 11, 23, 24, 25, 26};
constexpr int kHotkeySource = 9;
constexpr int kItemSound = 13, kSpellSound = 4, kDeleteSound = 19, kUsedSound = 20;
// Limits for the window's top left corner, not for the mouse.
constexpr int kMinX = 10, kMaxX = 174, kMinY = 8, kMaxY = 139;
// Offsets from the window's corner, both ends included: with left at 10 the close area spans x 192
// to 282.
constexpr int kCloseLeft = 182, kCloseRight = 272, kCloseTop = 132, kCloseBottom = 165;

// These accessors give null, or a count of 0, while a part of the chain is missing, so callers
// test one result instead of each link.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
InterfaceController* Panels() { return Flow() != nullptr ? Flow()->panelOwner : nullptr; }
ItemValues* Items() { return MainForm != nullptr ? MainForm->ItemValues : nullptr; }
int ItemCount() { return Items() != nullptr ? Items()->Count() : 0; }

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void ShowStatus(int kind, const AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

WinRegister* LayoutStore() {
    if (MainForm == nullptr || MainForm->WinRegister == nullptr) return nullptr;
    // The key is opened only once the store is known to exist. A caller that gets a store must
    // call CloseSlotKey when done; one that gets null has nothing to close.
    MainForm->WinRegister->OpenSlotKey(HC::kLayoutSlot);
    return MainForm->WinRegister;
}

AnsiString SpellName(int spell) {
    if (MainForm == nullptr || MainForm->SkillValues == nullptr || spell < 1 || spell > MainForm->SkillValues->Count())
        return AnsiString();
    // Spell ids start at 1 and the table at 0, so spell 1 reads entry 0.
    return MainForm->SkillValues->GetSkill(spell - 1)->name;
}

}  // namespace

bool HC::IsAllowedType(int type) {
    return std::find(std::begin(kAllowedTypes), std::end(kAllowedTypes), type) != std::end(kAllowedTypes);
}

void HC::Open() {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        // The graphics are created before they are loaded, and this happens at each opening, not
        // just the first.
        MainForm->GfxController->CreateShopGraphics();
        MainForm->GfxController->LoadShopGraphics();
    }
    open = 1;
    dragging = 0;
    Redraw();
}

void HC::Close() {
    if (open == 0) return;
    open = 0;
    Redraw();
}

void HC::HitTest(int x, int y) {
    // Both fields start at -1 and the row is set only after a column was found, so they are either
    // both valid or both -1. Testing hitColumn alone is therefore enough.
    hitColumn = hitRow = -1;
    const int rx = x - left, ry = y - top;
    if (ry < kFirstY || ry >= kFirstY + kRows * kCellHeight) return;
    // The cells form two blocks of four columns with a gap between their start positions: the
    // first gives columns 0 to 3, the second 4 to 7. The far edges are excluded, so no point
    // yields a fifth column in a block.
    constexpr int kBlock = 4 * kCellWidth;
    if (rx >= kFirstX && rx < kFirstX + kBlock)
        hitColumn = (rx - kFirstX) / kCellWidth;
    else if (rx >= kSecondBlockHitX && rx < kSecondBlockHitX + kBlock)
        hitColumn = (rx - kSecondBlockHitX) / kCellWidth + 4;
    else
        return;
    hitRow = (ry - kFirstY) / kCellHeight;
}

void HC::ShowSlot(const HotkeyItem& slot, int column, int row) {
    HideTooltip();
    if (slot.kind == HotkeyItem::kItem)
        tooltipItem = slot.id;
    else
        tooltipSpell = slot.id;
    tooltipX = left + CellX(column) + kCellWidth;
    tooltipY = top + CellY(row);
    if (slot.kind == HotkeyItem::kItem)
        slotTooltip.ShowItem(slot.id);
    else
        slotTooltip.ShowSpell(slot.id);
    slotTooltip.SetAnchorX(tooltipX);
    slotTooltip.SetAnchorY(tooltipY);
}

Tooltip HC::MakeSlotTooltip() {
    Tooltip t(6, 18, 2);
    t.SetFlipEdge(600, 52);
    t.SetBottomLimit(310, 23);
    return t;
}

void HC::Place(int id, std::int16_t kind, int x, int y, int sound) {
    HitTest(x, y);
    // A drop inside the window that misses the cells goes to the first slot.
    const int slot = std::clamp(hitRow * kColumns + hitColumn, 0, kSlots - 1);
    // A miss leaves row and column at -1, which makes the index negative and the clamp turn it
    // into 0. What the chosen slot held before is overwritten.
    PlaySound(sound);
    slots[slot] = {id, kind};
    ShowSlot(slots[slot], slot % kColumns, slot / kColumns);
    // Remembering the cell as already handled lets the next mouse move over it keep the tooltip
    // just shown.
    lastColumn = slot % kColumns;
    lastRow = slot / kColumns;
    Redraw();
    SaveHotkeys();
}

void HC::DropItem(int item, int x, int y) {
    if (item < 1 || item > ItemCount()) return;
    // The range check above must come first, since the type is looked up by the item id.
    if (!IsAllowedType(Items()->GetType(item))) {
        ShowStatus(3, "The dragged item does not have a valid hotkey usage");
        return;
    }
    Place(item, HotkeyItem::kItem, x, y, kItemSound);
}

void HC::DropSpell(int spell, int x, int y) { Place(spell, HotkeyItem::kSpell, x, y, kSpellSound); }

void HC::MouseDown(int x, int y, int button) {
    if (button == 1) {
        HitTest(x, y);
        if (hitColumn < 0) return;
        // The index is formed only after the -1 check; a miss would otherwise point before the
        // first slot.
        HotkeyItem& slot = slots[hitRow * kColumns + hitColumn];
        if (!slot.Used()) return;
        PlaySound(kDeleteSound);
        // Only the id is reset; the kind stays behind, so an empty slot is told by its id and not
        // by its kind.
        slot.id = -1;
        HideTooltip();
        Redraw();
        SaveHotkeys();
        return;
    }
    if (button != 0) return;
    if (x < left || x > left + kWidth || y < top || y > top + kHeight) return;
    HitTest(x, y);
    // A press on a used cell shows the hint instead of starting a drag, so the window can be moved
    // only by its empty cells and the area around them.
    if (hitColumn >= 0 && slots[hitRow * kColumns + hitColumn].Used()) {
        PlaySound(kUsedSound);
        ShowStatus(1, "Right click on a hotkey to delete it.");
        return;
    }
    dragging = 1;
    // The grab point within the window is kept so that the window does not jump to the mouse on
    // the first move.
    dragOffsetX = x - left;
    dragOffsetY = y - top;
}

void HC::MouseMove(int x, int y) {
    moves.Hear(x, y);
    if (dragging != 0) {
        // Grabbed 30 pixels from its left edge, the window goes to 70 with the mouse at 100; with
        // the mouse at 20 the result of -10 is held at 10.
        left = std::clamp(x - dragOffsetX, kMinX, kMaxX);
        top = std::clamp(y - dragOffsetY, kMinY, kMaxY);
        Redraw();
    }
    const InterfaceController* panels = Panels();
    // While an item or a spell is being carried, the close button does not light up under the
    // mouse.
    const bool carrying = panels != nullptr && ((panels->inventory != nullptr && panels->inventory->dragging != 0) ||
                                                (panels->spells != nullptr && panels->spells->spellDragging != 0));
    const unsigned char hover = x >= left + kCloseLeft && x <= left + kCloseRight && y >= top + kCloseTop &&
                                        y <= top + kCloseBottom && !carrying
                                    ? 1
                                    : 0;
    if (hover != closeHover) {
        closeHover = hover;
        Redraw();
    }
    // This comes after the drag has moved the window, because HitTest measures from the current
    // left and top.
    UpdateTooltip(x, y);
}

void HC::UpdateTooltip(int x, int y) {
    HitTest(x, y);
    // Moves within one cell end here, so the tooltip is rebuilt and a redraw asked for only when
    // the cell changes. Leaving the cells counts as a change to -1, -1.
    if (hitColumn == lastColumn && hitRow == lastRow) return;
    if (hitColumn >= 0 && slots[hitRow * kColumns + hitColumn].Used())
        ShowSlot(slots[hitRow * kColumns + hitColumn], hitColumn, hitRow);
    else
        HideTooltip();
    lastColumn = hitColumn;
    lastRow = hitRow;
    Redraw();
}

void HC::UseHotkey(int column, int row) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    const HotkeyItem& slot = slots[row * kColumns + column];
    InterfaceController* panels = Panels();
    if (panels == nullptr) return;
    if (slot.id < 0) {
        // The spell panel is given column and row counted from 1, so the first cell is passed as
        // 1, 1.
        if (panels->spells != nullptr) panels->spells->UseSlot(column + 1, row + 1);
        return;
    }
    // The id is checked against the item table again because a slot may come from stored text,
    // which ReadStoredForm does not compare with the table.
    if (slot.kind == HotkeyItem::kItem && slot.id >= 1 && slot.id <= ItemCount()) {
        if (panels->inventory != nullptr && panels->inventory->HasItem(slot.id))
            panels->inventory->UseItem(slot.id, kHotkeySource);
        else
            ShowStatus(9, "You do not have " + Items()->GetName(slot.id));
    } else if (slot.kind == HotkeyItem::kSpell) {
        if (panels->spells != nullptr && panels->spells->HasSpell(slot.id))
            panels->spells->UseSpell(slot.id, kHotkeySource);
        else
            ShowStatus(9, "You did not learned " + SpellName(slot.id));
    }
}

AnsiString HC::StoredForm(const HotkeyItem& slot) {
    if (!slot.Used()) return "0";
    // The kind number, a colon and the id; ReadStoredForm relies on the kind being one character,
    // as it takes the id from the third character on.
    return AnsiString(static_cast<int>(slot.kind)) + ":" + AnsiString(slot.id);
}

void HC::ReadStoredForm(const AnsiString& text, HotkeyItem& slot) {
    const std::string bytes(text);
    // The "0" of an empty slot, and an empty text, end here. A short text with a colon, such as
    // "1:", goes on and gets the id -1, since no digits follow.
    if (bytes.size() < 3 && bytes.find(':') == std::string::npos) {
        slot = {-1, -1};
        return;
    }
    if (bytes[0] == '1') slot.kind = HotkeyItem::kItem;
    if (bytes[0] == '2') slot.kind = HotkeyItem::kSpell;
    // The start of the cut is limited to the text's length, because substr throws when it begins
    // past the end.
    if (slot.kind == HotkeyItem::kItem || slot.kind == HotkeyItem::kSpell)
        slot.id = ParseNumber(AnsiString(bytes.substr(std::min<std::size_t>(2, bytes.size())).c_str()));
}

int HC::ParseNumber(const AnsiString& text) {
    const std::string bytes(text);
    long long number = 0;
    bool any = false;
    // Characters other than digits are skipped, not treated as an end: "4x2" gives 42. The limit
    // is applied at each digit, so the product never overflows and the result fits an int; a text
    // without digits gives -1.
    for (const char c : bytes) {
        if (c < '0' || c > '9') continue;
        any = true;
        // A stored text too long for a number is no slot anyone made.
        number = std::min<long long>(number * 10 + (c - '0'), 1'000'000'000);
    }
    return any ? static_cast<int>(number) : -1;
}

void HC::SaveHotkeys() {
    WinRegister* store = LayoutStore();
    if (store == nullptr) return;
    for (int n = 0; n < kSlots; ++n) {
        const AnsiString text = StoredForm(slots[n]);
        // Comparing first means that only slots whose text differs are written, although the whole
        // layout is passed over at each save.
        if (store->ReadSlotText(n) != text) store->WriteSlotText(n, text);
    }
    store->CloseSlotKey();
}

void HC::LoadHotkeys() {
    // Without a store the slots keep what they held.
    WinRegister* store = LayoutStore();
    if (store == nullptr) return;
    for (int n = 0; n < kSlots; ++n) ReadStoredForm(store->ReadSlotText(n), slots[n]);
    store->CloseSlotKey();
}
