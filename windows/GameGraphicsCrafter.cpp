// The crafting window's drawing: the background and buttons at screen
// points, the slot frames, boxes, connectors and pictures through the
// clipped copies with the same numbers as view points, as its art is laid
// out for.

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/CrafterController.h"
#include "windows/CrafterGraphics.h"
#include "windows/GameGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using morvane::gfx::Rect;
using System::AnsiString;

namespace {

constexpr Rect kShortBackground{0, 0, 290, 190};
// Lies directly below the tall background on the sheet. The short window gets it as a second copy,
// while the tall one is complete without it.
constexpr Rect kBottomStrip{0, 260, 290, 290};
constexpr Rect kTallBackground{0, 0, 290, 260};
constexpr Rect kSlotFrame{294, 74, 365, 138};
// The same 71 by 64 size as the plain frame, 70 pixels further down, so hovering doesn't move the
// frame.
constexpr Rect kSlotFrameHovered{294, 144, 365, 208};
constexpr Rect kSlotBox{290, 0, 367, 70};
constexpr Rect kMissingMark{314, 225, 324, 236};
constexpr int kFrameAlpha = 130;
constexpr int kBlinkShown = 9;  // the mark shows while the counter is at most this
constexpr int kGoldItem = 1;
constexpr int kCraftableText = 160, kNotCraftableText = 159;
constexpr int kFace = 1, kCaptionSize = 10, kSlotSize = 8, kWideSize = 7;

// Gold shows a heap by the amount needed.
struct GoldHeap {
    // `below` is an open bound: the graphic serves amounts smaller than it.
    int below, graphic;
};
// Must stay in rising order, since SlotGraphic takes the first match. An amount of 1 gives 134, 50
// gives 135, 100 gives 136, and 100000 or more falls through to kLargestGoldHeap.
constexpr GoldHeap kGoldHeaps[] = {{2, 134}, {100, 135}, {10000, 136}, {100000, 137}};
constexpr int kLargestGoldHeap = 138;

// Keyed pieces go through BlitClipped, Half ones through BlitClippedHalfBlend.
enum class Blend { Keyed, Half };
// A piece of the lines between slots: its cell on the background sheet and its offset from the
// window's corner.
struct Connector {
    Rect cell;
    int dx, dy;
    Blend blend;
};
// clang-format off
constexpr Connector kOne[] = {
    {{291, 214, 343, 225}, 120, 90, Blend::Keyed},
};
constexpr Connector kTwo[] = {
    {{291, 225, 302, 236}, 96, 90, Blend::Keyed},
    {{302, 225, 313, 236}, 185, 90, Blend::Keyed},
};
// Pieces are drawn in table order, so where two meet the later one lies on top. The same holds for
// the other tables.
constexpr Connector kThree[] = {
    {{330, 224, 363, 250}, 27, 102, Blend::Half},
    {{330, 250, 363, 276}, 122, 102, Blend::Half},
    {{300, 80, 312, 99}, 85, 156, Blend::Half},
    {{291, 225, 302, 236}, 96, 143, Blend::Keyed},
    {{302, 225, 313, 236}, 185, 164, Blend::Keyed},
};
// The left-hand cell appears twice, 72 pixels apart, so one picture serves two places.
constexpr Connector kFour[] = {
    {{292, 237, 329, 277}, 74, 105, Blend::Half},
    {{291, 225, 302, 236}, 96, 90, Blend::Keyed},
    {{291, 225, 302, 236}, 96, 162, Blend::Keyed},
    {{302, 225, 313, 236}, 185, 128, Blend::Keyed},
};
// clang-format on

struct Connectors {
    const Connector* rows;
    int count;
};
// Indexed by the number of ingredients less one. The counts are written by hand and must match the
// tables' lengths, or the drawing loop would stop early or run past the end.
constexpr Connectors kConnectors[] = {{kOne, 1}, {kTwo, 2}, {kThree, 5}, {kFour, 4}};

TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }
CrafterController* Crafter() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->crafter
                                                                           : nullptr;
}
CrafterGraphics* Pictures() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->crafterGraphics
                                                                     : nullptr;
}
AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}
std::uint32_t Theme(std::uint32_t FileThemes::*entry) {
    return MainForm != nullptr && MainForm->FileThemes != nullptr ? MainForm->FileThemes->*entry : 0;
}

// An unclipped copy to a screen point, used for the background and the buttons. The slots' pieces
// go through the clipped copies instead.
void Copy(TDx_DrawSurface* source, int x, int y, const Rect& from, bool keyed) {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr || source == nullptr) return;
    target->BltFast(x, y, source, &from, keyed ? kBltFastSourceKey | kBltFastWait : kBltFastWait);
}

int SlotGraphic(const CraftIngredient& slot) {
    // Gold is chosen by the amount the recipe needs, not by an item graphic.
    if (slot.itemId == kGoldItem) {
        for (const GoldHeap& heap : kGoldHeaps)
            if (slot.needed < heap.below) return heap.graphic;
        return kLargestGoldHeap;
    }
    const ItemValues* items = MainForm != nullptr ? MainForm->ItemValues : nullptr;
    // The item's graphic number less one, or -1 when there are no item values.
    return items != nullptr ? items->GetGraphic(slot.itemId) - 1 : -1;
}

}  // namespace

void GameGraphics::DrawCrafterWindow() {
    CrafterController* crafter = Crafter();
    CrafterGraphics* pictures = Pictures();
    if (crafter == nullptr || pictures == nullptr) return;
    const int wx = crafter->x, wy = crafter->y;
    TDx_DrawSurface* sheet = pictures->background.Surface();
    // The tall background is one piece. The short one is 190 high and gets the 30-pixel strip laid
    // over it from row 161, keyed so that the background shows through the strip's key colour.
    if (crafter->Tall()) {
        Copy(sheet, wx, wy, kTallBackground, false);
    } else {
        Copy(sheet, wx, wy, kShortBackground, false);
        Copy(sheet, wx, wy + 161, kBottomStrip, true);
    }
    for (const CraftIngredient& slot : crafter->slots) {
        // wx and wy are screen points for Copy but serve unchanged as view points for the clipped
        // copies below. Converting them as the other windows do would shift the slots against the
        // background.
        const int sx = wx + slot.x, sy = wy + slot.y;
        // Drawn from back to front within a slot: blended frame, box, part picture, mark and
        // finally the item. The frame starts 6 left of the box and 5 above it.
        BlitClippedAlpha(sx - 6, sy - 5, sheet, slot.hovered != 0 ? kSlotFrameHovered : kSlotFrame, kFrameAlpha);
        BlitClipped(sx, sy, sheet, kSlotBox);
        BlitClipped(sx + 9, sy + 12, pictures->parts.Surface(), pictures->parts.rect);
        // Marks the result slot while the recipe can't be made. The blink counter makes it flash:
        // at 9 it is shown, at 10 it is not.
        if (slot.isResult != 0 && crafter->craftable == 0 && crafter->blink <= kBlinkShown)
            BlitClipped(sx + 35, sy + 52, sheet, kMissingMark);
        DrawItemCentred(sx + 31, sy + 20, SlotGraphic(slot));
    }
    // Guards the index into kConnectors, so a count of 0 or above 4 draws the slots without
    // connectors.
    if (crafter->ingredientCount < 1 || crafter->ingredientCount > 4) return;
    const Connectors& pieces = kConnectors[crafter->ingredientCount - 1];
    for (int k = 0; k < pieces.count; ++k) {
        const Connector& c = pieces.rows[k];
        if (c.blend == Blend::Half)
            BlitClippedHalfBlend(wx + c.dx, wy + c.dy, sheet, c.cell);
        else
            BlitClipped(wx + c.dx, wy + c.dy, sheet, c.cell);
    }
}

void GameGraphics::DrawCrafterButtons() {
    CrafterController* crafter = Crafter();
    if (crafter == nullptr) return;
    const int y = crafter->y + crafter->ButtonTop();
    const Rect close = GetButtonRect(1, crafter->closeHover != 0 ? 1 : 0);
    // When nothing can be crafted, the close button stands alone at 98. Otherwise it moves left to
    // 48 and the craft button takes 144, so the position depends on the same flag as the number of
    // buttons.
    if (crafter->craftable == 0) {
        Copy(buttonSheet, crafter->x + 98, y, close, true);
        return;
    }
    Copy(buttonSheet, crafter->x + 48, y, close, true);
    const Rect craft = GetButtonRect(4, crafter->craftHover != 0 ? 1 : 0);
    Copy(buttonSheet, crafter->x + 144, y, craft, true);
}

void GameGraphics::DrawCrafterText() {
    CrafterController* crafter = Crafter();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (crafter == nullptr || fonts == nullptr) return;
    const int wx = crafter->x, wy = crafter->y;
    fonts->face = kFace;
    fonts->size = kCaptionSize;
    fonts->colour = static_cast<Graphics::TColor>(Theme(&FileThemes::DIALOGCAPTION));
    fonts->DrawString(static_cast<short>(wx + 30), static_cast<short>(wy + 12), "Craftable: " + crafter->title);
    fonts->colour = static_cast<Graphics::TColor>(Theme(&FileThemes::DIALOG));
    fonts->DrawString(static_cast<short>(wx + 30), static_cast<short>(wy + 36),
                      Text(crafter->craftable != 0 ? kCraftableText : kNotCraftableText));
    fonts->size = kSlotSize;
    // Darkens the slot texts while a tooltip is up. It comes after the title and the status line,
    // which keep their full colours.
    if (crafter->tooltip.IsVisible()) fonts->DarkenColor();
    // Handed to SlotText so that it can measure with these fonts. The result depends on the size
    // set when it is called.
    const CrafterController::TextWidth width = [fonts](const AnsiString& s) { return fonts->TextWidth(s); };
    for (const CraftIngredient& slot : crafter->slots) {
        // Set again for each slot, because a wide text before it may have left the smaller size
        // behind, and SlotText would then measure with that.
        fonts->size = kSlotSize;
        const AnsiString text = crafter->SlotText(slot, width);
        if (text.Length() == 0) continue;
        // Width is judged at size 8 and the text drawn at 7 if it is too wide. This must come
        // before the next line, which centres by the width at the final size.
        if (fonts->TextWidth(text) >= CrafterController::kWideText) fonts->size = kWideSize;
        // Centres the text 37 pixels right of the slot's left edge: one 40 wide starts at slot.x +
        // 17.
        const int left = wx + slot.x + 37 - fonts->TextWidth(text) / 2;
        fonts->DrawString(static_cast<short>(left), static_cast<short>(wy + slot.y + 50), text);
    }
}
