#include "dispatch/WarpWatch.h"

#include <cstdio>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/Edits.h"
#include "runtime/ProjectValues.h"
#include "runtime/host/Host.h"
#include "world/MapController.h"

namespace {

constexpr int kStatusWarning = 3;

}  // namespace

void WarpWatch::Progress() {
    watching = true;
    lastProgressMs = morvane::host::Current().NowMs();
}

void WarpWatch::Check() {
    if (!watching || MainForm == nullptr || MainForm->MapController == nullptr) return;
    const MapController& map = *MainForm->MapController;
    const uint64_t now = morvane::host::Current().NowMs();
    // The download watch keeps the fetch of the map file from lasting for
    // ever; the warp's own wait starts when the file is in.
    if (map.mapDownloading != 0) {
        lastProgressMs = now;
        return;
    }
    // Not yet accepted: the view still scrolls or the warp delay runs.
    if (map.warpInProgress == 0) return;
    if (now - lastProgressMs < static_cast<uint64_t>(morvane::values::kWarpStallMs)) return;
    GiveUp();
}

void WarpWatch::GiveUp() {
    watching = false;
    std::fprintf(stderr, "Morvane: the server did not complete a warp within %d s\n",
                 morvane::values::kWarpStallMs / 1000);
    MapController& map = *MainForm->MapController;
    // The map loaded so far stays; what the warp set up is undone so that
    // neither the time-out nor the arrival step answers it later.
    map.StopWarpTimeout();
    map.SetWarpTimeoutAction(0);
    map.pendingData.clear();
    map.warpInProgress = 0;
    map.arrivalCountdown = 0;
    map.UnfreezePlayer();
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 1;
    MainForm->viewportRedraw = 1;
    AnimationController* flow = MainForm->AnimationController;
    if (flow != nullptr && flow->panelOwner != nullptr) {
        flow->panelOwner->ShowStatusMessage(kStatusWarning, morvane::values::kWarpStallStatus);
    }
}
