#include "runtime/gfx/Copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/runtime/gfx/WithEachLoopWidth.h"

namespace morvane::gfx {
namespace {

// A source whose pixel (x, y) holds a distinct value, with a few zeros.
PixelBuffer Numbered(int w, int h, PixelFormat f) {
    PixelBuffer b(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Set(x, y, (x + y) % 3 == 0 ? 0 : static_cast<uint32_t>(y * 16 + x + 1));
    return b;
}

TEST(Copy, UnkeyedCopiesTheRectangleOnly) {
    for (const PixelFormat& f : {kFormatXrgb32, kFormatBgr24, kFormatRgb565}) {
        SCOPED_TRACE(f.bits);
        const PixelBuffer src = Numbered(6, 5, f);
        PixelBuffer dst(8, 8, f);
        dst.Fill(0, 0, 8, 8, 0x99);
        Copy(dst, 3, 2, src, Rect{1, 1, 4, 4});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 3 && x < 6 && y >= 2 && y < 5;
                const uint32_t want = inside ? src.Get(x - 3 + 1, y - 2 + 1) : 0x99;
                ASSERT_EQ(dst.Get(x, y), want) << x << "," << y;
            }
    }
}

TEST(Copy, KeyLeavesKeyedPixelsAndCopiesTheRest) {
    struct Row {
        const char* name;
        PixelFormat srcFormat, dstFormat;
        ColorKey key;
    };
    static const Row rows[] = {
        {"32-bit words, black", kFormatXrgb32, kFormatXrgb32, {0, 0}},
        {"16-bit words, black", kFormatRgb565, kFormatRgb565, {0, 0}},
        {"24-bit through Get and Set", kFormatBgr24, kFormatBgr24, {0, 0}},
        {"mixed sizes through Get and Set", kFormatXrgb32, kFormatRgb565, {0, 0}},
        {"a range", kFormatXrgb32, kFormatXrgb32, {0x10, 0x22}},
        {"a range on 16-bit words", kFormatRgb565, kFormatRgb565, {0x10, 0x22}},
        {"a key wider than 16 bits hides every 16-bit value", kFormatRgb565, kFormatRgb565, {0, 0x10000}},
        {"an empty range hides nothing", kFormatXrgb32, kFormatXrgb32, {5, 2}},
        {"an empty range on 16-bit words", kFormatRgb565, kFormatRgb565, {5, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const PixelBuffer src = Numbered(5, 4, r.srcFormat);
        PixelBuffer dst(5, 4, r.dstFormat);
        dst.Fill(0, 0, 5, 4, 0x7);
        Copy(dst, 0, 0, src, Bounds(src), r.key);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint32_t v = src.Get(x, y);
                const uint32_t written = v & (r.dstFormat.bits == 16 ? 0xFFFFu : 0xFFFFFFFFu);
                ASSERT_EQ(dst.Get(x, y), r.key.Hides(v) ? 0x7u : written) << x << "," << y;
            }
    }
}

TEST(Copy, KeyZeroStillCopiesOne) {
    PixelBuffer src(2, 1, kFormatXrgb32);
    src.Set(0, 0, 0);
    src.Set(1, 0, 1);
    PixelBuffer dst(2, 1, kFormatXrgb32);
    dst.Fill(0, 0, 2, 1, 0xAB);
    Copy(dst, 0, 0, src, Bounds(src), ColorKey{0, 0});
    EXPECT_EQ(dst.Get(0, 0), 0xABu);
    EXPECT_EQ(dst.Get(1, 0), 1u);
}

// Raw values on both sides of the top bit, where a signed comparison
// would go wrong; nine pixels, so both the four-at-a-time part and the
// rest of a row are used.
TEST(Copy, KeyRangeComparesUnsigned) {
    static const uint32_t values[9] = {0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFF, 0,
                                       1,          0x90000000, 0x8FFFFFFF, 0x80000000};
    PixelBuffer src(9, 1, kFormatXrgb32);
    for (int x = 0; x < 9; ++x) src.Set(x, 0, values[x]);
    const ColorKey key{0x80000000, 0x8FFFFFFF};
    PixelBuffer dst(9, 1, kFormatXrgb32);
    dst.Fill(0, 0, 9, 1, 0x42);
    Copy(dst, 0, 0, src, Bounds(src), key);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(dst.Get(x, 0), key.Hides(values[x]) ? 0x42u : values[x]) << x;
    EXPECT_EQ(dst.Get(1, 0), 0x42u);
    EXPECT_EQ(dst.Get(3, 0), 0xFFFFFFFFu);
}

TEST(Copy, EmptyRectangleWritesNothing) {
    const PixelBuffer src = Numbered(4, 4, kFormatXrgb32);
    PixelBuffer dst(4, 4, kFormatXrgb32);
    Copy(dst, 0, 0, src, Rect{2, 2, 2, 4});
    Copy(dst, 0, 0, src, Rect{1, 3, 4, 1}, ColorKey{0, 0});
    for (uint8_t byte : dst.pixels) ASSERT_EQ(byte, 0);
}

// The unclipped copy must land exactly where the clipping one does when
// the rectangle touches the last row and column of both buffers, and the
// whole source into a destination of its own size is one block.
TEST(Copy, CheckedCopyMatchesTheClippingOneAtTheEdges) {
    struct Place {
        Rect from;
        int x, y;
    };
    constexpr Place kPlaces[] = {
        {{0, 0, 7, 5}, 0, 0},  // whole buffer to whole buffer
        {{4, 2, 7, 5}, 0, 0},  // source's far corner to the near one
        {{0, 0, 3, 3}, 4, 2},  // to the destination's far corner
        {{6, 4, 7, 5}, 6, 4},  // one pixel, last on both sides
        {{2, 0, 7, 1}, 0, 4},  // last row of the destination
    };
    for (const PixelFormat& f : {kFormatXrgb32, kFormatBgr24, kFormatRgb565})
        for (const bool keyed : {false, true})
            for (const int width : {7, 9})  // 9: rows of differing strides
                for (const Place& p : kPlaces) {
                    SCOPED_TRACE(testing::Message()
                                 << f.bits << " keyed " << keyed << " width " << width << " at " << p.x << "," << p.y);
                    const PixelBuffer src = Numbered(7, 5, f);
                    const std::optional<ColorKey> key = keyed ? std::optional(ColorKey{0, 0}) : std::nullopt;
                    PixelBuffer want(width, 5, f), got(width, 5, f);
                    want.Fill(0, 0, width, 5, 0x55);
                    got.Fill(0, 0, width, 5, 0x55);
                    Copy(want, p.x, p.y, src, p.from, key);
                    CopyChecked(got, p.x, p.y, src, p.from, key);
                    ASSERT_EQ(got.pixels, want.pixels);
                }
}

TEST(Copy, CheckedCopyWithinOneBufferReadsTheSourceFirst) {
    PixelBuffer b = Numbered(6, 4, kFormatXrgb32);
    PixelBuffer want = b;
    Copy(want, 1, 1, PixelBuffer(want), Rect{0, 0, 5, 3});
    CopyChecked(b, 1, 1, b, Rect{0, 0, 5, 3});
    EXPECT_EQ(b.pixels, want.pixels);
}

// Rows moved within one block of memory, as a bitmap drawn onto itself
// moves them, and between two blocks: each row as the C library's move
// takes it, rows in the order given, whatever the row loops' width. Steps
// of whole rows and odd byte offsets, rows running either way, rows on
// both sides of the loops' piece sizes.
TEST(Copy, MovedRowsAsTheLibrarysMoveTakesEachInTurn) {
    struct Case {
        const char* name;
        ptrdiff_t to;  // where the destination starts, from the source's start
        ptrdiff_t dstStep, srcStep;
    };
    constexpr ptrdiff_t kRow = 400;
    const Case cases[] = {
        {"apart_in_one_block", 5 * kRow + 8, kRow, kRow},
        {"along_the_same_rows", 12, kRow, kRow},
        {"back_along_the_same_rows", -20, kRow, kRow},
        {"a_row_up", -kRow + 4, kRow, kRow},
        {"a_row_down", kRow - 4, kRow, kRow},
        {"rows_run_backwards", 2 * kRow + 1, -kRow, -kRow},
        {"onto_every_other_row", 5, 2 * kRow, kRow},
    };
    const std::vector<uint8_t> start = [] {
        std::vector<uint8_t> b(static_cast<size_t>(24 * kRow));
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 131 + i / 251);
        return b;
    }();
    WithEachLoopWidth([&] {
        for (const Case& c : cases)
            for (size_t n : {1u, 3u, 31u, 32u, 33u, 64u, 100u, 128u, 129u, 200u, 333u}) {
                SCOPED_TRACE(testing::Message() << c.name << ", rows of " << n);
                constexpr int kRows = 5;
                // The source's first row lies far enough in for rows running up.
                const ptrdiff_t from = 10 * kRow + 2;
                std::vector<uint8_t> want = start;
                for (int i = 0; i < kRows; ++i)
                    std::memmove(want.data() + from + c.to + i * c.dstStep, want.data() + from + i * c.srcStep, n);
                std::vector<uint8_t> got = start;
                MoveByteRows(got.data() + from + c.to, c.dstStep, got.data() + from, c.srcStep, kRows, n);
                ASSERT_EQ(got, want);
                // Between two blocks, the same bytes.
                std::vector<uint8_t> other = start;
                MoveByteRows(other.data() + from + c.to, c.dstStep, start.data() + from, c.srcStep, kRows, n);
                std::vector<uint8_t> apart = start;
                for (int i = 0; i < kRows; ++i)
                    std::memcpy(apart.data() + from + c.to + i * c.dstStep, start.data() + from + i * c.srcStep, n);
                ASSERT_EQ(other, apart);
            }
    });
}

// A row to two places, for every size up to past the widest loop's step
// and a frame's row, at offsets that misalign all three: both get exactly
// the row's bytes and nothing around them changes.
TEST(Copy, RowTwiceWritesTheRowToBothAndNothingElse) {
    std::vector<size_t> sizes;
    for (size_t n = 0; n <= 300; ++n) sizes.push_back(n);
    sizes.push_back(2560);
    WithEachLoopWidth([&] {
        for (size_t n : sizes)
            for (size_t offset : {0u, 5u, 16u}) {
                SCOPED_TRACE(testing::Message() << n << " bytes, offset " << offset);
                std::vector<uint8_t> src(n + 40), first(n + 40, 0xA1), second(n + 40, 0xB2);
                for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 29 + 3);
                CopyByteRowTwice(first.data() + offset, second.data() + 2 * offset + 1, src.data() + 7, n);
                for (size_t i = 0; i < first.size(); ++i) {
                    const bool inFirst = i >= offset && i < offset + n;
                    ASSERT_EQ(first[i], inFirst ? src[i - offset + 7] : 0xA1) << "first, byte " << i;
                    const bool inSecond = i >= 2 * offset + 1 && i < 2 * offset + 1 + n;
                    ASSERT_EQ(second[i], inSecond ? src[i - 2 * offset - 1 + 7] : 0xB2) << "second, byte " << i;
                }
            }
    });
}

}  // namespace
}  // namespace morvane::gfx
