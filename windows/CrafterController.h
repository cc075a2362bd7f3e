#pragma once
// The crafting window: one recipe of a shop, its ingredients with the amounts
// needed and held, and the result. It offers Craft only while every
// ingredient is held; crafting asks first and then sends the shop's dialog
// id with the result. It opens over the shop, which stays open behind it.

#include <functional>
#include <vector>

#include "input/MoveTrace.h"
#include "interface/Tooltip.h"
#include "runtime/system/AnsiString.h"
#include "windows/CraftIngredient.h"

class CrafterController {
public:
    static constexpr int kCraftAction = 27;  // the confirmation box the router carries out
    static constexpr int kMaxCraftable = 99;
    static constexpr int kSlotWidth = 77, kSlotHeight = 70;
    static constexpr int kWidth = 290;
    static constexpr int kBlinkCycle = 21;

    CrafterController();

    void Open(System::AnsiString name, int resultId, int dialog);
    void AddIngredient(System::AnsiString name, int id, int amount);
    void Layout();
    void ClearHover();
    void ConfirmCraft();
    void Close();
    void Update();
    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp() { dragged = 0; }

    // Three or four ingredients make the tall window.
    bool Tall() const { return ingredientCount >= 3; }
    int Height() const { return Tall() ? 261 : 190; }
    // The button row's top, from the window's corner.
    int ButtonTop() const { return Tall() ? 216 : 146; }
    // The text under a slot; width measures at the slot's text size. A
    // text of kWideText pixels or more is drawn a size smaller.
    static constexpr int kWideText = 71;
    using TextWidth = std::function<int(const System::AnsiString&)>;
    System::AnsiString SlotText(const CraftIngredient& slot, const TextWidth& width) const;

    std::vector<CraftIngredient> slots;  // the ingredients, then the result
    int ingredientCount = 0;
    unsigned char craftable = 0;
    int craftableCount = 0;
    short blink = 0;
    unsigned char closeHover = 0, craftHover = 0;
    Tooltip tooltip;
    unsigned char open = 0;
    int x = 170, y = 30;
    System::AnsiString title;
    int resultId = 0;
    int dialogId = -1;
    unsigned char firstLayout = 0, anySlotHovered = 0, dragged = 0;
    int grabX = 0, grabY = 0;
    MoveTrace moves;  // the router's moves the window heard

private:
    bool OnButton(int px, int py, int left, int right) const;
    bool OnSlot(const CraftIngredient& slot, int px, int py) const;
    void HoverSlots(int px, int py);
    void HoverButtons(int px, int py);
};
