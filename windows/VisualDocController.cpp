#include "windows/VisualDocController.h"

#include "app/TMainForm.h"
#include "world/GfxController.h"

void VisualDocController::Open(int document) {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return;
    MainForm->GfxController->CreateVisualDocGraphics();
    const auto [w, h] = MainForm->GfxController->LoadVisualDocGraphics(document);
    if (w <= 0) {
        // A holder left behind for a missing picture would never be freed by a close.
        MainForm->GfxController->FreeVisualDocGraphics();
        return;
    }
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
    open = 1;
    MainForm->viewportRedraw = 1;
}

void VisualDocController::Tick() {
    if (open == 0) return;
    for (int& timer : arrowTimers)
        if (timer > 0) {
            --timer;
            if (MainForm != nullptr) MainForm->viewportRedraw = 1;
        }
}

void VisualDocController::Close() {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeVisualDocGraphics();
    open = 0;
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}
