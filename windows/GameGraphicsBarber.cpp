// The barber window, drawn into the off-screen surface at the corner its
// controller keeps.

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "windows/BarberController.h"
#include "windows/BarberGraphics.h"
#include "windows/GameGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/Players.h"
#include "world/SpriteGlobalGraphics.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;

// Source rectangles with exclusive right and bottom edges, so this one is 425 x 193. The arrow and
// bald parts sit on the same sheet, right of column 425.
constexpr Rect kWindow{0, 0, 425, 193};
constexpr Rect kArrowPlate{426, 0, 441, 91};
constexpr Rect kLeftArrow{426, 96, 431, 101};
constexpr Rect kRightArrow{432, 96, 436, 101};
constexpr Rect kBald{426, 103, 436, 119};
constexpr Rect kBaldHovered{426, 120, 436, 136};
constexpr Rect kStyles{0, 0, 248, 108};
constexpr Rect kCellHighlight{0, 0, 31, 31};
// The four button cells match GetButtonRect: buy is row 4 (29 * 4 = 116) and close is row 1, with
// the hovered look in column 1, 91 pixels to the right.
constexpr Rect kBuyButton{0, 116, 90, 144};
constexpr Rect kBuyButtonHovered{91, 116, 181, 144};
constexpr Rect kCloseButton{0, 29, 90, 57};
constexpr Rect kCloseButtonHovered{91, 29, 181, 57};
constexpr int kHighlightAlpha = 12, kBaldAlpha = 180, kArrowAlpha = 120, kArrowDimAlpha = 60;
constexpr int kTextSize = 8, kPriceText = 163, kGoldItem = 1;

// Null while the form or its controllers are missing; each drawing method tests for that and draws
// nothing.
const BarberController* Barber() {
    const AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
    return flow != nullptr ? flow->barber : nullptr;
}

// The controller keeps screen positions while the clipped copies take view ones and add the corner
// back: screen x 109 becomes 100 here and lands at 109 again.
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

const BarberGraphics* HairGraphics() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->barberGraphics
                                                                     : nullptr;
}

}  // namespace

// Order matters here, as later copies land on top of earlier ones: the opaque background must come
// first, or it would cover the rest.
void GameGraphics::DrawBarberWindow() {
    const BarberController* barber = Barber();
    const BarberGraphics* graphics = HairGraphics();
    if (barber == nullptr || graphics == nullptr) return;
    const int x = barber->left, y = barber->top;
    TDx_DrawSurface* sheet = graphics->surface.Surface();
    BlitClippedOpaque(ViewX(x), ViewY(y), sheet, kWindow);
    // A negative cell means none is hovered. Cells repeat every 31 pixels across and 38 down, so
    // cell 2 of row 1 is marked at (x + 93, y + 70).
    if (barber->hoveredCell >= 0)
        BlitClippedAlpha(ViewX(x + 31 + 31 * barber->hoveredCell), ViewY(y + 32 + 38 * barber->hoveredRow), highlight,
                         kCellHighlight, kHighlightAlpha);
    BlitClippedAlpha(ViewX(x + 392), ViewY(y + 29), sheet, barber->baldHover != 0 ? kBaldHovered : kBald, kBaldAlpha);
    // The faint plate goes down before its arrow, so the arrow stays on top; the arrow itself is
    // drawn either way, at 60 or, hovered, 120 of 255.
    if (barber->leftArrowHover != 0) BlitClippedAlpha(ViewX(x + 16), ViewY(y + 24), sheet, kArrowPlate, kHighlightAlpha);
    BlitClippedAlpha(ViewX(x + 20), ViewY(y + 65), sheet, kLeftArrow, barber->leftArrowHover != 0 ? kArrowAlpha : kArrowDimAlpha);
    if (barber->rightArrowHover != 0) BlitClippedAlpha(ViewX(x + 278), ViewY(y + 24), sheet, kArrowPlate, kHighlightAlpha);
    BlitClippedAlpha(ViewX(x + 284), ViewY(y + 65), sheet, kRightArrow, barber->rightArrowHover != 0 ? kArrowAlpha : kArrowDimAlpha);
    // Copied keyed after the cell highlight, which therefore lies beneath the styles.
    BlitClipped(ViewX(x + 26), ViewY(y + 32), graphics->styles.Surface(), kStyles);
    // MainForm needs no test here, since HairGraphics has already returned null without it.
    const Players* players = MainForm->Players;
    const Players::Player* figure = players != nullptr ? players->GetBarberPreview() : nullptr;
    // Without a preview player the figure is left out. Its position is passed without ViewX and
    // ViewY, unlike the copies above.
    if (figure != nullptr && MainForm->GfxController != nullptr)
        MainForm->GfxController->spriteDrawer.DrawPlayerAt(*figure, barber->selectedStyle, barber->selectedColour,
                                                           x + 350, y + 50);
}

void GameGraphics::DrawBarberButtons() {
    const BarberController* barber = Barber();
    if (barber == nullptr) return;
    BlitClipped(ViewX(barber->left + 215), ViewY(barber->top + 151), buttonSheet,
                barber->buyHover != 0 ? kBuyButtonHovered : kBuyButton);
    BlitClipped(ViewX(barber->left + 308), ViewY(barber->top + 151), buttonSheet,
                barber->closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}

void GameGraphics::DrawBarberText() {
    const BarberController* barber = Barber();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (barber == nullptr || fonts == nullptr) return;
    // These settings stay on the shared Fonts object after the call. They precede TextWidth and
    // DrawString, so measuring and drawing use the same face and size.
    fonts->face = 1;
    fonts->size = kTextSize;
    fonts->colour = MainForm->FileThemes != nullptr ? MainForm->FileThemes->DIALOG : 0;
    const AnsiString text =
        MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(kPriceText) : AnsiString();
    const AnsiString gold =
        MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGoldItem).LowerCase() : AnsiString();
    const AnsiString line = text + ": " + AnsiString(barber->price) + " " + gold;
    const int width = fonts->TextWidth(line);
    // Centres the line on left + 117: a width of 101 halves to 50, so the text starts at left +
    // 67.
    fonts->DrawString(static_cast<short>(barber->left + 117 - width / 2), static_cast<short>(barber->top + 157), line);
}
