// The inventory panel's drawing: the hover tiles and the stacks of the
// active page, the four buttons with the page number, and the stack that
// follows the pointer with the background it covers.

#include <algorithm>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/pub/ItemValues.h"
#include "interface/InterfaceGraphics.h"
#include "interface/InventoryController.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

namespace {

using Rect = morvane::gfx::Rect;

// Distance from one grid cell to the next. A hover tile is 23 pixels, so neighbouring tiles stay 3
// pixels apart.
constexpr int kCell = 26;
constexpr int kTileX = 115, kTileY = 339;
constexpr int kStackX = 114, kStackY = 339;
constexpr int kTileSize = 23;
// The two tiles lie one below the other in controlSheet: 186 + 23 = 209.
constexpr int kValidTileTop = 186, kInvalidTileTop = 209;
constexpr int kButtonX = 558;
constexpr int kButtonY[4] = {337, 364, 391, 418};  // page, sort, drop, destroy
constexpr int kPageNumberX = 573, kPageNumberY = 350;
constexpr int kPageNumberSize = 7;
// The block saved around the pointer, 50 wide and 102 high. RestoreItemDragBackground puts back
// nothing beyond it, so a dragged picture must stay inside this block to be erased completely.
constexpr int kDragLeft = 25, kDragUp = 46, kDragRight = 25, kDragDown = 56;
constexpr int kFrameWidth = 640, kFrameHeight = 480;

// Walks from the main form to the inventory controller and gives null as soon as a link is absent.
// A non-null answer also proves that MainForm is set, which the drawing methods rely on
// afterwards.
InventoryController* Inventory() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    InterfaceController* panels = MainForm->AnimationController->panelOwner;
    return panels != nullptr ? panels->inventory : nullptr;
}

TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }

// Reads MainForm without a check, as GraphicOf does, so both may be called only after Inventory or
// Offscreen has returned non-null.
ItemGraphics* Pictures() {
    return MainForm->GfxController != nullptr ? &MainForm->GfxController->itemGraphics : nullptr;
}

int GraphicOf(int id) { return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetGraphic(id) : -1; }

}  // namespace

// Paints from back to front: hover tiles, stacks of the active page, tooltip frame.
// DrawInventoryText adds the tooltip's words under the same condition as the frame.
void InterfaceGraphics::DrawInventoryGrid() {
    InventoryController* inventory = Inventory();
    TDx_DrawSurface* target = Offscreen();
    if (inventory == nullptr || target == nullptr) return;
    // During a drag the tiles show the room the dragged stack needs; otherwise they take the size
    // under the pointer.
    const int hoverSize = inventory->dragging != 0 ? inventory->dragSize : inventory->hoverSize;
    const Footprint f = Footprint::Of(hoverSize);
    // The whole footprint has to lie in the grid, so a large stack held at the edge gets no tiles
    // at all rather than a cut set.
    if (inventory->hoverOn != 0 && InventoryGrid::InBounds(inventory->hoverColumn, inventory->hoverRow, f)) {
        const int top = inventory->dropInvalid != 0 ? kInvalidTileTop : kValidTileTop;
        const Rect tile{0, top, kTileSize, top + kTileSize};
        // One tile per cell of the footprint. For column 3, row 1 the first lands at x = 3 * 26 +
        // 115 = 193 and y = 26 + 339 = 365.
        for (int i = 0; i < f.width; ++i)
            for (int j = 0; j < f.height; ++j)
                target->BltFast((inventory->hoverColumn + i) * kCell + kTileX,
                                (inventory->hoverRow + j) * kCell + kTileY, controlSheet, &tile, kBltFastWait);
    }
    ItemGraphics* pictures = Pictures();
    if (pictures == nullptr) return;
    for (const InventoryItem& s : inventory->items) {
        if (s.page != inventory->activePage) continue;
        // The picture store is keyed one below the item's graphic number, hence the graphic - 1 in
        // both calls. DrawDraggedItem passes dragGraphic unchanged, so that field must already
        // hold the lowered key.
        const int graphic = GraphicOf(s.itemId);
        // A picture still loading is drawn by a later pass.
        if (!pictures->RequestSubItemGraphic(graphic - 1)) {
            // This mark is what asks for the later pass; without it the gap would stay until
            // something else changed the inventory.
            inventory->MarkItemsDirty();
            continue;
        }
        // Tested after the request on purpose of order: a hidden stack still gets its picture
        // requested, so it can be ready when the stack is shown.
        if (s.visible == 0) continue;
        SubItemWrapper* picture = pictures->GetSubItemGraphic(graphic - 1);
        if (picture == nullptr || picture->resource == nullptr) continue;
        const ResourceSurface& surface = picture->resource->picture;
        target->BltFast(s.column * kCell + kStackX, s.row * kCell + kStackY, surface.Surface(), &surface.rect,
                        kBltFastSourceKey | kBltFastWait);
    }
    if (inventory->hoverOn != 0 && inventory->dragging == 0) inventory->tooltip.DrawFrame();
    // Ageing comes after the loop, once the stacks of the active page have asked for their
    // pictures in this pass.
    pictures->AgeSubItemGraphics();
}

void InterfaceGraphics::DrawInventoryText() {
    InventoryController* inventory = Inventory();
    if (inventory != nullptr && inventory->hoverOn != 0 && inventory->dragging == 0) inventory->tooltip.DrawString();
}

void InterfaceGraphics::DrawInventoryButtons() {
    InventoryController* inventory = Inventory();
    TDx_DrawSurface* target = Offscreen();
    if (inventory == nullptr || target == nullptr) return;
    // The order page, sort, drop, destroy must match kButtonY and the rows that
    // GetInventoryButtonRect expects, since one index serves all three.
    const unsigned char hovered[4] = {inventory->pageHover, inventory->sortHover, inventory->dropHover,
                                      inventory->destroyHover};
    for (int row = 0; row < 4; ++row) {
        const Rect cell = GetInventoryButtonRect(row, hovered[row] != 0 ? 1 : 0);
        target->BltFast(kButtonX, kButtonY[row], inventoryButtons, &cell, kBltFastWait);
    }
    Fonts* fonts = MainForm->Fonts;
    // A refused begin returns without End; once it succeeds, the path below must reach End.
    if (fonts == nullptr || !fonts->BeginOffscreenIf(1)) return;
    fonts->face = 1;
    fonts->size = kPageNumberSize;
    // activePage counts from 0, so the first page reads 1.
    const System::AnsiString page(inventory->activePage + 1);
    // A dark copy one pixel down and right keeps the number readable on any theme.
    fonts->colour = 0;
    fonts->DrawString(kPageNumberX, kPageNumberY, page);
    fonts->colour = MainForm->FileThemes != nullptr ? MainForm->FileThemes->PANEL : 0xFFFFFF;
    fonts->DrawString(kPageNumberX - 1, kPageNumberY - 1, page);
    fonts->End();
}

// Saves the frame under the pointer, then blends the picture over it. RestoreItemDragBackground
// has to run before the next call, or that call would save a frame with the old picture still in
// it.
void InterfaceGraphics::DrawDraggedItem() {
    InventoryController* inventory = Inventory();
    TDx_DrawSurface* frame = Offscreen();
    if (inventory == nullptr || frame == nullptr || inventory->dragging == 0) return;
    const int x = inventory->dragX, y = inventory->dragY;
    // BltFast does not clip, so the block is cut to the frame first. A pointer at (10, 20) gives
    // {-15, -26, 35, 76}, cut to {0, 0, 35, 76}.
    itemDragSaved = morvane::gfx::Intersect({x - kDragLeft, y - kDragUp, x + kDragRight, y + kDragDown},
                                            {0, 0, kFrameWidth, kFrameHeight});
    if (itemDragSaved.Width() <= 0 || itemDragSaved.Height() <= 0) return;
    // The copy must precede the blend. It is also made when the picture turns out not to be ready;
    // the restore then puts back the same pixels.
    if (dragBuffer != nullptr) dragBuffer->BltFast(0, 0, frame, &itemDragSaved, kBltFastWait);
    ItemGraphics* pictures = Pictures();
    if (pictures == nullptr || MainForm->ExtBlts == nullptr) return;
    if (!pictures->RequestSubItemGraphic(inventory->dragGraphic)) return;
    SubItemWrapper* picture = pictures->GetSubItemGraphic(inventory->dragGraphic);
    if (picture == nullptr || picture->resource == nullptr) return;
    const ResourceSurface& surface = picture->resource->picture;
    // The clamp keeps the size code within 0 to 7 before it is turned into a footprint.
    const Footprint f = Footprint::Of(std::clamp(inventory->dragSize, 0, 7));
    // The pointer sits at the picture's centre; what would leave the frame is cut.
    const int left = x - 12 * f.width, top = y - 12 * f.height;
    const Rect onScreen = morvane::gfx::Intersect({left, top, left + surface.rect.Width(), top + surface.rect.Height()},
                                                  {0, 0, kFrameWidth, kFrameHeight});
    if (onScreen.Width() <= 0 || onScreen.Height() <= 0) return;
    // What was cut from the frame side is skipped in the picture too. A 24-pixel-wide picture with
    // left = -4 shows at 0 to 20 and is read from 4 to 24, so it slides off the edge instead of
    // shifting.
    const Rect source{onScreen.left - left, onScreen.top - top, onScreen.right - left, onScreen.bottom - top};
    MainForm->ExtBlts->HalfBlendBlt(onScreen.left, onScreen.top, frame, surface.Surface(), source);
}

// Copies the saved block from the buffer's top left corner back to where it came from.
void InterfaceGraphics::RestoreItemDragBackground() {
    TDx_DrawSurface* frame = Offscreen();
    if (frame == nullptr || dragBuffer == nullptr || itemDragSaved.Width() <= 0) return;
    const Rect saved{0, 0, itemDragSaved.Width(), itemDragSaved.Height()};
    frame->BltFast(itemDragSaved.left, itemDragSaved.top, dragBuffer, &saved, kBltFastWait);
    // An empty rectangle marks the buffer as used up. A second call then returns early instead of
    // pasting old pixels over a newer frame.
    itemDragSaved = {};
}
