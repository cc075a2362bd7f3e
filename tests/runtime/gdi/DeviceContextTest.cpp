/*
 * Draws between memory contexts and compares the destination pixels with values worked out by hand
 * or from a saved copy. A context gets its pixels from the bitmap selected into it, so a case
 * makes a context, selects a buffer, fills it and then calls the drawing function. The context
 * table and the display's dirty flag are shared by all cases, which is why the fixture resets
 * them. Drawing calls answer 0 when they refuse and 1 when they accept, even if clipping leaves
 * nothing to draw.
 */
#include <gtest/gtest.h>

#include <memory>

#include "runtime/gdi/DeviceContexts.h"
#include "runtime/gdi/Gdi.h"
#include "runtime/gdi/GdiBitmap.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/legacy/Display.h"

namespace morvane::legacy {
namespace {

using gfx::kFormatRgb565;
using gfx::kFormatXrgb32;
using gfx::PixelBuffer;
using gfx::PixelFormat;

class DeviceContexts : public ::testing::Test {
protected:
    // An empty table makes handle numbering start at 1 again, which the handle case relies on.
    // Taking the dirty flag drops what earlier tests left, so a later check sees just this case's
    // drawing.
    void SetUp() override {
        Contexts().Clear();
        Display::Instance().TakeDirty();
    }
    // Runs before the fixture's members are destroyed, so the contexts go before the bitmaps
    // selected into them.
    void TearDown() override { Contexts().Clear(); }

    // A memory context with a fresh buffer selected into it.
    HDC Context(int width, int height, PixelFormat format, std::uint32_t fill = 0) {
        auto bitmap = std::make_unique<GdiBitmap>();
        bitmap->buffer = std::make_shared<PixelBuffer>(width, height, format);
        bitmap->buffer->Fill(0, 0, width, height, fill);
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap.get());
        // SelectObject is given a raw pointer, so the fixture keeps the bitmap alive until the
        // case ends. Moving the unique_ptr does not move the bitmap itself.
        bitmaps_.push_back(std::move(bitmap));
        return dc;
    }
    // Needs a live context with a bitmap selected; a missing context or a null target would be
    // dereferenced.
    PixelBuffer& Pixels(HDC dc) { return *FindDeviceContext(dc)->target; }

    std::vector<std::unique_ptr<GdiBitmap>> bitmaps_;
};

TEST_F(DeviceContexts, HandlesStartAtOneAndReuseTheLastFreed) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(a);
    EXPECT_EQ(HandleIndex(a), 1u);
    EXPECT_EQ(HandleIndex(b), 2u);
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_EQ(HandleIndex(CreateCompatibleDC(nullptr)), 1u);
    EXPECT_TRUE(DeleteDC(b));
    // Index 1 was handed out again above, so the old value in a now names the newer context.
    // Freeing 2 and then 1 makes the next two contexts 1 and 2, and with none left to reuse the
    // third is 3.
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_EQ(HandleIndex(CreateCompatibleDC(nullptr)), 1u);
    EXPECT_EQ(HandleIndex(CreateCompatibleDC(nullptr)), 2u);
    EXPECT_EQ(HandleIndex(CreateCompatibleDC(nullptr)), 3u);
}

TEST_F(DeviceContexts, DeleteAnswersWhetherTheContextExisted) {
    HDC a = CreateCompatibleDC(nullptr);
    EXPECT_EQ(DeleteDC(a), 1);
    EXPECT_EQ(DeleteDC(a), 0);
    EXPECT_EQ(DeleteDC(nullptr), 0);
    EXPECT_EQ(DeleteDC(HandleValue(50)), 0);
}

TEST_F(DeviceContexts, SelectObjectSharesTheBitmapsPixels) {
    GdiBitmap first{std::make_shared<PixelBuffer>(2, 2, kFormatXrgb32)};
    GdiBitmap second{std::make_shared<PixelBuffer>(3, 3, kFormatXrgb32)};
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(dc, &first), nullptr);
    EXPECT_EQ(SelectObject(dc, &second), &first);
    EXPECT_EQ(FindDeviceContext(dc)->target, second.buffer);
    // One reference belongs to the bitmap and one to the context; selecting null below gives the
    // second back.
    EXPECT_EQ(second.buffer.use_count(), 2);
    EXPECT_EQ(SelectObject(dc, nullptr), &second);
    EXPECT_EQ(FindDeviceContext(dc)->target, nullptr);
    EXPECT_EQ(second.buffer.use_count(), 1);
    EXPECT_EQ(SelectObject(nullptr, &first), nullptr);
    EXPECT_EQ(SelectObject(HandleValue(9), &first), nullptr);
    // The buffer outlives a context it was selected into.
    SelectObject(dc, &first);
    DeleteDC(dc);
    EXPECT_EQ(first.buffer.use_count(), 1);
}

TEST_F(DeviceContexts, BitBltRefusesWhatItCannotDo) {
    HDC dst = Context(4, 4, kFormatXrgb32);
    HDC src = Context(4, 4, kFormatXrgb32, 0x123456);
    HDC empty = CreateCompatibleDC(nullptr);
    HDC freed = CreateCompatibleDC(nullptr);
    // No context is made after this, so the freed index is not taken again and the handle stays
    // dead.
    DeleteDC(freed);
    struct Row {
        const char* name;
        HDC dst, src;
        DWORD rop;
    };
    const Row rows[] = {
        {"OtherRasterOperation", dst, src, 0x00EE0086},
        {"NoSource", dst, nullptr, SRCCOPY},
        {"SourceBeyondTable", dst, HandleValue(77), SRCCOPY},
        {"FreedSource", dst, freed, SRCCOPY},
        {"NoDestination", nullptr, src, SRCCOPY},
        {"DestinationWithoutTarget", empty, src, SRCCOPY},
        {"SourceWithoutTarget", dst, empty, SRCCOPY},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(BitBlt(r.dst, 0, 0, 4, 4, r.src, 0, 0, r.rop), 0) << r.name;
        // The source is filled with 0x123456 and the destination with 0, so a refused call that
        // drew anyway would show here.
        EXPECT_EQ(Pixels(dst).Get(1, 1), 0u) << r.name;
    }
    EXPECT_FALSE(Display::Instance().Dirty());
}

TEST_F(DeviceContexts, BitBltClipsToBothBuffers) {
    HDC dst = Context(8, 8, kFormatXrgb32, 0xEEEEEE);
    HDC src = Context(10, 10, kFormatXrgb32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) Pixels(src).Set(x, y, static_cast<std::uint32_t>(y * 16 + x));
    // The first five rows and columns fall off the destination, so its pixel (0,0) gets source
    // (5,5), which is 5 * 16 + 5 = 85. Columns and rows 5 to 7 keep the fill.
    EXPECT_EQ(BitBlt(dst, -5, -5, 10, 10, src, 0, 0, SRCCOPY), 1);
    EXPECT_TRUE(Display::Instance().TakeDirty());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t expected =
                (x < 5 && y < 5) ? static_cast<std::uint32_t>((y + 5) * 16 + x + 5) : 0xEEEEEE;
            EXPECT_EQ(Pixels(dst).Get(x, y), expected) << x << "," << y;
        }
    }
    // Source pixels outside the source are skipped; a negative size draws nothing.
    HDC small = Context(8, 8, kFormatXrgb32, 0xEEEEEE);
    // Source columns 7 to 9 exist and land on columns 0 to 2. Source row -1 does not, so
    // destination row 0 is untouched, and (2,1) gets source (9,0), which is 9.
    EXPECT_EQ(BitBlt(small, 0, 0, 8, 8, src, 7, -1, SRCCOPY), 1);
    EXPECT_EQ(Pixels(small).Get(0, 0), 0xEEEEEEu);
    EXPECT_EQ(Pixels(small).Get(2, 1), 9u);
    EXPECT_EQ(Pixels(small).Get(3, 1), 0xEEEEEEu);
    const std::vector<std::uint8_t> before = Pixels(small).pixels;
    EXPECT_EQ(BitBlt(small, 0, 0, -3, 8, src, 0, 0, SRCCOPY), 1);
    // Position plus width is 4294966000, more than a 32-bit int holds, so clipping must not let
    // the sum wrap round. In the next call the sum is exactly 0, and the rectangle ends just
    // before the first column.
    EXPECT_EQ(BitBlt(small, 2147483000, 0, 2147483000, 8, src, 0, 0, SRCCOPY), 1);
    EXPECT_EQ(BitBlt(small, -2147483000, 0, 2147483000, 8, src, -2147483000, 0, SRCCOPY), 1);
    EXPECT_EQ(Pixels(small).pixels, before);
}

// A bitmap drawn onto itself along its own rows, or some rows up: every
// pixel comes from where it stood before, through rows longer than the
// row loops' widest steps.
TEST_F(DeviceContexts, BitBltWithinOneBitmapTakesThePixelsAsTheyWere) {
    struct Case {
        const char* name;
        int x, y, sx, sy;
    };
    // The first two cases overlap within a row, so the copy direction matters: moving right, a
    // plain left-to-right copy would read pixels it had already overwritten. In the last case row
    // 2 is both source and destination, so it must be read before it is written.
    const Case cases[] = {
        {"right_along_the_rows", 3, 1, 0, 1},
        {"left_along_the_rows", 0, 0, 5, 0},
        {"two_rows_up", 1, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dc = Context(60, 6, kFormatXrgb32);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 60; ++x) Pixels(dc).Set(x, y, static_cast<std::uint32_t>(y << 8 | x));
        // A copy by value, not a reference, so it keeps the pixels as they stood before the draw.
        const PixelBuffer before = Pixels(dc);
        EXPECT_EQ(BitBlt(dc, c.x, c.y, 50, 3, dc, c.sx, c.sy, SRCCOPY), 1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool inside = x >= c.x && x < c.x + 50 && y >= c.y && y < c.y + 3;
                // For two_rows_up, pixel (1,0) wants the old (0,2), which is 0x200.
                const std::uint32_t want = inside ? before.Get(x - c.x + c.sx, y - c.y + c.sy) : before.Get(x, y);
                ASSERT_EQ(Pixels(dc).Get(x, y), want) << x << "," << y;
            }
    }
}

TEST_F(DeviceContexts, BitBltConvertsBetweenFormats) {
    HDC dst = Context(2, 1, kFormatXrgb32);
    HDC src = Context(2, 1, kFormatRgb565);
    Pixels(src).Set(0, 0, 0xFFFF);
    Pixels(src).Set(1, 0, 0x8410);
    EXPECT_EQ(BitBlt(dst, 0, 0, 2, 1, src, 0, 0, SRCCOPY), 1);
    EXPECT_EQ(Pixels(dst).Get(0, 0), 0x00FFFFFFu);
    // 0x8410 holds red 16, green 32 and blue 16. Repeating the high bits gives 16 << 3 | 16 >> 2 =
    // 0x84 and 32 << 2 | 32 >> 4 = 0x82.
    EXPECT_EQ(Pixels(dst).Get(1, 0), 0x00848284u);
}

TEST_F(DeviceContexts, TransparentBltSkipsTheKeyColour) {
    HDC dst = Context(3, 1, kFormatXrgb32, 0x0000AA);
    HDC src = Context(3, 1, kFormatRgb565);
    Pixels(src).Set(0, 0, 0xF81F);
    Pixels(src).Set(1, 0, 0x001F);
    Pixels(src).Set(2, 0, 0xF81F);
    // The key is given as a colour while the source holds 565 values: 0xF81F is full red and blue
    // without green, so it matches 0xFF00FF.
    EXPECT_EQ(TransparentBlt(dst, 0, 0, 3, 1, src, 0, 0, 3, 1, 0xFF00FF), 1);
    EXPECT_EQ(Pixels(dst).Get(0, 0), 0x0000AAu);
    EXPECT_EQ(Pixels(dst).Get(1, 0), 0x0000FFu);
    EXPECT_EQ(Pixels(dst).Get(2, 0), 0x0000AAu);
    EXPECT_EQ(TransparentBlt(dst, 0, 0, 3, 1, nullptr, 0, 0, 3, 1, 0), 0);
}

TEST_F(DeviceContexts, TransparentBltStretchesWhatLandsOnTheDestination) {
    HDC dst = Context(5, 2, kFormatXrgb32, 7);
    HDC src = Context(2, 1, kFormatXrgb32);
    Pixels(src).Set(0, 0, 0x111111);
    Pixels(src).Set(1, 0, 0x00FF00);
    // Twice as wide and twice as high; the key colour stays out.
    EXPECT_EQ(TransparentBlt(dst, 1, 0, 4, 2, src, 0, 0, 2, 1, 0x00FF00), 1);
    const std::uint32_t row[5] = {7, 0x111111, 0x111111, 7, 7};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixels(dst).Get(x, y), row[x]) << x << "," << y;
    // Unlike BitBlt, an empty size is refused, and so is a source rectangle that leaves the
    // source: columns 1 to 2 and -1 to 0 do not fit a width of 2.
    EXPECT_EQ(TransparentBlt(dst, 0, 0, 0, 2, src, 0, 0, 2, 1, 0), 0);
    EXPECT_EQ(TransparentBlt(dst, 0, 0, 4, 2, src, 1, 0, 2, 1, 0), 0);
    EXPECT_EQ(TransparentBlt(dst, 0, 0, 4, 2, src, -1, 0, 2, 1, 0), 0);
    // Scaled past the destination, or far beside it: only what lands on it
    // is drawn, however large the whole picture would be.
    EXPECT_EQ(TransparentBlt(dst, 9, 0, 4, 2, src, 0, 0, 2, 1, 0x00FF00), 1);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixels(dst).Get(x, 0), row[x]) << x;
    // Each source pixel is 1 << 29 columns wide here, so the whole destination falls within the
    // first one. A loop over the full picture would have 1 << 60 pixels to visit.
    EXPECT_EQ(TransparentBlt(dst, -1, -1, 1 << 30, 1 << 30, src, 0, 0, 2, 1, 0x00FF00), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixels(dst).Get(x, y), 0x111111u) << x << "," << y;
}

TEST_F(DeviceContexts, StretchBltOnlyCopiesAtTheSameSize) {
    HDC dst = Context(40, 2, kFormatXrgb32);
    HDC src = Context(20, 2, kFormatXrgb32, 5);
    EXPECT_EQ(StretchBlt(dst, 0, 0, 40, 2, src, 0, 0, 20, 2, SRCCOPY), 0);
    EXPECT_EQ(Pixels(dst).Get(0, 0), 0u);
    EXPECT_EQ(StretchBlt(dst, 0, 0, 20, 2, src, 0, 0, 20, 2, SRCCOPY), 1);
    EXPECT_EQ(Pixels(dst).Get(19, 1), 5u);
    EXPECT_EQ(StretchBlt(dst, 0, 0, 20, 2, src, 0, 0, 20, 2, 0x00EE0086), 0);
}

TEST_F(DeviceContexts, SetPixelAnswersTheStoredColour) {
    HDC wide = Context(2, 2, kFormatXrgb32);
    HDC narrow = Context(2, 2, kFormatRgb565);
    HDC empty = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetPixel(wide, -1, 0, 0x123456), static_cast<COLORREF>(-1));
    EXPECT_EQ(SetPixel(wide, 1, 1, 0xAB123456), 0x123456u);
    // The colour has red in its low byte and the buffer has blue there, so the bytes swap. The top
    // byte 0xAB is dropped from both the answer and the pixel.
    EXPECT_EQ(Pixels(wide).Get(1, 1), 0x563412u);
    // The answer is what 565 can hold: red 0x56 becomes 10 and reads back as 0x52, green 0x34
    // survives, and blue 0x12 becomes 2 and reads back as 0x10.
    EXPECT_EQ(SetPixel(narrow, 0, 1, 0x123456), 0x103452u);
    EXPECT_EQ(SetPixel(empty, 0, 0, 1), static_cast<COLORREF>(-1));
    EXPECT_EQ(SetPixel(nullptr, 0, 0, 1), static_cast<COLORREF>(-1));
    // The temporary canvas leaves the context alive.
    EXPECT_NE(FindDeviceContext(wide), nullptr);
    EXPECT_FALSE(Display::Instance().Dirty());
}

}  // namespace
}  // namespace morvane::legacy
