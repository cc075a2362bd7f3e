// The skill master's pictures: the menu's icons from the control sheet, and
// the list's spell icons, which keep asking for a frame only while their
// sheet may still come.

#include <gtest/gtest.h>

#include <memory>

#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "tests/support/ShopForm.h"
#include "windows/GameGraphics.h"
#include "windows/LearnController.h"
#include "world/ExtBlts.h"
#include "world/GfxController.h"
#include "world/GraphicCache.h"

namespace {

using morvane::test::ShopForm;

constexpr uint32_t kIcon = 0x0000C8;  // 0x00BBGGRR: red 200

// A learn window with one offer, and a control sheet painted in a single colour, so that any icon
// taken from that sheet shows as kIcon. The form borrows both graphics objects, and the destructor
// clears its pointers before the members that own them go.
struct Drawn : ShopForm {
    Drawn() {
        form.WithSurfaces().With<ExtBlts>().With<GfxController>();
        hud = std::make_unique<InterfaceGraphics>();
        view = std::make_unique<GameGraphics>();
        form->GfxController->interfaceGraphics = hud.get();
        form->GfxController->gameGraphics = view.get();
        morvane::gfx::PixelBuffer& sheet = *hud->controlSheet->Buffer;
        // The colour is converted to the sheet's pixel format here and back again in At(), so the
        // comparison holds whatever formats the surfaces use.
        sheet.Fill(0, 0, sheet.width, sheet.height, morvane::gfx::FromColorRef(kIcon, sheet.format));
        Learn().Open("Master", 5);
        Learn().offers.push_back({3, 1, 0, 10, {}, 0, 0, 0, 0, 0, 0});
    }
    ~Drawn() {
        form->GfxController->interfaceGraphics = nullptr;
        form->GfxController->gameGraphics = nullptr;
    }
    LearnController& Learn() { return *Flow().learn; }
    uint32_t At(int dx, int dy) {
        const morvane::gfx::PixelBuffer& screen = *form.Offscreen().Buffer;
        return morvane::gfx::ToColorRef(screen.Get(Learn().x + dx, Learn().y + dy), screen.format) & 0xFFFFFF;
    }
    // One frame of the window; true when it asked for another.
    bool DrawAsksAgain() {
        // Cleared first, so that only a request made by this draw counts.
        form->viewportRedraw = 0;
        view->DrawLearnWindow();
        return form->viewportRedraw != 0;
    }
    std::unique_ptr<InterfaceGraphics> hud;
    std::unique_ptr<GameGraphics> view;
};

TEST(GameGraphicsLearn, TheMenuShowsItsThreeIconsAndTheListNone) {
    Drawn s;
    EXPECT_FALSE(s.DrawAsksAgain());
    for (const int row : {0, 1, 2}) EXPECT_EQ(s.At(26, 54 + 37 * row), kIcon) << row;
    s.Learn().page = LearnController::kList;
    s.Learn().listLength = 1;
    // Wipes away the menu's icons: the second one lies at the very place probed below and would
    // otherwise still be there.
    s.form.Offscreen().Buffer->Fill(0, 0, 640, 480, 0);
    s.DrawAsksAgain();
    EXPECT_NE(s.At(26, 54 + 37), kIcon) << "the list's rows carry spell icons, not the menu's";
}

TEST(GameGraphicsLearn, AMissingSpellIconAsksForFramesOnlyUntilItIsGivenUp) {
    Drawn s;
    s.Learn().page = LearnController::kList;
    s.Learn().listLength = 1;
    EXPECT_TRUE(s.DrawAsksAgain()) << "the sheet is still on its way";
    // The draw above has made this entry by asking for the icon, so there is something to mark as
    // failed.
    IconWrapper* entry = s.form->GfxController->iconGraphics.FindGraphic(0);
    ASSERT_NE(entry, nullptr);
    // Stands for a sheet that has failed often enough to be given up. The icon is still missing,
    // but no further frame may be asked for, or the window would be redrawn without end.
    entry->failedAttempts = kGivenUpAttempts;
    EXPECT_FALSE(s.DrawAsksAgain());
}

}  // namespace
