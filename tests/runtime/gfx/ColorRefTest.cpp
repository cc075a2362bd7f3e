/*
 * Checks the conversion between raw pixel values and colours with red in the low byte, in both
 * directions and over whole buffers. Widening a channel depends on the expansion mode, a global
 * setting, so the table case sets it for each row and a guard puts it back.
 */
#include "runtime/gfx/ColorRef.h"

#include <gtest/gtest.h>

namespace morvane::gfx {
namespace {

struct ExpansionGuard {
    // Restores Replicate when the table case ends, so its Shift row cannot affect later cases.
    ~ExpansionGuard() { SetExpansion(Expansion::Replicate); }
};

TEST(ColorRef, ToColorRefTable) {
    struct Row {
        const char* name;
        uint32_t value;
        PixelFormat format;
        Expansion mode;
        uint32_t want;
    };
    // Replicate repeats a channel's bits until eight are filled: 101 becomes 10110110, or 0xB6.
    // Shift leaves the low bits zero, so 16 in five bits gives 0x80, not 0x84.
    static const Row rows[] = {
        {"565 red", 0xF800, kFormatRgb565, Expansion::Replicate, 0x0000FF},
        {"565 green", 0x07E0, kFormatRgb565, Expansion::Replicate, 0x00FF00},
        {"565 blue", 0x001F, kFormatRgb565, Expansion::Replicate, 0xFF0000},
        {"565 grey replicates", 0x8410, kFormatRgb565, Expansion::Replicate, 0x848284},
        {"565 grey shifted", 0x8410, kFormatRgb565, Expansion::Shift, 0x808080},
        {"565 white", 0xFFFF, kFormatRgb565, Expansion::Replicate, 0xFFFFFF},
        {"xrgb32 swaps to BGR", 0x00123456, kFormatXrgb32, Expansion::Replicate, 0x563412},
        {"xrgb32 ignores the top byte", 0xFF123456, kFormatXrgb32, Expansion::Replicate, 0x563412},
        {"1-bit channels are 0 or FF", 0x5, PixelFormat{8, 0x4, 0x2, 0x1}, Expansion::Replicate, 0xFF00FF},
        {"3-bit channel repeats", 0x5, PixelFormat{8, 0x7, 0, 0}, Expansion::Replicate, 0xB6},
        {"10-bit channel keeps the top 8", 0x3FF << 20, PixelFormat{32, 0x3FF00000, 0, 0}, Expansion::Replicate, 0xFF},
        {"no masks", 0xFFFFFFFF, PixelFormat{32, 0, 0, 0}, Expansion::Replicate, 0},
    };
    ExpansionGuard guard;
    for (const Row& r : rows) {
        SetExpansion(r.mode);
        EXPECT_EQ(ToColorRef(r.value, r.format), r.want) << r.name;
    }
}

TEST(ColorRef, FromColorRefTruncates) {
    EXPECT_EQ(FromColorRef(0x848284, kFormatRgb565), 0x8410u);
    // Red 0xD4 >> 3 = 26, green 0xD0 >> 2 = 52 and blue 0xC8 >> 3 = 25 pack to 0xD699.
    EXPECT_EQ(FromColorRef(0xC8D0D4, kFormatRgb565), 0xD699u);
    EXPECT_EQ(FromColorRef(0x563412, kFormatXrgb32), 0x123456u);
    EXPECT_EQ(FromColorRef(0xFFFFFF, kFormatBgr24), 0xFFFFFFu);
    // Every 565 value survives the round trip through a colour.
    for (uint32_t v = 0; v <= 0xFFFF; ++v) ASSERT_EQ(FromColorRef(ToColorRef(v, kFormatRgb565), kFormatRgb565), v);
}

TEST(ColorRef, ConvertIntoRawOrThroughColour) {
    PixelBuffer src(3, 2, kFormatRgb565);
    src.Set(0, 0, 0xF800);
    src.Set(2, 1, 0x8410);
    PixelBuffer same(4, 3, kFormatRgb565);
    // Equal formats keep the raw values, and the destination may be larger than the source.
    ConvertInto(same, src);
    EXPECT_EQ(same.Get(0, 0), 0xF800u);
    EXPECT_EQ(same.Get(2, 1), 0x8410u);

    PixelBuffer wide(4, 3, kFormatXrgb32);
    wide.Set(3, 2, 0x777777);  // outside src: untouched
    ConvertInto(wide, src);
    EXPECT_EQ(wide.Get(0, 0), 0xFF0000u);
    EXPECT_EQ(wide.Get(2, 1), 0x848284u);
    // A zero source pixel converts to zero.
    EXPECT_EQ(wide.Get(1, 0), 0u);
    EXPECT_EQ(wide.Get(3, 2), 0x777777u);
}

}  // namespace
}  // namespace morvane::gfx
