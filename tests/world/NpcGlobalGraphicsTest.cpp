// NPCs drawn from sheets loaded out of a written graphics file: which sheet
// and which side each facing shows, where the placement puts the sprite,
// when it is see-through, what the mouse hits, the damage number and health
// bar over it, and the quest marker above a marked quest NPC.

#include "world/NpcGlobalGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/NumberCodec.h"
#include "data/pub/NpcValues.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/NpcGraphics.h"
#include "world/Npcs.h"

namespace {

using morvane::pub::NumberCodec;
using morvane::test::GraphicsFiles;
using morvane::test::HeadlessForm;
using morvane::test::PubFileWriter;
using Bitmap = GraphicsFiles::Bitmap;
using Clock = NpcGlobalGraphics::Clock;
using PixelBuffer = morvane::gfx::PixelBuffer;

constexpr int kViewX = 9, kViewY = 8;
constexpr int kGraphic = 5;
constexpr std::uint32_t kFront = 0xC00000, kBack = 0x0000C0, kWindUp = 0xC0C000, kDot = 0x00FF00,
                        kBackground = 0x080808, kBarFrame = 0x303030;
// Where the test draws: the cell's point in view coordinates.
constexpr int kX = 200, kY = 150;

class NpcDrawing : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces()
            .With<Config>()
            .With<MapController>()
            .With<ExtBlts>()
            .With<Npcs>()
            .With<Client>()
            .With<GfxController>();
        files = std::make_unique<GraphicsFiles>(form);
        form->GfxController->CreateGameGraphics();
        // Frame 0 is 20 x 30 with a dot left of its middle; frame 8's 24 x 34
        // sets the cell, so frame 0 sits at (2, 4) in it.
        const int b = NpcGraphics::FirstBitmap(kGraphic);
        std::map<int, Bitmap> bitmaps;
        for (int k = 0; k < NpcResource::kBitmaps; ++k) bitmaps[b + k] = Bitmap{20, 30, 0x404040};
        bitmaps[b] = Bitmap{20, 30, kFront, 1, 15, kDot};
        bitmaps[b + 2] = Bitmap{20, 30, kBack, 1, 15, kDot};
        bitmaps[b + 12] = Bitmap{20, 30, kWindUp};
        bitmaps[b + 16] = Bitmap{24, 34, 0x404040};
        files->Write(NpcGraphics::kGraphicsFile, bitmaps);
        files->Write(NpcGlobalGraphics::kMarkerFile, {{NpcGlobalGraphics::kOtherKindIcon, Bitmap{6, 4, 0x00FFFF}}});
        npcs().placements[kGraphic] = NpcPlacement{4, 10, -6, 20, false, false};
        NpcGraphics& cache = form->GfxController->npcGraphics;
        ASSERT_TRUE(cache.LoadGraphicNow(0, kGraphic));
        cache.LoadPendingGraphic();
        cache.LoadPendingGraphic();
        ASSERT_TRUE(cache.RequestGraphic(kGraphic));
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kBackground);
    }
    void TearDown() override {
        form->NpcValues = nullptr;
        // The sheet painted here is the test's, not the interface's to free.
        if (hud) form->GfxController->interfaceGraphics->hudSheet = ownHud;
        form->GfxController->FreeGameGraphics();
    }

    Npcs& npcs() { return *form->Npcs; }
    NpcGlobalGraphics& drawer() { return form->GfxController->npcDrawer; }
    Npcs::Npc Standing(int direction) {
        Npcs::Npc n;
        n.graphic = kGraphic;
        n.direction = direction;
        return n;
    }
    std::uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(kViewX + x, kViewY + y) & 0xFFFFFF; }
    // The HUD sheet painted in bands the overlays are cut from.
    void PaintHudSheet() {
        hud = form.Surface(439, 104);
        PixelBuffer& sheet = *hud->Buffer;
        sheet.Fill(0, 0, 439, 104, 0);
        for (int style = 0; style < 6; ++style)
            sheet.Fill(2, 37 + 7 * style, 38, 40 + 7 * style, 0x200000 * (style + 1));
        for (int digit = 0; digit < 10; ++digit)
            sheet.Fill(9 * digit + 40, 28, 9 * digit + 49, 38, 0x000010 * (digit + 1));
        sheet.Fill(132, 28, 161, 38, 0x00F000);
        sheet.Fill(0, 28, 40, 35, kBarFrame);
        hud->ColorKeySet = true;  // black, as the interface keys the sheet
        hud->KeyLow = hud->KeyHigh = 0;
        ownHud = form->GfxController->interfaceGraphics->hudSheet;
        form->GfxController->interfaceGraphics->hudSheet = hud.get();
    }

    HeadlessForm form;
    std::unique_ptr<GraphicsFiles> files;
    std::unique_ptr<TDx_DrawSurface> hud;
    TDx_DrawSurface* ownHud = nullptr;
};

TEST_F(NpcDrawing, EachFacingShowsItsSheetAndSide) {
    struct Row {
        const char* what;
        int direction;
        int dotX;  // the left-hand dot, mirrored for facings 2 and 3
        std::uint32_t body;
    };
    // Facing 0: anchor (204, 140), cell at (192, 106), frame 0 at cell (2, 4),
    // dot at bitmap (1, 15). Facing 3: anchor (196, 140), mirrored cell at
    // 196 - 25 / 2 = 184, the dot at cell column 23 - 3.
    const Row rows[] = {
        {"down: the front sheet", 0, 195, kFront},
        {"left: the back sheet", 1, 195, kBack},
        {"up: the mirrored back sheet, the offset subtracted", 2, 204, kBack},
        {"right: the mirrored front sheet", 3, 204, kFront},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kBackground);
        drawer().DrawNpc(kX, kY, Standing(row.direction), 0, 255);
        EXPECT_EQ(At(row.dotX, 125), kDot);
        EXPECT_EQ(At(200, 125), row.body);
        EXPECT_EQ(At(row.dotX, 140), kBackground) << "the frame stands on the anchor's line";
    }
}

TEST_F(NpcDrawing, AttackFramesAreOpaqueWhateverTheAlpha) {
    Npcs::Npc n = Standing(0);
    drawer().DrawNpc(kX, kY, n, 0, 100);
    const std::uint32_t blended = At(200, 125);
    EXPECT_NE(blended, kFront);
    EXPECT_NE(blended, kBackground);
    n.attacking = true;
    drawer().DrawNpc(kX + 100, kY, n, 0, 25);
    EXPECT_EQ(At(300, 125), kWindUp);
    n.attackFrame = 2;
    form.Offscreen().Buffer->Fill(0, 0, 640, 480, kBackground);
    drawer().DrawNpc(kX, kY, n, 0, 255);
    EXPECT_EQ(At(195 - 6, 125), 0x404040u) << "frames 1..3 lunge by attack_x";
}

TEST_F(NpcDrawing, TheMouseHitsTheVisibleSpriteOnly) {
    struct Row {
        const char* what;
        int direction;
        bool dying;
        int x, y;
        bool hit;
    };
    // At cell (0, 0) with no scroll: anchor (314, 163), cell at (302, 129),
    // frame 0 visible over x 304..323, y 133..162.
    const Row rows[] = {
        {"the top-left visible pixel", 0, false, 304, 133, true},
        {"the bottom-right one", 0, false, 323, 162, true},
        {"the cell's empty margin", 0, false, 303, 140, false},
        {"right of the sprite", 0, false, 324, 140, false},
        {"above it", 0, false, 310, 132, false},
        {"mirrored, the cell half a pixel left", 3, false, 296, 140, true},
        {"mirrored, left of it", 3, false, 295, 140, false},
        {"a dying NPC", 0, true, 310, 140, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Npcs::Npc n = Standing(row.direction);
        n.dying = row.dying;
        EXPECT_EQ(n.HitTest(row.x, row.y), row.hit);
    }
    Npcs::Npc unloaded = Standing(0);
    unloaded.graphic = 6;
    EXPECT_FALSE(unloaded.HitTest(310, 140));
}

TEST_F(NpcDrawing, DamageNumbersAndBarsOverTheNpc) {
    PaintHudSheet();
    // Three digits centred on the overlay point (200, 130), rising with the
    // timer: digit i at 200 + 4 + 8 (i - 1) - 12, 130 - 82 + 16.
    Npcs::Npc n = Standing(0);
    n.damageAmount = 125;
    n.damageDigits = 3;
    n.damageTimer = 8;
    drawer().DrawDamageNumber(200, 130, n);
    EXPECT_EQ(At(194, 66), 0x000020u);
    EXPECT_EQ(At(202, 66), 0x000030u);
    EXPECT_EQ(At(210, 66), 0x000060u);
    n.damageAmount = 0;
    drawer().DrawDamageNumber(300, 130, n);
    EXPECT_EQ(At(288, 66), 0x00F000u) << "0 with kind 0 is a miss";
    n.damageAmount = -5;
    n.damageDigits = 1;
    n.damageKind = 5;  // any row past the fifth is the first
    drawer().DrawDamageNumber(400, 130, n);
    EXPECT_EQ(At(398, 66), kBackground) << "a sign has no cell to draw";
    EXPECT_EQ(At(410, 66), 0x000060u) << "the digit keeps its place after it";

    struct Row {
        const char* what;
        int kind, fill;
        std::uint32_t colour;  // at the fill's start, (x - 14, y - 49)
    };
    const Row rows[] = {
        {"health above 12", 0, 13, 0x200000}, {"health 12", 0, 12, 0x400000}, {"health 6", 0, 6, 0x400000},
        {"health 5", 0, 5, 0x600000},         {"mana", 1, 20, 0xA00000},      {"the third kind", 2, 20, 0xC00000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        drawer().DrawHealthBar(200, 130, row.kind, row.fill);
        EXPECT_EQ(At(186, 81), row.colour);
    }

    // Over the NPC, at its label height (20): a bar of a kind without a fill
    // still shows its frame.
    Npcs::Npc barred = Standing(0);
    barred.barShown = true;
    barred.barKind = 7;
    form.Offscreen().Buffer->Fill(0, 0, 640, 480, kBackground);
    drawer().DrawNpc(kX, kY, barred, 0, 255);
    EXPECT_EQ(At(kX - 17, kY - 20 - 52), kBarFrame);
    EXPECT_EQ(At(kX - 14, kY - 20 - 49), kBarFrame) << "and no fill over it";
}

TEST_F(NpcDrawing, AMarkedQuestNpcGetsItsMarkerAboveTheSprite) {
    const PubFileWriter writer = PubFileWriter::Npcs();
    const std::vector<System::AnsiString> parts = {System::AnsiString(writer.Part(
        1, 1, 1,
        {writer.Record({"Sage"},
                       {{NpcValue::kBehaviour, NpcGlobalGraphics::kQuestBehaviour}, {NpcValue::kValue10, 12}})}))};
    NpcValues data(System::AnsiString("./"), 0);
    data.Load(&parts);
    form->NpcValues = &data;
    QuestNpcMarkers& markers = form->Client->questMarkers;
    const Clock::time_point epoch{};
    markers.Start();
    ASSERT_TRUE(markers.ShouldPoll(epoch));
    const std::string reply = NumberCodec::EncodeNumber(3, 1) + NumberCodec::EncodeNumber(1, 1) +
                              NumberCodec::EncodeNumber(1, 2) + NumberCodec::EncodeNumber(12, 2) +
                              NumberCodec::EncodeNumber(2, 1);
    ASSERT_TRUE(markers.AcceptReply(System::AnsiString(reply), epoch));

    Npcs::Npc sage = Standing(0);
    sage.npcId = 1;
    drawer().DrawNpc(kX, kY, sage, 0, 255);
    ASSERT_EQ(drawer().markerDraws.size(), 1u);
    // The visible frame spans (194, 110)-(214, 140): the 6 x 4 icon goes
    // centred above it, 5 pixels up, with no bob at time 0.
    drawer().DrawQuestMarkersAt(epoch);
    EXPECT_TRUE(drawer().markersDrawn);
    EXPECT_TRUE(drawer().markerDraws.empty());
    EXPECT_EQ(At(201, 101), 0x00FFFFu);
    EXPECT_EQ(At(200, 101), kBackground);
    EXPECT_FALSE(drawer().QuestMarkersNeedRedrawAt(epoch));
    EXPECT_TRUE(drawer().QuestMarkersNeedRedrawAt(epoch + std::chrono::milliseconds(361))) << "the bob has moved";

    sage.dying = true;
    drawer().DrawNpc(kX, kY, sage, 0, 255);
    EXPECT_TRUE(drawer().markerDraws.empty()) << "no marker over a dying NPC";
    drawer().DrawQuestMarkersAt(epoch);
    EXPECT_FALSE(drawer().markersDrawn);
}

TEST_F(NpcDrawing, LabelHeightsFromTheSpriteForTheHighGraphics) {
    // Graphic 300 has no row: lifted by 12, (12 - 34) + 34 - the top row 4.
    NpcGraphics& cache = form->GfxController->npcGraphics;
    std::map<int, Bitmap> bitmaps;
    for (int k = 0; k < NpcResource::kBitmaps; ++k) bitmaps[NpcGraphics::FirstBitmap(300) + k] = Bitmap{20, 30};
    bitmaps[NpcGraphics::FirstBitmap(300) + 16] = Bitmap{24, 34};
    files->Write(NpcGraphics::kGraphicsFile, bitmaps);
    EXPECT_EQ(npcs().GetLabelHeight(300), 0) << "until its sprite is loaded";
    ASSERT_TRUE(cache.LoadGraphicNow(0, 300));
    cache.LoadPendingGraphic();
    cache.LoadPendingGraphic();
    EXPECT_EQ(npcs().GetLabelHeight(300), 8);
    npcs().placements[300] = NpcPlacement{0, 0, 0, 0, false, false};
    EXPECT_EQ(npcs().GetLabelHeight(300), 0) << "never below 0";
}

}  // namespace
