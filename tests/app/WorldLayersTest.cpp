// The world layers of the viewport frame, drawn from a small map and small
// flat graphics written to the graphics files: where each layer puts its
// picture, which one covers which, what is drawn only at times, and that a
// map at the grid's edge or with a header larger than the grid draws
// without reading outside the layers.

#include "app/WorldLayers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/MapFileWriter.h"
#include "windows/GameGraphics.h"
#include "world/GfxController.h"
#include "data/pub/ItemValues.h"
#include "tests/support/PubFileWriter.h"
#include "world/Effects.h"
#include "world/MapController.h"
#include "world/PlayerResources.h"
#include "world/MagicMapper.h"
#include "world/MapItems.h"
#include "world/NpcGraphics.h"
#include "world/NpcResource.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::test::GraphicsFiles;
using morvane::test::HeadlessForm;
using Bitmap = GraphicsFiles::Bitmap;
using L = WorldLayers;

// The view's origin on the screen.
constexpr int kViewX = 9, kViewY = 8;
constexpr std::uint32_t kBack = 0x080808;

// Graphics files by layer.
constexpr int kTileFile = 3, kObjectFile = 4, kMaskFile = 5, kWallFile = 6, kTopFile = 7, kBlendFile = 22;

class WorldFrame : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces().With<Config>().With<MapController>().With<ExtBlts>().With<Players>().With<GfxController>();
        files = std::make_unique<GraphicsFiles>(form);
        form->GfxController->CreateGameGraphics();
        // Graphic g of every cache is bitmap g + 100 of its file.
        files->Write(kTileFile, {{101, Flat(8, 8, 0x0000C0)}, {102, Flat(8, 8, 0x00C000)}, {103, Quartered()}});
        files->Write(kObjectFile, {{101, Flat(10, 12, 0xC00000)}});
        files->Write(kMaskFile, {{101, Flat(6, 4, 0xC0C000)}});
        files->Write(kWallFile, {{101, Flat(8, 20, 0x00C0C0)}});
        files->Write(kTopFile, {{101, Flat(8, 8, 0xC000C0)}});
        files->Write(kBlendFile, {{101, Flat(8, 8, 0xF0F0F0)}});
        map().width = 40;
        map().height = 40;
        CentreOn(20, 20);
    }
    void TearDown() override { form->GfxController->FreeGameGraphics(); }

    static Bitmap Flat(int w, int h, std::uint32_t colour) { return Bitmap{w, h, colour}; }
    // A ground tile of four 64-pixel frames, a dot in the third.
    static Bitmap Quartered() { return Bitmap{256, 8, 0x202020, 130, 3, 0xFF0000}; }

    MapController& map() { return *form->MapController; }
    void CentreOn(int cx, int cy) {
        map().centerX = cx;
        map().centerY = cy;
        map().scrollOffsetX = 32 * (cy - cx);
        map().scrollOffsetY = -16 * (cx + cy);
    }
    void Put(int layer, int x, int y, int graphic) {
        map().layers[layer][MapController::CellIndex(x, y)] = static_cast<uint16_t>(graphic);
    }
    void Clear() {
        for (auto& layer : map().layers) std::fill(std::begin(layer), std::end(layer), uint16_t{0});
    }
    // Frames until nothing is missing: each frame asks for what it lacks and
    // the loading steps between load it.
    void DrawLoaded() {
        GfxController& g = *form->GfxController;
        for (int pass = 0; pass < 4; ++pass) {
            form->RenderGame_ViewPort_Frame();
            if (!form->viewportRedraw) return;
            g.tileGraphics.LoadPendingGraphic();
            g.objectGraphics.LoadPendingGraphic();
            g.maskGraphics.LoadPendingGraphic();
            g.wallGraphics.LoadPendingGraphic();
            g.topGraphics.LoadPendingGraphic();
            g.blendGraphics.LoadPendingGraphic();
            g.itemGraphics.LoadPendingGraphics();
            g.effectGraphics.LoadPendingGraphic();
            g.npcGraphics.LoadPendingGraphic();
        }
        ADD_FAILURE() << "the graphics never all loaded";
    }
    // A pixel at view coordinates.
    std::uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(kViewX + x, kViewY + y) & 0xFFFFFF; }

    HeadlessForm form;
    std::unique_ptr<GraphicsFiles> files;
};

TEST_F(WorldFrame, EachLayerLandsAtItsOffsetFromTheCellsAnchor) {
    struct Row {
        const char* what;
        int layer;
        int dx, dy;     // the cell, from the centre
        int left, top;  // the picture's top left, in view coordinates
        int w, h;
        std::uint32_t colour;
    };
    // The centre cell's anchor is (0, 0); (1, 0) is 32 right and 16 down,
    // (0, 1) 32 left and 16 down.
    const Row rows[] = {
        {"ground", L::kGround, 0, 0, 278, 134, 8, 8, 0x0000C0},
        {"ground of the cell to the lower right", L::kGround, 1, 0, 310, 150, 8, 8, 0x0000C0},
        {"ground of the cell to the lower left", L::kGround, 0, 1, 246, 150, 8, 8, 0x0000C0},
        {"second ground, raised", L::kGround2, 0, 0, 278, 102, 8, 8, 0x0000C0},
        {"object, centred, feet on its line", L::kObject, 0, 0, 303, 152, 10, 12, 0xC00000},
        {"mask, the same way", L::kMask, 0, 0, 305, 160, 6, 4, 0xC0C000},
        {"second mask, after every cell", L::kMask2, 0, 0, 305, 160, 6, 4, 0xC0C000},
        {"wall 1, standing on the cell", L::kWall1, 0, 0, 278, 145, 8, 20, 0x00C0C0},
        {"wall 2, drawn from the cell above it", L::kWall2, 0, 1, 278, 161, 8, 20, 0x00C0C0},
        {"top, high above", L::kTop, 0, 0, 278, 70, 8, 8, 0xC000C0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Clear();
        Put(row.layer, 20 + row.dx, 20 + row.dy, 1);
        DrawLoaded();
        EXPECT_EQ(At(row.left, row.top), row.colour) << "top left";
        EXPECT_EQ(At(row.left + row.w - 1, row.top + row.h - 1), row.colour) << "bottom right";
        EXPECT_EQ(At(row.left - 1, row.top), kBack) << "nothing left of it";
        EXPECT_EQ(At(row.left, row.top + row.h), kBack) << "nothing below it";
    }
}

TEST_F(WorldFrame, LaterStepsCoverEarlierOnesWhateverTheirCell) {
    Clear();
    // The centre's object spans (303..312, 152..163). The ground of the cell
    // to its lower right comes later in the scan but in the pass before
    // every cell, so the object stands on it.
    Put(L::kObject, 20, 20, 1);
    Put(L::kGround, 21, 20, 2);
    // Its mask covers it.
    Put(L::kMask, 20, 20, 1);
    // Its top, at (278..285, 70..77), covers the object of a row above,
    // (17, 18), anchored at (-32, -80): (271..280, 72..83).
    Put(L::kTop, 20, 20, 1);
    Put(L::kObject, 17, 18, 1);
    DrawLoaded();
    EXPECT_EQ(At(311, 153), 0xC00000u) << "the object over the later cell's ground";
    EXPECT_EQ(At(314, 151), 0x00C000u) << "that ground beside it";
    EXPECT_EQ(At(306, 161), 0xC0C000u) << "the mask over its object";
    EXPECT_EQ(At(279, 73), 0xC000C0u) << "the top over the upper row's object";
    EXPECT_EQ(At(273, 80), 0xC00000u) << "that object below the top";
}

TEST_F(WorldFrame, AnimatedPicturesShowTheFrameOfTheMomentAndKeepTheMapAnimating) {
    Clear();
    Put(L::kGround, 20, 20, 3);
    map().tileFrame = 2;
    map().animatedDrawn = 0;
    DrawLoaded();
    EXPECT_EQ(At(278 + 2, 134 + 3), 0xFF0000u) << "the dot of the third quarter";
    EXPECT_EQ(At(278 + 64, 134), kBack) << "one quarter wide";
    EXPECT_TRUE(map().animatedDrawn);

    Clear();
    Put(L::kGround, 20, 20, 1);
    map().animatedDrawn = 0;
    DrawLoaded();
    EXPECT_FALSE(map().animatedDrawn) << "a still tile does not";
}

TEST_F(WorldFrame, AGraphicNotLoadedYetKeepsTheRedrawFlagUntilItIs) {
    Clear();
    Put(L::kGround, 20, 20, 1);
    form->viewportRedraw = 1;
    form->RenderGame_ViewPort_Frame();
    EXPECT_TRUE(form->viewportRedraw) << "asked for, not drawn";
    EXPECT_EQ(At(278, 134), kBack);
    form->GfxController->tileGraphics.LoadPendingGraphic();
    form->RenderGame_ViewPort_Frame();
    EXPECT_FALSE(form->viewportRedraw);
    EXPECT_EQ(At(278, 134), 0x0000C0u);
    EXPECT_TRUE(form->presentRequest);

    Put(L::kGround, 20, 20, 9);  // no such bitmap: it is given up, never drawn
    for (int pass = 0; pass < 4; ++pass) {
        form->RenderGame_ViewPort_Frame();
        form->GfxController->tileGraphics.LoadPendingGraphic();
    }
    EXPECT_EQ(At(278, 134), kBack);
}

TEST_F(WorldFrame, ObjectsOfTimedKindsShowOnlyAtTheirTimes) {
    struct Row {
        const char* what;
        int kind;  // of the cell's tile object; -1 none
        int trapTimer;
        bool playerOnCell;
        bool drawn;
    };
    const Row rows[] = {
        {"a plain object always", -1, 0, false, true},
        {"a trap while its timer runs", 33, 3, false, true},
        {"not after", 33, 0, false, false},
        {"a step-on object with a player on it", 35, 0, true, true},
        {"not without", 35, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Clear();
        Put(L::kObject, 20, 20, 1);
        map().ClearTileObjects();
        if (row.kind >= 0) map().SetTileSpec(20, 20, row.kind);
        map().trapFlashTimer = row.trapTimer;
        form->Players->list.clear();
        if (row.playerOnCell) form->Players->list.emplace_back(5, "Ann", 20, 20, 0, 0, 0, 0);
        DrawLoaded();
        EXPECT_EQ(At(305, 155) == 0xC00000u, row.drawn);
    }
    form->Players->list.clear();
}

TEST_F(WorldFrame, ShadowsAreBlendedLightlyAndOnlyWhenShown) {
    Clear();
    Put(L::kShadow, 20, 20, 1);
    form->Config->SetShowShadows(false);
    DrawLoaded();
    EXPECT_EQ(At(255, 123), kBack) << "shadows off";
    form->Config->SetShowShadows(true);
    DrawLoaded();
    // 48 / 256 of the way from the back to the shadow's colour.
    const std::uint32_t c = 8 + (0xF0 - 8) * 48 / 256;
    EXPECT_EQ(At(254, 122), c << 16 | c << 8 | c);
    EXPECT_EQ(At(253, 122), kBack);
}

TEST(WorldLayersRange, EveryBoundStaysInsideTheGrid) {
    struct Row {
        const char* what;
        int cx, cy, width, height;
        WorldLayers::CellRange range;
    };
    const Row rows[] = {
        {"a centre near the top left starts at cell (0, 0)", 10, 10, 100, 100, {0, 38, 0, 100}},
        {"columns stop at the map's width", 240, 240, 249, 249, {212, 249, 212, 249}},
        {"and rows run to its height", 50, 50, 100, 120, {22, 78, 22, 120}},
        {"a header wider and taller than the grid", 240, 240, 254, 254, {212, 249, 212, 249}},
        {"a centre far outside it scans nothing", 400, 400, 249, 249, {250, 249, 250, 249}},
        {"nor does a negative one read below 0", -100, -100, 249, 249, {0, -72, 0, 249}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const WorldLayers::CellRange r = WorldLayers::ScanRange(row.cx, row.cy, row.width, row.height);
        EXPECT_EQ(r.x0, row.range.x0);
        EXPECT_EQ(r.x1, row.range.x1);
        EXPECT_EQ(r.y0, row.range.y0);
        EXPECT_EQ(r.y1, row.range.y1);
    }
}

// Every cell of every layer filled, the centre in the grid's corner and the
// header claiming more than the grid: the passes stay inside the layers (the
// sanitised build reads this), and the corner cell is drawn.
TEST_F(WorldFrame, AMapAtTheGridsEdgeDrawsWithoutReadingOutside) {
    for (int layer = 0; layer < 9; ++layer)
        for (auto& cell : map().layers[layer]) cell = 1;
    map().width = 254;
    map().height = 254;
    CentreOn(249, 249);
    form->Config->SetShowShadows(true);
    DrawLoaded();
    EXPECT_NE(At(279, 135), kBack) << "the corner cell is drawn";
    CentreOn(0, 0);
    DrawLoaded();
    EXPECT_NE(At(279, 135), kBack);
}

// The second masks are scanned from the row above the first scanned one,
// which at the grid's top is no row at all: read as a cell, it would be the
// last cell of the column before and draw that cell's mask up there.
TEST_F(WorldFrame, NoSecondMaskIsTakenFromAboveTheGrid) {
    Clear();
    map().height = 249;
    Put(L::kMask2, 5, 249, 1);  // far out of range from the centre below
    CentreOn(6, 2);
    DrawLoaded();
    int drawn = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 620; ++x) drawn += At(x, y) != kBack;
    EXPECT_EQ(drawn, 0);
}

// The HUD's cell highlights, one 64 x 32 cell a colour: the grid cursor
// says what a click on its cell would meet, the walk-target marker fades
// with its timer.
TEST_F(WorldFrame, TheCursorAndTheWalkTargetMarkTheirCells) {
    TDx_DrawSurface& sheet = *form->GfxController->interfaceGraphics->tileCursor;
    const std::uint32_t cells[5] = {0x00A000, 0xA00000, 0x0000A0, 0x606060, 0xC0C0C0};
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 32; ++y) sheet.Buffer->Set(x, y, cells[x / 64]);
    TDDColorKey black(nullptr);  // as the sheet's loader keys it
    sheet.SetColorKey(kColorKeySourceBlt, &black);
    Clear();
    form.With<Npcs>().With<AnimationController>();
    // A small NPC sheet, well below the cursor's cell where it stands.
    constexpr int kNpcGraphic = 5;
    std::map<int, Bitmap> sheets;
    for (int k = 0; k < NpcResource::kBitmaps; ++k)
        sheets[NpcGraphics::FirstBitmap(kNpcGraphic) + k] = Flat(2, 2, 0x405060);
    files->Write(NpcGraphics::kGraphicsFile, sheets);
    enum Standing { kNobody, kPlayer, kInvisiblePlayer, kNpc, kDyingNpc };
    enum Menu { kNoMenu, kMenuOpen, kMenuRowHovered };
    struct Row {
        const char* what;
        bool shown;
        bool blocking, wall;
        Standing standing;
        Menu menu;
        std::uint32_t colour;
    };
    const Row rows[] = {
        {"free ground", true, false, false, kNobody, kNoMenu, cells[0]},
        {"a blocked cell", true, true, false, kNobody, kNoMenu, cells[1]},
        {"a character on it", true, false, false, kPlayer, kNoMenu, cells[1]},
        {"an invisible one gives nothing away", true, false, false, kInvisiblePlayer, kNoMenu, cells[0]},
        {"a living NPC on it", true, false, false, kNpc, kNoMenu, cells[1]},
        {"a dying one no more", true, false, false, kDyingNpc, kNoMenu, cells[0]},
        {"the player menu open", true, false, false, kNobody, kMenuOpen, cells[0]},
        {"but not while a row of it is hovered", true, false, false, kNobody, kMenuRowHovered, kBack},
        {"never on a wall", true, false, true, kNobody, kNoMenu, kBack},
        {"nor with the grid cursor off", false, false, false, kNobody, kNoMenu, kBack},
    };
    const auto cell = MapController::CellIndex(21, 20);
    map().cursorX = 21;
    map().cursorY = 20;
    GameController& game = *form->AnimationController->game;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        form->Config->SetShowGridCursor(row.shown);
        map().blocking[cell] = row.blocking;
        map().wall[cell] = row.wall;
        form->Players->list.clear();
        form->Npcs->Clear();
        if (row.standing == kPlayer || row.standing == kInvisiblePlayer) {
            form->Players->list.emplace_back(5, "Ann", 21, 20, 0, 0, 0, 0);
            form->Players->list.back().invisible = row.standing == kInvisiblePlayer;
        }
        if (row.standing == kNpc || row.standing == kDyingNpc) {
            form->Npcs->AddNpc(1, 1, kNpcGraphic, "Guard", 21, 20, 0);
            form->Npcs->list.back().dying = row.standing == kDyingNpc;
        }
        game.playerMenuOpen = row.menu != kNoMenu;
        game.playerMenuRow = row.menu == kMenuRowHovered ? 2 : -1;
        DrawLoaded();
        EXPECT_EQ(At(310 + 5, 150 + 5), row.colour);
    }
    game.ClosePlayerMenu();
    form->Players->list.clear();
    form->Npcs->Clear();
    map().cursorX = map().cursorY = -1;

    // Alpha 24 t + 12 of the marker's cell: 3 from timer 5 up, 4 below.
    struct Marker {
        int timer;
        std::uint32_t grey;  // of the marker's cell
    };
    for (const Marker m : {Marker{6, 0x60}, Marker{5, 0x60}, Marker{4, 0xC0}, Marker{1, 0xC0}}) {
        SCOPED_TRACE(m.timer);
        map().SetPathMarker(20, 20);
        map().pathMarkerTimer = m.timer;
        DrawLoaded();
        const std::uint32_t c = 8 + (m.grey - 8) * static_cast<std::uint32_t>(24 * m.timer + 12) / 256;
        EXPECT_EQ(At(278 + 5, 134 + 5), c << 16 | c << 8 | c);
    }
}

// From the map file through the reader: each file layer is drawn as its
// own kind, and a step-on object from the file waits for a player.
TEST_F(WorldFrame, AMapFilesLayersAreDrawnAsTheirKinds) {
    morvane::test::MapFileWriter file;
    file.width = file.height = 20;
    file.layers[0] = {{10, 10, 1}};               // ground
    file.layers[1] = {{11, 10, 1}, {12, 10, 1}};  // objects
    file.layers[3] = {{9, 10, 1}};                // wall 1
    file.layers[5] = {{10, 10, 1}};               // top
    file.specs = {{12, 10, 36}};                  // drawn only under a player
    form.Folder().Write("maps/00007.mmf", file.Bytes());
    map().LoadMap(7);
    ASSERT_EQ(map().GetWidth(), 20);
    CentreOn(10, 10);
    DrawLoaded();
    EXPECT_EQ(At(278, 134), 0x0000C0u) << "ground";
    EXPECT_EQ(At(278, 70), 0xC000C0u) << "top";
    EXPECT_EQ(At(335, 168), 0xC00000u) << "the object of (11, 10)";
    EXPECT_EQ(At(246, 129), 0x00C0C0u) << "the wall of (9, 10)";
    EXPECT_EQ(At(367, 184), kBack) << "the step-on object of (12, 10)";
}

TEST_F(WorldFrame, ThePlayersOfEachCellStandOnItAndAnUnseenOneIsLeftOut) {
    Clear();
    // Three players in cell order: the centre, the cell to its lower right
    // (anchor 32, 16) and, unseen, the one after.
    const std::uint32_t colours[] = {0x40A040, 0xA040A0, 0x4040A0};
    const int cells[][2] = {{20, 20}, {21, 20}, {22, 20}};
    for (int i = 0; i < 3; ++i) {
        Players::Player p(i + 1, "p", cells[i][0], cells[i][1], 0, 0, 0, 0);
        p.resources = new PlayerResources;
        TDDBltFX fx(nullptr);
        fx.fillColor = colours[i];
        const morvane::gfx::Rect frame = PlayerResources::GetFrameRect(0);
        p.resources->Front()->Blt(&frame, nullptr, nullptr, kBltColorFill | kBltWait, &fx);
        p.invisible = i == 2;
        form->Players->list.push_back(p);
    }
    DrawLoaded();
    // A standing frame is 68 x 84 from (anchor x + 267, anchor y + 76) of the view.
    EXPECT_EQ(At(267 + 34, 76 + 10), colours[0]);
    EXPECT_EQ(At(299 + 60, 92 + 70), colours[1]) << "the later cell's player over the earlier";
    EXPECT_EQ(At(331 + 60, 108 + 80), kBack) << "an invisible stranger";
    form->Players->Clear();
}

// A melee swing shows half-blended beside an attacking player from the
// weapon's cell of the swing sheet, by facing; a bow or an early attack
// frame shows none.
TEST_F(WorldFrame, AMeleeAttackShowsItsSwingByFacing) {
    TDx_DrawSurface& sheet = *form->GfxController->interfaceGraphics->weaponEffects;
    for (int x = 0; x < 232; ++x)
        for (int y = 0; y < 522; ++y) sheet.Buffer->Set(x, y, 0xF0F0F0);
    struct Row {
        const char* what;
        int weapon, frame, facing;
        int left, top;  // where the swing's cell starts, in view coordinates
        bool shown;
    };
    const Row rows[] = {
        {"facing down", 24, 2, 0, 267, 100, true},
        {"facing left", 24, 2, 1, 263, 85, true},
        {"facing up", 24, 2, 2, 299, 85, true},
        {"facing right", 24, 3, 3, 295, 100, true},
        {"the first attack frame", 24, 1, 2, 299, 85, false},
        {"a bow", 42, 2, 2, 299, 85, false},
        {"no weapon", 0, 2, 2, 299, 85, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Clear();
        Players::Player p(1, "p", 20, 20, 0, 0, 0, 0);
        p.resources = new PlayerResources;
        p.attacking = true;
        p.attackFrame = row.frame;
        p.direction = row.facing;
        p.weapon = row.weapon;
        form->Players->list.push_back(p);
        DrawLoaded();
        EXPECT_EQ(At(row.left + 1, row.top + 1) != kBack, row.shown);
        EXPECT_EQ(At(row.left - 1, row.top + 1), kBack) << "nothing left of the cell";
        form->Players->Clear();
    }
}

// Ground items lie centred on their cell, gold as the heap its amount makes;
// map effects stand centred above theirs, raised by their offset, with the
// current frame of their back layer half-blended and of their front layer
// plain.
TEST_F(WorldFrame, GroundItemsAndMapEffectsStandOnTheirCells) {
    constexpr int kItemFile = 23, kEffectFile = 24;
    const std::uint32_t heaps[5] = {0x100000, 0x200000, 0x300000, 0x400000, 0x500000};
    std::map<int, Bitmap> items = {{103, Flat(6, 4, 0x00F000)}};  // ground graphic 1
    for (int k = 0; k < 5; ++k) items[2 * (134 + k) + 101] = Flat(4, 4, heaps[k]);
    files->Write(kItemFile, items);
    // Effect 3: front layer only, 8 frames side by side, 12 pixels each, a
    // dot in the third. Effect 6: back layer only. Effect 39: front only,
    // raised by 32.
    files->Write(kEffectFile, {{3 * 3 + 103, Bitmap{96, 10, 0x0000F0, 25, 2, 0xFF00FF}},
                               {3 * 6 + 101, Flat(8, 8, 0xF0F0F0)},
                               {3 * 39 + 103, Flat(8, 8, 0x00F0F0)}});
    const morvane::test::PubFileWriter writer = morvane::test::PubFileWriter::Items();
    std::filesystem::create_directories("pub");
    const std::string ring = writer.Record({"Ring"}, {{ItemValue::kGraphic, 2}});
    writer.WritePart("pub/dat", 1, writer.Part(1, 1, 2, {writer.Record({"Gold"}), ring}));
    ItemValues data("./pub/", 0);
    ASSERT_EQ(data.Load(nullptr), 2);
    form.With<MapItems>().With<Effects>();
    form->ItemValues = &data;
    Clear();

    struct Row {
        const char* what;
        int itemId, amount;
        int left, top;  // the picture's top left, in view coordinates
        std::uint32_t colour;
    };
    const Row rows[] = {
        {"a ring, graphic 2 of its record", 2, 1, 307, 148, 0x00F000},
        {"1 gold", 1, 1, 308, 148, heaps[0]},
        {"50 gold", 1, 50, 308, 148, heaps[1]},
        {"5000 gold", 1, 5000, 308, 148, heaps[2]},
        {"50000 gold", 1, 50000, 308, 148, heaps[3]},
        {"500000 gold", 1, 500000, 308, 148, heaps[4]},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        form->MapItems->ground.clear();
        // An item on a cell no pass visits goes first in the list and must
        // not hold back the one after it.
        form->MapItems->AddItem(1, 2, -1, 20, 1);
        form->MapItems->AddItem(2, row.itemId, 20, 20, row.amount);
        form->MapItems->SortByPosition();
        DrawLoaded();
        EXPECT_EQ(At(row.left, row.top), row.colour) << "top left";
        EXPECT_EQ(At(row.left - 1, row.top), kBack) << "nothing left of it";
    }

    // The grid cursor on an item's cell shows the item's highlight.
    TDx_DrawSurface& sheet = *form->GfxController->interfaceGraphics->tileCursor;
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 32; ++y) sheet.Buffer->Set(x, y, x < 128 ? 0x101010 : 0x0A0B0C);
    TDDColorKey black(nullptr);
    sheet.SetColorKey(kColorKeySourceBlt, &black);
    form->Config->SetShowGridCursor(true);
    map().cursorX = map().cursorY = 20;
    DrawLoaded();
    EXPECT_EQ(At(278 + 5, 134 + 5), 0x0A0B0Cu);
    map().cursorX = map().cursorY = -1;
    form->MapItems->ground.clear();

    form->Effects->AddEffect(20, 20, 3);
    form->Effects->list[0].effectFrame = 2;
    DrawLoaded();
    EXPECT_EQ(At(303, 115), 0x0000F0u) << "the frame's top left, 12 x 10 centred";
    EXPECT_EQ(At(304, 117), 0xFF00FFu) << "the third frame's dot";
    EXPECT_EQ(At(315, 115), kBack) << "one frame wide";

    form->Effects->Clear();
    form->Effects->AddEffect(20, 20, 6);
    form->Effects->AddEffect(21, 20, 39);
    DrawLoaded();
    // A picture of 80 pixels or less is drawn whole, but placed by the width
    // of one frame: 2 for effect 6, 1 for effect 39.
    EXPECT_EQ(At(308, 116), 0x7C7C7Cu) << "the back layer, half-blended";
    EXPECT_EQ(At(307, 116), kBack);
    EXPECT_EQ(At(32 + 309, 16 + 120 - 32 - 4), 0x00F0F0u) << "effect 39, raised by 32";
    EXPECT_EQ(At(32 + 309, 16 + 120 - 32 - 5), kBack);
    form->Effects->list[0].finished = true;
    DrawLoaded();
    EXPECT_EQ(At(308, 116), kBack) << "a finished effect is not drawn";
    form->ItemValues = nullptr;
}

// An effect an NPC shows: its back layer behind the sprite, its front layer
// over it, both where the effect stands on the NPC's cell.
TEST_F(WorldFrame, AnNpcsEffectStandsBehindAndBeforeIt) {
    constexpr int kNpcGraphic = 5;
    constexpr std::uint32_t kSprite = 0x405060, kBehind = 0x00E000, kOver = 0xE000E0;
    std::map<int, Bitmap> sheets;
    for (int k = 0; k < NpcResource::kBitmaps; ++k)
        sheets[NpcGraphics::FirstBitmap(kNpcGraphic) + k] = Flat(20, 30, kSprite);
    files->Write(NpcGraphics::kGraphicsFile, sheets);
    // Effect 6 has only a back layer and effect 1 only a front one, both of
    // four frames; each 80 x 80, drawn whole at (299, 80) over the centre cell.
    files->Write(24, {{3 * 6 + 101, Flat(80, 80, kBehind)}, {3 * 1 + 103, Flat(80, 80, kOver)}});
    form.With<Npcs>();
    Clear();
    form->Npcs->AddNpc(1, 1, kNpcGraphic, "Guard", 20, 20, 0);
    const auto sprite = [&] {
        for (int y = 80; y < 160; ++y)
            for (int x = 299; x < 379; ++x)
                if (At(x, y) == kSprite) return std::pair<int, int>{x, y};
        return std::pair<int, int>{-1, -1};
    };
    DrawLoaded();
    const auto [sx, sy] = sprite();
    ASSERT_NE(sx, -1) << "the sprite overlaps where the effect stands";
    struct Row {
        int effect;
        std::uint32_t onSprite;
    };
    for (const Row row : {Row{6, kSprite}, Row{1, kOver}}) {
        SCOPED_TRACE(row.effect);
        Npcs::Npc& npc = form->Npcs->list[0];
        npc.effect = row.effect;
        npc.effectPlaying = true;
        for (int k = 0; k < 3; ++k) npc.effectLayers[k] = MagicMapper::HasLayer(row.effect, k);
        DrawLoaded();
        EXPECT_EQ(At(sx, sy), row.onSprite);
        EXPECT_EQ(At(299, 80), row.effect == 6 ? kBehind : kOver) << "the effect's top left";
        EXPECT_EQ(At(298, 80), kBack);
    }

    // An NPC whose sheet is still loading shows its effect all the same,
    // and asks for the frame again.
    form->Npcs->Clear();
    form->Npcs->AddNpc(2, 1, kNpcGraphic + 1, "Scout", 20, 20, 0);
    Npcs::Npc& scout = form->Npcs->list[0];
    scout.effect = 1;
    scout.effectPlaying = true;
    for (int k = 0; k < 3; ++k) scout.effectLayers[k] = MagicMapper::HasLayer(1, k);
    form->RenderGame_ViewPort_Frame();
    EXPECT_EQ(At(299, 80), kOver);
    EXPECT_EQ(form->viewportRedraw, 1);
}

}  // namespace
