/*
 * Keeps the lines of a floating text box, works out its size and position, and draws it on the
 * off-screen surface. When the content changes, a show method clears the store, adds lines and
 * ends with Measure; Place turns the widths found there into a screen box, which DrawFrame and
 * DrawString both ask for, so back and text agree. A line count of 0 means hidden. DrawFrame has
 * to run before DrawString, because it may rebuild an item's lines and its back would otherwise
 * cover the text.
 */
#include "interface/Tooltip.h"

#include <algorithm>
#include <exception>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/Rect.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/Players.h"
#include "world/SpriteGlobalGraphics.h"

namespace {

using morvane::gfx::Rect;

// The part of the dark sheet that holds the back's colour.
constexpr int kDarkWidth = 442;
constexpr int kDarkHeight = 99;
constexpr int kIconGap = 6;     // past the first line, room for the element icon
constexpr int kArrowRoom = 8;   // beside a scrolled box, room for its arrows
constexpr int kIconTop = 2;     // the element icon sits this far into its row
constexpr int kArrowLeft = -2;  // from the text's right edge
constexpr int kUpArrowTop = 21, kDownArrowTop = 81;
constexpr int kHighestElement = 6;
constexpr Rect kPreviewArrow{136, 91, 144, 100};  // of the HUD sheet

// A result other than null also proves that MainForm and its GfxController exist; DrawFrame relies
// on that when it uses MainForm unchecked.
InterfaceGraphics* Hud() {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return nullptr;
    return MainForm->GfxController->interfaceGraphics;
}

void BlitKeyed(int x, int y, TDx_DrawSurface* sheet, const Rect& cell) {
    if (MainForm == nullptr || MainForm->OffscreenSurface == nullptr || sheet == nullptr) return;
    MainForm->OffscreenSurface->BltFast(x, y, sheet, &cell, kBltFastSourceKey | kBltFastWait);
}

}  // namespace

Tooltip::Tooltip(int baseX_, int baseY_, int pinned) : pinnedLines(pinned), baseX(baseX_), baseY(baseY_) {
    styles.fill(6);
}

// Leaves contentKind, shownId and elementIcon as they are, so the callers set those. It does reset
// forcedFull, so buff details have to be added after this call.
void Tooltip::Clear() {
    for (int i = 0; i < kMaxLines; ++i) {
        lines[static_cast<size_t>(i)] = System::AnsiString();
        styles[static_cast<size_t>(i)] = 6;
    }
    scrollOffset = 0;
    lineCount = 0;
    forcedFull = 0;
}

int Tooltip::AddLine(const System::AnsiString& text, unsigned char style) {
    if (lineCount >= kMaxLines) return -1;
    const int at = lineCount++;
    lines[static_cast<size_t>(at)] = text;
    styles[static_cast<size_t>(at)] = style;
    return at;
}

bool Tooltip::Extended() const {
    return forcedFull != 0 ||
           (MainForm != nullptr && MainForm->Config != nullptr && MainForm->Config->GetExtendedTooltip());
}

void Tooltip::ShowText(const System::AnsiString& text) {
    Clear();
    contentKind = kText;
    elementIcon = 0;
    AddLine(text, 0);
    if (MainForm != nullptr && MainForm->Fonts != nullptr) MainForm->Fonts->face = 1;
    Measure();
}

// Call it once the last line is added and elementIcon is set, because the room for icon and arrows
// becomes part of textWidth. If the text pass cannot begin, the text widths stay 0.
void Tooltip::Measure() {
    textWidth = 0;
    firstLineWidth = 0;
    ::Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (fonts != nullptr && fonts->BeginOffscreenIf(1)) {
        fonts->size = 8;
        fonts->face = 1;
        // In the short form only the name counts. Buff details set forcedFull, which makes
        // Extended true and brings their lines in.
        const int measured = Extended() ? lineCount : std::min(lineCount, 1);
        try {
            for (int i = 0; i < measured; ++i) {
                const int width = fonts->TextWidth(lines[static_cast<size_t>(i)]);
                if (i == 0) {
                    textWidth = width;
                    firstLineWidth = width + 4;
                } else {
                    textWidth = std::max(textWidth, width);
                }
            }
        } catch (const std::exception&) {
            // The widths found so far stand.
        }
        fonts->End();
    }
    // The icon starts 4 pixels past the name: a name 80 wide gives firstLineWidth 84, so the text
    // area is at least 90 wide.
    if (elementIcon != 0) textWidth = std::max(textWidth, firstLineWidth + kIconGap);
    if (lineCount > kVisibleLines) textWidth += kArrowRoom;
}

bool Tooltip::Hide() {
    const bool was = lineCount > 0;
    if (was) {
        lineCount = 0;
        shownId = 0;
        contentKind = kText;
    }
    return was;
}

// Acts only while this very item is shown. A changed amount rebuilds the lines, which also returns
// the scroll to the top; zero or less hides the box.
void Tooltip::UpdateItemAmount(int itemId, int amount) {
    if (contentKind != kItem || shownId != itemId || lineCount <= 0) return;
    if (amount > 0) {
        ShowItemCount(itemId, amount);
    } else {
        lineCount = 0;
        shownId = 0;
        contentKind = kText;
    }
}

// True means that the box can scroll at all, even when it already stands at the top; a redraw is
// asked for only when the offset moved.
bool Tooltip::ScrollUp() {
    if (lineCount <= kVisibleLines) return false;
    if (scrollOffset > 0) {
        --scrollOffset;
        if (MainForm != nullptr) MainForm->viewportRedraw = 1;
    }
    return true;
}

bool Tooltip::ScrollDown() {
    if (lineCount <= kVisibleLines) return false;
    if (scrollOffset < lineCount - kVisibleLines) {
        ++scrollOffset;
        if (MainForm != nullptr) MainForm->viewportRedraw = 1;
    }
    return true;
}

Tooltip::Box Tooltip::Place() const {
    const int p = insetY, q = insetX;
    int x = baseX, y = baseY, h = 2 * p + kRowHeight;
    // The short form is one row high, 23 pixels with the default inset, and ignores raise, bottom
    // limit and vertical align.
    if (Extended()) {
        h = 2 * p + kRowHeight * std::min(lineCount, kVisibleLines);
        y = baseY - raise;
        // The limit is in screen coordinates while y is still relative to the anchor. With anchorY
        // 400, y 0, height 98, limit 480 and margin 4, 498 passes the limit, so y becomes -22 and
        // the box spans 378 to 476.
        if (bottomLimit > 0 && y + h + anchorY > bottomLimit)
            y = bottomLimit - h - anchorY - bottomMargin;
        else if (verticalAlign == 2)
            y -= (h + bottomMargin) / 2;
        else if (verticalAlign == 1)
            y -= h + bottomMargin;
    }
    const int w = 2 * q + textWidth;
    // Past the edge the box moves to the other side of the base point. With anchorX 600, baseX 10,
    // width 120, edge 640 and shift 20, x becomes -130 and the box spans 470 to 590.
    if (flipEdge > 0 && baseX + w + anchorX > flipEdge) x = baseX - (w + flipShift + flipExtra);
    // Text is drawn at 16-bit positions.
    return {static_cast<short>(anchorX + x), static_cast<short>(anchorY + y), w, h};
}

void Tooltip::DrawFrame() {
    if (lineCount <= 0) return;
    // The changed revision defeats the early return in ShowItemCount, so the same id and amount
    // are built again with the current buff text.
    if (contentKind == kItem && MainForm != nullptr && MainForm->Client != nullptr &&
        buffRevision != MainForm->Client->itemBuffRevision) {
        ShowItemCount(shownId, shownAmount);
        if (lineCount <= 0) return;
    }
    InterfaceGraphics* hud = Hud();
    if (hud == nullptr || MainForm->OffscreenSurface == nullptr) return;
    const Box box = Place();
    // Blended from the dark sheet in pieces no larger than its coloured
    // area, each cut to the screen: a single blend of the whole box is
    // refused for a box larger than the sheet or partly off the screen, and
    // the box then had no back at all.
    const Rect screen = morvane::gfx::Intersect({box.x, box.y, box.x + box.w, box.y + box.h}, {0, 0, 640, 480});
    if (MainForm->ExtBlts != nullptr && hud->tooltipBack != nullptr) {
        for (int top = screen.top; top < screen.bottom; top += kDarkHeight)
            for (int left = screen.left; left < screen.right; left += kDarkWidth) {
                const Rect piece{0, 0, std::min(kDarkWidth, screen.right - left),
                                 std::min(kDarkHeight, screen.bottom - top)};
                MainForm->ExtBlts->AlphaBlt(left, top, MainForm->OffscreenSurface, hud->tooltipBack, piece, kBackAlpha);
            }
    }
    const int left = box.x + insetX, top = box.y + insetY;
    if (elementIcon > 0)
        BlitKeyed(left + firstLineWidth, top + kIconTop, hud->elementIcons,
                  InterfaceGraphics::GetElementIconRect(std::min(elementIcon, kHighestElement)));
    if (lineCount > kVisibleLines) {
        if (scrollOffset < lineCount - kVisibleLines)
            BlitKeyed(left + textWidth + kArrowLeft, top + kDownArrowTop, hud->elementIcons,
                      InterfaceGraphics::kTooltipDownArrow);
        if (scrollOffset > 0)
            BlitKeyed(left + textWidth + kArrowLeft, top + kUpArrowTop, hud->elementIcons,
                      InterfaceGraphics::kTooltipUpArrow);
    }
    if (contentKind == kItem && itemType == 5) DrawTransformPreview(left, top);
}

// Draws the player's head, an arrow, and the same head with the item's special value as skin. Call
// it only from DrawFrame, which has already checked MainForm and the HUD.
void Tooltip::DrawTransformPreview(int left, int top) {
    if (MainForm->Players == nullptr || MainForm->Client == nullptr || MainForm->GfxController == nullptr) return;
    const int own = MainForm->Client->GetPlayerId();
    const int gender = MainForm->Players->GetGender(own), skin = MainForm->Players->GetSkin(own);
    TDx_DrawSurface* stand = MainForm->GfxController->spriteDrawer.standSheet.Surface();
    BlitKeyed(left + 4, top + 38, stand, SpriteGlobalGraphics::GetHeadRect(gender, skin));
    BlitKeyed(left + 25, top + 41, Hud()->hudSheet, kPreviewArrow);
    BlitKeyed(left + 36, top + 38, stand, SpriteGlobalGraphics::GetHeadRect(gender, itemSpecValue));
}

void Tooltip::DrawString() {
    if (lineCount <= 0 || MainForm == nullptr || MainForm->Fonts == nullptr) return;
    ::Fonts& fonts = *MainForm->Fonts;
    fonts.size = 8;
    fonts.face = 1;
    const Box box = Place();
    const int left = box.x + insetX, top = box.y + insetY;
    auto draw = [&](int row, int line) {
        fonts.colour = colours[styles[static_cast<size_t>(line)]];
        fonts.DrawString(static_cast<short>(left), static_cast<short>(top + kRowHeight * row),
                         lines[static_cast<size_t>(line)]);
    };
    // The pinned lines (the name and type of items and spells) stay put;
    // the lines below them scroll.
    const int pinned = std::min(pinnedLines, lineCount);
    for (int row = 0; row < pinned; ++row) draw(row, row);
    for (int row = pinned; row < kVisibleLines; ++row) {
        const int line = row + scrollOffset;
        if (line >= lineCount) break;
        draw(row, line);
    }
    fonts.colour = colours[static_cast<size_t>(defaultStyle)];
}
