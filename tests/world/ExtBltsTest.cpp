/*
 * Checks the pixel blends, corner tints, colour packing and pixel reads of ExtBlts. The tests
 * build surfaces in memory, construct an ExtBlts from one of them so that it picks up that
 * surface's pixel format, run an operation and compare raw pixels. Fixed rows pin values that can
 * be followed by hand, while the random sweeps recompute each pixel with Plain or Paired through
 * Channelwise. A black source pixel means "leave the destination alone" in the blends, which is
 * why several expectations equal the old destination.
 */
#include "world/ExtBlts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"

namespace {

using morvane::gfx::PixelBuffer;
using morvane::gfx::PixelFormat;
using morvane::gfx::Rect;

constexpr PixelFormat kXrgb = morvane::gfx::kFormatXrgb32;
constexpr PixelFormat k565 = morvane::gfx::kFormatRgb565;
// Five bits per channel, with the top bit of the 16 belonging to none of them.
constexpr PixelFormat k555{16, 0x7C00u, 0x03E0u, 0x001Fu};
constexpr PixelFormat k24 = morvane::gfx::kFormatBgr24;

// A made surface over a buffer of its own, in any format: the blends need
// no DirectDraw object, only the surface's pixels and its lock.
std::unique_ptr<TDx_DrawSurface> Surface(int w, int h, PixelFormat format, uint32_t fill = 0) {
    auto s = std::make_unique<TDx_DrawSurface>(nullptr);
    s->Buffer = std::make_shared<PixelBuffer>(w, h, format);
    s->Buffer->Fill(0, 0, w, h, fill);
    // Set by hand, because no DirectDraw call has made this surface.
    s->Created = true;
    return s;
}

// Returns the raw value in the surface's own format, including a top byte if there is one.
uint32_t At(const TDx_DrawSurface& s, int x, int y) { return s.Buffer->Get(x, y); }

// d + floor((s - d) a / 256), one channel.
int Plain(int d, int s, int a) { return d + static_cast<int>(std::floor((s - d) * a / 256.0)); }
// The paired 16-bit form, biased by 64 and paid back by floor(a / 4).
int Paired(int d, int s, int a) { return d + (s - d + 64) * a / 256 - a / 4; }

// Applies a one-channel rule to each channel and packs the results again. The shift is found by
// stepping to the mask's lowest set bit, so every mask must be nonzero. Bits outside the masks
// come out as 0; a caller that expects a kept top byte has to add it back.
uint32_t Channelwise(uint32_t d, uint32_t s, const PixelFormat& f, int (*rule)(int, int, int), int a) {
    uint32_t out = 0;
    for (uint32_t mask : {f.redMask, f.greenMask, f.blueMask}) {
        int shift = 0;
        while (!(mask >> shift & 1u)) ++shift;
        const int dc = static_cast<int>((d & mask) >> shift), sc = static_cast<int>((s & mask) >> shift);
        out |= static_cast<uint32_t>(rule(dc, sc, a)) << shift & mask;
    }
    return out;
}

TEST(ExtBltsFormat, CodesShiftsAndWidthsComeFromTheSurface) {
    struct Row {
        const char* name;
        PixelFormat format;
        int code;
        uint16_t redShift, redWidth, greenShift, greenWidth, blueShift, blueWidth;
    };
    // The code is the bit count for most layouts, but 565 and 555 get codes of their own, an
    // unknown 16-bit layout stays 16, and 8 bits gives 0. The 8-bit row also shows what empty
    // masks produce: shift 31 and width 1.
    const Row rows[] = {
        {"32-bit", kXrgb, 32, 16, 8, 8, 8, 0, 8},
        {"565", k565, 565, 11, 5, 5, 6, 0, 5},
        {"555", k555, 555, 10, 5, 5, 5, 0, 5},
        {"another 16-bit layout", {16, 0x000Fu, 0x00F0u, 0x0F00u}, 16, 0, 4, 4, 4, 8, 4},
        {"24-bit", k24, 24, 16, 8, 8, 8, 0, 8},
        {"8-bit", {8, 0, 0, 0}, 0, 31, 1, 31, 1, 31, 1},
    };
    for (const Row& r : rows) {
        auto s = Surface(2, 2, r.format);
        const ExtBlts e(s.get());
        EXPECT_EQ(e.format, r.code) << r.name;
        EXPECT_EQ(e.redShift, r.redShift) << r.name;
        EXPECT_EQ(e.redWidth, r.redWidth) << r.name;
        EXPECT_EQ(e.greenShift, r.greenShift) << r.name;
        EXPECT_EQ(e.greenWidth, r.greenWidth) << r.name;
        EXPECT_EQ(e.blueShift, r.blueShift) << r.name;
        EXPECT_EQ(e.blueWidth, r.blueWidth) << r.name;
    }
    // As an int this mask is negative, and shifting it right keeps its sign bit, so counting until
    // the mask becomes zero would not end. The width has to stop at 32.
    uint16_t shift = 0, width = 0;
    ExtBlts::GetMaskShiftAndWidth(static_cast<int>(0xFFFFFFFFu), shift, width);
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(width, 32);
}

TEST(ExtBltsFormat, MakeColorPacksIntoTheFormat) {
    struct Row {
        const char* name;
        PixelFormat format;
        int r, g, b;
        int expected;
    };
    // Each channel keeps its highest bits. In the mixed 565 row, 0x80 >> 3 is 16, 0x40 >> 2 is 16
    // and 0x20 >> 3 is 4. White in 555 is 0x7FFF because the unused top bit stays clear.
    const Row rows[] = {
        {"white, 32-bit", kXrgb, 255, 255, 255, 0xFFFFFF},
        {"white, 565", k565, 255, 255, 255, 0xFFFF},
        {"white, 555", k555, 255, 255, 255, 0x7FFF},
        {"the view's fill, 32-bit", kXrgb, 8, 8, 8, 0x080808},
        {"mixed, 565", k565, 0x80, 0x40, 0x20, 16 << 11 | 16 << 5 | 4},
    };
    for (const Row& r : rows) {
        auto s = Surface(1, 1, r.format);
        EXPECT_EQ(ExtBlts(s.get()).MakeColor(r.r, r.g, r.b), r.expected) << r.name;
    }
}

TEST(ExtBltsAlpha, SinglePixelsOf32Bits) {
    struct Row {
        const char* name;
        uint32_t dst, src;
        int alpha;
        uint32_t expected;
    };
    // Half way, red goes from 0x20 toward 0xA0: 32 + 128 x 128 / 256 = 96, or 0x60. Blue falls
    // from 0x60 toward 0 and lands on 0x30. Even the highest alpha stops short of the source: 255
    // x 255 / 256 is 254, hence 0xFEFEFE. The key test looks at the colour bits alone, so a set
    // top byte does not make black visible.
    const Row rows[] = {
        {"half way", 0x204060, 0xA08000, 128, 0x606030},
        {"black with a set top byte is the key", 0x204060, 0xFF000000, 255, 0x204060},
        {"alpha above 255 is 255", 0x000000, 0xFFFFFF, 1000, 0xFEFEFE},
        {"alpha below 0 is 0", 0x123456, 0xFFFFFF, -7, 0x123456},
        {"darker source rounds down", 0x0000FF, 0x000001, 128, 0x000080},
        {"the top byte stays the destination's", 0xAB204060, 0x00A08000, 128, 0xAB606030},
    };
    for (const Row& r : rows) {
        // A 3 x 3 destination with the blend in its middle leaves neighbours on each side to show
        // a stray write.
        auto dst = Surface(3, 3, kXrgb, r.dst);
        auto src = Surface(1, 1, kXrgb, r.src);
        ExtBlts e(dst.get());
        EXPECT_EQ(e.AlphaBlt(1, 1, dst.get(), src.get(), Rect{0, 0, 1, 1}, r.alpha), 0) << r.name;
        EXPECT_EQ(At(*dst, 1, 1), r.expected) << r.name;
        EXPECT_EQ(At(*dst, 0, 1), r.dst) << r.name << ": left of it";
        EXPECT_EQ(At(*dst, 2, 2), r.dst) << r.name << ": below it";
    }
}

// Rows long and short, so that the wide loops and the tails both run, at
// alphas the game uses and at the ends, against the channel formula.
TEST(ExtBltsAlpha, RowsMatchTheChannelFormulaInEveryFormat) {
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 random(7);
    struct Case {
        const char* name;
        PixelFormat format;
    };
    for (const Case& c : {Case{"32-bit", kXrgb}, Case{"565", k565}, Case{"555", k555}, Case{"24-bit", k24},
                          Case{"another 16-bit layout", {16, 0x000Fu, 0x00F0u, 0x0F00u}}}) {
        // Random pixels are limited to the colour bits, because Channelwise returns 0 for the
        // others and the comparison would fail on them.
        const uint32_t all = c.format.redMask | c.format.greenMask | c.format.blueMask;
        // These two layouts blend two pixels at a time, with slightly different rounding. For d =
        // 10, s = 20, a = 127, Plain gives 10 + 4 = 14, while Paired gives 10 + 74 x 127 / 256 -
        // 31 = 10 + 36 - 31 = 15. The bias of 64 keeps the difference positive even for a 6-bit
        // green falling from 63 to 0.
        const bool paired = c.format == k565 || c.format == k555;
        for (int width : {1, 2, 3, 7, 8, 9, 16, 17, 33}) {
            for (int alpha : {0, 1, 12, 48, 100, 127, 128, 130, 175, 254, 255}) {
                // Two columns wider than the source, so that one untouched pixel remains on each
                // side of the row.
                auto dst = Surface(width + 2, 2, c.format);
                auto src = Surface(width, 1, c.format);
                for (int x = 0; x < width + 2; ++x) dst->Buffer->Set(x, 1, random() & all);
                // Puts a black key pixel at columns 3, 8, 13 and so on. Column 3 is the right half
                // of its pair and column 8 the left half, so the wider rows cover a key on either
                // side.
                for (int x = 0; x < width; ++x) src->Buffer->Set(x, 0, x % 5 == 3 ? 0 : random() & all);
                // A full copy, because the blend overwrites the destination that the formula needs
                // as input.
                const PixelBuffer before = *dst->Buffer;
                ExtBlts e(dst.get());
                e.AlphaBlt(1, 1, dst.get(), src.get(), Rect{0, 0, width, 1}, alpha);
                for (int x = 0; x < width; ++x) {
                    const uint32_t d = before.Get(x + 1, 1), s = src->Buffer->Get(x, 0);
                    // Pairs count from the left of the row; an odd last pixel is single.
                    const bool single = !paired || (x == width - 1 && width % 2 == 1);
                    // The key is tested before the formula: a black source keeps d exactly,
                    // whatever the alpha.
                    const uint32_t expected = s == 0 ? d : Channelwise(d, s, c.format, single ? Plain : Paired, alpha);
                    ASSERT_EQ(At(*dst, x + 1, 1), expected)
                        << c.name << ", width " << width << ", alpha " << alpha << ", pixel " << x;
                }
                EXPECT_EQ(At(*dst, 0, 1), before.Get(0, 1)) << c.name;
                EXPECT_EQ(At(*dst, width + 1, 1), before.Get(width + 1, 1)) << c.name;
            }
        }
    }
}

TEST(ExtBltsAlpha, A565PairWithOneBlackSourceWritesOnlyTheOther) {
    auto dst = Surface(2, 1, k565, 0x1234);
    auto src = Surface(2, 1, k565);
    src->Buffer->Set(0, 0, 0xFFFF);  // the lower pixel of the word; the upper stays black
    ExtBlts e(dst.get());
    e.AlphaBlt(0, 0, dst.get(), src.get(), Rect{0, 0, 2, 1}, 200);
    // Only a change is asked for here, as the row test checks the blended values. What matters is
    // that the neighbour in the same word is not pulled toward black.
    EXPECT_NE(At(*dst, 0, 0), 0x1234u);
    EXPECT_EQ(At(*dst, 1, 0), 0x1234u);
}

// The blends on views clip to both sides: a 4 x 4 white source onto an
// 8 x 8 view, each edge in turn; a pixel changes exactly where the source
// lands inside the view.
TEST(ExtBltsViews, BlendsAreClippedAtEachEdge) {
    struct Row {
        const char* name;
        int x, y;
        Rect from;
    };
    // At x = -2 the source's columns 2 and 3 land on view columns 0 and 1, and the rest is cut
    // off. At y = 7 only the source's first row is drawn. The last row asks for source columns 2
    // to 5, of which 2 and 3 exist.
    const Row rows[] = {
        {"inside", 2, 2, {0, 0, 4, 4}},
        {"past the left edge", -2, 1, {0, 0, 4, 4}},
        {"past the right edge", 6, 1, {0, 0, 4, 4}},
        {"past the top edge", 1, -3, {0, 0, 4, 4}},
        {"past the bottom edge", 1, 7, {0, 0, 4, 4}},
        {"wholly outside", 9, 0, {0, 0, 4, 4}},
        {"source rectangle past the source", 0, 0, {2, 2, 6, 6}},
    };
    for (PixelFormat format : {kXrgb, k565}) {
        for (const Row& r : rows) {
            for (int half = 0; half < 2; ++half) {
                auto dst = Surface(8, 8, format);
                // White over a black view: both blends give a nonzero result wherever they write,
                // so "not 0" is enough to detect coverage.
                auto src = Surface(4, 4, format, format.bits == 16 ? 0xFFFF : 0xFFFFFF);
                ExtBlts e(dst.get());
                if (half)
                    e.HalfBlend(dst->View(), r.x, r.y, src->View(), r.from);
                else
                    e.AlphaBlend(dst->View(), r.x, r.y, src->View(), r.from, 255);
                // The requested rectangle cut down to the 4 x 4 pixels that the source has.
                const Rect inSource{std::max(r.from.left, 0), std::max(r.from.top, 0), std::min(r.from.right, 4),
                                    std::min(r.from.bottom, 4)};
                for (int y = 0; y < 8; ++y) {
                    for (int x = 0; x < 8; ++x) {
                        // Maps the view pixel back to the source pixel that would land on it; the
                        // view's own edges need no test, since the loops stay inside it.
                        const int sx = x - r.x + r.from.left, sy = y - r.y + r.from.top;
                        const bool covered =
                            sx >= inSource.left && sx < inSource.right && sy >= inSource.top && sy < inSource.bottom;
                        EXPECT_EQ(At(*dst, x, y) != 0, covered)
                            << r.name << (half ? ", half" : ", alpha") << ", " << format.bits << " bits, at (" << x
                            << ", " << y << ")";
                    }
                }
            }
        }
    }
}

TEST(ExtBltsHalf, EveryChannelIsTheSumOfHalves) {
    struct Row {
        const char* name;
        PixelFormat format;
        uint32_t dst, src, expected;
    };
    // Each side is halved before the sum, so the lost low bits are not made up: 3 and 1 give 1 + 0
    // = 1, not 2. In 565, white on white becomes 15 + 15 = 30 for red and blue and 31 + 31 = 62
    // for green, which packs to 0xF7DE.
    const Row rows[] = {
        {"32-bit", kXrgb, 0x010101, 0x808080, 0x404040},
        {"32-bit, odd channels round down", kXrgb, 0x030303, 0x010101, 0x010101},
        {"32-bit, black is the key", kXrgb, 0x102030, 0xFF000000, 0x102030},
        {"565", k565, 0xFFFF, 0xFFFF, 0xF7DE},
        {"565, black is the key", k565, 0x1234, 0, 0x1234},
        {"555", k555, 0x7FFF, 0x0421, 0x3DEF},
        {"24-bit", k24, 0xFFFFFF, 0x020202, 0x808080},
    };
    for (const Row& r : rows) {
        // Width 1 runs a lone pixel; width 9 runs a longer row with an odd pixel at its end.
        for (int width : {1, 9}) {
            auto dst = Surface(width, 1, r.format, r.dst);
            auto src = Surface(width, 1, r.format, r.src);
            ExtBlts e(dst.get());
            EXPECT_EQ(e.HalfBlendBlt(0, 0, dst.get(), src.get(), Rect{0, 0, width, 1}), 0);
            for (int x = 0; x < width; ++x) EXPECT_EQ(At(*dst, x, 0), r.expected) << r.name << ", pixel " << x;
        }
    }
}

// Whatever refuses the blend leaves every pixel as it was.
TEST(ExtBltsRefusals, NothingChangesWhenALockOrTheFormatRefuses) {
    struct Row {
        const char* name;
        int x, y;
        Rect from;
        bool onto16Bits;  // the destination is not in the detected format
        bool ontoItself;
    };
    // Unlike the blends on views above, these surface forms do not clip: a rectangle that sticks
    // out on either side is refused whole, including the part that would have fitted.
    const Row rows[] = {
        {"destination past the right edge", 6, 0, {0, 0, 4, 4}, false, false},
        {"destination above the top", 0, -1, {0, 0, 4, 4}, false, false},
        {"source rectangle outside the source", 0, 0, {2, 2, 6, 6}, false, false},
        {"empty source rectangle", 0, 0, {2, 2, 2, 4}, false, false},
        {"inverted source rectangle", 0, 0, {3, 0, 1, 4}, false, false},
        {"landing point where the end overflows", 2147483640, 0, {0, 0, 4, 4}, false, false},
        {"a surface of another pixel size", 0, 0, {0, 0, 4, 4}, true, false},
        {"a surface onto itself", 0, 0, {0, 0, 4, 4}, false, true},
    };
    for (const Row& r : rows) {
        auto screen = Surface(8, 8, kXrgb, 0x102030);
        auto other = Surface(8, 8, k565, 0x1234);
        auto src = Surface(4, 4, kXrgb, 0xFFFFFF);
        // The format is taken from the 32-bit screen, so drawing onto the 565 surface is a
        // mismatch.
        ExtBlts e(screen.get());
        TDx_DrawSurface* dst = r.onto16Bits ? other.get() : screen.get();
        TDx_DrawSurface* from = r.ontoItself ? dst : src.get();
        const PixelBuffer before = *dst->Buffer;
        // A refused blend returns 0, the same as a completed one, so the return value does not
        // tell a caller whether anything was drawn.
        EXPECT_EQ(e.AlphaBlt(r.x, r.y, dst, from, r.from, 255), 0) << r.name;
        EXPECT_EQ(e.HalfBlendBlt(r.x, r.y, dst, from, r.from), 0) << r.name;
        EXPECT_EQ(dst->Buffer->pixels, before.pixels) << r.name;
        // A refusal may come after one surface is already locked, so both are checked for a lock
        // left behind.
        EXPECT_FALSE(dst->Locked) << r.name;
        EXPECT_FALSE(src->Locked) << r.name;
    }
}

TEST(ExtBltsTint, CornersFadeTowardTheColour) {
    struct Row {
        const char* name;
        uint8_t corner;
        int amount;
        int x, y;           // screen point
        uint32_t expected;  // on black, colour 0xAA0000
    };
    // The squares are 120 pixels wide and start at column 9 or 509 and row 8 or 188. Strength is
    // the distance from the diagonal times amount x 0.02125: at the top left corner, 120 x 2.125 =
    // 255, and 0xAA x 255 / 256 gives 169, or 0xA9. At (69, 68) the offsets add up to 120, the
    // distance is 0 and nothing is tinted. Column 130 lies past the square's last column, 128.
    const Row rows[] = {
        {"top left at its screen corner", 1, 100, 9, 8, 0xA90000},
        {"top left on its diagonal", 1, 100, 9 + 60, 8 + 60, 0},
        {"top left, amount above 100 is 100", 1, 500, 9, 8, 0xA90000},
        {"top left at amount 50", 1, 50, 9, 8, 0x540000},              // trunc(120 x 1.0625) = 127
        {"top right at its screen corner", 2, 100, 628, 8, 0xA70000},  // j - i = 119: f = 252
        {"top right on its diagonal", 2, 100, 509, 8, 0},
        {"bottom left at its screen corner", 3, 100, 9, 307, 0xA70000},
        {"bottom right at its screen corner", 4, 100, 628, 307, 0xA60000},  // 118: f = 250
        {"bottom right on its diagonal", 4, 100, 569, 248, 0},
        {"outside every square", 1, 100, 130, 8, 0},
    };
    for (const Row& r : rows) {
        auto screen = Surface(640, 480, kXrgb);
        ExtBlts e(screen.get());
        EXPECT_EQ(e.TintScreen(screen.get(), r.corner, r.amount, 0xAA0000), 0) << r.name;
        EXPECT_EQ(At(*screen, r.x, r.y), r.expected) << r.name;
        EXPECT_FALSE(screen->Locked) << r.name;
    }
}

// Every pixel of every square against the gradient's formula, on a
// background of many colours with set top bytes, which the tint keeps.
TEST(ExtBltsTint, EveryPixelFollowsTheGradient) {
    std::mt19937 random(11);
    // Both row loops where the processor has the wide one.
    const bool wideHere = morvane::gfx::detail::wideVectors;
    for (const bool wide : {false, true}) {
        // The wide loop is not forced on where the processor lacks it.
        if (wide && !wideHere) continue;
        morvane::gfx::detail::wideVectors = wide;
        for (int amount : {1, 37, 100}) {
            for (uint8_t corner = 1; corner <= 4; ++corner) {
                auto screen = Surface(640, 480, kXrgb);
                for (int y = 0; y < 480; ++y)
                    for (int x = 0; x < 640; ++x) screen->Buffer->Set(x, y, static_cast<uint32_t>(random()));
                const PixelBuffer before = *screen->Buffer;
                ExtBlts e(screen.get());
                e.TintScreen(screen.get(), corner, amount, 0x3366CC);
                const float k = static_cast<float>(amount) * 0.02125f;
                const int left = corner % 2 ? 9 : 509, top = corner <= 2 ? 8 : 188;
                int changed = 0;
                for (int y = 0; y < 480; ++y) {
                    for (int x = 0; x < 640; ++x) {
                        const uint32_t d = before.Get(x, y);
                        const int i = y - top, j = x - left;
                        int distance = -1;
                        if (i >= 0 && j >= 0 && i < 120 && j < 120) {
                            if (corner == 1 && i + j < 120) distance = 120 - i - j;
                            if (corner == 2 && j > i) distance = j - i;
                            if (corner == 3 && j < i) distance = i - j;
                            if (corner == 4 && i + j > 120) distance = i + j - 120;
                        }
                        uint32_t expected = d;
                        if (distance >= 0) {
                            const int f = static_cast<int>(static_cast<float>(distance) * k);
                            expected = (d & 0xFF000000u) | Channelwise(d, 0x3366CC, kXrgb, Plain, f);
                        }
                        changed += screen->Buffer->Get(x, y) != d;
                        ASSERT_EQ(screen->Buffer->Get(x, y), expected)
                            << "corner " << int{corner} << ", amount " << amount << ", at (" << x << ", " << y << ")";
                    }
                }
                EXPECT_GT(changed, 0) << "corner " << int{corner} << ", amount " << amount;
            }
        }
    }
    morvane::gfx::detail::wideVectors = wideHere;
}

TEST(ExtBltsTint, NoAmountAnotherCornerOrAnotherFormatChangesNothing) {
    auto screen = Surface(640, 480, kXrgb, 0x102030);
    auto small = Surface(640, 480, k565, 0x1234);
    const PixelBuffer before = *screen->Buffer;
    ExtBlts e(screen.get());
    EXPECT_EQ(e.TintScreen(screen.get(), 1, 0, 0xAA0000), -1);
    EXPECT_EQ(e.TintScreen(screen.get(), 5, 100, 0xAA0000), 0);
    EXPECT_EQ(e.TintScreen(screen.get(), 0, 100, 0xAA0000), 0);
    EXPECT_EQ(screen->Buffer->pixels, before.pixels);

    const PixelBuffer before16 = *small->Buffer;
    ExtBlts e16(small.get());
    EXPECT_EQ(e16.TintScreen(small.get(), 1, 100, 0xAA0000), 0);
    EXPECT_EQ(small->Buffer->pixels, before16.pixels);
    EXPECT_FALSE(small->Locked);

    // A surface too small for the corner refuses the lock.
    auto tiny = Surface(64, 64, kXrgb);
    EXPECT_EQ(e.TintScreen(tiny.get(), 1, 100, 0xAA0000), 0);
    EXPECT_EQ(At(*tiny, 9, 8), 0u);
}

TEST(ExtBltsReadPixel, ThreeLowBytesAndNeverPastThePixel) {
    auto screen = Surface(4, 4, kXrgb, 0x11223344);
    ExtBlts e(screen.get());
    EXPECT_EQ(e.ReadPixel(3, 3, screen.get()), 0x223344);
    EXPECT_EQ(e.ReadPixel(4, 0, screen.get()), 0);
    EXPECT_EQ(e.ReadPixel(-1, 0, screen.get()), 0);
    EXPECT_FALSE(screen->Locked);
    // The last pixel of a 16-bit buffer has only two bytes to read.
    auto small = Surface(3, 1, k565, 0xBEEF);
    EXPECT_EQ(e.ReadPixel(2, 0, small.get()), 0xBEEF);
}

}  // namespace
