/*
 * Checks that a bitmap from a module's resources reaches a surface pixel by pixel, either opaque
 * or with one colour hidden. The fixture builds a module in memory with a 4 by 3 picture as bitmap
 * 101 and prepares two 8 by 6 surfaces in a ground colour. The order of calls is load, optionally
 * choose the hidden colour, BeginDraw, draw, EndDraw; a new load forgets the colour. Drawing is
 * tried through both the canvas and the block transfer setting, and live device contexts are
 * counted to show that none is left behind.
 */
#include "world/GfxTransfers.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/dx/TDDSCaps.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/gdi/DeviceContexts.h"
#include "runtime/win32/Modules.h"
#include "tests/support/DibWriter.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PeWriter.h"

namespace {

using morvane::test::DibWriter;
using morvane::test::HeadlessForm;
using morvane::test::PeWriter;

constexpr std::uint32_t kGround = 0x123456;  // what the target holds before drawing
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// 4 by 3, raw 0x00RRGGBB values as the target shows them; black at (0, 0),
// and red twice, so that a key taken from (1, 0) hides two pixels.
constexpr std::uint32_t kPicture[3][4] = {
    {0x000000, kRed, kGreen, kBlue},
    {kWhite, 0x808080, kRed, 0x102030},
    {0x0A0B0C, 0x405060, 0x708090, 0xA0B0C0},
};

// Counts the device contexts in use: the slots in the table less those on its free list. With 10
// slots and 3 free, 7 are live. Tests compare two readings, so contexts that existed earlier do
// not matter.
std::size_t LiveContexts() {
    const auto& table = morvane::legacy::Contexts();
    return table.slots.size() - table.freeSlots.size();
}

class GfxTransfersTest : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces();
        // The module table outlives a single test, so it is emptied before and after each one.
        morvane::legacy::ResetModulesForTests();
        DibWriter dib(4, 3, 24);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) dib.Pixel(x, y, kPicture[y][x]);
        auto image = std::make_shared<const morvane::res::PeResources>(PeWriter().AddBitmap(101, dib.Packed()).Write());
        // The table takes ownership of the module object, and the fixture keeps only the handle,
        // which is good until TearDown resets the table.
        module = morvane::legacy::AddModule(std::make_unique<morvane::legacy::ModuleObject>(std::move(image)));
        target = form.Surface(8, 6);
        // Passed to DrawAt in place of the real target, to show that the drawing goes to the
        // surface given to BeginDraw.
        other = form.Surface(8, 6);
        for (TDx_DrawSurface* s : {target.get(), other.get()}) s->Buffer->Fill(0, 0, 8, 6, kGround);
    }
    void TearDown() override { morvane::legacy::ResetModulesForTests(); }

    // The target after drawing the loaded bitmap at (x, y).
    bool DrawAt(int x, int y) {
        // If BeginDraw fails there is nothing to end, so EndDraw is skipped. Otherwise it runs
        // whether or not the drawing succeeded.
        if (!transfers.BeginDraw(target.get())) return false;
        const bool drawn = transfers.DrawAt(other.get(), x, y);
        transfers.EndDraw(target.get());
        return drawn;
    }
    std::uint32_t At(int x, int y) const { return target->Buffer->Get(x, y) & 0xFFFFFF; }
    // Expects the picture at (x, y) of the target, with the pixels whose
    // colour is hidden left at the ground colour, and ground everywhere else.
    void ExpectPictureAt(int x, int y, std::int64_t hidden, const char* name) const {
        // Goes through the whole target and maps each pixel back to the picture. With the picture
        // at (6, 4), target pixel (7, 5) is picture pixel (1, 1), 0x808080. The 64-bit hidden
        // value can be -1, which equals no colour and so means opaque. A position such as (100,
        // 100) puts the picture outside the target, which then must be all ground.
        for (int ty = 0; ty < 6; ++ty) {
            for (int tx = 0; tx < 8; ++tx) {
                const int px = tx - x, py = ty - y;
                std::uint32_t expected = kGround;
                if (px >= 0 && py >= 0 && px < 4 && py < 3 && kPicture[py][px] != hidden) expected = kPicture[py][px];
                EXPECT_EQ(At(tx, ty), expected) << name << " at (" << tx << ", " << ty << ")";
            }
        }
    }

    HeadlessForm form;
    GfxTransfers transfers;
    HMODULE module = nullptr;
    std::unique_ptr<TDx_DrawSurface> target, other;
};

// The two drawing paths, switched by SetUseBitBltDraw in the form's settings. Both must give the
// same pixels.
struct Mode {
    const char* name;
    bool blockTransfer;
};
constexpr Mode kModes[] = {{"canvas", false}, {"block_transfer", true}};

TEST_F(GfxTransfersTest, LoadingRecordsTheSizeAndDrawingCopiesOrKeysThePicture) {
    const struct {
        const char* name;
        int keyPixelX, keyPixelY;  // -1: keyed on black; -2: opaque
        int x, y;
        std::int64_t hidden;
    } cases[] = {
        {"opaque", -2, 0, 2, 1, -1},
        {"black_keyed", -1, 0, 2, 1, 0x000000},
        {"keyed_by_a_pixel", 1, 0, 2, 1, kRed},
        {"clipped_at_the_top_left", -2, 0, -2, -1, -1},
        {"clipped_at_the_bottom_right", -1, 0, 6, 4, 0x000000},
    };
    for (const Mode& mode : kModes) {
        form.Settings().SetUseBitBltDraw(mode.blockTransfer);
        for (const auto& c : cases) {
            // The target is shared by the cases, so the previous picture is wiped first. The load
            // that follows likewise clears the previous case's hidden colour.
            target->Buffer->Fill(0, 0, 8, 6, kGround);
            ASSERT_TRUE(transfers.LoadResourceBitmap(module, 101)) << c.name;
            EXPECT_EQ(transfers.loadedWidth, 4);
            EXPECT_EQ(transfers.loadedHeight, 3);
            EXPECT_EQ(transfers.loaded, 1);
            if (c.keyPixelX == -1) transfers.SetTransparentColor(0);
            // Only coordinates from 0 up name a pixel. For -2 neither this nor the line above
            // applies, and the bitmap stays opaque as loaded.
            if (c.keyPixelX >= 0) transfers.SetTransparentPixel(c.keyPixelX, c.keyPixelY);
            // Read after loading, so the comparison covers just the contexts that drawing takes.
            const std::size_t contexts = LiveContexts();
            EXPECT_TRUE(DrawAt(c.x, c.y)) << mode.name << " " << c.name;
            EXPECT_EQ(LiveContexts(), contexts) << mode.name << " " << c.name << ": every context is given back";
            ExpectPictureAt(c.x, c.y, c.hidden, c.name);
        }
        // In the cases drawn at (2, 1) this point would show picture pixel (1, 1), grey, if the
        // passed surface were drawn on.
        EXPECT_EQ(other->Buffer->Get(3, 2) & 0xFFFFFF, kGround)
            << mode.name << ": the surface passed to DrawAt is not used";
    }
}

TEST_F(GfxTransfersTest, AKeyTakenFromAPixelStoresItsColour) {
    ASSERT_TRUE(transfers.LoadResourceBitmap(module, 101));
    // Pixel (3, 1) is 0x102030, a different value in each channel, so swapped channels would show.
    transfers.SetTransparentPixel(3, 1);
    EXPECT_EQ(transfers.transparentRed, 0x10);
    EXPECT_EQ(transfers.transparentGreen, 0x20);
    EXPECT_EQ(transfers.transparentBlue, 0x30);
    ASSERT_TRUE(transfers.LoadResourceBitmap(module, 101));
    EXPECT_TRUE(DrawAt(0, 0));
    ExpectPictureAt(0, 0, -1, "a new load is opaque again");
}

TEST_F(GfxTransfersTest, APixelOutsideTheBitmapLeavesItOpaque) {
    // One step beyond each edge, then far outside. Column 4 and row 3 are the first ones past a 4
    // by 3 picture.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {100000, 100000}}) {
        target->Buffer->Fill(0, 0, 8, 6, kGround);
        ASSERT_TRUE(transfers.LoadResourceBitmap(module, 101));
        transfers.SetTransparentPixel(x, y);
        EXPECT_EQ(transfers.transparentRed, 0) << x << ", " << y;
        EXPECT_TRUE(DrawAt(1, 1));
        // The stored colour bytes are 0 here, the same as black, yet the black pixel at (0, 0)
        // must still be drawn. Being opaque thus does not depend on the colour bytes alone.
        ExpectPictureAt(1, 1, -1, "outside");
    }
}

TEST_F(GfxTransfersTest, AFailedLoadLeavesNothingToDraw) {
    const struct {
        const char* name;
        HMODULE module;
        // 65536 + 101 cut down to 16 bits would be 101, a bitmap that exists, so an id out of
        // range must be refused instead of shortened.
        int id;
    } cases[] = {
        {"missing_id", module, 102},
        {"no_module", nullptr, 101},
        {"unknown_module", morvane::legacy::HandleValue(999), 101},
        {"id_above_65535", module, 65536 + 101},
        {"negative_id", module, -1},
    };
    for (const auto& c : cases) {
        // A good load comes first, so the failing one has a size and a loaded flag to clear.
        ASSERT_TRUE(transfers.LoadResourceBitmap(module, 101));
        EXPECT_FALSE(transfers.LoadResourceBitmap(c.module, c.id)) << c.name;
        EXPECT_EQ(transfers.loadedWidth, -1) << c.name;
        EXPECT_EQ(transfers.loadedHeight, -1) << c.name;
        EXPECT_EQ(transfers.loaded, 0) << c.name;
        const std::size_t contexts = LiveContexts();
        EXPECT_FALSE(transfers.BeginDraw(target.get())) << c.name;
        EXPECT_EQ(LiveContexts(), contexts) << c.name << ": no context is taken";
        EXPECT_FALSE(transfers.DrawAt(target.get(), 0, 0)) << c.name;
        // With no drawing begun, PutPixel and EndDraw must do nothing, which the untouched target
        // shows below.
        transfers.PutPixel(0, 0, 1, 2, 3);
        transfers.EndDraw(target.get());
        ExpectPictureAt(100, 100, -1, c.name);
    }
    EXPECT_TRUE(transfers.LoadResourceBitmap(static_cast<int>(morvane::legacy::HandleIndex(module)), 101))
        << "the module may come as its handle number";
}

TEST_F(GfxTransfersTest, ASurfaceThatRefusesItsContextIsNotDrawnOn) {
    HDC held = nullptr;
    ASSERT_TRUE(target->GetDC(&held));
    // The bitmap loads normally, so the refused context is the only reason for BeginDraw to fail.
    ASSERT_TRUE(transfers.LoadResourceBitmap(module, 101));
    EXPECT_FALSE(transfers.BeginDraw(target.get()));
    EXPECT_EQ(transfers.drawing, 0);
    EXPECT_FALSE(transfers.DrawAt(target.get(), 0, 0));
    transfers.EndDraw(target.get());
    EXPECT_EQ(target->DeviceContext, held) << "EndDraw without a begun drawing gives nothing back";
    target->ReleaseDC(held);
    ExpectPictureAt(100, 100, -1, "refused");
}

TEST_F(GfxTransfersTest, PutPixelBuildsTheColourFromItsThreeBytes) {
    for (const Mode& mode : kModes) {
        form.Settings().SetUseBitBltDraw(mode.blockTransfer);
        ASSERT_TRUE(transfers.LoadResourceBitmap(module, 101));
        ASSERT_TRUE(transfers.BeginDraw(target.get()));
        // Where char is signed, 0xC8 arrives as -56. Widened without a mask it would set the bits
        // above green as well and spoil the red byte 0x11.
        transfers.PutPixel(5, 4, 0x11, static_cast<char>(0xC8), 0xEE);
        transfers.PutPixel(-1, 0, 0xFF, 0, 0);  // outside: nothing
        transfers.EndDraw(target.get());
        EXPECT_EQ(At(5, 4), 0x11C8EEu) << mode.name << ": a green byte above 127 is still green";
        EXPECT_EQ(At(0, 0), kGround) << mode.name;
    }
}

TEST_F(GfxTransfersTest, CreateSurfaceMakesAnOffscreenSystemMemorySurfaceOfTheSize) {
    TDx_DrawSurface surface(nullptr);
    TDDSurfaceDesc desc(nullptr);
    TDDSCaps caps(nullptr);
    desc.caps = &caps;
    // A starting value that CreateSurface must overwrite, not add to.
    caps.caps = kCapsPrimary;
    ASSERT_TRUE(GfxTransfers::CreateSurface(&surface, &desc, 7, 5));
    // In DirectDraw's flags, 6 is height (2) together with width (4).
    EXPECT_EQ(desc.flags, 6u);
    // The sum of DirectDraw's system memory bit, 0x800, and its plain off-screen bit, 0x40. The
    // primary bit set above is gone.
    EXPECT_EQ(caps.caps, 0x840u) << "the caller's capabilities are replaced";
    ASSERT_TRUE(surface.Created);
    EXPECT_FALSE(surface.Primary);
    EXPECT_EQ(surface.Buffer->width, 7);
    EXPECT_EQ(surface.Buffer->height, 5);
    // The same surface and description are used again with a smaller size, and the buffer must
    // follow it.
    ASSERT_TRUE(GfxTransfers::CreateSurface(&surface, &desc, 3, 2)) << "an existing surface is made again";
    EXPECT_EQ(surface.Buffer->width, 3);
    EXPECT_EQ(surface.Buffer->height, 2);

    TDx_DrawSurface bare(nullptr);
    // No capabilities object is attached to this description, and the call must cope without one.
    TDDSurfaceDesc noCaps(nullptr);
    EXPECT_TRUE(GfxTransfers::CreateSurface(&bare, &noCaps, 2, 2)) << "a description without capabilities";
}

}  // namespace
