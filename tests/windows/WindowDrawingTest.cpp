// The shop and crafting windows drawn onto the off-screen surface from
// pictures filled in code: their own points are screen points, the slot
// pieces of the crafting window view points.

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/ShopForm.h"
#include "windows/CrafterController.h"
#include "windows/CrafterGraphics.h"
#include "windows/GameGraphics.h"
#include "windows/ShopGraphics.h"
#include "world/ExtBlts.h"
#include "world/GfxController.h"

namespace {

using morvane::test::ShopForm;

constexpr uint32_t kGround = 0x204060;
// Each piece gets a colour of its own, so one pixel read back tells which piece was drawn last at
// that point.
constexpr uint32_t kBackground = 0x112233, kStrip = 0x445566, kSlotBox = 0x778899, kParts = 0x0A0B0C;
constexpr uint32_t kButton = 0x336699, kShopBackground = 0x505050, kItemSlot = 0x603020;

// Adds real surfaces to the shop fixture and a game view with one painted button. The surfaces and
// GfxController have to be in the form before CreateGameGraphics runs, and the view pointer is
// taken after it.
struct DrawingForm : ShopForm {
    DrawingForm() {
        form.WithSurfaces().With<ExtBlts>().With<GfxController>();
        form->GfxController->CreateGameGraphics();
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
        view = form->GfxController->gameGraphics;
        view->LoadButtonSheet(0, 115);  // nothing to load, but the sheet gets its key
        // Only the rectangle of button 4 is painted, so the Craft check passes only if the window
        // picks that piece of the sheet.
        FillSheet(view->buttonSheet, GameGraphics::GetButtonRect(4, 0), kButton);
    }
    static void FillSheet(TDx_DrawSurface* s, const morvane::gfx::Rect& r, uint32_t colour) {
        s->Buffer->Fill(r.left, r.top, r.right, r.bottom, colour);
    }
    // The surface exists only after Make, so the fill and the colour key have to follow it.
    static void Picture(ResourceSurface& picture, int w, int h, uint32_t colour) {
        picture.Make(w, h);
        picture.rect = {0, 0, w, h};
        picture.Surface()->Buffer->Fill(0, 0, w, h, colour);
        picture.KeyBlack();
    }
    // The top byte is masked off because the colours above are given as three channels only.
    uint32_t Screen(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    GameGraphics* view = nullptr;
};

// The crafter is reached as a player would reach it: the third menu row leads to the recipes, and
// the first recipe opens the window.
TEST(WindowDrawing, TheCraftingWindowsBackgroundAndButtonsAtScreenPointsItsSlotsAtViewPoints) {
    DrawingForm s;
    s.Shop().Open("Smith", ShopForm::kDialog);
    s.Shop().AddCraftItem(ShopForm::kRing, ShopForm::kGold, 1, 0, 0, 0, 0, 0, 0);
    s.PressRow(2);
    s.PressRow(0);
    CrafterController& c = *s.Flow().crafter;
    ASSERT_EQ(c.open, 1);
    ASSERT_EQ(c.craftable, 1);
    CrafterGraphics& pictures = *s.form->GfxController->crafterGraphics;
    DrawingForm::Picture(pictures.background, 367, 290, kBackground);
    // The strip and the slot box are painted over parts of the sheet that lie outside the 290 by
    // 260 body, so each can be told apart from the plain background once it is copied to its own
    // place.
    DrawingForm::FillSheet(pictures.background.Surface(), {0, 260, 290, 290}, kStrip);
    DrawingForm::FillSheet(pictures.background.Surface(), {290, 0, 367, 70}, kSlotBox);
    DrawingForm::Picture(pictures.parts, 10, 10, kParts);
    s.view->DrawCrafterWindow();
    s.view->DrawCrafterButtons();
    // Slot pieces land 9 right and 8 below their window position, because view points start there
    // on the screen. The slot box is therefore read at x = 170 + 30 + 9 + 70 = 279 and y = 60 + 60
    // + 8 + 2 = 130.
    const int wx = c.x, wy = c.y;  // (170, 60); the ingredient at (30, 60)
    EXPECT_EQ(s.Screen(wx + 5, wy + 5), kBackground);
    EXPECT_EQ(s.Screen(wx + 5, wy + 161 + 5), kStrip);
    EXPECT_EQ(s.Screen(wx + 30 + 9 + 70, wy + 60 + 8 + 2), kSlotBox);
    EXPECT_EQ(s.Screen(wx + 30 + 9 + 9, wy + 60 + 8 + 12), kParts);
    EXPECT_EQ(s.Screen(wx + 144 + 5, wy + 146 + 5), kButton) << "Craft, as the recipe can be made";
    // The sheet is 367 wide but the window only 290, so copying the full width would put sheet
    // pixels here.
    EXPECT_EQ(s.Screen(wx + 291, wy + 5), kGround) << "nothing right of the window";
}

TEST(WindowDrawing, TheShopsBackgroundHighlightAndItemSlots) {
    DrawingForm s;
    ShopController& shop = s.Shop();
    shop.Open("Smith", ShopForm::kDialog);
    shop.AddTradeItem(1, ShopForm::kSword, 0, 40, 1);
    s.PressRow(0);
    ASSERT_EQ(shop.page, ShopController::kBuyPage);
    ShopGraphics& pictures = *s.form->GfxController->shopGraphics;
    DrawingForm::Picture(pictures.background, 284, 290, kShopBackground);
    DrawingForm::Picture(pictures.itemSlot, 44, 36, kItemSlot);
    // The shop has a single ware, so row 1 has no item and no slot picture, and the highlight lies
    // directly on the background.
    shop.hoveredRow = 1;  // an empty row, highlighted all the same
    s.view->DrawShopWindow();
    const int wx = shop.x, wy = shop.y;
    EXPECT_EQ(s.Screen(wx + 200, wy + 20), kShopBackground);
    EXPECT_EQ(s.Screen(wx + 18 + 2, wy + 50 + 2), kItemSlot);
    // Per channel this is 80 + (255 - 80) * 12 / 256 = 80 + 8 = 88, or 0x58; multiplying by
    // 0x010101 repeats it in all three channels, giving 0x585858.
    EXPECT_EQ(s.Screen(wx + 18 + 2, wy + 50 + 37 + 2), (0x50 + (0xFF - 0x50) * 12 / 256) * 0x010101u)
        << "the second row: white at alpha 12 over the background";
}

}  // namespace
