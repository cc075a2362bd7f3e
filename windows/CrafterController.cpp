/*
 * Shows one recipe as a row or two of slots and lets the player confirm it when enough is held.
 * Open stores the result and empties the slots, AddIngredient adds the ingredients, and Layout
 * then appends the result, places the slots and works out whether and how often the recipe can be
 * made. Those figures are a snapshot of the inventory, so Layout has to run again after it
 * changes. The craftable flag decides which buttons exist, and the pointer handlers test against
 * the same flag and the same window position.
 */
#include "windows/CrafterController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/InventoryController.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

struct Place {
    int x, y;
};
// Slot places by ingredient count, the result last.
// clang-format off
constexpr Place kLayouts[4][5] = {
    {{30, 60},  {183, 60}},
    {{18, 60},  {106, 60},  {195, 60}},
    {{60, 60},  {18, 135},  {106, 135}, {195, 135}},
    {{18, 60},  {106, 60},  {18, 135},  {106, 135}, {195, 99}},
};
// clang-format on
constexpr int kHomeX = 170, kShortHomeY = 60, kTallHomeY = 30;
constexpr int kBlinkRedrawA = 1, kBlinkRedrawB = 10;
// Buttons, from the window's corner; 28 rows below the button row's top.
constexpr int kButtonHeight = 28;
// With Craft on offer the two buttons span 48 to 236; Close alone spans 96 to 188. Both
// arrangements are centred on 142.
constexpr int kPairCloseLeft = 48, kPairCloseRight = 140, kCraftLeft = 144, kCraftRight = 236;
constexpr int kAloneCloseLeft = 96, kAloneCloseRight = 188;
// The lower limits differ so that both window heights stop at about the same bottom edge: 119 +
// 190 = 309 for the short one, 49 + 261 = 310 for the tall one.
constexpr int kMaxDragX = 338, kMinDrag = 10, kMinDragY = 8, kShortMaxDragY = 119, kTallMaxDragY = 49;

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

// Gives 0 while there is no inventory to ask, so an ingredient with a positive need then counts as
// lacking.
int HeldAmount(int id) {
    AnimationController* flow = Flow();
    InventoryController* inventory =
        flow != nullptr && flow->panelOwner != nullptr ? flow->panelOwner->inventory : nullptr;
    return inventory != nullptr ? inventory->GetItemAmount(id) : 0;
}

}  // namespace

CrafterController::CrafterController() : tooltip(80, 36, 2) {
    tooltip.SetFlipEdge(630, 83);
    tooltip.SetVerticalAlign(2);
}

// Leaves ingredientCount and craftable from the previous recipe; they are right again only after
// Layout, and the window's height and button row depend on them.
void CrafterController::Open(AnsiString name, int id, int dialog) {
    // The windows of the shop's family give way, by their flags only; the
    // shop itself stays open behind.
    if (AnimationController* flow = Flow()) {
        flow->locker->open = 0;
        flow->guild->open = 0;
        flow->law->open = 0;
        flow->learn->open = 0;
        flow->memo->open = 0;
        flow->inn->open = 0;
    }
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateCrafterGraphics();
        MainForm->GfxController->LoadCrafterGraphics();
    }
    title = name;
    resultId = id;
    dialogId = dialog;
    slots.clear();
    firstLayout = 1;
    open = 1;
    blink = 0;
    Redraw();
}

void CrafterController::AddIngredient(AnsiString name, int id, int amount) {
    CraftIngredient slot;
    slot.name = name;
    slot.itemId = id;
    slot.needed = amount;
    slots.push_back(slot);
}

void CrafterController::Layout() {
    if (firstLayout != 0) {
        // Cleared so that a later Layout refreshes the amounts without adding the result a second
        // time. The count is taken before the result goes in, so it covers ingredients only.
        firstLayout = 0;
        ingredientCount = static_cast<int>(slots.size());
        AddIngredient(title, resultId, 1);
    }
    // Keeps the table lookups in range: there are four layouts, and a layout for n ingredients has
    // n + 1 places.
    if (ingredientCount >= 1 && ingredientCount <= 4 && static_cast<int>(slots.size()) == ingredientCount + 1) {
        for (int k = 0; k <= ingredientCount; ++k) {
            slots[k].x = kLayouts[ingredientCount - 1][k].x;
            slots[k].y = kLayouts[ingredientCount - 1][k].y;
        }
        slots.back().isResult = 1;
    }
    craftable = 1;
    // Starts at the cap and is lowered by each ingredient. Holding 7 of a needed 2 allows 3,
    // holding 5 of a needed 5 allows 1, so the recipe can be made once.
    craftableCount = kMaxCraftable;
    for (CraftIngredient& slot : slots) {
        slot.held = HeldAmount(slot.itemId);
        if (slot.isResult != 0) continue;
        if (slot.held < slot.needed) craftable = 0;
        // A needed amount of 0 or less never limits the count.
        if (slot.needed > 0) craftableCount = std::min(craftableCount, slot.held / slot.needed);
    }
    x = kHomeX;
    y = Tall() ? kTallHomeY : kShortHomeY;
}

void CrafterController::ClearHover() {
    anySlotHovered = 0;
    for (CraftIngredient& slot : slots) slot.hovered = 0;
}

// Only asks: nothing is sent from here. The box carries kCraftAction, by which the answer is
// recognised.
void CrafterController::ConfirmCraft() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->game == nullptr) return;
    flow->game->ShowMessageBox(3, kCraftAction, "Confirm craft",
                               "Do you want to exchange all ingredient to craft " + title + "?");
}

void CrafterController::Close() {
    tooltip.Hide();
    open = 0;
    dialogId = -1;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeCrafterGraphics();
    Redraw();
}

void CrafterController::Update() {
    blink = static_cast<short>((blink + 1) % kBlinkCycle);
    if (blink == kBlinkRedrawA || blink == kBlinkRedrawB) Redraw();
}

bool CrafterController::OnButton(int px, int py, int left, int right) const {
    const int top = y + ButtonTop();
    return px >= x + left && px <= x + right && py >= top && py <= top + kButtonHeight;
}

bool CrafterController::OnSlot(const CraftIngredient& slot, int px, int py) const {
    return px >= x + slot.x && px <= x + slot.x + kSlotWidth && py >= y + slot.y && py <= y + slot.y + kSlotHeight;
}

void CrafterController::MouseDown(int px, int py, int button) {
    if (craftable != 0) {
        const bool closing = OnButton(px, py, kPairCloseLeft, kPairCloseRight);
        if (closing) Close();
        for (const CraftIngredient& slot : slots)
            if (slot.isResult != 0 && OnSlot(slot, px, py)) ConfirmCraft();
        if (OnButton(px, py, kCraftLeft, kCraftRight)) {
            ConfirmCraft();
            return;
        }
        // Close has already run; returning here keeps the same press from starting a drag of the
        // closed window.
        if (closing) return;
    } else if (OnButton(px, py, kAloneCloseLeft, kAloneCloseRight)) {
        Close();
        return;
    }
    if (px >= x && px <= x + kWidth && py >= y && py <= y + Height()) {
        // Slots are not tested while dragging, so a highlight or tooltip left on now would stay,
        // with the tooltip at the window's old place.
        ClearHover();
        tooltip.Hide();
        dragged = 1;
        // Where inside the window it was taken. With x at 170 and a press at 200 the grab is 30,
        // so a move to 250 puts the window at 220.
        grabX = px - x;
        grabY = py - y;
    }
}

void CrafterController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    if (dragged != 0) {
        x = std::clamp(px - grabX, kMinDrag, kMaxDragX);
        y = std::clamp(py - grabY, kMinDragY, Tall() ? kTallMaxDragY : kShortMaxDragY);
        Redraw();
    } else {
        HoverSlots(px, py);
    }
    HoverButtons(px, py);
}

void CrafterController::HoverSlots(int px, int py) {
    bool hit = false;
    for (CraftIngredient& slot : slots) {
        if (!OnSlot(slot, px, py)) {
            slot.hovered = 0;
            continue;
        }
        hit = true;
        // The tooltip is set up on entering a slot, not on every move within it.
        if (slot.hovered == 0) {
            Redraw();
            tooltip.SetAnchorX(x + slot.x);
            tooltip.SetAnchorY(y + slot.y);
            tooltip.ShowItemCount(slot.itemId, slot.needed);
        }
        slot.hovered = 1;
        anySlotHovered = 1;
    }
    // Reached once after the pointer has left the slots; anySlotHovered keeps further moves
    // outside from hiding and redrawing again.
    if (!hit && anySlotHovered != 0) {
        anySlotHovered = 0;
        tooltip.Hide();
        Redraw();
    }
}

void CrafterController::HoverButtons(int px, int py) {
    const unsigned char close = craftable != 0 ? OnButton(px, py, kPairCloseLeft, kPairCloseRight)
                                               : OnButton(px, py, kAloneCloseLeft, kAloneCloseRight);
    const unsigned char craft = craftable != 0 && OnButton(px, py, kCraftLeft, kCraftRight) ? 1 : 0;
    if (close != closeHover || craft != craftHover) Redraw();
    closeHover = close;
    craftHover = craft;
}

// The result reads "1x (3)", or "1x (99+)" at the cap, and nothing while it cannot be made. An
// ingredient reads held/needed; a surplus too wide for the slot is shortened, so 12000 held of 50
// becomes "50+/50". Without a surplus the full text stays, however wide.
AnsiString CrafterController::SlotText(const CraftIngredient& slot, const TextWidth& width) const {
    if (slot.isResult != 0) {
        if (craftable == 0) return "";
        return "1x (" + AnsiString(craftableCount) + (craftableCount >= kMaxCraftable ? "+" : "") + ")";
    }
    const AnsiString text = AnsiString(slot.held) + "/" + AnsiString(slot.needed);
    if (slot.held > slot.needed && width(text) >= kWideText)
        return AnsiString(slot.needed) + "+/" + AnsiString(slot.needed);
    return text;
}
