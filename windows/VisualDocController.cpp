/*
 * Shows one picture in a movable window and lets it be panned when it is larger than the 352 by
 * 216 view. Open has the graphics controller create and fill the picture's holder, then SetView
 * decides for each axis whether it pans or is centred, which fixes the meaning of the offsets that
 * the mouse methods and Draw share. A press starts either a pan or a window drag, moves carry it
 * on, and release ends both. Tick runs down the arrow timers from which Draw takes each arrow's
 * strength.
 */
#include "windows/VisualDocController.h"

#include <algorithm>
#include <cstdio>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "runtime/ProjectValues.h"
#include "windows/GameGraphics.h"
#include "windows/VisualDocGraphics.h"
#include "world/GfxController.h"

using Rect = morvane::gfx::Rect;

namespace {

constexpr int kRefusedKind = 3;
constexpr int kArrowAlphaStep = 30;
constexpr int kArrowBlink = 6;
// Where each arrow is drawn, from the window's corner: up, down, left, right.
struct ArrowPlace {
    int x, y;
};
constexpr ArrowPlace kArrowPlaces[] = {
    {197, 17},
    {197, 244},
    {17, 134},
    {381, 134},
};

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

GfxController* Gfx() { return MainForm != nullptr ? MainForm->GfxController : nullptr; }

// Mended: the picture's holder is made at the picture's size, so a picture
// of no size or a huge one from replaced item data is refused with a word.
void Refuse(int document, int w, int h) {
    std::fprintf(stderr, "Morvane: document %d refused: picture of %d x %d pixels\n", document, w, h);
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return;
    if (InterfaceController* panels = MainForm->AnimationController->panelOwner)
        panels->ShowStatusMessage(kRefusedKind, morvane::values::kDocumentRefused);
}

int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

}  // namespace

const DragLimits VisualDocController::kDrag{10, 223, 8, 18};

VisualDocController::VisualDocController() : drag(kDrag) {}

void VisualDocController::Open(int document) {
    GfxController* gfx = Gfx();
    if (gfx == nullptr) return;
    gfx->CreateVisualDocGraphics();
    const auto [w, h] = gfx->LoadVisualDocGraphics(document);
    if (w <= 0 || !VisualDocGraphics::Fits(w, h)) {
        // A holder left behind for a missing picture would never be freed by a close.
        gfx->FreeVisualDocGraphics();
        // A width of -1 stands for a missing picture and passes without a message; a real size
        // that does not fit is reported.
        if (w != -1) Refuse(document, w, h);
        return;
    }
    SetView(w, h);
    open = 1;
    Redraw();
}

// Each axis is settled by itself. A picture 300 wide is fixed with a margin of (352 - 300) / 2 =
// 26; one 400 high pans and starts at row (400 - 216) / 2 = 92, halfway through its range of 0 to
// 184.
void VisualDocController::SetView(int w, int h) {
    pictureWidth = w;
    pictureHeight = h;
    for (int& timer : arrowTimers) timer = 0;
    offsetX = 0;
    panX = w > kViewWidth ? 1 : 0;
    if (panX != 0)
        arrowTimers[kLeft] = arrowTimers[kRight] = kArrowSteps;
    else
        offsetX = (kViewWidth - w) / 2;
    panY = h > kViewHeight ? 1 : 0;
    if (panY != 0) {
        arrowTimers[kUp] = arrowTimers[kDown] = kArrowSteps;
        // A tall picture starts vertically centred, a wide one at its left edge.
        offsetY = (h - kViewHeight) / 2;
    } else {
        offsetY = (kViewHeight - h) / 2;
    }
    panning = 0;
    drag.Stop();
}

void VisualDocController::Tick() {
    if (open == 0) return;
    for (int& timer : arrowTimers)
        if (timer > 0) {
            --timer;
            Redraw();
        }
}

void VisualDocController::Close() {
    if (GfxController* gfx = Gfx()) gfx->FreeVisualDocGraphics();
    open = 0;
    panning = 0;
    drag.Stop();
    Redraw();
}

void VisualDocController::MouseDown(int x, int y, int) {
    const bool inView = x >= left + kViewLeft && x <= left + kViewLeft + kViewWidth && y >= top + kViewTop &&
                        y <= top + kViewTop + kViewHeight;
    // Panning goes before dragging: a picture that fits leaves the view free for moving the
    // window, a larger one leaves only the frame around it.
    if ((panX != 0 || panY != 0) && inView) {
        panning = 1;
        panGrabX = x + offsetX;
        panGrabY = y + offsetY;
        panStartX = x;
        panStartY = y;
        return;
    }
    if (x >= left && x <= left + 405 && y >= top && y <= top + 280) drag.Start(x, y, left, top);
}

void VisualDocController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    if (panning != 0) {
        if (panX != 0) {
            if (x > panStartX) arrowTimers[kRight] = kPanArrowSteps;
            if (x < panStartX) arrowTimers[kLeft] = kPanArrowSteps;
            // panGrabX already holds one press position, so this is the old offset less twice the
            // pointer's travel: pressed at 200 with offset 40 and moved to 190, it gives 240 + 200
            // - 380 = 60. panX is set only for a picture wider than the view, which keeps the
            // upper bound above 0.
            offsetX = std::clamp(panGrabX + panStartX - 2 * x, 0, pictureWidth - kViewWidth);
        }
        if (panY != 0) {
            if (y > panStartY) arrowTimers[kDown] = kPanArrowSteps;
            if (y < panStartY) arrowTimers[kUp] = kPanArrowSteps;
            offsetY = std::clamp(panGrabY + panStartY - 2 * y, 0, pictureHeight - kViewHeight);
        }
        Redraw();
        return;
    }
    if (drag.Follow(x, y, left, top)) {
        Redraw();
        return;
    }
    const unsigned char hover = x >= left + 159 && x <= left + 249 && y >= top + 255 && y <= top + 283 ? 1 : 0;
    if (hover != closeHover) Redraw();
    closeHover = hover;
}

void VisualDocController::MouseUp() {
    panning = 0;
    drag.Stop();
}

Rect VisualDocController::GetArrowRect(int arrow, bool greyed) {
    const int down = greyed ? 40 : 0;
    // Up and down lie 12 pixels apart, one below the other; left and right lie 7 apart, side by
    // side. Greyed copies are 40 lower.
    if (arrow < kLeft) return Rect{407, 12 * arrow + 2 + down, 418, 12 * arrow + 9 + down};
    return Rect{392 + 7 * arrow, 26 + down, 398 + 7 * arrow, 38 + down};
}

// An arrow names the way the picture moves, not the view: moving it up raises offsetY, so up is
// greyed at the largest offset and down at 0.
bool VisualDocController::ArrowGreyed(int arrow) const {
    switch (arrow) {
        case kUp:
            return offsetY >= pictureHeight - kViewHeight;
        case kDown:
            return offsetY <= 0;
        case kLeft:
            return offsetX >= pictureWidth - kViewWidth;
        default:
            return offsetX <= 0;
    }
}

void VisualDocController::Draw() {
    GfxController* gfx = Gfx();
    if (open == 0 || gfx == nullptr || gfx->gameGraphics == nullptr || gfx->visualDocGraphics == nullptr) return;
    GameGraphics& view = *gfx->gameGraphics;
    int dx = left + kViewLeft, dy = top + kViewTop;
    Rect from{0, 0, pictureWidth, pictureHeight};
    // A panning axis cuts the source to the view; a fixed one keeps the whole side and shifts the
    // target by the margin.
    if (panX != 0) {
        from.left = offsetX;
        from.right = offsetX + kViewWidth;
    } else {
        dx += offsetX;
    }
    if (panY != 0) {
        from.top = offsetY;
        from.bottom = offsetY + kViewHeight;
    } else {
        dy += offsetY;
    }
    view.BlitClipped(ViewX(dx), ViewY(dy), gfx->visualDocGraphics->surface.Surface(), from);
    for (int k = 0; k < kArrows; ++k) {
        const int t = arrowTimers[k];
        // 18 steps make three fades: 17 down to 13 give alpha 150 to 30, and 18, 12 and 6 draw
        // nothing. A pan's 4 steps fade once, from 120 to 30.
        if (t <= 0 || t % kArrowBlink == 0) continue;
        view.BlitClippedAlpha(ViewX(left + kArrowPlaces[k].x), ViewY(top + kArrowPlaces[k].y), view.visualDocBackground,
                              GetArrowRect(k, ArrowGreyed(k)), kArrowAlphaStep * (t % kArrowBlink));
    }
}
