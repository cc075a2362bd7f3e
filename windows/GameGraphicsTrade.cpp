// The trade window, drawn into the off-screen surface at the corner its
// controller keeps.

#include <algorithm>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/pub/ItemValues.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/GameGraphics.h"
#include "windows/TradeController.h"
#include "windows/TradeGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/ItemGraphics.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;
using TC = TradeController;

// Both buttons are 90 by 28 pixels, and the hovered picture lies 91 pixels to the right of the
// plain one.
constexpr Rect kAgreeButton{0, 116, 90, 144};
constexpr Rect kAgreeButtonHovered{91, 116, 181, 144};
constexpr Rect kCancelButton{0, 29, 90, 57};
constexpr Rect kCancelButtonHovered{91, 29, 181, 57};
constexpr int kHighlightAlpha = 12;
constexpr int kTextSize = 8;
constexpr int kUpIcon = 10, kUpIconHovered = 11, kDownIcon = 8, kDownIconHovered = 9, kThumbIcon = 7;
constexpr int kGold = 1;

// One list's place in the window, offsets from its corner.
struct ListPlace {
    // slotX is the slot's left edge, but iconX is the middle of the item picture, 22 pixels
    // further in. The own list repeats the partner's columns 266 pixels to the right, except for
    // the name and state, which move by 267.
    int slotX, iconX, textX, scrollX, nameX, stateX;
};
constexpr ListPlace kPartnerPlace{18, 40, 86, 252, 20, 197};
constexpr ListPlace kOwnPlace{284, 306, 352, 518, 287, 464};

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
InterfaceGraphics* Hud() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics
                                                                     : nullptr;
}
TradeGraphics* Pictures() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->tradeGraphics : nullptr;
}
// Uses MainForm unchecked, so it may be called only once Flow or Pictures has given a non-null
// result.
void Redraw() { MainForm->viewportRedraw = 1; }

int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

// Gold shows as one of five heaps, larger with the amount.
int GroundGraphic(const InventoryItem& item) {
    // The limits belong to the larger heap: 99 gives 135, while 100 gives 136. An amount of 1, 0
    // or less gives the smallest heap.
    if (item.itemId == kGold) {
        if (item.amount < 2) return 134;
        if (item.amount < 100) return 135;
        if (item.amount < 10000) return 136;
        if (item.amount < 100000) return 137;
        return 138;
    }
    // The number is one lower than the item's value. With a value of 0, or without item data, the
    // result is -1, which drawRows takes as no picture.
    return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetGraphic(item.itemId) - 1 : -1;
}

AnsiString Capitalized(const AnsiString& text) { return Client::Capitalize(text); }

// The count is added in brackets, as in "name [3]", and left out when it is zero.
AnsiString Named(const AnsiString& name, int count) {
    return count > 0 ? Capitalized(name) + " [" + AnsiString(count) + "]" : Capitalized(name);
}

}  // namespace

// The window's own pieces stand at screen points, as the presses and the
// texts do; only the item pictures go to the clipped copy with the row's
// numbers as view points, and land 9 and 8 pixels right of and below them,
// as the window has always drawn them.
void GameGraphics::DrawTradeWindow() {
    AnimationController* flow = Flow();
    TradeGraphics* pictures = Pictures();
    // Without the window's pictures nothing is drawn, not even the highlight or scroll bars.
    // Passing this test also proves MainForm and its GfxController are set, which the rest of the
    // method relies on.
    if (flow == nullptr || flow->trade == nullptr || pictures == nullptr) return;
    const TC& trade = *flow->trade;
    const int x = trade.left, y = trade.top;
    BlitClippedOpaque(ViewX(x), ViewY(y), pictures->background.Surface(), pictures->background.rect);
    // The partner's rows have no highlight. The bar starts two pixels left of the own slot column
    // at 284.
    if (trade.hoveredOwnRow >= 0)
        BlitClippedAlpha(ViewX(x + 282), ViewY(y + 47 + TC::kRowHeight * trade.hoveredOwnRow), highlight,
                         kHighlightRects[0], kHighlightAlpha);
    InterfaceGraphics* hud = Hud();
    if (hud != nullptr) {
        for (const ScrollModel* scroll : {&trade.partnerScroll, &trade.ownScroll}) {
            // The arrows take their column from the scroll model, while the thumbs at the end take
            // theirs from ListPlace. Moving a scroll bar means changing both, or the thumb would
            // leave its column.
            const int sx = ViewX(x + scroll->numbers.columnLeft);
            BlitClippedOpaque(sx, ViewY(y + 44), hud->scrollIcons,
                              InterfaceGraphics::GetScrollIconRect(scroll->upHover != 0 ? kUpIconHovered : kUpIcon));
            BlitClippedOpaque(
                sx, ViewY(y + 228), hud->scrollIcons,
                InterfaceGraphics::GetScrollIconRect(scroll->downHover != 0 ? kDownIconHovered : kDownIcon));
        }
    }
    ItemGraphics* items = MainForm->GfxController != nullptr ? &MainForm->GfxController->itemGraphics : nullptr;
    // Both lists go through this one routine and differ only in the list, the top row and the
    // columns passed in.
    const auto drawRows = [&](const std::vector<InventoryItem>& list, int topRow, const ListPlace& place) {
        // The size is cast to int so that the comparison is between signed numbers. A list of 3
        // with top row 0 gives three rows and an empty list gives none. The top row must not be
        // negative, since it is turned into an unsigned index below.
        for (int k = 0; k < TC::kVisibleRows && topRow + k < static_cast<int>(list.size()); ++k) {
            const int rowY = y + TC::kRowHeight * k;
            // The slot goes down before the picture is looked up, so it shows even when the item
            // has no picture or its picture is still loading.
            BlitClipped(ViewX(x + place.slotX), ViewY(rowY + 50), pictures->itemSlot.Surface(),
                        pictures->itemSlot.rect);
            const int g = GroundGraphic(list[static_cast<std::size_t>(topRow + k)]);
            if (g < 0 || items == nullptr) continue;
            // A picture that is not ready skips its own row alone, so the remaining rows still ask
            // for theirs in the same pass. The redraw mark brings the window back to try again.
            if (!items->RequestGraphic(g)) {
                Redraw();
                continue;
            }
            const ItemWrapper* loaded = items->GetGraphic(g);
            if (loaded == nullptr || !loaded->resource) continue;
            const ResourceSurface& surface = loaded->resource->picture;
            BlitClipped(x + place.iconX - surface.rect.Width() / 2, rowY + 58 - surface.rect.Height() / 2,
                        surface.Surface(), surface.rect);
        }
    };
    drawRows(trade.partnerList, trade.GetPartnerTopRow(), kPartnerPlace);
    drawRows(trade.ownList, trade.GetOwnTopRow(), kOwnPlace);
    // The thumbs wait until both lists are drawn. Each is offset from a base of 60, which is 16
    // pixels below the top of the up arrow.
    if (hud != nullptr) {
        const Rect thumb = InterfaceGraphics::GetScrollIconRect(kThumbIcon);
        BlitClippedOpaque(ViewX(x + kPartnerPlace.scrollX), ViewY(y + 60 + trade.GetPartnerScrollThumbOffset()),
                          hud->scrollIcons, thumb);
        BlitClippedOpaque(ViewX(x + kOwnPlace.scrollX), ViewY(y + 60 + trade.GetOwnScrollThumbOffset()),
                          hud->scrollIcons, thumb);
    }
}

void GameGraphics::DrawTradeButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->trade == nullptr) return;
    const TC& trade = *flow->trade;
    BlitClipped(ViewX(trade.left + 356), ViewY(trade.top + 252), buttonSheet,
                trade.agreeHover != 0 ? kAgreeButtonHovered : kAgreeButton);
    BlitClipped(ViewX(trade.left + 449), ViewY(trade.top + 252), buttonSheet,
                trade.cancelHover != 0 ? kCancelButtonHovered : kCancelButton);
}

void GameGraphics::DrawTradeText() {
    AnimationController* flow = Flow();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (flow == nullptr || flow->trade == nullptr || fonts == nullptr) return;
    const TC& trade = *flow->trade;
    const int x = trade.left, y = trade.top;
    // Kept in a variable because the colour is needed twice: at the start, and again after the
    // partner's rows may have been darkened.
    const int dialog = MainForm->FileThemes != nullptr ? MainForm->FileThemes->DIALOG : 0;
    fonts->face = 1;
    fonts->size = kTextSize;
    fonts->colour = dialog;
    const auto line = [&](int at, int atY, const AnsiString& text) {
        fonts->DrawString(static_cast<short>(at), static_cast<short>(atY), text);
    };
    // The names and states are written before any darkening, so they keep the full colour while a
    // tooltip shows.
    line(x + kPartnerPlace.nameX, y + 17, Named(trade.partnerName, trade.PartnerCount()));
    line(x + kPartnerPlace.stateX, y + 17, Capitalized(trade.partnerStateText));
    line(x + kOwnPlace.nameX, y + 17, Named(trade.ownName, trade.OwnCount()));
    line(x + kOwnPlace.stateX, y + 17, Capitalized(trade.ownStateText));
    const ItemValues* values = MainForm->ItemValues;
    const auto rows = [&](const std::vector<InventoryItem>& list, int topRow, const ListPlace& place) {
        // Runs over the same rows as drawRows in DrawTradeWindow, so a change to one loop has to
        // be made in the other to keep texts beside their slots.
        for (int k = 0; k < TC::kVisibleRows && topRow + k < static_cast<int>(list.size()); ++k) {
            const InventoryItem& item = list[static_cast<std::size_t>(topRow + k)];
            const int rowY = y + TC::kRowHeight * k;
            line(x + place.textX, rowY + 53,
                 Capitalized(values != nullptr ? values->GetName(item.itemId) : AnsiString()));
            // The second line joins the amount and the item's gender suffix, beginning for example
            // with "x 5". Unlike the shop's sell page, both lists carry the suffix.
            line(x + place.textX, rowY + 68, "x " + AnsiString(item.amount) + GenderSuffix(item.itemId));
        }
    };
    // DarkenColor changes the shared font colour, so it affects what is written after it: here the
    // partner's rows.
    if (trade.tooltip.IsVisible()) fonts->DarkenColor();
    rows(trade.partnerList, trade.GetPartnerTopRow(), kPartnerPlace);
    // Puts the full colour back. Without this line the player's own rows would be darkened along
    // with the partner's.
    fonts->colour = dialog;
    rows(trade.ownList, trade.GetOwnTopRow(), kOwnPlace);
}
