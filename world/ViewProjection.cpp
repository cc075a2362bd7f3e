/*
 * Snapshots the map scroll and screen shake from the main form's controllers; whichever source is
 * absent leaves its part at 0.
 */
#include "world/ViewProjection.h"

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "world/MapController.h"

ViewProjection ViewProjection::Now() {
    ViewProjection v;
    if (MainForm != nullptr && MainForm->MapController != nullptr) {
        v.sx = MainForm->MapController->GetScrollOffsetX();
        v.sy = MainForm->MapController->GetScrollOffsetY();
    }
    v.shake = ScreenShake();
    return v;
}

int ViewProjection::ScreenShake() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return 0;
    const InterfaceController* panels = MainForm->AnimationController->panelOwner;
    // A leftover shakeOffset is ignored once shakeActive is 0, so the world returns to rest.
    return panels != nullptr && panels->shakeActive != 0 ? Clamp(panels->shakeOffset) : 0;
}
