/*
 * Checks a bitmap through its size properties, its GDI handle, its canvas and its resource loader,
 * which must all reach the same pixel buffer. The plain tests size a bitmap by hand and write into
 * it. The fixture's tests first write a small PE file of bitmap resources, load it as a module and
 * read from that. The module table outlives a single test, so the fixture resets it both before
 * and after each one.
 */
#include "runtime/graphics/TBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/gdi/DeviceContexts.h"
#include "runtime/gdi/Gdi.h"
#include "runtime/gdi/GdiBitmap.h"
#include "runtime/legacy/Display.h"
#include "runtime/res/EResNotFound.h"
#include "runtime/win32/HandleTable.h"
#include "runtime/win32/Modules.h"
#include "tests/support/DibWriter.h"
#include "tests/support/PeWriter.h"

namespace Graphics {
namespace {

using morvane::gfx::kFormatBgr24;
using morvane::gfx::kFormatRgb565;
using morvane::gfx::kFormatXrgb32;
using morvane::gfx::PixelBuffer;
using morvane::gfx::PixelFormat;
using morvane::test::DibWriter;

TEST(TBitmap, ResizingKeepsTheOverlap) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width, 0);
    bitmap.Width = 10;
    bitmap.Height = 5;
    ASSERT_NE(bitmap.Buffer(), nullptr);
    EXPECT_EQ(bitmap.Buffer()->format, kFormatXrgb32);
    EXPECT_EQ(bitmap.Width, 10);
    EXPECT_EQ(bitmap.Height, 5);
    for (std::uint8_t b : bitmap.Buffer()->pixels) ASSERT_EQ(b, 0);
    bitmap.Buffer()->Set(3, 4, 0x123456);
    // Column 3 is the last one that Width = 4 keeps and column 4 the first it cuts, so (3, 4) has
    // to survive in a buffer with shorter rows.
    bitmap.Buffer()->Set(4, 4, 0x654321);
    bitmap.Width = 4;
    EXPECT_EQ(bitmap.Buffer()->width, 4);
    EXPECT_EQ(bitmap.Buffer()->Get(3, 4), 0x123456u);
    // Reading the handle here means the next resize happens with a handle already made.
    EXPECT_NE(static_cast<HBITMAP>(bitmap.Handle), nullptr);
    bitmap.Height = 7;
    EXPECT_EQ(bitmap.Buffer()->Get(3, 4), 0x123456u);
    EXPECT_EQ(bitmap.Buffer()->Get(3, 6), 0u);
    // A negative width counts as 0. The height stays 7 although no pixels are left, so each size
    // is remembered on its own.
    bitmap.Width = -3;
    EXPECT_EQ(bitmap.Width, 0);
    EXPECT_EQ(bitmap.Height, 7);
}

TEST(TBitmap, HandleSharesTheBufferUntilAResize) {
    TBitmap bitmap;
    // Even a bitmap without pixels gives a real handle, and asking again gives the same one.
    HBITMAP empty = bitmap.Handle;
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(bitmap.Width, 0);
    EXPECT_EQ(static_cast<HBITMAP>(bitmap.Handle), empty);
    bitmap.Width = 2;
    bitmap.Height = 2;
    HBITMAP sized = bitmap.Handle;
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, sized);
    // GDI colours hold red in the low byte and the 32-bit buffer holds it in the third, so
    // 0x0000FF comes back as 0xFF0000. Seeing it in Buffer() shows that the context draws on the
    // bitmap's own pixels, not on a copy.
    EXPECT_EQ(SetPixel(dc, 1, 1, 0x0000FF), 0x0000FFu);
    EXPECT_EQ(bitmap.Buffer()->Get(1, 1), 0xFF0000u);
    DeleteDC(dc);
}

TEST(TBitmap, CanvasDrawsOnTheCurrentPixels) {
    HDC released = nullptr;
    {
        TBitmap bitmap;
        bitmap.Width = 3;
        bitmap.Height = 3;
        bitmap.Canvas->Pixels[0][0] = clWhite;
        EXPECT_EQ(bitmap.Buffer()->Get(0, 0), 0xFFFFFFu);
        // The canvas is already in use when the bitmap grows from 3 to 5 columns. Column 4 exists
        // only in the new buffer, so a canvas still tied to the old one would lose the next write.
        bitmap.Width = 5;
        bitmap.Canvas->Pixels[4][2] = clWhite;
        EXPECT_EQ(bitmap.Buffer()->Get(4, 2), 0xFFFFFFu);
        EXPECT_EQ(bitmap.Buffer()->Get(0, 0), 0xFFFFFFu);
        released = bitmap.Canvas->Handle;
        EXPECT_NE(morvane::legacy::FindDeviceContext(released), nullptr);
    }
    // The context belongs to the bitmap's canvas and has to leave the table when the bitmap is
    // destroyed.
    EXPECT_EQ(morvane::legacy::FindDeviceContext(released), nullptr);
}

// Gives each test a module with six bitmaps, numbered 1 to 6, of different depths and layouts.
// Number 5 is there to fail: the resource exists but does not load.
class LoadedBitmaps : public ::testing::Test {
protected:
    void SetUp() override {
        morvane::legacy::ResetModulesForTests();
        morvane::test::PeWriter w;
        w.AddBitmap(1, DibWriter(2, 2, 24).Pixel(0, 0, 0x112233).Pixel(1, 1, 0x445566).Packed());
        w.AddBitmap(2, DibWriter(3, 1, 4).Palette({0x000000, 0xAABBCC}).Pixel(1, 0, 1).Packed());
        w.AddBitmap(3, DibWriter(1, 1, 32).Pixel(0, 0, 0xFF123456).Packed());
        w.AddBitmap(
            4, DibWriter(2, 2, 16).BitFields(0xF800, 0x07E0, 0x001F).Pixel(0, 1, 0xF81F).Pixel(1, 0, 0x07E0).Packed());
        w.AddBitmap(5, DibWriter(4, 1, 8).Packed());
        // Sixteen bits without channel masks are read as 5-5-5, where 0x7C00 is full red; number 4
        // names its 5-6-5 masks itself.
        w.AddBitmap(6, DibWriter(1, 1, 16).Pixel(0, 0, 0x7C00).Packed());
        // The test's name is part of the path, so two tests of this fixture never share a file.
        path_ = (std::filesystem::temp_directory_path() /
                 ("morvane-bitmaps-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                    .string();
        ASSERT_TRUE(w.WriteFile(path_));
        module_ = LoadLibraryA(path_.c_str());
        ASSERT_NE(module_, nullptr);
    }
    // Runs even after a fatal assertion in SetUp; remove then simply returns false if no file was
    // written.
    void TearDown() override {
        std::filesystem::remove(path_);
        morvane::legacy::ResetModulesForTests();
    }
    std::string path_;
    HMODULE module_ = nullptr;
};

// The 24-bit and 16-bit bitmaps keep their own layout, while the palette one is widened to 32
// bits: index 1 becomes 0xAABBCC and index 0 black.
TEST_F(LoadedBitmaps, EachDepthLoadsIntoItsFormat) {
    struct Row {
        int id;
        PixelFormat format;
        int x, y;
        std::uint32_t value;
    };
    const Row rows[] = {
        {1, kFormatBgr24, 0, 0, 0x112233},
        {1, kFormatBgr24, 1, 1, 0x445566},
        {2, kFormatXrgb32, 1, 0, 0xAABBCC},
        {2, kFormatXrgb32, 0, 0, 0},
        // Bits outside the channels are cleared.
        {3, kFormatXrgb32, 0, 0, 0x123456},
        {4, kFormatRgb565, 0, 1, 0xF81F},
        {4, kFormatRgb565, 1, 0, 0x07E0},
        {6, PixelFormat{16, 0x7C00, 0x3E0, 0x1F}, 0, 0, 0x7C00},
    };
    for (const Row& r : rows) {
        TBitmap bitmap;
        bitmap.LoadFromResourceID(module_, r.id);
        ASSERT_NE(bitmap.Buffer(), nullptr) << r.id;
        EXPECT_EQ(bitmap.Buffer()->format, r.format) << r.id;
        EXPECT_EQ(bitmap.Buffer()->Get(r.x, r.y), r.value) << r.id;
        TBitmap byNumber;
        // The other overload takes the module's number in place of its handle and must find the
        // same pixels.
        byNumber.LoadFromResourceID(static_cast<unsigned int>(morvane::legacy::HandleIndex(module_)), r.id);
        EXPECT_EQ(byNumber.Buffer()->pixels, bitmap.Buffer()->pixels) << r.id;
        EXPECT_EQ(static_cast<morvane::legacy::GdiBitmap*>(static_cast<HBITMAP>(bitmap.Handle))->buffer,
                  bitmap.Buffer());
    }
}

TEST_F(LoadedBitmaps, AMissingResourceThrowsAndLeavesTheBitmap) {
    TBitmap bitmap;
    bitmap.LoadFromResourceID(module_, 1);
    // The comparison below is of the buffer itself, not its contents: a failed load may not even
    // swap in an equal one.
    const auto before = bitmap.Buffer();
    struct Row {
        HMODULE module;
        int id;
        const char* message;
    };
    // The message repeats the number as it was asked for. Cut to 16 bits, 70000 would be 4464 and
    // -1 would be 65535, and neither may show.
    const Row rows[] = {
        {module_, 70000, "Resource 70000 not found"},
        {module_, 99, "Resource 99 not found"},
        {module_, 5, "Resource 5 not found"},  // pixels it cannot read
        {module_, -1, "Resource -1 not found"},
        {nullptr, 1, "Resource 1 not found"},
        {morvane::legacy::HandleValue(40), 1, "Resource 1 not found"},
    };
    for (const Row& r : rows) {
        try {
            bitmap.LoadFromResourceID(r.module, r.id);
            ADD_FAILURE() << "no exception for " << r.id;
        } catch (const Classes::EResNotFound& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
        EXPECT_EQ(bitmap.Buffer(), before);
    }
}

TEST_F(LoadedBitmaps, TransparentColourIsTheBottomLeftPixelUntilFixed) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.TransparentColor, 0);
    // Bitmap 4 is two rows high, so its bottom left pixel is (0, 1). That holds 0xF81F, full red
    // and blue in 5-6-5, which widens to 0xFF00FF.
    bitmap.LoadFromResourceID(module_, 4);
    EXPECT_EQ(bitmap.TransparentColor, 0xFF00FF);
    bitmap.TransparentColor = clBtnFace;
    EXPECT_EQ(bitmap.TransparentMode, tmFixed);
    // The system colour is handed back as it was set, not resolved to RGB.
    EXPECT_EQ(bitmap.TransparentColor, clBtnFace);
}

TEST_F(LoadedBitmaps, DrawOnClipsConvertsAndSkipsTheKey) {
    morvane::legacy::GdiBitmap target{std::make_shared<PixelBuffer>(3, 3, kFormatXrgb32)};
    target.buffer->Fill(0, 0, 3, 3, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, &target);
    TCanvas canvas;
    canvas.Handle = dc;

    TBitmap sprite;  // RGB565: key at the bottom left, green at the top right
    sprite.LoadFromResourceID(module_, 4);
    sprite.Transparent = true;
    // Clears what earlier drawing left, so the flag checked below can only come from this Draw.
    morvane::legacy::Display::Instance().TakeDirty();
    // At x = -1 the sprite's left column is cut off and its right one lands in column 0, rows 1
    // and 2. Column 1 of the target keeps its 1.
    canvas.Draw(-1, 1, &sprite);
    EXPECT_TRUE(morvane::legacy::Display::Instance().Dirty());
    EXPECT_EQ(target.buffer->Get(0, 1), 0x00FF00u);  // sprite (1, 0)
    EXPECT_EQ(target.buffer->Get(0, 2), 0u);         // sprite (1, 1), black
    EXPECT_EQ(target.buffer->Get(1, 1), 1u);
    sprite.Transparent = false;
    // Sprite pixel (0, 1), the key, now lands on (1, 1).
    canvas.Draw(1, 0, &sprite);
    EXPECT_EQ(target.buffer->Get(1, 1), 0xFF00FFu);  // the key colour, drawn now
    canvas.Draw(0, 0, nullptr);

    TBitmap same;  // same format: copied raw
    same.Width = 1;
    same.Height = 1;
    same.Buffer()->Set(0, 0, 0xABCDEF);
    canvas.Draw(2, 2, &same);
    EXPECT_EQ(target.buffer->Get(2, 2), 0xABCDEFu);
    // Detached first, because the canvas lives on to the end of the test and would otherwise hold
    // a deleted context.
    canvas.Handle = nullptr;
    DeleteDC(dc);
}

}  // namespace
}  // namespace Graphics
