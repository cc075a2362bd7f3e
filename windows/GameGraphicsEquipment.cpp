// The paperdoll window and the hotkey bar, drawn into the off-screen surface
// at the corners their controllers keep.

#include <algorithm>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/pub/ItemValues.h"
#include "data/pub/SkillValues.h"
#include "interface/HotkeysController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/SpellController.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/GameGraphics.h"
#include "windows/ShopGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/IconGraphics.h"
#include "world/ItemGraphics.h"

using System::AnsiString;

namespace {

using PD = PaperdollController;
using HC = HotkeysController;
using Rect = morvane::gfx::Rect;

constexpr Rect kRaceWinnerIcon{0, 313, 13, 326};
constexpr Rect kCloseButton{0, 116, 90, 144};
constexpr Rect kCloseButtonHovered{91, 116, 181, 144};
// 48 by 42 in the control sheet, a little larger than the offset to a cell's corner suggests:
// DrawHotkeys moves it 6 left and 7 up.
constexpr Rect kHotkeyHighlight{105, 410, 153, 452};
// Side of the square that the badge picture is shrunk into and centred in.
constexpr int kBadgeBox = 23;
constexpr int kTextSize = 8;
constexpr int kHighlightAlpha = 25;

// The order the slots are drawn in, so that the wide pictures lie under the
// small ones beside them.
constexpr PD::OwnSlot kDrawOrder[] = {
    PD::kWeapon, PD::kArmor, PD::kShield,  PD::kHead,    PD::kNecklace, PD::kGloves,  PD::kBoots, PD::kBelt,
    PD::kRing1,  PD::kRing2, PD::kArmlet1, PD::kArmlet2, PD::kBracer1,  PD::kBracer2, PD::kBadge, PD::kAccessory,
};

// The rows of texts: which text, at what height.
struct TextRow {
    // text is an index into the paperdoll's texts, dy the distance from the window's top.
    int text, dy;
};
// Listed from top to bottom, which is not the order of the texts: text 4 comes second, at 83, and
// text 1 only fifth, at 172.
constexpr TextRow kTextRows[] = {{0, 37}, {4, 83}, {3, 105}, {2, 127}, {1, 172}, {5, 194}, {6, 216}};

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }
InterfaceGraphics* Hud() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics
                                                                     : nullptr;
}
ItemGraphics* Pictures() {
    // The address of a member, so it is null only when the main form or its graphics controller is
    // missing.
    return MainForm != nullptr && MainForm->GfxController != nullptr ? &MainForm->GfxController->itemGraphics : nullptr;
}
// Does not test MainForm. Its callers get here only after Pictures() gave a non-null pointer,
// which already requires the main form.
void Redraw() { MainForm->viewportRedraw = 1; }

// View coordinates of a screen point.
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

// A spell slot's icon, its lit cell while hovered; nothing until it is
// loaded.
void DrawHotkeySpell(int x, int y, int spell, bool hovered) {
    // MainForm is used untested because DrawHotkeys has found the animation controller through it
    // before calling.
    SkillValues* spells = MainForm->SkillValues;
    GfxController* gfx = MainForm->GfxController;
    // Spell numbers count from 1 and GetSkill() from 0, so spell 1 reads entry 0 and spell Count()
    // is the last valid one. Zero and numbers past the end draw nothing.
    if (spells == nullptr || gfx == nullptr || spell < 1 || spell > spells->Count()) return;
    const int icon = spells->GetSkill(spell - 1)->icon;
    if (!gfx->iconGraphics.RequestGraphic(icon)) return;
    IconWrapper* entry = gfx->iconGraphics.GetGraphic(icon);
    if (entry == nullptr || entry->resource == nullptr || gfx->gameGraphics == nullptr) return;
    gfx->gameGraphics->BlitClipped(ViewX(x + 10), ViewY(y + 6), entry->resource->picture.Surface(),
                                   IconResource::GetIconRect(hovered ? 1 : 0));
}

}  // namespace

// The frames are stacked in one tall picture: frame 0 starts at its top, and frame 2 runs from 2 *
// kHeight to 3 * kHeight.
Rect GameGraphics::GetPaperdollFrameRect(int n) {
    return {0, PD::kHeight * n, PD::kWidth, PD::kHeight * n + PD::kHeight};
}

// A picture not loaded yet asks for another frame; false then.
bool GameGraphics::DrawSubItem(int x, int y, int picture) {
    // Picture 0 is accepted here and only negative numbers are refused. Callers for which 0 means
    // empty must sort it out first, as DrawPaperdollWindow does; DrawHotkeys has already
    // subtracted 1.
    ItemGraphics* pictures = Pictures();
    if (pictures == nullptr || picture < 0) return false;
    if (!pictures->RequestSubItemGraphic(picture)) {
        Redraw();
        return false;
    }
    SubItemWrapper* loaded = pictures->GetSubItemGraphic(picture);
    // Tested even after a successful request, since both the wrapper and its resource are pointers
    // that are followed below.
    if (loaded == nullptr || loaded->resource == nullptr) return false;
    const ResourceSurface& surface = loaded->resource->picture;
    return BlitClipped(ViewX(x), ViewY(y), surface.Surface(), surface.rect);
}

void GameGraphics::DrawPaperdollWindow() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->paperdoll == nullptr) return;
    // The steps go from back to front: background, small icon, race winner's icon, then the worn
    // items in kDrawOrder. Moving one changes what covers what.
    const PD& doll = *flow->paperdoll;
    const int x = doll.left, y = doll.top;
    // Opaque: the picture's own black would let the map show through.
    BlitClippedOpaque(ViewX(x), ViewY(y), paperdollBackground, GetPaperdollFrameRect(doll.backgroundFrame));
    if (InterfaceGraphics* hud = Hud(); hud != nullptr && hud->smallIcons != nullptr) {
        BlitClipped(ViewX(x + 241), ViewY(y + 262), hud->smallIcons,
                    InterfaceGraphics::GetSmallIconRect(PD::SmallIconFor(doll.iconNumber)));
        // Drawn after the small icon so that it lies over it. raceWinnerBob is added to the
        // height, so the picture moves up and down as the controller changes it.
        if (doll.HasRaceWinnerIcon())
            BlitClipped(ViewX(x + 246), ViewY(y + 259 + doll.raceWinnerBob), hud->smallIcons, kRaceWinnerIcon);
    }
    for (const PD::OwnSlot slot : kDrawOrder) {
        // Zero or less marks a slot with nothing to show.
        const int picture = doll.slotPictures[slot];
        if (picture <= 0) continue;
        const PD::SlotBox& box = PD::Box(slot);
        if (slot != PD::kBadge) {
            // The position comes from the slot's box and the size class of the worn item, and is
            // relative to the window's corner. The badge below is placed differently, because it
            // is scaled.
            const PD::Offset at = PD::PicturePosition(box, doll.slotSizes[slot]);
            DrawSubItem(x + at.x, y + at.y, picture);
            continue;
        }
        // A picture alone is not enough for the badge; the controller's badgeWorn flag must be set
        // as well.
        if (doll.badgeWorn == 0) continue;
        ItemGraphics* pictures = Pictures();
        // The badge may have to shrink, and the clipped blits take no target size, so it goes
        // straight to the off-screen surface. That call takes screen coordinates, hence no ViewX
        // or ViewY below.
        TDx_DrawSurface* target = Offscreen();
        if (pictures == nullptr || target == nullptr) continue;
        if (!pictures->RequestSubItemGraphic(picture)) {
            Redraw();
            continue;
        }
        SubItemWrapper* loaded = pictures->GetSubItemGraphic(picture);
        if (loaded == nullptr || loaded->resource == nullptr) continue;
        const ResourceSurface& surface = loaded->resource->picture;
        const int w = surface.rect.Width(), h = surface.rect.Height();
        // Also keeps the division by the longer side below from dividing by zero.
        if (w <= 0 || h <= 0) continue;
        // The longer side fits the box; the other keeps the aspect.
        const int longer = std::max(w, h);
        // A 46 by 30 picture has 46 as its longer side and becomes 23 by 30 * 23 / 46 = 15. One
        // that already fits keeps its size and is never enlarged. Multiplying before dividing
        // matters, as the integer quotient alone would be 0.
        const int dw = longer > kBadgeBox ? w * kBadgeBox / longer : w;
        const int dh = longer > kBadgeBox ? h * kBadgeBox / longer : h;
        // Centres the result in the box: the 23 by 15 picture above gets 0 extra pixels on the
        // left and (23 - 15) / 2 = 4 at the top.
        const int left = x + box.pictureX + (kBadgeBox - dw) / 2, top = y + box.pictureY + (kBadgeBox - dh) / 2;
        const Rect to{left, top, left + dw, top + dh};
        target->Blt(&to, surface.Surface(), &surface.rect, kBltSourceKey | kBltWait, nullptr);
    }
}

void GameGraphics::DrawPaperdollButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->paperdoll == nullptr) return;
    const PD& doll = *flow->paperdoll;
    BlitClipped(ViewX(doll.left + 276), ViewY(doll.top + 253), buttonSheet,
                doll.closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}

void GameGraphics::DrawPaperdollText() {
    AnimationController* flow = Flow();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (flow == nullptr || flow->paperdoll == nullptr || fonts == nullptr) return;
    const PD& doll = *flow->paperdoll;
    fonts->face = 1;
    fonts->size = kTextSize;
    fonts->colour = MainForm->FileThemes != nullptr ? MainForm->FileThemes->DIALOG : 0;
    // Has to follow the colour's assignment, which would otherwise overwrite the darkened shade.
    // It stays in force for all the rows below.
    if (doll.HasHoveredSlot()) fonts->DarkenColor();
    for (const TextRow& row : kTextRows)
        DrawInfoLine(doll.left, doll.top, row.dy, doll.texts[static_cast<std::size_t>(row.text)]);
}

void GameGraphics::DrawHotkeys() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->hotkeys == nullptr) return;
    const HC& keys = *flow->hotkeys;
    const int x = keys.left, y = keys.top;
    BlitClippedOpaque(ViewX(x), ViewY(y), spareSurface, {0, 0, HC::kWidth, HC::kHeight});
    InterfaceGraphics* hud = Hud();
    const InterfaceController* panels = flow->panelOwner;
    // True while an inventory item or a spell is being dragged. A missing panel counts as nothing
    // dragged.
    const bool carrying = panels != nullptr && ((panels->inventory != nullptr && panels->inventory->dragging != 0) ||
                                                (panels->spells != nullptr && panels->spells->spellDragging != 0));
    // The range tests must stay ahead of the slot lookup, because the index is only valid once
    // column and row are known to lie in the grid. An empty cell lights up only while something is
    // carried; a used one lights up under the pointer at any time.
    if (hud != nullptr && keys.hitColumn >= 0 && keys.hitColumn < HC::kColumns && keys.hitRow >= 0 &&
        keys.hitRow < HC::kRows && (carrying || keys.slots[keys.hitRow * HC::kColumns + keys.hitColumn].Used()))
        BlitClippedAlpha(ViewX(x + HC::CellX(keys.hitColumn) - 6), ViewY(y + HC::CellY(keys.hitRow) - 7),
                         hud->controlSheet, kHotkeyHighlight, kHighlightAlpha);
    const ItemValues* items = MainForm->ItemValues;
    ItemGraphics* pictures = Pictures();
    const ShopGraphics* shop = MainForm->GfxController != nullptr ? MainForm->GfxController->shopGraphics : nullptr;
    for (int i = 0; i < HC::kSlots; ++i) {
        const HotkeyItem& slot = keys.slots[i];
        if (!slot.Used()) continue;
        // Slots are numbered row by row, so the remainder gives the column and the quotient the
        // row.
        const int cx = x + HC::CellX(i % HC::kColumns), cy = y + HC::CellY(i / HC::kColumns);
        if (slot.kind == HotkeyItem::kSpell) {
            // The test on hitColumn is needed: with row 1 and column -1 the sum is kColumns - 1,
            // which would light the last slot of row 0.
            DrawHotkeySpell(cx, cy, slot.id, i == keys.hitRow * HC::kColumns + keys.hitColumn && keys.hitColumn >= 0);
            continue;
        }
        // Without the item table or the pictures only the item slots are skipped; spells, labels
        // and the close button are still drawn.
        if (slot.kind != HotkeyItem::kItem || items == nullptr || pictures == nullptr) continue;
        // Graphic numbers count from 1 here, so an item with graphic 0 ends up at -1 and is passed
        // over.
        const int g = items->GetGraphic(slot.id) - 1;
        if (g < 0) continue;
        const int s = items->GetSize(slot.id);
        // Sizes 2, 3 and everything from 6 up take the ground picture; what is left for the other
        // branch is 0, 1, 4 and 5.
        if (s == 2 || s == 3 || s >= 6) {
            // Tall pictures do not fit a cell: the ground picture on a slot frame.
            if (shop != nullptr)
                BlitClipped(ViewX(cx - 3), ViewY(cy + 7), shop->itemSlot.Surface(), shop->itemSlot.rect);
            // The slot frame is already drawn at this point, so while the picture loads the cell
            // shows the empty frame and another redraw is asked for.
            if (!pictures->RequestGraphic(g)) {
                Redraw();
                continue;
            }
            ItemWrapper* loaded = pictures->GetGraphic(g);
            if (loaded == nullptr || loaded->resource == nullptr) continue;
            const ResourceSurface& surface = loaded->resource->picture;
            // Centres the picture on the point (cx + 28, cy + 23): one of 40 by 30 has its corner
            // at cx + 8, cy + 8.
            BlitClipped(ViewX(cx - surface.rect.Width() / 2 + 28), ViewY(cy - surface.rect.Height() / 2 + 23),
                        surface.Surface(), surface.rect);
        } else {
            // Sizes 4 and 5 move 13 to the left, sizes 1 and 5 move 11 up. Size 0 is drawn at (cx
            // + 16, cy + 9), size 5 at (cx + 3, cy - 2).
            DrawSubItem(cx + (s >= 4 ? 16 - 13 : 16), cy + (s == 1 || s == 5 ? 9 - 11 : 9), g);
        }
    }
    if (hud != nullptr)
        for (int i = 0; i < HC::kSlots; ++i) {
            // A second pass over the slots, so that the labels lie on top of the icons. Empty
            // slots get their label too.
            const int column = i % HC::kColumns, row = i / HC::kColumns;
            // The columns form two groups with a wider gap between them: column 3 is at x + 174
            // and column 4 at x + 233, 59 apart instead of 51.
            const int lx = column < 4 ? x + 21 + 51 * column : x + 233 + 51 * (column - 4);
            BlitClipped(ViewX(lx), ViewY(y + (row == 0 ? 25 : 71)), hud->hudSheet,
                        InterfaceGraphics::GetSpellSlotLabelRect(i));
        }
    BlitClipped(ViewX(x + 182), ViewY(y + 132), buttonSheet, keys.closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}
