/*
 * Checks the scaling blit against sources whose pixel values tell where they came from:
 * nearest-lower sampling, mirroring, the clip, the colour key, source rectangles, mixed formats
 * and whole-factor zooms. Where pixels must stay untouched, the destination starts as 0 or 0x55, a
 * value that the blit would not write there, so they can be told from written ones. Expected
 * values come from tables or from a per-pixel formula.
 */
#include "runtime/gfx/Stretch.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvane::gfx {
namespace {

// Row y of the result as the source columns it took (source pixel (x, y)
// holds x + 1 + 16 * y).
std::vector<int> Columns(const PixelBuffer& b, int y) {
    std::vector<int> out;
    for (int x = 0; x < b.width; ++x) {
        const uint32_t v = b.Get(x, y);
        // Source values start at 1, so 0 is a pixel never written and becomes -1. Value 18 gives
        // 18 % 16 - 1 = 1. This holds for sources up to 15 wide; column 15 would give 16 % 16 = 0.
        out.push_back(v == 0 ? -1 : static_cast<int>(v % 16) - 1);
    }
    return out;
}

PixelBuffer Source(int w, int h, PixelFormat f) {
    PixelBuffer b(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Set(x, y, static_cast<uint32_t>(x + 1 + 16 * y));
    return b;
}

const Rect kNoClip{-100000, -100000, 100000, 100000};

TEST(Stretch, SamplesNearestLowerAndMirrors) {
    struct Row {
        const char* name;
        int srcWidth;
        Rect dst;
        bool mirror;
        std::vector<int> want;
    };
    // The sample is offset * source width / destination width, rounded down. Halving 4 to 2,
    // offset 1 gives 1 * 4 / 2 = 2. With the left edge at -2, x 0 is offset 2 of 4, so column 2 *
    // 2 / 4 = 1; mirrored it is offset 1 and column 0. Pixels outside the destination rectangle
    // give -1.
    static const Row rows[] = {
        {"doubles", 2, {0, 0, 4, 1}, false, {0, 0, 1, 1}},
        {"doubles mirrored", 2, {0, 0, 4, 1}, true, {1, 1, 0, 0}},
        {"halves", 4, {0, 0, 2, 1}, false, {0, 2, -1, -1}},
        {"thirds", 3, {1, 0, 4, 1}, false, {-1, 0, 1, 2}},
        {"past the right edge is cut", 2, {2, 0, 6, 1}, false, {-1, -1, 0, 0}},
        {"past the left edge keeps the sampling", 2, {-2, 0, 2, 1}, false, {1, 1, -1, -1}},
        {"mirrored past the left edge", 2, {-2, 0, 2, 1}, true, {0, 0, -1, -1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const PixelFormat& f : {kFormatXrgb32, kFormatRgb565, kFormatBgr24}) {
            const PixelBuffer src = Source(r.srcWidth, 1, f);
            PixelBuffer dst(4, 1, f);
            StretchOptions o;
            o.mirrorX = r.mirror;
            Stretch(dst, r.dst, src, Bounds(src), o, kNoClip);
            EXPECT_EQ(Columns(dst, 0), r.want) << f.bits << " bits";
        }
    }
}

TEST(Stretch, MirrorYTakesRowsBottomUp) {
    const PixelBuffer src = Source(1, 3, kFormatXrgb32);
    PixelBuffer dst(1, 3, kFormatXrgb32);
    StretchOptions o;
    o.mirrorY = true;
    Stretch(dst, Bounds(dst), src, Bounds(src), o, kNoClip);
    EXPECT_EQ(dst.Get(0, 0), src.Get(0, 2));
    EXPECT_EQ(dst.Get(0, 2), src.Get(0, 0));
}

TEST(Stretch, ClipLimitsTheWrittenArea) {
    const PixelBuffer src = Source(4, 4, kFormatXrgb32);
    PixelBuffer dst(8, 8, kFormatXrgb32);
    // Samples are measured from the whole destination rectangle, not from the clip, so x 2 still
    // takes source column 1.
    Stretch(dst, Rect{0, 0, 8, 8}, src, Bounds(src), {}, Rect{2, 3, 5, 4});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y == 3;
            ASSERT_EQ(dst.Get(x, y), inside ? src.Get(x / 2, y / 2) : 0u) << x << "," << y;
        }
    PixelBuffer untouched(8, 8, kFormatXrgb32);
    Stretch(untouched, Rect{0, 0, 4, 4}, src, Bounds(src), {}, Rect{4, 4, 8, 8});
    Stretch(untouched, Rect{0, 0, 0, 4}, src, Bounds(src), {}, kNoClip);
    for (uint8_t byte : untouched.pixels) ASSERT_EQ(byte, 0);
}

TEST(Stretch, KeySkipsTheRangeOnEveryPath) {
    for (const PixelFormat& f : {kFormatXrgb32, kFormatRgb565, kFormatBgr24}) {
        SCOPED_TRACE(f.bits);
        const PixelBuffer src = Source(4, 1, f);  // values 1..4
        PixelBuffer dst(8, 1, f);
        dst.Fill(0, 0, 8, 1, 0x55);
        StretchOptions o;
        // Both ends belong to the range: 2 and 3 are skipped, each over two destination pixels,
        // and leave 0x55.
        o.key = ColorKey{2, 3};
        Stretch(dst, Bounds(dst), src, Bounds(src), o, kNoClip);
        const uint32_t want[8] = {1, 1, 0x55, 0x55, 0x55, 0x55, 4, 4};
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.Get(x, 0), want[x]) << x;
    }
}

TEST(Stretch, SourceRectangleOffsetAndMixedSizes) {
    const PixelBuffer src = Source(6, 6, kFormatXrgb32);
    PixelBuffer dst(4, 4, kFormatRgb565);  // different sizes: raw values, truncated to 16 bits
    Stretch(dst, Bounds(dst), src, Rect{2, 1, 4, 3}, {}, kNoClip);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(dst.Get(x, y), src.Get(2 + x / 2, 1 + y / 2) & 0xFFFF);
}

// Zooms by whole factors take their own road; each block must hold its one
// source pixel, keyed or not, wide rows and their odd tails alike.
TEST(Stretch, WholeFactorsRepeatEachPixelAsABlock) {
    PixelBuffer src(11, 5, kFormatXrgb32);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            src.Set(x, y, (x + y) % 4 == 0 ? 0u : static_cast<uint32_t>(x + 1 + 16 * y));
    // The rectangle leaves a border of one source pixel on every side, so a read past it brings in
    // a wrong value.
    const Rect from{1, 1, 10, 4};  // 9 by 3
    struct Zoom {
        int fx, fy;
        bool keyed;
    };
    for (const Zoom z : {Zoom{2, 2, false}, Zoom{2, 2, true}, Zoom{3, 1, false}, Zoom{1, 3, true}, Zoom{4, 2, true}}) {
        SCOPED_TRACE(testing::Message() << z.fx << "x" << z.fy << (z.keyed ? " keyed" : ""));
        PixelBuffer dst(40, 16, kFormatXrgb32);
        dst.Fill(0, 0, 40, 16, 0x55);
        StretchOptions o;
        if (z.keyed) o.key = ColorKey{0, 0};
        // The widest zoom ends at x 38 of 40 and the tallest at y 10 of 16, so a write past the
        // rectangle lands in visible 0x55 pixels.
        const Rect to{2, 1, 2 + 9 * z.fx, 1 + 3 * z.fy};
        Stretch(dst, to, src, from, o, kNoClip);
        for (int y = 0; y < dst.height; ++y)
            for (int x = 0; x < dst.width; ++x) {
                uint32_t want = 0x55;
                if (x >= to.left && x < to.right && y >= to.top && y < to.bottom) {
                    // At 3 by 1, x 7 is 5 past the left edge, and 5 / 3 = 1 leads to source column
                    // 1 + 1 = 2.
                    const uint32_t v = src.Get(from.left + (x - to.left) / z.fx, from.top + (y - to.top) / z.fy);
                    if (!z.keyed || v != 0) want = v;
                }
                ASSERT_EQ(dst.Get(x, y), want) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace morvane::gfx
