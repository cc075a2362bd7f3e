/*
 * Measures how long the menus' loading box or a warp's map fetch has gone without a reply, and
 * ends the wait once the gap reaches kDownloadStallMs. Check picks the wait to look at from the
 * screen mode, lets Stalled measure it, and calls EndMapFetch or EndMenuWait. Progress and Stalled
 * share watching and lastProgressMs, so a reply moves the start of the gap forward. Both endings
 * clear the flag that Check polls, so the same wait is not ended twice.
 */
#include "dispatch/DownloadWatch.h"

#include <cstdio>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "interface/Edits.h"
#include "runtime/ProjectValues.h"
#include "runtime/host/Host.h"
#include "world/GfxController.h"
#include "world/MapController.h"

namespace {

constexpr int kCharacterSelect = 5;
constexpr int kStatusWarning = 4;

}  // namespace

void DownloadWatch::Progress() {
    watching = true;
    lastProgressMs = morvane::host::Current().NowMs();
}

// The first waiting poll only stores the time, so a lastProgressMs left from an earlier wait
// cannot end a new one at once. The subtraction is unsigned: now must come from the same clock as
// lastProgressMs and not lie before it.
bool DownloadWatch::Stalled(bool waiting, uint64_t now) {
    if (!waiting) {
        watching = false;
        return false;
    }
    if (!watching) {
        watching = true;
        lastProgressMs = now;
        return false;
    }
    return now - lastProgressMs >= static_cast<uint64_t>(morvane::values::kDownloadStallMs);
}

void DownloadWatch::Check() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return;
    AnimationController& flow = *MainForm->AnimationController;
    const uint64_t now = morvane::host::Current().NowMs();
    if (flow.GetScreenMode() == AnimationController::kGame) {
        const MapController* map = MainForm->MapController;
        if (Stalled(map != nullptr && map->mapDownloading != 0, now)) EndMapFetch();
    } else if (flow.GetScreenMode() == AnimationController::kMenus) {
        if (Stalled(flow.menu->loadingBoxOpen != 0, now)) EndMenuWait();
    } else {
        // Other screens have no such wait; dropping the watch makes the next one start from a
        // fresh time.
        watching = false;
    }
}

void DownloadWatch::EndMenuWait() {
    watching = false;
    std::fprintf(stderr, "Morvane: the server sent nothing for %d s while entering the world\n",
                 morvane::values::kDownloadStallMs / 1000);
    AnimationController& flow = *MainForm->AnimationController;
    MenuController& menu = *flow.menu;
    flow.StopReplyTimeout();
    menu.loadingBoxOpen = 0;
    menu.SetEnteringGame(0);
    menu.requestDelay = 0;
    if (GfxController* gfx = MainForm->GfxController) {
        gfx->FreeGameGraphics();
        gfx->LoadCharacterSelectScreen();
    }
    flow.SetSubState(kCharacterSelect);
    menu.ShowMessageBox(MenuController::kMessageBox, morvane::values::kDownloadStallTitle,
                        morvane::values::kDownloadStallText);
}

void DownloadWatch::EndMapFetch() {
    watching = false;
    std::fprintf(stderr, "Morvane: the server sent nothing for %d s while sending a map\n",
                 morvane::values::kDownloadStallMs / 1000);
    MainForm->MapController->mapDownloading = 0;
    // The warp waited for this map; without it the player is let go.
    MainForm->MapController->StopWarpTimeout();
    MainForm->MapController->UnfreezePlayer();
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 1;
    MainForm->viewportRedraw = 1;
    if (InterfaceController* panels = MainForm->AnimationController->panelOwner) {
        panels->ShowStatusMessage(kStatusWarning, morvane::values::kDownloadStallStatus);
    }
}
