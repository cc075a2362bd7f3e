// Where the world is drawn: the screen shake moves the world sideways, and
// what is drawn over a character, an NPC or a ground item moves with it (a
// frame drawn with and without a shake finds each overlay and the
// character's sprite moved by the shake alike); and cells far off the map,
// as a server may name them, stay far off the screen.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "fontgen/FontDir.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/PlayerResources.h"
#include "world/Players.h"

namespace {

using morvane::gfx::Rect;
using morvane::test::HeadlessForm;

constexpr std::uint32_t kGround = 0x080808;  // the empty view
constexpr std::uint32_t kSprite = 0x40A040;
constexpr std::uint32_t kOutline = 0x101010;  // a balloon's
constexpr std::uint32_t kWhite = 0xFFFFFF;    // label text in colour 0
constexpr int kPlayer = 3, kOwn = 7;
constexpr int kNoInk = 1000;

void Fill(TDx_DrawSurface* surface, const Rect& r, std::uint32_t colour) {
    TDDBltFX fx(nullptr);
    fx.fillColor = colour;
    surface->Blt(&r, nullptr, nullptr, kBltColorFill | kBltWait, &fx);
}

class Projection : public testing::Test {
protected:
    static void SetUpTestSuite() { morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR); }
    void SetUp() override {
        form.WithSurfaces().With<Config>().With<MapController>().With<ExtBlts>().With<Players>().With<Npcs>();
        form.With<MapItems>().With<GfxController>().With<AnimationController>().With<Client>();
        form->GfxController->CreateGameGraphics();
        form->Fonts = &fonts;
        form->Client->SetPlayerId(kOwn);
        form.Settings().SetShowBalloons(true);
        // Cell (20, 20) has its anchor at the view's (0, 0).
        MapController& map = *form->MapController;
        map.width = map.height = 40;
        map.centerX = map.centerY = 20;
        map.scrollOffsetX = 0;
        map.scrollOffsetY = -640;
        Fill(form->GfxController->interfaceGraphics->emoteSheet, InterfaceGraphics::GetWideIconRect(0), 0xF0C030);
    }
    void TearDown() override {
        form->GfxController->FreeGameGraphics();
        form->Fonts = nullptr;
    }

    Players::Player& AddPlayer() {
        Players::Player p(kPlayer, "Mira", 20, 20, 0, 0, 1, 0);
        p.resources = new PlayerResources;
        Fill(p.resources->Front(), PlayerResources::GetFrameRect(0), kSprite);
        form->Players->list.push_back(p);
        return form->Players->list.back();
    }
    void Shake(int offset) {
        InterfaceController& panels = *form->AnimationController->panelOwner;
        panels.shakeActive = offset != 0 ? 1 : 0;
        panels.shakeOffset = offset;
    }
    // The leftmost column of the view holding a pixel that `ink` accepts,
    // in the rows top..bottom; kNoInk for none.
    int Leftmost(int top, int bottom, const std::function<bool(std::uint32_t)>& ink) {
        const morvane::gfx::PixelBuffer& screen = *form.Offscreen().Buffer;
        for (int x = 9; x < 629; ++x)
            for (int y = top; y < bottom; ++y)
                if (ink(screen.Get(x, y) & 0xFFFFFF)) return x;
        return kNoInk;
    }

    HeadlessForm form;
    Fonts fonts{1};
};

TEST_F(Projection, EveryOverlayMovesWithTheShakeAsTheSpritesDo) {
    const auto is = [](std::uint32_t colour) { return [colour](std::uint32_t c) { return c == colour; }; };
    const auto blended = [](std::uint32_t c) { return c != kGround && c != kSprite; };
    struct Row {
        const char* what;
        std::function<void(TMainForm&)> show;
        int top, bottom;  // the rows the overlay alone draws in
        std::function<bool(std::uint32_t)> ink;
    };
    const Row rows[] = {
        {"a player's speech balloon", [](TMainForm& f) { f.Players->ShowBalloon(kPlayer, "well met", 0); }, 8, 308,
         is(kOutline)},
        {"a player's text label", [](TMainForm& f) { f.Players->ShowTextLabel(kPlayer, "Fire", 0, false, 8); }, 8, 308,
         is(kWhite)},
        {"a player's hover label",
         [](TMainForm& f) {
             f.GfxController->spriteDrawer.ShowNameLabel("Mira", 0, -1);
             f.Players->list[0].hoverLabelShown = true;
         },
         8, 308, is(kWhite)},
        {"a player's emote bubble",
         [](TMainForm& f) {
             Players::Player& p = f.Players->list[0];
             p.emoting = true;
             p.emoteStep = 1;
             p.emoteIconBase = 1;
             p.emoteFrame = 0;
         },
         58, 84, blended},
        {"an NPC's hover label",
         [](TMainForm& f) {
             f.Npcs->AddNpc(1, 1, 3, "Guard", 24, 20, 0);
             f.Npcs->list[0].hoverLabelShown = true;
             f.GfxController->spriteDrawer.ShowNameLabel("Guard", 0, -1);
         },
         8, 308, is(kWhite)},
        {"a ground item's hover label",
         [](TMainForm& f) {
             MapItems& items = *f.MapItems;
             items.AddItem(1, 5, 24, 20, 1);
             items.ground[0].hoverLabelShown = true;
             items.itemHovered = true;
             f.GfxController->spriteDrawer.ShowNameLabel("Gem", 0, -1);
         },
         8, 308, is(kWhite)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        form->Players->Clear();
        form->Npcs->Clear();
        form->MapItems->ClearAll();
        form->GfxController->FreeHoverLabel();
        AddPlayer();
        row.show(form.Form());
        for (const int shake : {6, -5}) {
            Shake(0);
            form->RenderGame_ViewPort_Frame();
            const int overlay = Leftmost(row.top, row.bottom, row.ink);
            const int sprite = Leftmost(120, 130, is(kSprite));
            ASSERT_NE(overlay, kNoInk);
            ASSERT_NE(sprite, kNoInk);
            Shake(shake);
            form->RenderGame_ViewPort_Frame();
            EXPECT_EQ(Leftmost(120, 130, is(kSprite)), sprite + shake) << "the sprite, shaken by " << shake;
            EXPECT_EQ(Leftmost(row.top, row.bottom, row.ink), overlay + shake) << "the overlay, shaken by " << shake;
        }
    }
    Shake(0);
}

// A cell whose x is 2^27 lies 2^32 pixels off: wrapped in 32 bits, its
// balloon and labels would land on the middle of the view.
TEST_F(Projection, CellsFarOffTheMapDrawNothingOnTheView) {
    constexpr int kFarX = 1 << 27;
    Players::Player& p = AddPlayer();
    p.x = kFarX;
    p.y = 0;
    form->Players->ShowBalloon(kPlayer, "far away", 0);
    form->Npcs->AddNpc(1, 1, 3, "Guard", kFarX, 0, 0);
    form->Npcs->ShowBalloon(1, "halt");
    form->MapItems->AddItem(1, 5, kFarX, 0, 1);
    form->MapItems->ground[0].hoverLabelShown = true;
    form->MapItems->itemHovered = true;
    form->GfxController->spriteDrawer.ShowNameLabel("Gem", 0, -1);
    Shake(6);
    form->RenderGame_ViewPort_Frame();
    Shake(0);
    EXPECT_EQ(Leftmost(8, 308, [](std::uint32_t c) { return c != kGround; }), kNoInk);

    // The view centred that far off: offsets and the cursor cell saturate.
    MapController& map = *form->MapController;
    map.centerX = INT_MAX;
    map.centerY = INT_MIN;
    map.StartScroll(3);
    for (int step = 0; step < 6; ++step) map.Animate();
    EXPECT_EQ(map.scrollOffsetX, -(1 << 28));
    EXPECT_EQ(map.scrollOffsetY, 16);
    map.UpdateCursorTile(639, 479);
    EXPECT_EQ(map.GetCursorX(), INT_MAX);
    EXPECT_EQ(map.IsNearTrap(), -3000);
}

}  // namespace
