// The picture document's frame and the statistics window, drawn into the
// off-screen surface at the corners their controllers keep.

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "interface/InterfaceGraphics.h"
#include "interface/StatusController.h"
#include "windows/GameGraphics.h"
#include "windows/StatController.h"
#include "windows/StatGraphics.h"
#include "windows/VisualDocController.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;

// Both faces of the button are 90 by 28 in the button sheet, with column 90 left out between them,
// so swapping one for the other on hover leaves the button where it is.
constexpr Rect kCloseButton{0, 116, 90, 144};
constexpr Rect kCloseButtonHovered{91, 116, 181, 144};
constexpr Rect kStatRect{0, 0, 284, 250};
constexpr int kTextSize = 8;
constexpr int kTitleText = 287;
// Icons, labels and values all take their height from these two, which keeps a row aligned: row 2
// starts at 51 + 17 * 2 = 85 below the window's top.
constexpr int kRowsTop = 51, kRowHeight = 17;
// The first two are left edges, but kValueRight is where a value ends, so its start depends on its
// width.
constexpr int kIconX = 22, kLabelX = 40, kValueRight = 250;

// These accessors follow the chain from the main form and give null as soon as a link is missing,
// so a caller only has to test the last pointer.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
GfxController* Gfx() { return MainForm != nullptr ? MainForm->GfxController : nullptr; }
InterfaceGraphics* Hud() { return Gfx() != nullptr ? Gfx()->interfaceGraphics : nullptr; }
VisualDocController* Doc() { return Flow() != nullptr ? Flow()->visualDoc : nullptr; }
StatController* Stat() { return Flow() != nullptr ? Flow()->stat : nullptr; }

// The controllers keep screen coordinates while the clipped blits take positions relative to the
// map view. Text is drawn at screen coordinates and skips this step.
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

}  // namespace

void GameGraphics::DrawVisualDocWindow() {
    const VisualDocController* doc = Doc();
    if (doc == nullptr) return;
    BlitClippedOpaque(ViewX(doc->left), ViewY(doc->top), visualDocBackground, kVisualDocRect);
}

void GameGraphics::DrawVisualDocButtons() {
    const VisualDocController* doc = Doc();
    if (doc == nullptr) return;
    BlitClipped(ViewX(doc->left + 159), ViewY(doc->top + 255), buttonSheet,
                doc->closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}

void GameGraphics::DrawStatWindow() {
    const StatController* stat = Stat();
    GfxController* gfx = Gfx();
    if (stat == nullptr || gfx == nullptr) return;
    const int x = stat->left, y = stat->top;
    // A missing background skips only itself; the row icons below are still drawn.
    if (gfx->statGraphics != nullptr)
        BlitClippedOpaque(ViewX(x), ViewY(y), gfx->statGraphics->surface.Surface(), kStatRect);
    InterfaceGraphics* hud = Hud();
    if (hud == nullptr) return;
    // Every row gets the same list icon, cell (0, 0).
    for (int i = 0; i < StatController::kRows; ++i)
        BlitClipped(ViewX(x + kIconX), ViewY(y + kRowsTop + kRowHeight * i), hud->listIcons,
                    InterfaceGraphics::GetListIconRect(0, 0));
}

void GameGraphics::DrawStatButtons() {
    const StatController* stat = Stat();
    if (stat == nullptr) return;
    BlitClipped(ViewX(stat->left + 96), ViewY(stat->top + 212), buttonSheet,
                stat->closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}

void GameGraphics::DrawStatText() {
    const StatController* stat = Stat();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    AnimationController* flow = Flow();
    // flow needs no test of its own: Stat() goes through Flow(), so a non-null stat means flow is
    // there too.
    if (stat == nullptr || fonts == nullptr || flow->panelOwner == nullptr || flow->panelOwner->status == nullptr)
        return;
    const StatusController& status = *flow->panelOwner->status;
    // Face, size and colour are state of the shared Fonts object and have to be set before the
    // first string is drawn or measured.
    fonts->face = 1;
    fonts->size = kTextSize;
    fonts->colour = MainForm->FileThemes != nullptr ? MainForm->FileThemes->DIALOG : 0;
    const int x = stat->left, y = stat->top;
    const AnsiString title =
        MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(kTitleText) : AnsiString();
    fonts->DrawString(static_cast<short>(x + 22), static_cast<short>(y + 17), title);
    // Taken once before the loop, so that all rows are worked out from the same moment.
    const long long seconds = StatController::SessionSeconds(status.playStart, Sysutils::Now());
    for (int i = 0; i < StatController::kRows; ++i) {
        const StatController::Row row = stat->GetRow(i, status, seconds);
        const short rowY = static_cast<short>(y + kRowsTop + kRowHeight * i);
        fonts->DrawString(static_cast<short>(x + kLabelX), rowY, row.label);
        // Right-aligned: the measured width is taken off the right edge, so a value 30 pixels wide
        // starts at x + 220. The width is measured with the face and size set above.
        fonts->DrawString(static_cast<short>(x + kValueRight - fonts->TextWidth(row.value)), rowY, row.value);
    }
}
