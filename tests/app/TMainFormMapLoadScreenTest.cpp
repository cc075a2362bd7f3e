// The map-load screen: the dark view it leaves, the download notice's size
// in kilobytes, and the one map request a warp's download sends however
// many steps the screen is shown.

#include <gtest/gtest.h>

#include <string>

#include "app/TMainForm.h"
#include "net/Client.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "world/GfxController.h"
#include "world/MapController.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::RequestHarness;

TEST(MapLoadScreen, TheNoticeGivesTheFileSizeInWholeKilobytesRoundedUp) {
    struct Row {
        int bytes;
        const char* text;
    };
    const Row rows[] = {
        {3000, "Loading world data [3 Kb]"},       {0, "Loading world data [1 Kb]"},
        {1023, "Loading world data [1 Kb]"},       {1024, "Loading world data [2 Kb]"},
        {1700000, "Loading world data [1661 Kb]"},
    };
    for (const Row& row : rows) EXPECT_EQ(TMainForm::MapLoadingText(row.bytes).str(), row.text) << row.bytes;
}

TEST(MapLoadScreen, AWarpsDownloadSendsItsMapRequestOnce) {
    HeadlessForm f;
    f.WithSurfaces().With<MapController>().With<ExtBlts>().With<GfxController>().With<Client>();
    f->client->SetActive(true);
    f->Client->sendMultiple = RequestHarness::kMultiple;
    f->GfxController->CreateGameGraphics();
    MapController& map = *f->MapController;
    map.mapDownloading = 1;
    map.mapRequestPending = 1;
    map.targetMapId = 7;
    map.warpRequestId = 300;
    map.expectedFileSize = 3000;
    f.Offscreen().Buffer->Set(320, 150, 0xFFFFFF);

    for (int step = 0; step < 5; ++step) {
        f->presentRequest = 0;
        f->RenderGame_MapLoadScreen();
        EXPECT_TRUE(f->presentRequest) << step;
    }
    const morvane::test::Frame request = RequestHarness::Read(f.Link().sent);
    EXPECT_EQ(request.action, 9);
    EXPECT_EQ(request.family, 19);
    EXPECT_EQ(request.payload, morvane::test::N2(7) + morvane::test::N2(300));
    EXPECT_FALSE(map.mapRequestPending);
    EXPECT_EQ(f.Offscreen().Buffer->Get(320, 150) & 0xFFFFFF, 0x080808u) << "the view is blanked";
    EXPECT_EQ(f.Offscreen().Buffer->Get(8, 150) & 0xFFFFFF, 0u) << "only the view";

    // The next warp asks again.
    f.Link().sent.clear();
    map.mapRequestPending = 1;
    map.targetMapId = 8;
    f->RenderGame_MapLoadScreen();
    EXPECT_EQ(RequestHarness::Read(f.Link().sent).payload, morvane::test::N2(8) + morvane::test::N2(300));
    f->GfxController->FreeGameGraphics();
}

}  // namespace
