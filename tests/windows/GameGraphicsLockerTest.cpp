// The locker, chest and bank windows' pictures: their backgrounds, slots
// and close buttons land at the screen points their presses use.

#include <gtest/gtest.h>

#include <cstdint>

#include "app/AnimationController.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/HeadlessForm.h"
#include "windows/BankController.h"
#include "windows/BankGraphics.h"
#include "windows/ChestController.h"
#include "windows/ChestGraphics.h"
#include "windows/GameGraphics.h"
#include "windows/LockerController.h"
#include "windows/ShopGraphics.h"
#include "world/ExtBlts.h"
#include "world/GfxController.h"

namespace {

// The colours all differ, so one pixel read from the screen tells which picture was drawn there
// last. None is black, because black is the key on the button sheet and the slots and would not
// show.
constexpr uint32_t kGround = 0x204060, kBackground = 0x102030, kSlot = 0x405060;
constexpr uint32_t kClose = 0x010203, kCloseLit = 0x030201;

// Builds the controllers first, then their pictures, then gives each picture one flat colour, so
// that no bitmap is needed. A test sets a controller's state, calls the draw methods and reads
// single pixels back through At.
struct WindowPictures {
    WindowPictures() {
        form.WithSurfaces().With<AnimationController>().With<GfxController>().With<ExtBlts>();
        form->GfxController->CreateGameGraphics();
        form->GfxController->CreateShopGraphics();
        form->GfxController->CreateChestGraphics();
        form->GfxController->CreateBankGraphics();
        GameGraphics& g = Graphics();
        const GameGraphics::Rect plain = GameGraphics::GetButtonRect(1, 0), lit = GameGraphics::GetButtonRect(1, 1);
        g.buttonSheet->Buffer->Fill(plain.left, plain.top, plain.right, plain.bottom, kClose);
        g.buttonSheet->Buffer->Fill(lit.left, lit.top, lit.right, lit.bottom, kCloseLit);
        TDDColorKey black(nullptr);
        g.buttonSheet->SetColorKey(kColorKeySourceBlt, &black);
        // The shop's pictures are painted for the locker's test, since no graphics of the locker's
        // own are created here.
        Paint(form->GfxController->shopGraphics->background, 284, 290, kBackground);
        Paint(form->GfxController->shopGraphics->itemSlot, 40, 30, kSlot);
        form->GfxController->shopGraphics->itemSlot.KeyBlack();
        Paint(form->GfxController->chestGraphics->background, 270, 270, kBackground);
        Paint(form->GfxController->chestGraphics->itemSlot, 40, 30, kSlot);
        form->GfxController->chestGraphics->itemSlot.KeyBlack();
        Paint(form->GfxController->bankGraphics->surface, 270, 235, kBackground);
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
    }
    // Make comes before the fill, which writes to the surface it makes. The rectangle's right and
    // bottom are one past the last pixel, so it spans the whole picture.
    static void Paint(ResourceSurface& picture, int w, int h, uint32_t colour) {
        picture.Make(w, h);
        picture.rect = {0, 0, w, h};
        picture.Surface()->Buffer->Fill(0, 0, w, h, colour);
    }
    GameGraphics& Graphics() { return *form->GfxController->gameGraphics; }
    AnimationController& Flow() { return *form->AnimationController; }
    // What shows at a screen point.
    uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    morvane::test::HeadlessForm form;
};

TEST(GameGraphicsLocker, PiecesLandWhereThePressesAre) {
    WindowPictures p;
    LockerController& locker = *p.Flow().locker;
    locker.left = 100;
    locker.top = 10;
    locker.AddItem(2, 5);
    locker.closeHover = 1;
    p.Graphics().DrawLockerWindow();
    p.Graphics().DrawLockerButtons();
    // Drawn at the view point the corner names, the picture stood 9 right and
    // 8 below the close button the press finds.
    EXPECT_EQ(p.At(100, 10), kBackground);
    // Ground one pixel left of and one above the corner shows that the picture starts exactly at
    // (100, 10) and does not merely cover it.
    EXPECT_EQ(p.At(99, 10), kGround);
    EXPECT_EQ(p.At(100, 9), kGround);
    EXPECT_EQ(p.At(100 + 16, 10 + 50), kSlot) << "the first cell's slot";
    // A second cell would begin 57 columns further on, so (174, 61) lies one pixel inside it.
    EXPECT_EQ(p.At(100 + 16 + 57 + 1, 10 + 50 + 1), kBackground) << "no second stack, no slot";
    EXPECT_EQ(p.At(100 + 96, 10 + 252), kCloseLit);
    // The button is 90 by 28, so its last pixel is 89 right and 27 down, at (285, 289).
    EXPECT_EQ(p.At(100 + 96 + 89, 10 + 252 + 27), kCloseLit) << "the button's far corner";
}

TEST(GameGraphicsLocker, TheChestShowsFiveSlotsAndTheBankItsButton) {
    WindowPictures p;
    ChestController& chest = *p.Flow().chest;
    for (int k = 0; k < 7; ++k) chest.AddItem(2, 1);
    p.Graphics().DrawChestWindow();
    p.Graphics().DrawChestButtons();
    const int x = chest.left, y = chest.top;
    EXPECT_EQ(p.At(x, y), kBackground);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(p.At(x + 18, y + 27 + 37 * k), kSlot) << "slot " << k;
    // A sixth slot would start at row 27 + 37 * 5 = 212, still within the 270 rows of the
    // background, so background and not ground must show there.
    EXPECT_EQ(p.At(x + 18 + 1, y + 27 + 37 * 5 + 1), kBackground) << "no sixth slot";
    EXPECT_EQ(p.At(x + 92, y + 227), kClose);

    // Wipes the chest window away, or the ground check at bank.left - 1 could read pixels it left
    // behind.
    p.form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
    BankController& bank = *p.Flow().bank;
    p.Graphics().DrawBankWindow();
    p.Graphics().DrawBankButtons();
    EXPECT_EQ(p.At(bank.left, bank.top), kBackground);
    EXPECT_EQ(p.At(bank.left - 1, bank.top), kGround);
    EXPECT_EQ(p.At(bank.left + 92, bank.top + 191), kClose);
}

}  // namespace
