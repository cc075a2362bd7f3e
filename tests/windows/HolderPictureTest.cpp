/*
 * Checks that eight window graphics classes load a bitmap from a resource file into their own
 * drawing surface, and that the sheet rectangles of two of them are right. The fixture builds a PE
 * file in memory, registers it as a module and passes the handle to the loaders as an int. One
 * table pairs each loader with the picture it fills and the colour keying expected of it. Each row
 * then goes through a good load, two failed loads and a smaller reload on the same surface. The
 * rectangle test needs none of this and reads static members only.
 */
#include "windows/HolderPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/win32/Modules.h"
#include "tests/support/DibWriter.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PeWriter.h"
#include "windows/BankGraphics.h"
#include "windows/ChestGraphics.h"
#include "windows/CrafterGraphics.h"
#include "windows/DialogGraphics.h"
#include "windows/MsgBoardGraphics.h"
#include "windows/ShopGraphics.h"
#include "windows/SocialGraphics.h"
#include "windows/TradeGraphics.h"

namespace {

using morvane::gfx::Rect;
using morvane::test::DibWriter;
using morvane::test::HeadlessForm;
using morvane::test::PeWriter;
using Size = std::pair<int, int>;

class HolderPictureTest : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces();
        form->GfxTransfers = &transfers;
        morvane::legacy::ResetModulesForTests();
        DibWriter picture(6, 5, 24);
        // One flat colour whose three channel bytes differ, so swapped red and blue would show in
        // the pixel check.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) picture.Pixel(x, y, 0x203040);
        // The bitmap for the reload. Only its size matters, so it is left unpainted.
        DibWriter other(3, 2, 24);
        auto image = std::make_shared<const morvane::res::PeResources>(
            PeWriter().AddBitmap(150, picture.Packed()).AddBitmap(100, other.Packed()).Write());
        // AddModule takes over the module object, and the pointer it returns serves as the file
        // handle that the loaders take as an int.
        file = static_cast<int>(reinterpret_cast<std::uintptr_t>(
            morvane::legacy::AddModule(std::make_unique<morvane::legacy::ModuleObject>(std::move(image)))));
    }
    // transfers is declared after form and so is destroyed first. Clearing the raw pointer here
    // keeps the form from holding a dead one while it is torn down.
    void TearDown() override {
        form->GfxTransfers = nullptr;
        morvane::legacy::ResetModulesForTests();
    }

    HeadlessForm form;
    GfxTransfers transfers;
    int file = 0;
};

// Every holder's loader: the surface made at the bitmap's size and keyed
// as its kind is, a missing bitmap changing nothing of what was loaded.
TEST_F(HolderPictureTest, LoadersMakeTheirSurfaceAtTheBitmapsSizeKeyedByKind) {
    TradeGraphics trade;
    ShopGraphics shop;
    ChestGraphics chest;
    CrafterGraphics crafter;
    BankGraphics bank;
    SocialGraphics social;
    DialogGraphics dialog;
    MsgBoardGraphics board;
    // load captures the holders by reference and picture points into them, so they must be
    // declared before the table and outlive it.
    struct Case {
        const char* name;
        std::function<Size(int, int)> load;
        ResourceSurface* picture;
        bool keyed;
    };
    // Keying does not follow the word background: the crafting background is keyed like the slots
    // and parts, while the other backgrounds are not.
    const Case cases[] = {
        {"trade background", [&](int f, int id) { return trade.LoadBackground(f, id); }, &trade.background, false},
        {"trade item slot", [&](int f, int id) { return trade.LoadItemSlot(f, id); }, &trade.itemSlot, true},
        {"shop background", [&](int f, int id) { return shop.LoadBackground(f, id); }, &shop.background, false},
        {"shop item slot", [&](int f, int id) { return shop.LoadItemSlot(f, id); }, &shop.itemSlot, true},
        {"chest background", [&](int f, int id) { return chest.LoadBackground(f, id); }, &chest.background, false},
        {"chest item slot", [&](int f, int id) { return chest.LoadItemSlot(f, id); }, &chest.itemSlot, true},
        {"crafting background", [&](int f, int id) { return crafter.LoadBackground(f, id); }, &crafter.background,
         true},
        {"crafting parts", [&](int f, int id) { return crafter.LoadParts(f, id); }, &crafter.parts, true},
        {"bank", [&](int f, int id) { return bank.LoadSurface(f, id); }, &bank.surface, false},
        {"friends", [&](int f, int id) { return social.LoadSurface(f, id); }, &social.surface, false},
        {"quest dialog", [&](int f, int id) { return dialog.LoadSurface(f, id); }, &dialog.surface, false},
        {"message board", [&](int f, int id) { return board.LoadSurface(f, id); }, &board.surface, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.load(file, 150), Size(6, 5)) << c.name;
        TDx_DrawSurface* s = c.picture->Surface();
        // An ASSERT, because the next lines go through Buffer.
        ASSERT_TRUE(s->Created) << c.name;
        EXPECT_EQ(s->Buffer->width, 6) << c.name;
        EXPECT_EQ(s->Buffer->height, 5) << c.name;
        // (5, 4) is the last pixel of a 6 by 5 picture. The mask leaves the top byte out of the
        // comparison.
        EXPECT_EQ(s->Buffer->Get(5, 4) & 0xFFFFFF, 0x203040u) << c.name;
        EXPECT_EQ(c.picture->rect, (Rect{0, 0, 6, 5})) << c.name;
        EXPECT_EQ(s->ColorKeySet, c.keyed) << c.name;

        // An unknown id and a zero handle fail alike, with (-1, -1). The pointer comparison below
        // shows that the surface object itself is kept.
        EXPECT_EQ(c.load(file, 999), Size(-1, -1)) << c.name << ", missing";
        EXPECT_EQ(c.load(0, 150), Size(-1, -1)) << c.name << ", no file";
        EXPECT_EQ(c.picture->Surface(), s) << c.name;
        EXPECT_EQ(s->Buffer->width, 6) << c.name << ", missing";
        EXPECT_EQ(c.picture->rect, (Rect{0, 0, 6, 5})) << c.name << ", missing";
        EXPECT_EQ(s->ColorKeySet, c.keyed) << c.name << ", missing";

        // s was taken before this reload, so the checks also need the same surface object to carry
        // the new 3 by 2 buffer.
        EXPECT_EQ(c.load(file, 100), Size(3, 2)) << c.name << ", loaded again";
        EXPECT_EQ(s->Buffer->width, 3) << c.name << ", loaded again";
        EXPECT_EQ(s->ColorKeySet, c.keyed) << c.name << ", loaded again";
    }
}

TEST(HolderPictureRules, RectanglesOfTheCraftingAndBoardSheets) {
    struct Row {
        const char* name;
        Rect got, expected;
    };
    // Slots 0 and 2 differ by 140 in top, 70 for each slot, and both are 71 by 64. Board frames
    // are 290 high, so frame 1 starts where frame 0 ends. Indexes outside 0 and 1 still give one
    // of these two frames.
    const Row rows[] = {
        {"first slot", CrafterGraphics::GetSlotRect(0), {294, 74, 365, 138}},
        {"third slot", CrafterGraphics::GetSlotRect(2), {294, 214, 365, 278}},
        {"first part", CrafterGraphics::kPartRects[0], {0, 0, 290, 190}},
        {"last part", CrafterGraphics::kPartRects[11], {314, 225, 324, 236}},
        {"board frame 0", MsgBoardGraphics::GetFrameRect(0), {0, 0, 484, 290}},
        {"board frame 1", MsgBoardGraphics::GetFrameRect(1), {0, 290, 484, 580}},
        {"board frame 5 is the second", MsgBoardGraphics::GetFrameRect(5), {0, 290, 484, 580}},
        {"board frame below 0 is the first", MsgBoardGraphics::GetFrameRect(-1), {0, 0, 484, 290}},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.name;
}

}  // namespace
