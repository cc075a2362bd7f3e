#include "runtime/host/FrameCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "runtime/gfx/SurfaceView.h"
#include "tests/runtime/gfx/WithEachLoopWidth.h"

namespace morvane::host {
namespace {

using gfx::Expansion;
using gfx::PixelBuffer;
using gfx::PixelFormat;
using gfx::Rect;

struct ExpansionGuard {
    ~ExpansionGuard() { gfx::SetExpansion(Expansion::Replicate); }
};

// The kept frame as a previous present left it: nothing of it may survive.
PixelBuffer StaleFrame() {
    PixelBuffer frame(640, 480, gfx::kFormatXrgb32);
    frame.Fill(0, 0, 640, 480, 0xDEADBEEF);
    return frame;
}

uint32_t Reference(uint32_t value, const PixelFormat& format) {
    return gfx::FromColorRef(gfx::ToColorRef(value, format), gfx::kFormatXrgb32);
}

// A buffer of the format whose pixels run through a spread of values, so
// that every byte of a pixel takes many values.
PixelBuffer Spread(int w, int h, const PixelFormat& format) {
    PixelBuffer b(w, h, format);
    uint32_t v = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            b.Set(x, y, format.bits == 16 ? (y * w + x) & 0xFFFF : v);
        }
    return b;
}

// Every pixel converts as the colour would take it, whatever the format and
// the expansion; for 16 bits that is every value there is.
TEST(FrameCopy, ConvertsEachPixelThroughTheColour) {
    struct Case {
        const char* name;
        PixelFormat format;
        Expansion mode;
    };
    const Case cases[] = {
        {"565_replicated", gfx::kFormatRgb565, Expansion::Replicate},
        {"565_shifted", gfx::kFormatRgb565, Expansion::Shift},
        {"555", PixelFormat{16, 0x7C00, 0x03E0, 0x001F}, Expansion::Replicate},
        {"bgr24", gfx::kFormatBgr24, Expansion::Replicate},
        {"xbgr32", PixelFormat{32, 0x000000FF, 0x0000FF00, 0x00FF0000}, Expansion::Replicate},
        {"10_bit_channels", PixelFormat{32, 0x3FF00000, 0x000FFC00, 0x000003FF}, Expansion::Shift},
    };
    ExpansionGuard guard;
    FrameCopy copy;  // one copier for all: each format and mode must replace the last
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::SetExpansion(c.mode);
        const PixelBuffer source = Spread(256, 256, c.format);
        PixelBuffer frame = StaleFrame();
        copy.Into(frame, source, Rect{0, 0, 256, 256});
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(frame.Get(x, y), Reference(source.Get(x, y), c.format)) << x << "," << y;
        EXPECT_EQ(frame.Get(256, 0), 0u);
        EXPECT_EQ(frame.Get(0, 256), 0u);
    }
}

// What lands where: the rectangle's corner at (0, 0), at most 640 by 480 of
// it, black around it, and the frame's own format copied raw, top byte and
// all.
TEST(FrameCopy, PlacesTheRectangleAndBlacksTheRest) {
    struct Probe {
        int x, y;
        uint32_t want;
    };
    struct Case {
        const char* name;
        int width, height;
        PixelFormat format;
        Rect rect;
        std::vector<Probe> probes;
    };
    // Each source pixel is worth its own position, so a probe shows where it came from.
    auto at = [](int x, int y) { return 0xAB000000u | static_cast<uint32_t>(y) << 12 | static_cast<uint32_t>(x); };
    const Case cases[] = {
        {"primary_from_row_20",
         640,
         500,
         gfx::kFormatXrgb32,
         Rect{0, 20, 640, 500},
         {{0, 0, at(0, 20)}, {639, 479, at(639, 499)}}},
        {"offset_part",
         300,
         200,
         gfx::kFormatXrgb32,
         Rect{10, 5, 110, 55},
         {{0, 0, at(10, 5)}, {99, 49, at(109, 54)}, {100, 0, 0}, {0, 50, 0}, {639, 479, 0}}},
        {"larger_than_the_frame", 700, 520, gfx::kFormatXrgb32, Rect{0, 0, 700, 520}, {{639, 479, at(639, 479)}}},
        {"empty", 64, 64, gfx::kFormatXrgb32, Rect{5, 5, 5, 5}, {{0, 0, 0}, {639, 479, 0}}},
        {"converted_part",
         64,
         64,
         gfx::kFormatRgb565,
         Rect{0, 0, 32, 16},
         {{31, 15, 0x00FFFFFF}, {32, 0, 0}, {0, 16, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer source(c.width, c.height, c.format);
        if (c.format == gfx::kFormatXrgb32) {
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) source.Set(x, y, at(x, y));
        } else {
            source.Fill(0, 0, c.width, c.height, 0xFFFF);
        }
        PixelBuffer frame = StaleFrame();
        FrameCopy().Into(frame, source, c.rect);
        for (const Probe& p : c.probes) EXPECT_EQ(frame.Get(p.x, p.y), p.want) << p.x << "," << p.y;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) ASSERT_NE(frame.Get(x, y), 0xDEADBEEFu) << "stale at " << x << "," << y;
    }
}

// The texture filled in the same pass holds the frame row for row at its
// own pitch, black rows and converted ones alike, and nothing past each row.
TEST(FrameCopy, MirrorsEveryRowAtItsPitch) {
    struct Case {
        const char* name;
        PixelFormat format;
        Rect rect;
    };
    const Case cases[] = {
        {"raw_part", gfx::kFormatXrgb32, Rect{3, 7, 203, 107}},
        {"raw_narrow", gfx::kFormatXrgb32, Rect{1, 1, 6, 4}},
        {"raw_past_the_widest_steps", gfx::kFormatXrgb32, Rect{7, 2, 44, 50}},
        {"raw_whole", gfx::kFormatXrgb32, Rect{0, 0, 640, 480}},
        {"converted_whole", gfx::kFormatRgb565, Rect{0, 0, 640, 480}},
        {"empty", gfx::kFormatXrgb32, Rect{0, 0, 0, 0}},
    };
    constexpr int kPitch = 640 * 4 + 68;
    gfx::WithEachLoopWidth([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const PixelBuffer source = Spread(640, 480, c.format);
            PixelBuffer frame = StaleFrame();
            std::vector<uint8_t> texture(static_cast<size_t>(kPitch) * 480, 0x5A);
            FrameCopy().Into(frame, source, c.rect, texture.data(), kPitch);
            for (int y = 0; y < 480; ++y) {
                const uint8_t* row = texture.data() + static_cast<size_t>(y) * kPitch;
                ASSERT_EQ(std::memcmp(row, frame.Row(y), 640 * 4), 0) << "row " << y;
                for (int x = 640 * 4; x < kPitch; ++x) ASSERT_EQ(row[x], 0x5A) << "row " << y << " padding " << x;
            }
        }
    });
}

// The rows go many pixels a step where the processor allows, the rest one
// by one: both give the colour of every pixel (the frame's own format raw),
// in either expansion, for rectangles of every width and place, the
// source's last row and column included, where a step reading past the row
// would run off the buffer; and black wherever the rectangle does not reach.
TEST(FrameCopy, WideAndNarrowRowsAgree) {
    struct Case {
        const char* name;
        PixelFormat format;
        Expansion mode;
    };
    const Case cases[] = {
        {"xrgb_raw", gfx::kFormatXrgb32, Expansion::Replicate},
        {"bgr24", gfx::kFormatBgr24, Expansion::Replicate},
        {"565_replicated", gfx::kFormatRgb565, Expansion::Replicate},
        {"565_shifted", gfx::kFormatRgb565, Expansion::Shift},
    };
    ExpansionGuard guard;
    const std::vector<uint8_t> black(640 * 4, 0);
    std::mt19937 random(24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::SetExpansion(c.mode);
        const bool raw = c.format == gfx::kFormatXrgb32;
        const PixelBuffer source = Spread(203, 61, c.format);
        for (int round = 0; round < 100; ++round) {
            const int left = static_cast<int>(random() % 203), top = static_cast<int>(random() % 61);
            const Rect rect{left, top, left + 1 + static_cast<int>(random() % (203 - left)),
                            top + 1 + static_cast<int>(random() % (61 - top))};
            SCOPED_TRACE(testing::Message() << rect.left << "," << rect.top << " to " << rect.right << ","
                                            << rect.bottom);
            gfx::WithEachLoopWidth([&] {
                PixelBuffer frame = StaleFrame();
                FrameCopy().Into(frame, source, rect);
                for (int y = 0; y < rect.Height(); ++y) {
                    for (int x = 0; x < rect.Width(); ++x) {
                        const uint32_t v = source.Get(rect.left + x, rect.top + y);
                        ASSERT_EQ(frame.Get(x, y), raw ? v : Reference(v, c.format)) << "at " << x << "," << y;
                    }
                    const size_t covered = static_cast<size_t>(rect.Width()) * 4;
                    ASSERT_EQ(std::memcmp(frame.Row(y) + covered, black.data(), black.size() - covered), 0) << y;
                }
                for (int y = rect.Height(); y < 480; ++y)
                    ASSERT_EQ(std::memcmp(frame.Row(y), black.data(), black.size()), 0) << "row " << y;
            });
        }
    }
}

// An expansion switched between two frames of the same format is seen.
TEST(FrameCopy, FollowsTheExpansionBetweenFrames) {
    ExpansionGuard guard;
    PixelBuffer source(1, 1, gfx::kFormatRgb565);
    source.Set(0, 0, 0x001F);  // full blue
    FrameCopy copy;
    PixelBuffer frame = StaleFrame();
    copy.Into(frame, source, Rect{0, 0, 1, 1});
    EXPECT_EQ(frame.Get(0, 0), 0x0000FFu);
    gfx::SetExpansion(Expansion::Shift);
    copy.Into(frame, source, Rect{0, 0, 1, 1});
    EXPECT_EQ(frame.Get(0, 0), 0x0000F8u);
}

}  // namespace
}  // namespace morvane::host
