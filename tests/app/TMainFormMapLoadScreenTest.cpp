// The map-load screen: the dark view it leaves, the download notice's size
// in kilobytes, the one map request a warp's download sends however many
// steps the screen is shown, the HUD bars it puts back and the timed text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "fontgen/FontDir.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/text/FontLibrary.h"
#include "world/Fonts.h"
#include "net/Client.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "world/GfxController.h"
#include "world/MapController.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::RequestHarness;

// The expected figures fit whole kilobytes plus one: 3000 bytes hold 2 full ones and give 3, 0 and
// 1023 hold none and give 1, and 1024 already gives 2.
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

// mapRequestPending is what keeps the request single. The first step sends it and clears the flag,
// so the later steps find nothing to send while they go on darkening the view and asking for a
// present.
TEST(MapLoadScreen, AWarpsDownloadSendsItsMapRequestOnce) {
    HeadlessForm f;
    f.WithSurfaces().With<MapController>().With<ExtBlts>().With<GfxController>().With<Client>().With<AnimationController>();
    f->client->SetActive(true);
    f->Client->sendMultiple = RequestHarness::kMultiple;
    f->GfxController->CreateGameGraphics();
    MapController& map = *f->MapController;
    map.mapDownloading = 1;
    map.mapRequestPending = 1;
    map.targetMapId = 7;
    map.warpRequestId = 300;
    map.expectedFileSize = 3000;
    // A white pixel inside the view, so that the later 0x080808 proves the screen painted over it.
    f.Offscreen().Buffer->Set(320, 150, 0xFFFFFF);

    for (int step = 0; step < 5; ++step) {
        // Cleared before every step, so each step has to ask for the present itself and cannot
        // pass on the request of the one before.
        f->presentRequest = 0;
        f->RenderGame_MapLoadScreen();
        EXPECT_TRUE(f->presentRequest) << step;
    }
    const morvane::test::Frame request = RequestHarness::Read(f.Link().sent);
    EXPECT_EQ(request.action, 9);
    EXPECT_EQ(request.family, 19);
    // The payload is the target map's id followed by the warp's id, each packed by N2.
    EXPECT_EQ(request.payload, morvane::test::N2(7) + morvane::test::N2(300));
    EXPECT_FALSE(map.mapRequestPending);
    EXPECT_EQ(f.Offscreen().Buffer->Get(320, 150) & 0xFFFFFF, 0x080808u) << "the view is blanked";
    // x = 8 lies just left of the view; the text scan in the next test starts at x = 9.
    EXPECT_EQ(f.Offscreen().Buffer->Get(8, 150) & 0xFFFFFF, 0u) << "only the view";

    // The next warp asks again.
    f.Link().sent.clear();
    // Raising the flag again is all it takes for another request. The warp id stays 300, so only
    // the map id differs in the payload.
    map.mapRequestPending = 1;
    map.targetMapId = 8;
    f->RenderGame_MapLoadScreen();
    EXPECT_EQ(RequestHarness::Read(f.Link().sent).payload, morvane::test::N2(8) + morvane::test::N2(300));
    f->GfxController->FreeGameGraphics();
}

TEST(MapLoadScreen, TheBarsShowTheirSegmentsAndTheTimedTextIsCentred) {
    ASSERT_EQ(morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR), 56);
    HeadlessForm f;
    f.WithSurfaces().With<MapController>().With<ExtBlts>().With<GfxController>().With<AnimationController>();
    f->GfxController->CreateGameGraphics();
    Fonts fonts{1};
    f->Fonts = &fonts;
    // Each bar's whole fill row in the HUD sheet in one colour.
    constexpr std::uint32_t kFill = 0x30C030;
    InterfaceGraphics& hud = *f->GfxController->interfaceGraphics;
    hud.LoadHudSheet(nullptr, 158);  // no file: the sheet keeps its colour key
    TDx_DrawSurface& sheet = *hud.hudSheet;
    for (int bar = 0; bar < 4; ++bar) {
        const morvane::gfx::Rect full = InterfaceGraphics::GetStatusBarFillRect(bar, 20);
        sheet.Buffer->Fill(full.left, full.top, full.right, full.bottom, kFill);
    }
    InterfaceController& panels = *f->AnimationController->panelOwner;
    GameBars& bars = *panels.bars;
    // The four counts cover a half-full, an empty, a nearly empty and a full bar.
    bars.healthSegments = 10;
    bars.manaSegments = 0;
    bars.staminaSegments = 1;
    bars.experienceSegments = 20;
    // Drops any dirty mark raised so far, so the mark found after rendering comes from the screen.
    bars.TestAndClearDirty();
    panels.ShowTimedText("The storm rises over Fenreach Wood", 5);

    f->RenderGame_MapLoadScreen();

    const auto at = [&f](int x, int y) { return f.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; };
    struct Bar {
        int x, segments;
    };
    const Bar shown[] = {{125, 10}, {234, 0}, {345, 1}, {454, 20}};
    for (const Bar& b : shown) {
        if (b.segments > 0) {
            // A segment is 4 pixels wide. The bar at 125 with 10 segments fills 125 to 164, so 164
            // must carry the fill colour and 165 must not.
            EXPECT_EQ(at(b.x + 4 * b.segments - 1, 4), kFill) << b.x;
        }
        EXPECT_NE(at(b.x + 4 * b.segments, 4), kFill) << b.x << ": no more than its segments";
    }
    EXPECT_TRUE(bars.TestAndClearDirty()) << "the HUD bars are drawn again with the world";

    // The bounds start inside out. If no text pixel is found, right stays -1 and the ASSERT below
    // stops the test before a centre is worked out.
    int left = 640, right = -1, top = 480;
    for (int y = 150; y < 180; ++y) {
        for (int x = 9; x < 629; ++x) {
            if (at(x, y) == 0x080808) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
        }
    }
    ASSERT_GE(right, left) << "the timed text is drawn";
    EXPECT_NEAR((left + right) / 2, 320, 3);
    EXPECT_GE(top, 156);
    // fonts is a local declared after f and is destroyed first, so the form must let go of it
    // here.
    f->Fonts = nullptr;
    f->GfxController->FreeGameGraphics();
}

}  // namespace
