/*
 * Checks the pixel storage that the blits stand on: how a size and a format become a stride and
 * zeroed bytes, how a single pixel is written and read back, how a fill is clamped, and how
 * rectangles are cut and compared. Each test builds its own buffers, so none depends on another or
 * on their order.
 */
#include "runtime/gfx/PixelBuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace morvane::gfx {
namespace {

TEST(PixelBuffer, ConstructionSizes) {
    struct Row {
        const char* name;
        int width, height;
        PixelFormat format;
        int wantWidth, wantHeight, wantStride;
    };
    // A stride is the row's bytes rounded up to 4: 5 pixels of 3 bytes make 15, so 16, and 3 of 2
    // bytes make 6, so 8. A negative width counts as 0 without touching the height, and a zero
    // height keeps the stride of its width.
    static const Row rows[] = {
        {"bgr24 rounds the stride up to 4", 5, 2, kFormatBgr24, 5, 2, 16},
        {"negative width holds nothing", -3, 4, kFormatXrgb32, 0, 4, 0},
        {"zero height holds nothing", 7, 0, kFormatRgb565, 7, 0, 16},
        {"rgb565 odd width", 3, 3, kFormatRgb565, 3, 3, 8},
        {"xrgb32", 640, 480, kFormatXrgb32, 640, 480, 2560},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const PixelBuffer b(r.width, r.height, r.format);
        EXPECT_EQ(b.width, r.wantWidth);
        EXPECT_EQ(b.height, r.wantHeight);
        EXPECT_EQ(b.stride, r.wantStride);
        EXPECT_EQ(b.pixels.size(), static_cast<size_t>(r.wantStride) * r.wantHeight);
        for (uint8_t byte : b.pixels) ASSERT_EQ(byte, 0);
    }
}

TEST(PixelBuffer, TooManyBytesIsALengthError) {
    // Each side fits an int, but 40000 * 40000 * 4 is 6.4 billion bytes, past what 32 bits can
    // count.
    EXPECT_THROW(PixelBuffer(40000, 40000, kFormatXrgb32), std::length_error);
}

TEST(PixelBuffer, GetAndSetAreLittleEndianPerFormat) {
    PixelBuffer b24(2, 1, kFormatBgr24);
    // Pixel 1 starts at byte 3, low byte first; the top byte, 0xAA, has no place in 24 bits and is
    // gone when read back.
    b24.Set(1, 0, 0xAABBCCDD);
    EXPECT_EQ(b24.pixels[3], 0xDD);
    EXPECT_EQ(b24.pixels[4], 0xCC);
    EXPECT_EQ(b24.pixels[5], 0xBB);
    EXPECT_EQ(b24.pixels[0], 0);
    EXPECT_EQ(b24.Get(1, 0), 0xBBCCDDu);

    PixelBuffer b16(2, 2, kFormatRgb565);
    b16.Set(1, 1, 0x12345678);
    EXPECT_EQ(b16.pixels[static_cast<size_t>(b16.stride) + 2], 0x78);
    EXPECT_EQ(b16.pixels[static_cast<size_t>(b16.stride) + 3], 0x56);
    EXPECT_EQ(b16.Get(1, 1), 0x5678u);

    PixelBuffer b32(1, 1, kFormatXrgb32);
    b32.Set(0, 0, 0x01020304);
    EXPECT_EQ(b32.pixels[0], 0x04);
    EXPECT_EQ(b32.pixels[3], 0x01);
    EXPECT_EQ(b32.Get(0, 0), 0x01020304u);

    PixelBuffer b4(4, 1, PixelFormat{4, 0, 0, 0});
    b4.Set(0, 0, 0xFF);  // below 8 bits nothing is addressable
    EXPECT_EQ(b4.Get(0, 0), 0u);
}

TEST(PixelBuffer, FillClampsToTheBuffer) {
    struct Row {
        const char* name;
        int left, top, right, bottom;
        int wantFilled;
    };
    static const Row rows[] = {
        {"far outside on every side fills all", -5, -5, 1000, 1000, 4 * 3},
        {"empty width writes nothing", 3, 3, 3, 10, 0},
        {"inverted writes nothing", 3, 2, 1, 0, 0},
        {"one corner", 3, 2, 9, 9, 1},
        {"a row", -1, 1, 2, 2, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const PixelFormat& f : {kFormatXrgb32, kFormatBgr24, kFormatRgb565}) {
            PixelBuffer b(4, 3, f);
            // Cut to 16 bits the colour is still 0xCDEF, so a filled pixel is never 0 in these
            // formats.
            b.Fill(r.left, r.top, r.right, r.bottom, 0x00ABCDEF);
            int filled = 0;
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x) {
                    const uint32_t v = b.Get(x, y);
                    const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    EXPECT_EQ(v != 0, inside) << f.bits << " bits at " << x << "," << y;
                    filled += v != 0;
                }
            EXPECT_EQ(filled, r.wantFilled) << f.bits << " bits";
        }
    }
}

TEST(Rect, IntersectAndContains) {
    // Right and bottom are exclusive, so rectangles that only touch share nothing. An empty result
    // is expected as all zeros, whatever place it came from.
    EXPECT_EQ(Intersect({0, 0, 10, 10}, {10, 0, 20, 10}), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(Intersect({0, 0, 10, 10}, {5, -5, 20, 5}), (Rect{5, 0, 10, 5}));
    EXPECT_EQ(Intersect({0, 0, 10, 10}, {2, 20, 4, 30}), (Rect{0, 0, 0, 0}));
    const PixelBuffer b(8, 6, kFormatXrgb32);
    EXPECT_TRUE(Contains(b, {0, 0, 0, 0}));
    EXPECT_TRUE(Contains(b, {0, 0, 8, 6}));
    EXPECT_FALSE(Contains(b, {0, 0, 9, 6}));
    EXPECT_FALSE(Contains(b, {-1, 0, 2, 2}));
    EXPECT_FALSE(Contains(b, {3, 0, 2, 2}));
    EXPECT_EQ(Bounds(b), (Rect{0, 0, 8, 6}));
}

}  // namespace
}  // namespace morvane::gfx
