// The shop window's drawing: its own points are screen points, while the
// item pictures go through the clipped copies with the same numbers as view
// points, as the window's art is laid out for.

#include <algorithm>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/ButtonPair.h"
#include "windows/GameGraphics.h"
#include "windows/ShopController.h"
#include "windows/ShopGraphics.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/ItemGraphics.h"

using morvane::gfx::Rect;
using System::AnsiString;

namespace {

// The menu entries follow this step too: their icons stand at 50, 87 and 124, and their texts at
// 54, 91 and 128. Those numbers are written out, so a new height here would not move them.
constexpr int kRowHeight = 37;
constexpr int kHighlightAlpha = 12;
constexpr int kUpIcon = 10, kUpIconHovered = 11, kDownIcon = 8, kDownIconHovered = 9, kThumbIcon = 7;
constexpr Rect kBuyIcon{0, 291, 32, 322};
constexpr Rect kSellIcon{31, 291, 63, 322};
constexpr Rect kCraftIcon{124, 291, 156, 322};
constexpr int kBuyText = 123, kSellText = 124, kCraftText = 125, kWaresText = 135, kKindsText = 136;
constexpr int kPriceText = 128, kPartsText = 158;
constexpr int kFace = 1, kSize = 8;

// Serves as the source of the layout numbers alone. DrawShopButtons builds its own pair from them,
// because the hover flags change from draw to draw and this one is constant.
const ButtonPair kShopButtons;

TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }
ShopController* Shop() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->shop
                                                                           : nullptr;
}
ShopGraphics* Pictures() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->shopGraphics : nullptr;
}
InterfaceGraphics* Hud() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics
                                                                     : nullptr;
}
AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}
const ItemValues* Items() { return MainForm != nullptr ? MainForm->ItemValues : nullptr; }

// Puts the source straight on the off-screen surface at screen points, with no shift by kViewRect
// and no clipping of its own. A keyed copy leaves out the source's key colour, as the item slots
// need; the background and icons are copied whole. A missing surface means nothing is drawn.
void Copy(TDx_DrawSurface* source, int x, int y, const Rect& from, bool keyed) {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr || source == nullptr) return;
    target->BltFast(x, y, source, &from, keyed ? kBltFastSourceKey | kBltFastWait : kBltFastWait);
}

}  // namespace

// Centres an item picture on a view point: the numbers reach BlitClipped as they are given. A
// negative graphic number stands for no picture and draws nothing.
void GameGraphics::DrawItemCentred(int cx, int cy, int graphic) {
    ItemGraphics* pictures =
        MainForm != nullptr && MainForm->GfxController != nullptr ? &MainForm->GfxController->itemGraphics : nullptr;
    if (pictures == nullptr || graphic < 0) return;
    // When the picture is not ready, nothing is drawn now and the viewport is marked for
    // redrawing, so that a later pass asks again. Without the mark the slot could stay empty until
    // something else caused a redraw.
    if (!pictures->RequestGraphic(graphic)) {
        MainForm->viewportRedraw = 1;
        return;
    }
    ItemWrapper* loaded = pictures->GetGraphic(graphic);
    if (loaded == nullptr || loaded->resource == nullptr) return;
    const ResourceSurface& surface = loaded->resource->picture;
    // The halves are whole-number divisions, so an odd size leans by a pixel: a picture 33 wide,
    // centred on 40, starts at 24.
    BlitClipped(cx - surface.rect.Width() / 2, cy - surface.rect.Height() / 2, surface.Surface(), surface.rect);
}

void GameGraphics::DrawShopWindow() {
    ShopController* shop = Shop();
    if (shop == nullptr) return;
    const int wx = shop->x, wy = shop->y;
    ShopGraphics* pictures = Pictures();
    if (pictures != nullptr) Copy(pictures->background.Surface(), wx, wy, pictures->background.rect, false);
    // This blend goes directly to the off-screen surface at screen points, unlike the clipped
    // blends of the other windows, so both the surface and the blitter have to be checked here.
    if (shop->hoveredRow >= 0 && Offscreen() != nullptr && MainForm->ExtBlts != nullptr)
        MainForm->ExtBlts->AlphaBlt(wx + 16, wy + 49 + kRowHeight * shop->hoveredRow, Offscreen(), highlight,
                                    kHighlightRects[0], kHighlightAlpha);
    const int n = shop->ShownCount();
    const int top = shop->GetTopRow();
    const ItemValues* items = Items();
    // Stops at the end of the list or after a full page, whichever comes first: with 7 items and
    // top row 5, two rows are drawn. DrawShopText repeats these bounds so that names stay beside
    // their slots.
    for (int k = 0; top + k < std::min(n, top + ShopController::kVisibleRows); ++k) {
        if (pictures != nullptr)
            Copy(pictures->itemSlot.Surface(), wx + 18, wy + 50 + kRowHeight * k, pictures->itemSlot.rect, true);
        // Graphic numbers are one lower than the values ItemValues gives. A value of 0 becomes -1,
        // the same as when the item data is missing, and DrawItemCentred then leaves the slot
        // empty.
        const int g = items != nullptr ? items->GetGraphic(shop->shown[top + k].itemId) - 1 : -1;
        // The slot went down at screen points through Copy, but this centre is taken as a view
        // point. The window's layout counts on the difference, so passing it through a view
        // conversion would shift pictures against their slots.
        DrawItemCentred(wx + 40, wy + 58 + kRowHeight * k, g);
    }
    if (InterfaceGraphics* hud = Hud()) {
        Copy(hud->scrollIcons, wx + 252, wy + 44,
             InterfaceGraphics::GetScrollIconRect(shop->scroll.upHover != 0 ? kUpIconHovered : kUpIcon), false);
        Copy(hud->scrollIcons, wx + 252, wy + 228,
             InterfaceGraphics::GetScrollIconRect(shop->scroll.downHover != 0 ? kDownIconHovered : kDownIcon), false);
        if (shop->page == ShopController::kMenu) {
            Copy(hud->controlSheet, wx + 22, wy + 50, kBuyIcon, false);
            Copy(hud->controlSheet, wx + 22, wy + 87, kSellIcon, false);
            // DrawShopText makes the same test, so the craft entry's icon and texts appear or stay
            // away together.
            if (!shop->craftList.empty()) Copy(hud->controlSheet, wx + 22, wy + 124, kCraftIcon, false);
        }
        // Comes after the arrows, so the thumb lies on top wherever the two meet.
        Copy(hud->scrollIcons, wx + 252, wy + 60 + shop->GetScrollThumbOffset(),
             InterfaceGraphics::GetScrollIconRect(kThumbIcon), false);
    }
}

void GameGraphics::DrawShopButtons() {
    ShopController* shop = Shop();
    if (shop == nullptr) return;
    ButtonPair buttons(kShopButtons.numbers);
    buttons.closeHover = shop->closeHover;
    buttons.backHover = shop->backHover;
    // The last argument is false on the menu page and true on the pages reached from it.
    buttons.Draw(Offscreen(), buttonSheet, shop->x, shop->y, shop->page != ShopController::kMenu);
}

void GameGraphics::DrawShopText() {
    ShopController* shop = Shop();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (shop == nullptr || fonts == nullptr) return;
    const int wx = shop->x, wy = shop->y;
    fonts->face = kFace;
    fonts->size = kSize;
    fonts->colour = static_cast<Graphics::TColor>(MainForm->FileThemes != nullptr ? MainForm->FileThemes->DIALOG : 0);
    auto draw = [fonts](int x, int y, const AnsiString& text) {
        fonts->DrawString(static_cast<short>(x), static_cast<short>(y), text);
    };
    draw(wx + 22, wy + 17, shop->title);
    if (shop->page == ShopController::kMenu) {
        draw(wx + 78, wy + 54, Text(kBuyText));
        // A menu entry has two lines, 14 pixels apart: the action and below it a count with its
        // noun. Selling counts the items the player could sell, while buying and crafting count
        // the shop's lists.
        draw(wx + 78, wy + 68, AnsiString(static_cast<int>(shop->buyList.size())) + " " + Text(kWaresText));
        draw(wx + 78, wy + 91, Text(kSellText));
        draw(wx + 78, wy + 105, AnsiString(shop->CountSellableItems()) + " " + Text(kKindsText));
        if (!shop->craftList.empty()) {
            draw(wx + 78, wy + 128, Text(kCraftText));
            draw(wx + 78, wy + 142, AnsiString(static_cast<int>(shop->craftList.size())) + " " + Text(kKindsText));
        }
    }
    // The title and menu texts are already written, so darkening reaches the item rows alone.
    // Moved further up, it would dim the whole window while the tooltip shows.
    if (shop->tooltip.IsVisible()) fonts->DarkenColor();
    const ItemValues* items = Items();
    const int n = shop->ShownCount();
    const int top = shop->GetTopRow();
    for (int k = 0; top + k < std::min(n, top + ShopController::kVisibleRows); ++k) {
        const ShopItem& row = shop->shown[top + k];
        // Without item data the name is empty, but the line with the price is still written.
        draw(wx + 86, wy + 54 + kRowHeight * k,
             Client::Capitalize(items != nullptr ? items->GetName(row.itemId) : AnsiString()));
        // On the craft page the price field is written as a signed number under the parts caption.
        // Elsewhere it is first read as unsigned and then widened, so a stored -1 would show as
        // 4294967295 and not as a negative price.
        const bool crafting = shop->page == ShopController::kCraftPage;
        // Prices are shown as unsigned numbers.
        AnsiString value =
            crafting ? AnsiString(row.price) : AnsiString(static_cast<long long>(static_cast<unsigned>(row.price)));
        // What the player sells is already his to wear or not.
        if (shop->page != ShopController::kSellPage) value += GenderSuffix(row.itemId);
        draw(wx + 86, wy + 68 + kRowHeight * k, Text(crafting ? kPartsText : kPriceText) + ": " + value);
    }
}
