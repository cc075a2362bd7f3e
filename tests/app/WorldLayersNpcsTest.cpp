// NPCs in the world frame's cell pass: each is drawn on its cell once its
// sheets are loaded, and one standing where the scan never looks does not
// hold back the NPCs after it.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/NpcGraphics.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::test::GraphicsFiles;
using morvane::test::HeadlessForm;

constexpr std::uint32_t kNpcColour = 0x30C030;

TEST(WorldLayersNpcs, AnNpcOffTheScannedCellsHoldsBackNoOther) {
    HeadlessForm form;
    form.WithSurfaces().With<Config>().With<MapController>().With<ExtBlts>().With<Players>().With<Npcs>();
    form.With<GfxController>();
    GraphicsFiles files(form);
    form->GfxController->CreateGameGraphics();
    std::map<int, GraphicsFiles::Bitmap> bitmaps;
    for (int k = 0; k < NpcResource::kBitmaps; ++k)
        bitmaps[NpcGraphics::FirstBitmap(5) + k] = GraphicsFiles::Bitmap{20, 30, kNpcColour};
    files.Write(NpcGraphics::kGraphicsFile, bitmaps);
    MapController& map = *form->MapController;
    map.width = 40;
    map.height = 40;
    map.centerX = map.centerY = 20;
    map.scrollOffsetX = 0;
    map.scrollOffsetY = -640;
    form->Npcs->placements[5] = NpcPlacement{};
    // Column 45 lies past the map's width, so the scan never reaches it.
    form->Npcs->AddNpc(1, 1, 5, "far", 45, 10, 0);
    form->Npcs->AddNpc(2, 1, 5, "near", 20, 20, 0);

    for (int pass = 0; pass < 5; ++pass) {
        form->RenderGame_ViewPort_Frame();
        if (!form->viewportRedraw) break;
        form->GfxController->npcGraphics.LoadPendingGraphic();
    }
    EXPECT_EQ(form->viewportRedraw, 0) << "the NPC's sheets never loaded";
    // The centre cell's point is (310, 173) in view coordinates: the 20 x 30
    // frame stands centred on it, its feet on the line.
    const auto at = [&](int x, int y) { return form.Offscreen().Buffer->Get(9 + x, 8 + y) & 0xFFFFFF; };
    EXPECT_EQ(at(310, 160), kNpcColour);
    EXPECT_NE(at(310, 175), kNpcColour);
    form->GfxController->FreeGameGraphics();
}

}  // namespace
