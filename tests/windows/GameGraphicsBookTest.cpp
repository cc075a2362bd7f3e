// The book and paperdoll windows drawn into the off-screen surface: their
// backgrounds copied whole, black included, and the book's list icons, arrows
// and thumb where its model puts them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/AnimationController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/PaperdollController.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/HeadlessForm.h"
#include "windows/BookController.h"
#include "windows/GameGraphics.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"

namespace {

using morvane::test::HeadlessForm;
using System::AnsiString;

// Three colours that differ from one another and from black, so a probe can tell the bare ground,
// a background and a list icon apart.
constexpr std::uint32_t kGround = 0x204060;
constexpr std::uint32_t kPage = 0x807060;
constexpr std::uint32_t kListIcon = 0x10E010;
// Scroll-icon cell n is painted 0x0100n0 + 1, so a probe names its cell.
std::uint32_t ScrollCell(int n) { return 0x010001u + (static_cast<std::uint32_t>(n) << 8); }

// Sets up a form with an off-screen surface and lends it the graphics objects the draw calls look
// up. The form keeps bare pointers to them, while the fixture owns them.
class BookDrawing : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces().With<AnimationController>().With<GfxController>();
        form->GfxTransfers = &transfers;
        hud = std::make_unique<InterfaceGraphics>();
        view = std::make_unique<GameGraphics>();
        form->GfxController->interfaceGraphics = hud.get();
        form->GfxController->gameGraphics = view.get();
        hud->listIcons->Buffer->Fill(0, 0, 300, 30, kListIcon);
        // The sheet is one column of 22 cells, each 16 wide and 15 high, so cell 21 covers rows
        // 315 to 329 and is painted 0x011501.
        for (int n = 0; n < 22; ++n) hud->scrollIcons->Buffer->Fill(0, 15 * n, 16, 15 * n + 15, ScrollCell(n));
        // Keyed on black, as their loaders key them.
        TDDColorKey black(nullptr);
        hud->listIcons->SetColorKey(kColorKeySourceBlt, &black);
        hud->scrollIcons->SetColorKey(kColorKeySourceBlt, &black);
        // And the backgrounds too, so that only an unkeyed copy shows their
        // black.
        view->spareSurface2->SetColorKey(kColorKeySourceBlt, &black);
        view->paperdollBackground->SetColorKey(kColorKeySourceBlt, &black);
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
    }
    // Members are destroyed in reverse order, the form last. By then the transfers and both
    // graphics objects are gone, so the form's pointers to them are cleared here.
    void TearDown() override {
        form->GfxController->interfaceGraphics = nullptr;
        form->GfxController->gameGraphics = nullptr;
        form->GfxTransfers = nullptr;
    }
    // The top byte of a stored pixel is masked off, because the colours above use only the lower
    // three.
    std::uint32_t Screen(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }

    HeadlessForm form;
    GfxTransfers transfers;
    std::unique_ptr<InterfaceGraphics> hud;
    std::unique_ptr<GameGraphics> view;
};

TEST_F(BookDrawing, BackgroundsAreCopiedWithTheirBlack) {
    // Black but for a page: a keyed copy would leave the ground showing.
    view->spareSurface2->Buffer->Fill(0, 0, 405, 290, 0);
    // Only this part of the book's background is light. The probe at (100, 250) falls inside it,
    // and those at (5, 5) and (404, 289) fall in the black around it.
    view->spareSurface2->Buffer->Fill(14, 28, 186, 276, kPage);
    view->paperdollBackground->Buffer->Fill(0, 0, 405, 580, 0);
    // The sheet holds two frames of 405 by 290, one above the other. Only the lower one is light,
    // so the probe at (300, 5) of the window shows kPage only if it was read from (300, 295).
    view->paperdollBackground->Buffer->Fill(0, 290, 405, 580, kPage);

    BookController& book = *form->AnimationController->book;
    book.Open(0, "a", "b", "cccc", "d", "", "e", "f", 0, 0);
    view->DrawBookWindow();
    EXPECT_EQ(Screen(book.left + 5, book.top + 5), 0u);
    EXPECT_EQ(Screen(book.left + 100, book.top + 250), kPage);
    EXPECT_EQ(Screen(book.left + 404, book.top + 289), 0u) << "its last pixel";

    // Wipes away the book, so that its pixels cannot pass for the paperdoll's.
    form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
    PaperdollController& doll = *form->AnimationController->paperdoll;
    doll.Open(1, "a", "b", "c", "d", "e", "f", "g", 0, 0, true);
    view->DrawPaperdollWindow();
    EXPECT_EQ(Screen(doll.left + 300, doll.top + 5), kPage) << "the frame's row of the sheet";
    // The ground is not painted again here: the black has to replace the kPage of the previous
    // draw, which a keyed copy would leave standing.
    view->paperdollBackground->Buffer->Fill(0, 290, 405, 580, 0);
    view->DrawPaperdollWindow();
    EXPECT_EQ(Screen(doll.left + 300, doll.top + 5), 0u);
}

TEST_F(BookDrawing, TheBookShowsAnIconForEachVisibleEntryAndItsScrollBar) {
    BookController& book = *form->AnimationController->book;
    book.Open(0, "a", "b", "cccc", "d", "", "e", "f", 0, 0);
    // Twenty entries are more than the fourteen visible rows, so the list can scroll and the thumb
    // can leave its first position.
    for (int i = 0; i < 20; ++i) book.entries.Add(AnsiString("entry"));
    book.MouseDown(book.left + 195, book.top + 260, 0);  // one line down: thumb offset 31
    // The release comes before the move, so that the pointer only hovers over the up arrow, with
    // no button held.
    book.MouseUp();
    book.MouseMove(book.left + 195, book.top + 40);  // the up arrow hovered
    ASSERT_EQ(book.GetScrollThumbOffset(), 31);
    view->DrawBookWindow();
    const int x = book.left, y = book.top;
    // Rows lie 16 pixels apart: the first is probed at y + 41 and the fourteenth at y + 249. The
    // next place, y + 265, must stay without an icon although there are more entries.
    for (int k = 0; k < BookController::kVisibleEntries; ++k)
        EXPECT_EQ(Screen(x + 26, y + 41 + 16 * k), kListIcon) << "row " << k;
    EXPECT_NE(Screen(x + 26, y + 41 + 16 * 14), kListIcon) << "fourteen rows only";
    // Each part has its own cell, and the up arrow's is the lit one only because of the hover. The
    // thumb's probe is the start at y + 51 plus the offset of 31, so y + 82.
    EXPECT_EQ(Screen(x + 190, y + 35), ScrollCell(21)) << "the hovered up arrow";
    EXPECT_EQ(Screen(x + 190, y + 255), ScrollCell(18)) << "the down arrow";
    EXPECT_EQ(Screen(x + 190, y + 51 + 31), ScrollCell(17)) << "the thumb at its offset";
}

}  // namespace
