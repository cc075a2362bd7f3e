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
#include "world/MagicMapper.h"
#include "world/MapController.h"
#include "world/NpcGraphics.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::test::GraphicsFiles;
using morvane::test::HeadlessForm;

constexpr std::uint32_t kNpcColour = 0x30C030;

class WorldLayersNpcs : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces().With<Config>().With<MapController>().With<ExtBlts>().With<Players>().With<Npcs>();
        form.With<GfxController>();
        files = std::make_unique<GraphicsFiles>(form);
        form->GfxController->CreateGameGraphics();
        std::map<int, GraphicsFiles::Bitmap> bitmaps;
        for (int k = 0; k < NpcResource::kBitmaps; ++k)
            bitmaps[NpcGraphics::FirstBitmap(5) + k] = GraphicsFiles::Bitmap{20, 30, kNpcColour};
        files->Write(NpcGraphics::kGraphicsFile, bitmaps);
        MapController& map = *form->MapController;
        map.width = 40;
        map.height = 40;
        map.centerX = map.centerY = 20;
        map.scrollOffsetX = 0;
        map.scrollOffsetY = -640;
        form->Npcs->placements[5] = NpcPlacement{};
    }
    void TearDown() override { form->GfxController->FreeGameGraphics(); }

    void DrawLoaded() {
        for (int pass = 0; pass < 6; ++pass) {
            form->RenderGame_ViewPort_Frame();
            if (!form->viewportRedraw) return;
            form->GfxController->npcGraphics.LoadPendingGraphic();
            form->GfxController->effectGraphics.LoadPendingGraphic();
        }
        ADD_FAILURE() << "the graphics never all loaded";
    }
    std::uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(9 + x, 8 + y) & 0xFFFFFF; }

    HeadlessForm form;
    std::unique_ptr<GraphicsFiles> files;
};

TEST_F(WorldLayersNpcs, AnNpcOffTheScannedCellsHoldsBackNoOther) {
    // Column 45 lies past the map's width, so the scan never reaches it.
    form->Npcs->AddNpc(1, 1, 5, "far", 45, 10, 0);
    form->Npcs->AddNpc(2, 1, 5, "near", 20, 20, 0);

    DrawLoaded();
    // The centre cell's point is (310, 173) in view coordinates: the 20 x 30
    // frame stands centred on it, its feet on the line.
    EXPECT_EQ(At(310, 160), kNpcColour);
    EXPECT_NE(At(310, 175), kNpcColour);
}

TEST_F(WorldLayersNpcs, AnNpcsSpellEffectStandsCentredOnItsCellInItsFrame) {
    // Effect 3 has a plain front layer only: 8 frames of 12 x 10, a dot in
    // the second frame.
    constexpr std::uint32_t kEffectColour = 0x0000F0, kDot = 0xFF00FF;
    files->Write(24, {{3 * 3 + 103, GraphicsFiles::Bitmap{96, 10, kEffectColour, 14, 2, kDot}}});
    form->Npcs->AddNpc(2, 1, 5, "caster", 20, 20, 0);
    form->Npcs->StartEffect(2, 3);
    Npcs::Npc& npc = form->Npcs->list.front();
    npc.effectStarting = false;
    npc.effectPlaying = true;
    npc.effectFrame = 1;
    DrawLoaded();
    // Centred on (309, 120 + the effect's offset): frame 1's dot, 2 into it.
    const int top = 120 + MagicMapper::GetVerticalOffset(3) - 5;
    EXPECT_EQ(At(303 + 2, top + 2), kDot);
    EXPECT_EQ(At(303 + 5, top + 5), kEffectColour);
    npc.effectPlaying = false;
    form->viewportRedraw = 1;
    DrawLoaded();
    EXPECT_NE(At(303 + 2, top + 2), kDot) << "gone once the effect ends";
}

}  // namespace
