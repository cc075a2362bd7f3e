// The guild window's pictures: the main menu's housing icons greyed where
// the guild master offers no housing, the others as the sheet has them.

#include <gtest/gtest.h>

#include <memory>

#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "tests/support/GuildForm.h"
#include "windows/GameGraphics.h"
#include "world/ExtBlts.h"
#include "world/GfxController.h"

namespace {

using morvane::test::GuildForm;

constexpr uint32_t kIcon = 0x0000C8;  // 0x00BBGGRR: red 200

struct Drawn : GuildForm {
    Drawn() {
        form.WithSurfaces().With<ExtBlts>().With<GfxController>();
        hud = std::make_unique<InterfaceGraphics>();
        view = std::make_unique<GameGraphics>();
        form->GfxController->interfaceGraphics = hud.get();
        form->GfxController->gameGraphics = view.get();
        morvane::gfx::PixelBuffer& sheet = *hud->controlSheet->Buffer;
        sheet.Fill(0, 0, sheet.width, sheet.height, morvane::gfx::FromColorRef(kIcon, sheet.format));
    }
    ~Drawn() {
        form->GfxController->interfaceGraphics = nullptr;
        form->GfxController->gameGraphics = nullptr;
    }
    // The colour inside the icon of visible row v.
    uint32_t IconAt(int v) {
        const morvane::gfx::PixelBuffer& screen = *form.Offscreen().Buffer;
        return morvane::gfx::ToColorRef(screen.Get(Guild().x + 30, Guild().y + 60 + 37 * v), screen.format) & 0xFFFFFF;
    }
    std::unique_ptr<InterfaceGraphics> hud;
    std::unique_ptr<GameGraphics> view;
};

TEST(GameGraphicsGuild, HousingIconsAreGreyedWhereTheMasterLacksThem) {
    // 200 red alone: (30 x 200) / 130 = 46 on every channel.
    constexpr uint32_t kGreyed = 0x2E2E2E;
    struct Row {
        const char* name;
        int housing;  // -1: none offered
        uint32_t wantRent, wantWarp;
    };
    const Row rows[] = {
        {"no housing", -1, kGreyed, kGreyed},
        {"renting only", 1, kIcon, kGreyed},
        {"both", 3, kIcon, kIcon},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Drawn s;
        s.OpenWindow(r.housing);
        s.Guild().SetTopLine(1);  // rows 1..5 shown: rent at visible 3, warp at 4
        s.view->DrawGuildWindow();
        EXPECT_EQ(s.IconAt(0), kIcon);
        EXPECT_EQ(s.IconAt(3), r.wantRent);
        EXPECT_EQ(s.IconAt(4), r.wantWarp);
    }
}

}  // namespace
