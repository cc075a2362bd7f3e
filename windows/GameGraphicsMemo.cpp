// The information window, drawn into the off-screen surface at the corner
// its controller keeps: the shop family's background, the page's picture
// scrolling away with the first rows, the hovered row and the scroll bar;
// its close button; its two columns of text inside a font pass.

#include <algorithm>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "windows/ButtonPair.h"
#include "windows/GameGraphics.h"
#include "windows/MemoController.h"
#include "windows/ShopGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;

constexpr Rect kRowHighlight{0, 0, 232, 16};
constexpr int kHighlightAlpha = 12;
constexpr int kValueRight = 242;  // values end here, right of the window's edge

// Gives null when the form, its animation controller or the memo is missing. A non-null result
// therefore also proves MainForm is set, which is why the draw methods below go on to use MainForm
// without another check.
const MemoController* Memo() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->memo
                                                                           : nullptr;
}
// The clipped copies take points relative to kViewRect, while the controller keeps screen points,
// so positions pass through here first. The texts and the button pair take the screen points
// unchanged.
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

}  // namespace

void GameGraphics::DrawMemoWindow() {
    const MemoController* memo = Memo();
    if (memo == nullptr) return;
    const int x = memo->x, y = memo->y, top = memo->GetTopLine();
    if (MainForm->GfxController != nullptr && MainForm->GfxController->shopGraphics != nullptr) {
        const ResourceSurface& background = MainForm->GfxController->shopGraphics->background;
        BlitClippedOpaque(ViewX(x), ViewY(y), background.Surface(), background.rect);
    }
    const bool withPicture = memo->pictureKind != MemoController::kNoPicture;
    if (withPicture && top <= 5 && memo->picture.Surface() != nullptr) {
        Rect part = memo->pictureRect;
        part.top += 16 * top;
        BlitClipped(ViewX(x + 23), ViewY(y + 52), memo->picture.Surface(), part);
    }
    // Rows over the picture are not highlighted.
    const int row = memo->hoveredRow;
    if (row >= 0 && (!withPicture || row > MemoController::kPictureRows - 1 - top))
        BlitClippedAlpha(ViewX(x + 16), ViewY(y + 47 + 16 * row), highlight, kRowHighlight, kHighlightAlpha);
    DrawScrollColumn(x + 252, y, 228, memo->scroll.upHover, memo->scroll.downHover, memo->GetScrollThumbOffset());
}

void GameGraphics::DrawMemoButtons() {
    const MemoController* memo = Memo();
    if (memo == nullptr) return;
    ButtonPair buttons;
    buttons.closeHover = memo->closeHover;
    buttons.Draw(MainForm->OffscreenSurface, buttonSheet, memo->x, memo->y, false);
}

void GameGraphics::DrawMemoText() {
    const MemoController* memo = Memo();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (memo == nullptr || fonts == nullptr) return;
    fonts->face = 1;
    fonts->size = 8;
    // The Fonts object is shared and keeps its settings between calls, so the underline is cleared
    // here along with the face and size.
    fonts->underline = 0;
    fonts->colour = static_cast<Graphics::TColor>(MainForm->FileThemes != nullptr ? MainForm->FileThemes->DIALOG : 0);
    const int x = memo->x, y = memo->y;
    fonts->DrawString(static_cast<short>(x + 22), static_cast<short>(y + 17), memo->title);
    const int top = memo->GetTopLine();
    const int last = std::min(memo->Count(), top + MemoController::kVisibleRows);
    for (int k = top; k < last; ++k) {
        const AnsiString& label = memo->labels.Get(k);
        // An empty label skips the whole row, its value included, yet the row keeps its 16 pixels
        // of height.
        if (label.IsEmpty()) continue;
        const short rowY = static_cast<short>(y + 48 + 16 * (k - top));
        fonts->DrawString(static_cast<short>(x + 22), rowY, label);
        const AnsiString& value = memo->values.Get(k);
        // Values are aligned on the right by subtracting their width: one 40 pixels wide starts at
        // x + 202.
        if (!value.IsEmpty())
            fonts->DrawString(static_cast<short>(x + kValueRight - fonts->TextWidth(value)), rowY, value);
    }
}
