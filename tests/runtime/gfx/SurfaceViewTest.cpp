/*
 * Checks copies, fills and stretches through clipped views, keyed and not, in several pixel
 * formats. Most tests take one path: make a numbered source and a marked destination, work out the
 * result with a slow per-pixel model or formula, run the real call, then compare pixels and row
 * padding. A model takes the destination as it was before the call, so it must run first or be
 * given a saved copy. The tests of overlap compare with the same call reading from a snapshot, and
 * those of the row loops run their body under WithEachLoopWidth.
 */
#include "runtime/gfx/SurfaceView.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "runtime/gfx/Copy.h"
#include "runtime/gfx/Stretch.h"
#include "tests/runtime/gfx/WithEachLoopWidth.h"

namespace morvane::gfx {
namespace {

// Pixel (x, y) holds a value of its own; every fifth is 0, the key of the
// keyed rows, so that keyed and opaque pixels alternate irregularly.
PixelBuffer Numbered(int w, int h, PixelFormat f) {
    PixelBuffer b(w, h, f);
    // The factor 0x10101 repeats a number below 256 in each of the low three bytes: pixel (2, 1)
    // has 1 * 16 + 2 + 1 = 19, so 0x131313, of which a 16-bit buffer keeps 0x1313.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.Set(x, y, (x * 3 + y) % 5 == 0 ? 0 : static_cast<uint32_t>(0x10101 * (y * 16 + x + 1)));
    return b;
}

// All its bytes are equal, so it reads the same at any byte offset and Mask alone gives its value
// in each format.
constexpr uint32_t kBackground = 0x5A5A5A5A;
constexpr uint8_t kPadding = 0xEE;

// A destination whose row padding (7 pixels of 3 bytes leave 3 bytes a row)
// is marked, so that a write past a row's end shows.
PixelBuffer Target(int w, int h, PixelFormat f) {
    PixelBuffer b(w, h, f);
    // Marks first, then fills: the other way round the marks would cover the pixels. The fill must
    // keep to each row's pixels, or the padding check would fail whatever the tested call does.
    std::memset(b.pixels.data(), kPadding, b.pixels.size());
    b.Fill(0, 0, w, h, kBackground);
    return b;
}

// 32 bits are a case of their own because shifting a 32-bit 1 by 32 is undefined; 16 bits give
// 0xFFFF.
uint32_t Mask(const PixelFormat& f) { return f.bits >= 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1; }

void ExpectPaddingUntouched(const PixelBuffer& b) {
    const int used = b.width * b.format.BytesPerPixel();
    for (int y = 0; y < b.height; ++y)
        for (int i = used; i < b.stride; ++i) ASSERT_EQ(b.pixels[static_cast<size_t>(y) * b.stride + i], kPadding) << y;
}

// Where a view lies in its buffer and how far it may draw. The order counts: sub is applied first
// and cut to the buffer, then clip is taken from the corner that leaves.
struct Place {
    Rect sub;   // of the buffer, the view's extent
    Rect clip;  // in the view's coordinates
};

const Place kWhole{{0, 0, 1000, 1000}, {-1000, -1000, 1000, 1000}};

// Where a copy puts each pixel, one at a time, as a model of the clipping.
PixelBuffer ModelCopy(const PixelBuffer& before, const Place& to, int x, int y, const PixelBuffer& src,
                      const Place& from, const Rect& srcRect, const std::optional<ColorKey>& key) {
    PixelBuffer out = before;
    // Extents are in buffer coordinates and clips in view coordinates, which is why the extent's
    // corner is added back in Get and Set below.
    const Rect dstExtent = Intersect(to.sub, Bounds(before));
    const Rect dstClip = Intersect(to.clip, Rect{0, 0, dstExtent.Width(), dstExtent.Height()});
    const Rect srcExtent = Intersect(from.sub, Bounds(src));
    const Rect srcClip = Intersect(from.clip, Rect{0, 0, srcExtent.Width(), srcExtent.Height()});
    // The source rectangle is cut for reading, but places are still measured from its uncut
    // corner. With left -2 and x 3, source column 0 lands on 3 + 0 + 2 = 5, where it would have
    // been had columns -2 and -1 existed.
    const Rect read = Intersect(srcRect, srcClip);
    for (int sy = read.top; sy < read.bottom; ++sy)
        for (int sx = read.left; sx < read.right; ++sx) {
            // In 64 bits because x at INT_MAX minus a left of INT_MIN is 4294967295, far outside
            // int.
            const int64_t tx = int64_t{x} + sx - srcRect.left, ty = int64_t{y} + sy - srcRect.top;
            if (tx < dstClip.left || tx >= dstClip.right || ty < dstClip.top || ty >= dstClip.bottom) continue;
            const uint32_t v = src.Get(srcExtent.left + sx, srcExtent.top + sy);
            // The key looks at the source's full value; the cut to the destination's bits comes
            // after.
            if (key && key->Hides(v)) continue;
            out.Set(dstExtent.left + static_cast<int>(tx), dstExtent.top + static_cast<int>(ty),
                    v & Mask(before.format));
        }
    return out;
}

void ExpectSamePixels(const PixelBuffer& got, const PixelBuffer& want) {
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) ASSERT_EQ(got.Get(x, y), want.Get(x, y)) << "at " << x << "," << y;
}

TEST(SurfaceView, SubViewsAndClipsNest) {
    PixelBuffer b(8, 6, kFormatXrgb32);
    // Sub is cut to the buffer, which leaves 8 - 2 = 6 columns and 6 - 2 = 4 rows. The clip's end
    // moves from (7, 5) to (5, 3); its start lies before the new origin and becomes 0.
    const SurfaceView v = View(b).Clipped(Rect{1, 1, 7, 5}).Sub(Rect{2, 2, 20, 20});
    EXPECT_EQ(v.Width(), 6);
    EXPECT_EQ(v.Height(), 4);
    EXPECT_EQ(v.Clip(), (Rect{0, 0, 5, 3}));  // the parent's clip, moved to the new origin
    v.Set(0, 0, 7);
    v.Set(5, 0, 8);  // outside the clip: dropped
    v.Set(-1, 0, 9);
    // View pixel (0, 0) is buffer pixel (2, 2). The two dropped writes would have gone to (7, 2)
    // and (1, 2), both real pixels of the buffer, so only the view's own limits kept them out.
    EXPECT_EQ(b.Get(2, 2), 7u);
    EXPECT_EQ(b.Get(7, 2), 0u);
    EXPECT_EQ(b.Get(1, 2), 0u);
    EXPECT_EQ(v.Get(0, 0), 7u);
    EXPECT_EQ(v.Get(-1, 0), 0u);
    EXPECT_TRUE(View(b).Sub(Rect{8, 0, 9, 6}).Empty());
    EXPECT_TRUE(View(b).Clipped(Rect{3, 3, 3, 5}).Empty());
}

TEST(SurfaceView, CopyClipsBothSides) {
    struct Row {
        const char* name;
        Place to;
        int x, y;
        Place from;
        Rect srcRect;
    };
    // The model gives the wanted pixels, so a row states only the geometry. In the sub-view origin
    // row the extent is cut to columns 2 to 6 and rows 1 to 5 of the 7 by 6 buffer, and position
    // (1, 1) is buffer pixel (3, 2). The rows that place the copy at an end of int must draw
    // nothing rather than wrap round into view.
    static const Row rows[] = {
        {"inside", kWhole, 2, 1, kWhole, {1, 1, 5, 4}},
        {"past the left edge", kWhole, -2, 1, kWhole, {0, 0, 5, 3}},
        {"past the right edge", kWhole, 6, 2, kWhole, {0, 0, 5, 3}},
        {"past the top edge", kWhole, 1, -2, kWhole, {0, 0, 5, 4}},
        {"past the bottom edge", kWhole, 1, 4, kWhole, {0, 0, 5, 4}},
        {"larger than the destination on every side", kWhole, -3, -2, kWhole, {0, 0, 12, 10}},
        {"wholly left", kWhole, -5, 0, kWhole, {0, 0, 5, 4}},
        {"wholly below", kWhole, 0, 6, kWhole, {0, 0, 5, 4}},
        {"at the far end of int", kWhole, INT_MAX - 2, INT_MAX - 1, kWhole, {0, 0, 5, 4}},
        {"at the near end of int", kWhole, INT_MIN, INT_MIN + 1, kWhole, {0, 0, 5, 4}},
        {"empty source rectangle", kWhole, 0, 0, kWhole, {2, 2, 2, 5}},
        {"inverted source rectangle", kWhole, 0, 0, kWhole, {4, 4, 1, 1}},
        {"source rectangle starting before the source", kWhole, 3, 2, kWhole, {-2, -1, 3, 3}},
        {"source rectangle ending after the source", kWhole, 0, 0, kWhole, {6, 4, 20, 20}},
        {"source rectangle from the near end of int", kWhole, INT_MAX, INT_MAX, kWhole, {INT_MIN, INT_MIN, 5, 4}},
        {"source rectangle to the far end of int", kWhole, -3, -2, kWhole, {2, 1, INT_MAX, INT_MAX}},
        {"sub-view origin", {{2, 1, 8, 6}, {-100, -100, 100, 100}}, 1, 1, kWhole, {0, 0, 9, 9}},
        {"clip inside a sub-view", {{1, 1, 7, 5}, {1, 1, 4, 3}}, 0, 0, kWhole, {0, 0, 9, 9}},
        {"source sub-view and clip", kWhole, 0, 0, {{3, 2, 9, 7}, {1, 0, 3, 2}}, {0, 0, 9, 9}},
    };
    // No key, a single colour and a range. Of a 32-bit source the range hides the numbers 1 to 48,
    // 0x10101 to 0x303030, and draws the zeros that the second key hides.
    const std::optional<ColorKey> keys[] = {std::nullopt, ColorKey{0, 0}, ColorKey{0x10101, 0x303030}};
    const PixelFormat formats[][2] = {{kFormatXrgb32, kFormatXrgb32},
                                      {kFormatRgb565, kFormatRgb565},
                                      {kFormatBgr24, kFormatBgr24},
                                      {kFormatXrgb32, kFormatRgb565}};
    for (const Row& r : rows)
        for (const auto& key : keys)
            for (const auto& f : formats) {
                SCOPED_TRACE(testing::Message() << r.name << ", key " << (key ? key->high : 0) << ", " << f[0].bits
                                                << " to " << f[1].bits << " bits");
                const PixelBuffer src = Numbered(9, 7, f[0]);
                PixelBuffer dst = Target(7, 6, f[1]);
                const PixelBuffer want = ModelCopy(dst, r.to, r.x, r.y, src, r.from, r.srcRect, key);
                // Sub comes before Clipped since the clip counts from the sub-view's corner;
                // swapped, it would count from the buffer's.
                const SurfaceView to = View(dst).Sub(r.to.sub).Clipped(r.to.clip);
                const ConstSurfaceView from = View(src).Sub(r.from.sub).Clipped(r.from.clip);
                Copy(to, r.x, r.y, from, r.srcRect, key);
                ExpectSamePixels(dst, want);
                ExpectPaddingUntouched(dst);
            }
}

// Every direction of a copy within one buffer, keyed and not, sized so
// that rows are longer than one vector and end in a part of one.
TEST(SurfaceView, OverlappingCopyReadsTheSourceFirst) {
    struct Row {
        const char* name;
        int x, y;
    };
    static const Row rows[] = {
        {"one pixel right", 4, 3}, {"one pixel left", 2, 3}, {"one row down", 3, 4}, {"one row up", 3, 2},
        {"down and right", 5, 6},  {"up and left", 1, 0},    {"onto itself", 3, 3},  {"nine pixels right", 12, 3},
    };
    // 21 pixels are 84, 42 or 63 bytes, longer than 32 and a multiple of 16 in none of the
    // formats. Each move stays within the 40 by 12 buffer, so no clipping hides part of the
    // overlap.
    const Rect srcRect{3, 3, 24, 9};
    for (const Row& r : rows)
        for (const PixelFormat& f : {kFormatXrgb32, kFormatRgb565, kFormatBgr24})
            for (const auto& key : {std::optional<ColorKey>{}, std::optional<ColorKey>{ColorKey{0, 0}}}) {
                SCOPED_TRACE(testing::Message() << r.name << ", " << f.bits << " bits" << (key ? ", keyed" : ""));
                PixelBuffer b = Numbered(40, 12, f);
                const PixelBuffer snapshot = b;
                PixelBuffer want = b;
                // With the snapshot as source nothing read can have been overwritten, so this
                // gives the result the in-place copy must match.
                Copy(want, r.x, r.y, snapshot, srcRect, key);
                Copy(View(b), r.x, r.y, View(b), srcRect, key);
                ExpectSamePixels(b, want);
            }
}

TEST(SurfaceView, FillClipsToTheView) {
    struct Row {
        const char* name;
        Place to;
        Rect r;
    };
    // The sub-view origin row asks for -1 to 2 in a view starting at (2, 1), so columns 2 and 3 of
    // rows 1 and 2 change. In the last row the clip leaves buffer columns 2 and 3 of rows 3 and 4.
    static const Row rows[] = {
        {"inside", kWhole, {1, 1, 4, 3}},
        {"over every edge", kWhole, {-5, -5, 100, 100}},
        {"wholly right", kWhole, {7, 0, 9, 6}},
        {"empty", kWhole, {3, 3, 3, 10}},
        {"inverted", kWhole, {5, 5, 1, 1}},
        {"the whole range of int", kWhole, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"sub-view origin", {{2, 1, 6, 5}, {-9, -9, 9, 9}}, {-1, -1, 2, 2}},
        {"clip inside a sub-view", {{1, 1, 7, 6}, {1, 2, 3, 4}}, {0, 0, 9, 9}},
    };
    for (const Row& r : rows)
        for (const PixelFormat& f : {kFormatXrgb32, kFormatRgb565, kFormatBgr24}) {
            SCOPED_TRACE(testing::Message() << r.name << ", " << f.bits << " bits");
            PixelBuffer b = Target(7, 6, f);
            const Rect extent = Intersect(r.to.sub, Bounds(b));
            const Rect clip = Intersect(r.to.clip, Rect{0, 0, extent.Width(), extent.Height()});
            const Rect area = Intersect(r.r, clip);
            Fill(View(b).Sub(r.to.sub).Clipped(r.to.clip), r.r, 0x00C0FFEE);
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x) {
                    const int vx = x - extent.left, vy = y - extent.top;
                    const bool inside = vx >= area.left && vx < area.right && vy >= area.top && vy < area.bottom;
                    ASSERT_EQ(b.Get(x, y), (inside ? 0x00C0FFEEu : kBackground) & Mask(f)) << x << "," << y;
                }
            ExpectPaddingUntouched(b);
        }
}

// Rows long enough to use the wide stores of a fill, in every size.
TEST(SurfaceView, FillWritesEveryPixelOfLongRows) {
    for (const PixelFormat& f : {kFormatXrgb32, kFormatRgb565, kFormatBgr24})
        for (int width : {1, 5, 16, 17, 33, 67}) {
            SCOPED_TRACE(testing::Message() << f.bits << " bits, " << width << " wide");
            PixelBuffer b = Target(width + 2, 2, f);
            // Leaves one background pixel on each side and all of row 1, so a wide store that runs
            // over at either end shows in a pixel.
            Fill(View(b), Rect{1, 0, width + 1, 1}, 0x00ABCDEF);
            for (int x = 0; x < width + 2; ++x) {
                const bool inside = x >= 1 && x <= width;
                ASSERT_EQ(b.Get(x, 0), (inside ? 0x00ABCDEFu : kBackground) & Mask(f)) << x;
                ASSERT_EQ(b.Get(x, 1), kBackground & Mask(f)) << x;
            }
            ExpectPaddingUntouched(b);
        }
}

// Each size around the chunk boundaries of the row copy, at offsets that
// misalign both sides; the bytes just outside must stay.
TEST(SurfaceView, CopyBytesCopiesExactlyTheBlock) {
    std::vector<size_t> sizes;
    // Every size up to 140 is tried, 0 included, which must write nothing. The larger ones include
    // both neighbours of 256 and sizes with odd tails, such as 4099 = 4096 + 3.
    for (size_t n = 0; n <= 140; ++n) sizes.push_back(n);
    for (size_t n : {255u, 256u, 257u, 2560u, 4099u, 16384u, 65541u}) sizes.push_back(n);
    for (size_t n : sizes)
        for (size_t offset : {0u, 1u, 7u}) {
            std::vector<uint8_t> src(n + 16), dst(n + 16, 0xCC);
            // Since 7 is odd, the values repeat only every 256 bytes, so a piece taken from a
            // slightly wrong place differs.
            for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + 1);
            CopyBytes(dst.data() + offset, src.data() + 3, n);
            for (size_t i = 0; i < dst.size(); ++i) {
                const bool inside = i >= offset && i < offset + n;
                ASSERT_EQ(dst[i], inside ? src[i - offset + 3] : 0xCC)
                    << "size " << n << " offset " << offset << " byte " << i;
            }
        }
}

// Widths on both sides of every piece size of the row loops (4 to 128
// bytes) and of the eight pixels of a keyed step, into a frame at an odd
// place and onto a buffer of the sprite's own size, whose rows lie end to
// end as one block.
TEST(SurfaceView, CopyRowsOfEveryWidthAroundThePieceSizes) {
    struct Row {
        const char* name;
        PixelFormat format;
        std::optional<ColorKey> key;
    };
    const Row rows[] = {
        {"32-bit, unkeyed", kFormatXrgb32, std::nullopt},
        {"32-bit, one key colour", kFormatXrgb32, ColorKey{0, 0}},
        {"32-bit, a key range", kFormatXrgb32, ColorKey{0x101010, 0x303030}},
        {"16-bit, unkeyed", kFormatRgb565, std::nullopt},
        {"16-bit, keyed", kFormatRgb565, ColorKey{0, 0}},
    };
    WithEachLoopWidth([&] {
        for (const Row& r : rows)
            for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 63, 64, 65, 129}) {
                SCOPED_TRACE(testing::Message() << r.name << ", " << w << " wide");
                const PixelBuffer src = Numbered(w, 3, r.format);
                for (bool intoFrame : {true, false}) {
                    // In the frame, 4 columns remain right of the sprite, 2 rows above it and 1
                    // below. In the buffer of the sprite's size, an odd 16-bit width has 2 bytes
                    // of padding a row, 0 in the source and 0xEE here, so a block copy that took
                    // padding along would be caught.
                    const PixelBuffer before = intoFrame ? Target(w + 9, 6, r.format) : Target(w, 3, r.format);
                    const int x = intoFrame ? 5 : 0, y = intoFrame ? 2 : 0;
                    PixelBuffer got = before;
                    Copy(View(got), x, y, View(src), Bounds(src), r.key);
                    ExpectSamePixels(got, ModelCopy(before, kWhole, x, y, src, kWhole, Bounds(src), r.key));
                    ExpectPaddingUntouched(got);
                }
            }
    });
}

TEST(SurfaceView, FillRowsOfEveryWidthAroundThePieceSizes) {
    constexpr PixelFormat kFormat8{8, 0xE0, 0x1C, 0x03};
    WithEachLoopWidth([] {
        for (const PixelFormat& f : {kFormatXrgb32, kFormatRgb565, kFormatBgr24, kFormat8})
            for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 129}) {
                SCOPED_TRACE(testing::Message() << f.bits << " bits, " << width << " wide");
                PixelBuffer b = Target(width + 4, 4, f);
                Fill(View(b), Rect{3, 1, width + 3, 3}, 0x00ABCDEF);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < width + 4; ++x) {
                        const bool inside = x >= 3 && x < width + 3 && y >= 1 && y < 3;
                        // Get reads no 1-byte pixels.
                        const uint32_t got =
                            f.bits == 8 ? b.pixels[static_cast<size_t>(y) * b.stride + x] : b.Get(x, y);
                        // At 8 bits the colour is 0xEF and the background 0x5A; the low bytes
                        // differ, so each format can tell them apart.
                        ASSERT_EQ(got, (inside ? 0x00ABCDEFu : kBackground) & Mask(f)) << x << "," << y;
                    }
                ExpectPaddingUntouched(b);
            }
    });
}

// Sampling as the whole rectangles give it, one pixel at a time; a sample
// outside the source's clip leaves its pixel.
PixelBuffer ModelStretch(const PixelBuffer& before, const Rect& dstClip, const Rect& dstRect, const PixelBuffer& src,
                         const Rect& srcClip, const Rect& srcRect, const StretchOptions& o) {
    PixelBuffer out = before;
    const int64_t w = int64_t{dstRect.right} - dstRect.left, h = int64_t{dstRect.bottom} - dstRect.top;
    // An empty or inverted destination draws nothing, and leaving here also keeps the divisions
    // below from dividing by 0.
    if (w <= 0 || h <= 0) return out;
    // Only the pixels visited are cut; offsets and sizes below still come from the whole dstRect,
    // so clipping does not shift the sampling.
    const Rect area = Intersect(Intersect(dstRect, dstClip), Bounds(before));
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            // Mirrored offsets count back from the last column. Over 7 columns taken from source
            // -2 to 11, x 2 unmirrored gives -2 + 13 * 2 / 7 = 1, while x 0 gives -2, which is
            // outside and leaves its pixel.
            const int64_t fx = o.mirrorX ? dstRect.right - 1 - int64_t{x} : x - int64_t{dstRect.left};
            const int64_t fy = o.mirrorY ? dstRect.bottom - 1 - int64_t{y} : y - int64_t{dstRect.top};
            // 128 bits: extents of extreme rectangles reach 2^32.
            const int64_t sx =
                srcRect.left + static_cast<int64_t>(__int128{int64_t{srcRect.right} - srcRect.left} * fx / w);
            // An inverted source rectangle has a negative size and is walked backwards. Division
            // rounds towards 0: from 6 to 1 over 6 rows, offset 1 gives -5 * 1 / 6 = 0, so row 6
            // again.
            const int64_t sy =
                srcRect.top + static_cast<int64_t>(__int128{int64_t{srcRect.bottom} - srcRect.top} * fy / h);
            const Rect readable = Intersect(srcClip, Bounds(src));
            if (sx < readable.left || sx >= readable.right || sy < readable.top || sy >= readable.bottom) continue;
            const uint32_t v = src.Get(static_cast<int>(sx), static_cast<int>(sy));
            if (o.key && o.key->Hides(v)) continue;
            out.Set(x, y, v & Mask(before.format));
        }
    return out;
}

TEST(SurfaceView, StretchClipsAndSkipsSamplesOutsideTheSource) {
    struct Row {
        const char* name;
        Rect dstClip;
        Rect dstRect;
        Rect srcClip;
        Rect srcRect;
        bool mirrorX, mirrorY;
    };
    const Rect all{-1000, -1000, 1000, 1000};
    // In the row of extreme rectangles the mirrored source column comes to -2 - x, before the
    // source, so no pixel may change and the row exercises the arithmetic alone.
    static const Row rows[] = {
        {"doubled inside", all, {0, 0, 8, 6}, all, {0, 0, 4, 3}, false, false},
        {"cut by the clip", {2, 1, 5, 4}, {0, 0, 8, 6}, all, {0, 0, 4, 3}, false, false},
        {"over every edge of the destination", all, {-3, -2, 11, 9}, all, {1, 1, 8, 6}, true, false},
        {"source rectangle over the source's edges", all, {0, 0, 7, 6}, all, {-2, -1, 11, 9}, false, false},
        {"mirrored, source over its edges", all, {0, 0, 7, 6}, all, {-2, -1, 11, 9}, true, true},
        {"source clip inside the source", all, {0, 0, 7, 6}, {2, 1, 5, 4}, {0, 0, 9, 7}, false, true},
        {"source wholly outside", all, {0, 0, 7, 6}, all, {20, 20, 30, 30}, false, false},
        {"destination wholly outside", all, {7, 0, 12, 6}, all, {0, 0, 9, 7}, false, false},
        {"extreme rectangles", all, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, all, {INT_MIN, 0, INT_MAX, 7}, true, false},
        {"shrunk", all, {1, 1, 4, 3}, all, {0, 0, 9, 7}, false, false},
        {"shrunk by more than the size", all, {0, 0, 2, 2}, all, {-40, -30, 9, 7}, true, false},
        {"enlarged by an uneven factor", all, {-5, 0, 6, 6}, all, {1, 2, 8, 5}, false, false},
        {"inverted source rectangle", all, {0, 0, 7, 6}, all, {8, 6, 1, 1}, false, true},
        {"same size", all, {-1, 0, 8, 7}, all, {0, 0, 9, 7}, false, false},
        {"same size mirrored", all, {-1, -1, 8, 6}, all, {0, 0, 9, 7}, true, true},
        {"same size mirrored under both clips", {1, 1, 6, 5}, {0, 0, 9, 7}, {1, 0, 8, 7}, {0, 0, 9, 7}, true, false},
        {"same width, taller", all, {0, 0, 6, 6}, all, {2, 1, 8, 4}, true, false},
    };
    for (const Row& r : rows)
        for (const PixelFormat& f : {kFormatXrgb32, kFormatRgb565, kFormatBgr24})
            for (const auto& key : {std::optional<ColorKey>{}, std::optional<ColorKey>{ColorKey{0, 0}}}) {
                SCOPED_TRACE(testing::Message() << r.name << ", " << f.bits << " bits" << (key ? ", keyed" : ""));
                const PixelBuffer src = Numbered(9, 7, f);
                PixelBuffer dst = Target(7, 6, f);
                StretchOptions o;
                o.mirrorX = r.mirrorX;
                o.mirrorY = r.mirrorY;
                o.key = key;
                const PixelBuffer want = ModelStretch(dst, r.dstClip, r.dstRect, src, r.srcClip, r.srcRect, o);
                // No Sub is used, so both clips are in buffer coordinates, as ModelStretch takes
                // them.
                Stretch(View(dst).Clipped(r.dstClip), r.dstRect, View(src).Clipped(r.srcClip), r.srcRect, o);
                ExpectSamePixels(dst, want);
                ExpectPaddingUntouched(dst);
            }
}

TEST(SurfaceView, StretchWithinOneBufferReadsTheSourceFirst) {
    struct Row {
        const char* name;
        Rect dstRect;
        Rect srcRect;
    };
    // Row 3 of the enlarged case takes source row (3 - 1) * 4 / 8 = 1, which a top-down pass in
    // place would already have overwritten when it drew row 1.
    static const Row rows[] = {
        {"enlarged", {1, 1, 11, 9}, {0, 0, 5, 4}},
        {"same size, one pixel on", {1, 1, 6, 5}, {0, 0, 5, 4}},
        {"same size, one pixel back", {0, 0, 11, 9}, {1, 1, 12, 10}},
    };
    for (const Row& r : rows)
        for (const PixelFormat& f : {kFormatXrgb32, kFormatRgb565, kFormatBgr24}) {
            SCOPED_TRACE(testing::Message() << r.name << ", " << f.bits << " bits");
            PixelBuffer b = Numbered(12, 10, f);
            const PixelBuffer snapshot = b;
            PixelBuffer want = b;
            StretchOptions o;
            o.mirrorX = true;
            Stretch(View(want), r.dstRect, View(snapshot), r.srcRect, o);
            Stretch(View(b), r.dstRect, View(b), r.srcRect, o);
            ExpectSamePixels(b, want);
        }
}

// The mirrored blit at its own size, at widths on both sides of the eight
// pixels of a wide step, under clips on both sides, with each loop width.
TEST(SurfaceView, MirroredAtItsOwnSizeForEveryWidthAroundTheStep) {
    struct Row {
        const char* name;
        bool mirrorX, mirrorY;
        std::optional<ColorKey> key;
    };
    static const Row rows[] = {
        {"mirrored", true, false, std::nullopt},
        {"mirrored, one key colour", true, false, ColorKey{0, 0}},
        {"mirrored, a key range", true, false, ColorKey{0x101010, 0x303030}},
        {"mirrored both ways, keyed", true, true, ColorKey{0, 0}},
        {"upside down only, keyed", false, true, ColorKey{0, 0}},
    };
    WithEachLoopWidth([] {
        for (const Row& r : rows)
            for (const PixelFormat& f : {kFormatXrgb32, kFormatRgb565})
                for (int w : {1,  2,  3,  4,  5,  6,  7,  8,  9,  15,  16,  17,  31,
                              32, 33, 40, 47, 63, 64, 65, 71, 72, 100, 128, 129, 200})
                    for (bool clipped : {false, true}) {
                        SCOPED_TRACE(testing::Message() << r.name << ", " << f.bits << " bits, " << w << " wide"
                                                        << (clipped ? ", clipped" : ""));
                        const PixelBuffer src = Numbered(w, 4, f);
                        const PixelBuffer before = Target(w + 6, 7, f);
                        // The destination clip takes off a column at each side and the first row,
                        // the source clip source row 3. At 8 wide, columns 4 to 9 are left, with
                        // rows 2 and 3, or 2 to 4 when mirrorY puts source row 3 on the row
                        // already cut. Widths 1 and 2 leave no column, so nothing may be drawn.
                        const Rect dstClip = clipped ? Rect{4, 2, w + 2, 6} : Rect{-1000, -1000, 1000, 1000};
                        const Rect srcClip = clipped ? Rect{1, 0, w, 3} : Rect{-1000, -1000, 1000, 1000};
                        const Rect dstRect{3, 1, w + 3, 5};
                        StretchOptions o;
                        o.mirrorX = r.mirrorX;
                        o.mirrorY = r.mirrorY;
                        o.key = r.key;
                        PixelBuffer got = before;
                        Stretch(View(got).Clipped(dstClip), dstRect, View(src).Clipped(srcClip), Bounds(src), o);
                        ExpectSamePixels(got, ModelStretch(before, dstClip, dstRect, src, srcClip, Bounds(src), o));
                        ExpectPaddingUntouched(got);
                    }
    });
}

// Destination rows a whole number of 32-byte vectors long, as the frame's
// are, put every row of a blit at one offset from a vector's bound: each
// of the eight offsets, for rows of a sprite up to 128 pixels and past it.
TEST(SurfaceView, MirroredRowsAtEveryOffsetFromAVectorBound) {
    WithEachLoopWidth([] {
        for (bool upsideDown : {false, true})
            for (int w : {63, 64, 65, 71, 72, 100, 121, 127, 128, 129})
                for (int x = 0; x < 8; ++x) {
                    SCOPED_TRACE(testing::Message() << w << " wide at " << x << (upsideDown ? ", upside down" : ""));
                    const PixelBuffer src = Numbered(w, 5, kFormatXrgb32);
                    // 144 pixels of 4 bytes are 576 bytes, 18 vectors of 32, and the widest sprite
                    // at the last offset ends at 7 + 129 = 136. Stepping x by 4 bytes, eight
                    // places cover one vector; a ninth would repeat the first.
                    const PixelBuffer before = Target(144, 7, kFormatXrgb32);
                    const Rect all{-1000, -1000, 1000, 1000};
                    const Rect dstRect{x, 1, x + w, 6};
                    StretchOptions o;
                    o.mirrorX = true;
                    o.mirrorY = upsideDown;
                    PixelBuffer got = before;
                    Stretch(View(got), dstRect, View(src), Bounds(src), o);
                    ExpectSamePixels(got, ModelStretch(before, all, dstRect, src, all, Bounds(src), o));
                }
    });
}

// The checked blit goes straight to the rows of a 32-bit blit between
// rectangles of one size: it must give what the general one gives, on
// rectangles of every size and place, mirrored or not, keyed or not, and
// leave whatever it does not take to the general path alone.
TEST(SurfaceView, CheckedStretchMatchesTheGeneralOne) {
    // The last key has its low end above its high end; the test asks only that both calls treat it
    // alike.
    const std::optional<ColorKey> keys[] = {std::nullopt, ColorKey{0, 0}, ColorKey{0x101010, 0x303030},
                                            ColorKey{5, 4}};
    // The fixed seed lets a failing round come back in the next run. The engine stands outside the
    // body, so a further pass goes on with new rectangles instead of repeating the last.
    std::mt19937 random(119);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    WithEachLoopWidth([&] {
        for (const PixelFormat& f : {kFormatXrgb32, kFormatRgb565})
            for (int round = 0; round < 300; ++round) {
                const PixelBuffer src = Numbered(1 + pick(40), 1 + pick(12), f);
                const int w = 1 + pick(src.width), h = 1 + pick(src.height);
                // w is at most the source's width and sx at most what w leaves over, so the
                // rectangle lies wholly inside; dx and dy below are drawn the same way. No case
                // therefore needs clipping.
                const int sx = pick(src.width - w + 1), sy = pick(src.height - h + 1);
                // Now and then a scaled blit, which the general path takes.
                const int dw = pick(8) == 0 ? 1 + pick(30) : w, dh = pick(8) == 0 ? 1 + pick(9) : h;
                const PixelBuffer before = Target(dw + pick(9), dh + pick(5), f);
                const int dx = pick(before.width - dw + 1), dy = pick(before.height - dh + 1);
                StretchOptions o;
                o.mirrorX = pick(2) == 0;
                o.mirrorY = pick(4) == 0;
                o.key = keys[pick(4)];
                const Rect dstRect{dx, dy, dx + dw, dy + dh}, srcRect{sx, sy, sx + w, sy + h};
                SCOPED_TRACE(testing::Message() << f.bits << " bits, " << w << "x" << h << " at " << sx << "," << sy
                                                << " to " << dw << "x" << dh << " at " << dx << "," << dy << " mirror "
                                                << o.mirrorX << o.mirrorY << " key " << o.key.has_value());
                PixelBuffer want = before, got = before;
                Stretch(View(want), dstRect, View(src), srcRect, o);
                StretchChecked(got, dstRect, src, srcRect, o);
                // Compares the raw bytes, so the padding must agree as well as the pixels.
                ASSERT_EQ(got.pixels, want.pixels);
            }
    });
}

// Onto itself, the checked blit reads the source whole first, as the
// general one does.
TEST(SurfaceView, CheckedStretchWithinOneBufferReadsTheSourceFirst) {
    PixelBuffer b = Numbered(9, 6, kFormatXrgb32);
    const PixelBuffer snapshot = b;
    PixelBuffer want = b;
    StretchOptions o;
    o.mirrorX = true;
    Stretch(View(want), Rect{1, 1, 8, 5}, View(snapshot), Rect{0, 0, 7, 4}, o);
    // The destination's first row is also source row 1, so a row-by-row blit in place would read
    // pixels it had just written.
    StretchChecked(b, Rect{1, 1, 8, 5}, b, Rect{0, 0, 7, 4}, o);
    EXPECT_EQ(b.pixels, want.pixels);
}

}  // namespace
}  // namespace morvane::gfx
