/*
 * Drives the DirectDraw-style surfaces in memory and checks pixels, return values and the code
 * each call leaves in LastResult. A draw object must be created first; surfaces are then made from
 * it, and a primary surface also becomes the buffer that the shared Display presents. Blits, locks
 * and device contexts work on the surface's Buffer, which the tests read directly. The Display is
 * one instance for the whole process, so the fixture resets it before and after each test.
 */
#include "runtime/dx/TDx_DrawSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/dx/DxResult.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_Draw.h"
#include "runtime/dx/TDx_DrawClipper.h"
#include "runtime/legacy/Display.h"
#include "tests/support/OffscreenSurface.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::gfx::PixelBuffer;
using morvane::gfx::Rect;
using morvane::legacy::Display;
namespace dx = morvane::dx;

class DirectDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes before Create, so the draw object starts from a display with no primary left
        // by another test.
        Display::Instance().Reset();
        draw.Create();
    }
    void TearDown() override { Display::Instance().Reset(); }

    std::unique_ptr<TDx_DrawSurface> Offscreen(uint32_t width, uint32_t height) {
        auto surface = morvane::test::OffscreenSurface(draw, static_cast<int>(width), static_cast<int>(height));
        EXPECT_TRUE(surface->Created);
        return surface;
    }

    std::unique_ptr<TDx_DrawSurface> Primary() {
        // No width or height is given: a primary takes its size from the display mode, as the 500
        // and 480 row cases show. The description and caps are locals, so they are valid only
        // until this helper returns.
        TDDSurfaceDesc desc(nullptr);
        TDDSCaps caps(nullptr);
        caps.caps = kCapsPrimary | kCapsVideoMemory;
        desc.caps = &caps;
        desc.flags = 0x21;
        auto surface = std::make_unique<TDx_DrawSurface>(nullptr);
        EXPECT_TRUE(surface->Create(&desc, &draw));
        return surface;
    }

    static std::vector<uint32_t> Pixels(const TDx_DrawSurface& s, int y) {
        std::vector<uint32_t> out;
        for (int x = 0; x < s.Buffer->width; ++x) out.push_back(s.Buffer->Get(x, y));
        return out;
    }

    TDx_Draw draw{nullptr};
};

TEST_F(DirectDrawTest, PrimaryBufferIsWhatTheDisplayPresents) {
    auto primary = Primary();
    EXPECT_EQ(primary->Buffer->width, 640);
    // 480 game rows plus 20 caption rows make 500; the full-screen primary further down has just
    // the 480.
    EXPECT_EQ(primary->Buffer->height, 500) << "windowed: 20 rows stand for the caption";
    EXPECT_EQ(Display::Instance().Primary(), primary->Buffer);
    EXPECT_FALSE(Display::Instance().FullScreen());
    primary->Destroy();
    EXPECT_EQ(Display::Instance().Primary(), nullptr);

    EXPECT_TRUE(draw.SetCooperativeLevel(nullptr, 0x13));
    auto full = Primary();
    EXPECT_EQ(full->Buffer->height, 480);
    EXPECT_TRUE(Display::Instance().FullScreen());
    // The object full is still alive here, yet the display must already have let go of its buffer.
    draw.Create();  // made again: surfaces made before must be made again
    EXPECT_EQ(Display::Instance().Primary(), nullptr);

    TDx_Draw fresh(nullptr);
    EXPECT_FALSE(fresh.SetCooperativeLevel(nullptr, 0));
    EXPECT_EQ(fresh.LastResult, dx::kNotCreated);
}

TEST_F(DirectDrawTest, CreateChecksTheDescription) {
    struct Row {
        const char* name;
        uint32_t flags;
        uint32_t width;
        uint32_t height;
        bool withDraw;
        uint32_t code;
    };
    // The last two rows hit different limits. A 16385 by 1 surface needs only 65,540 bytes at 4
    // bytes a pixel, so its width is what is refused. An 8192 by 8193 surface has smaller sides
    // but needs 268,468,224 bytes, just over 256 MiB.
    const Row rows[] = {
        {"two by two", kDescWidth | kDescHeight, 2, 2, true, dx::kOk},
        {"no width flag", kDescHeight, 2, 2, true, dx::kInvalidArgument},
        {"zero height", kDescWidth | kDescHeight, 2, 0, true, dx::kInvalidArgument},
        {"no draw object", kDescWidth | kDescHeight, 2, 2, false, dx::kInvalidArgument},
        {"too wide", kDescWidth | kDescHeight, 16385, 1, true, dx::kOutOfMemory},
        {"too many bytes", kDescWidth | kDescHeight, 8192, 8193, true, dx::kOutOfMemory},
    };
    for (const Row& row : rows) {
        TDDSurfaceDesc desc(nullptr);
        desc.flags = row.flags;
        desc.width = row.width;
        desc.height = row.height;
        TDx_DrawSurface surface(nullptr);
        EXPECT_EQ(surface.Create(&desc, row.withDraw ? &draw : nullptr), row.code == dx::kOk) << row.name;
        EXPECT_EQ(surface.LastResult, row.code) << row.name;
        EXPECT_EQ(surface.Created, row.code == dx::kOk) << row.name;
    }
}

TEST_F(DirectDrawTest, FastBlitResultCodes) {
    struct Row {
        const char* name;
        // The source is passed as the owning pointer so that a row can destroy or replace it; an
        // empty function leaves both surfaces as made.
        std::function<void(TDx_DrawSurface& dst, std::unique_ptr<TDx_DrawSurface>& src)> arrange;
        int x;
        int y;
        Rect srcRect;
        uint32_t flags;
        uint32_t code;
    };
    // Declared outside the loop, so it outlives each destination surface it is attached to.
    TDx_DrawClipper clipper(nullptr);
    clipper.Create(&draw);
    // Each failing row breaks one rule and keeps the others, so its code can come only from that
    // rule. For example, x = 5 with a 4-pixel source ends at 9 on an 8-pixel surface. At x =
    // 2147483647, adding the width in 32-bit signed arithmetic would overflow, so the bounds test
    // has to avoid that sum.
    const Row rows[] = {
        {"copies", nullptr, 4, 4, {0, 0, 4, 4}, 0, dx::kOk},
        {"no source", [](auto&, auto& src) { src.reset(); }, 0, 0, {0, 0, 4, 4}, 0, dx::kNotCreated},
        {"clipper attached",
         [&](auto& dst, auto&) { dst.SetClipper(&clipper); },
         0,
         0,
         {0, 0, 4, 4},
         0,
         dx::kClipperAttached},
        {"source locked",
         [](auto&, auto& src) {
             TDDSurfaceDesc d(nullptr);
             src->Lock(nullptr, &d, 0, nullptr);
         },
         0,
         0,
         {0, 0, 4, 4},
         0,
         dx::kSurfaceBusy},
        {"formats differ",
         [](auto&, auto& src) { src->Buffer = std::make_shared<PixelBuffer>(4, 4, morvane::gfx::kFormatRgb565); },
         0,
         0,
         {0, 0, 4, 4},
         0,
         dx::kFormatsDiffer},
        {"source rectangle outside", nullptr, 0, 0, {0, 0, 5, 4}, 0, dx::kOutsideSurface},
        {"one pixel past the right edge", nullptr, 5, 0, {0, 0, 4, 4}, 0, dx::kOutsideSurface},
        {"above the top", nullptr, 0, -1, {0, 0, 4, 4}, 0, dx::kOutsideSurface},
        {"far past the edge without overflow", nullptr, 2147483647, 0, {0, 0, 4, 4}, 0, dx::kOutsideSurface},
        {"source key asked for but not set", nullptr, 0, 0, {0, 0, 4, 4}, kBltFastSourceKey, dx::kNoColorKey},
    };
    for (const Row& row : rows) {
        // New surfaces for each row keep a lock, clipper or replaced buffer from reaching the next
        // one.
        auto dst = Offscreen(8, 8);
        auto src = Offscreen(4, 4);
        src->Buffer->Fill(0, 0, 4, 4, 0x123456);
        if (row.arrange) row.arrange(*dst, src);
        EXPECT_EQ(dst->BltFast(row.x, row.y, src.get(), &row.srcRect, row.flags), row.code == dx::kOk) << row.name;
        EXPECT_EQ(dst->LastResult, row.code) << row.name;
        // The probes match where a blit would land: (4, 4) for the successful row, (0, 0) for
        // those aimed at the origin or one row above it, and (7, 0) for the one starting at x = 5.
        const bool copied = dst->Buffer->Get(4, 4) == 0x123456 || dst->Buffer->Get(0, 0) == 0x123456 ||
                            dst->Buffer->Get(7, 0) == 0x123456;
        EXPECT_EQ(copied, row.code == dx::kOk) << row.name << ": a refused blit copies nothing";
    }
}

TEST_F(DirectDrawTest, ColourKeyedBlitsSkipTheKeyRange) {
    auto src = Offscreen(4, 1);
    // The value 1 is almost black but lies outside the key range 0 to 0, so it must be copied; the
    // two zeros must be skipped.
    const uint32_t pixels[] = {0, 1, 0xFF0000, 0};
    for (int x = 0; x < 4; ++x) src->Buffer->Set(x, 0, pixels[x]);
    TDDColorKey key(nullptr);  // {0, 0}: black is transparent
    EXPECT_FALSE(src->SetColorKey(0, &key)) << "only the source-blit key";
    EXPECT_EQ(src->LastResult, dx::kInvalidArgument);
    ASSERT_TRUE(src->SetColorKey(kColorKeySourceBlt, &key));

    struct Row {
        const char* name;
        std::function<bool(TDx_DrawSurface& dst)> blit;
        std::vector<uint32_t> row;
    };
    TDDBltFX mirror(nullptr);
    mirror.effects = TDDBltFX::kMirrorLeftRight;
    const Rect whole{0, 0, 4, 1};
    // Every destination starts filled with 7, so a 7 in the expected row marks a pixel the key
    // skipped. Mirroring turns the source into 0, 0xFF0000, 1, 0 before the zeros are skipped. At
    // double width each source pixel covers two destination pixels, and the key applies to both.
    const Row rows[] = {
        {"fast, keyed",
         [&](auto& d) { return d.BltFast(0, 0, src.get(), nullptr, kBltFastSourceKey); },
         {7, 1, 0xFF0000, 7}},
        {"fast, unkeyed", [&](auto& d) { return d.BltFast(0, 0, src.get(), nullptr, 0); }, {0, 1, 0xFF0000, 0}},
        {"stretched, keyed and mirrored",
         [&](auto& d) { return d.Blt(&whole, src.get(), &whole, kBltSourceKey | kBltEffects | kBltWait, &mirror); },
         {7, 0xFF0000, 1, 7}},
        {"stretched to twice the width, keyed",
         [&](auto& d) {
             const Rect wide{0, 0, 8, 1};
             return d.Blt(&wide, src.get(), nullptr, kBltSourceKey, nullptr);
         },
         {7, 7, 1, 1, 0xFF0000, 0xFF0000, 7, 7}},
    };
    for (const Row& row : rows) {
        // The expected row sets the width of the destination, 4 or 8, so both sides compare at
        // equal length.
        auto dst = Offscreen(static_cast<uint32_t>(row.row.size()), 1);
        dst->Buffer->Fill(0, 0, 8, 1, 7);
        EXPECT_TRUE(row.blit(*dst)) << row.name;
        EXPECT_EQ(Pixels(*dst, 0), row.row) << row.name;
    }

    auto dst = Offscreen(4, 1);
    src->SetColorKey(kColorKeySourceBlt, nullptr);  // a null key clears it
    // Asking for a keyed blit without a key is an error, not a plain copy.
    EXPECT_FALSE(dst->Blt(nullptr, src.get(), nullptr, kBltSourceKey, nullptr));
    EXPECT_EQ(dst->LastResult, dx::kNoColorKey);
}

TEST_F(DirectDrawTest, BlitsOntoAClippedPrimaryStayInTheClientArea) {
    auto primary = Primary();
    TDDBltFX fill(nullptr);
    fill.fillColor = 0xABCDEF;
    EXPECT_FALSE(primary->Blt(nullptr, nullptr, nullptr, kBltColorFill, nullptr));
    EXPECT_EQ(primary->LastResult, dx::kInvalidArgument) << "a fill needs its effects record";
    // Starts left of the surface and runs past its right edge. The same rectangle is refused
    // without a clipper and cut to fit with one.
    const Rect beyond{-10, 0, 700, 500};
    EXPECT_FALSE(primary->Blt(&beyond, nullptr, nullptr, kBltColorFill, &fill));
    EXPECT_EQ(primary->LastResult, dx::kOutsideSurface) << "no clipper: the rectangle must fit";

    TDx_DrawClipper clipper(nullptr);
    ASSERT_TRUE(clipper.Create(&draw));
    ASSERT_TRUE(primary->SetClipper(&clipper));
    // Clears the mark left by earlier work, so that Dirty() below can be true only because of the
    // clipped fill.
    Display::Instance().TakeDirty();
    EXPECT_TRUE(primary->Blt(&beyond, nullptr, nullptr, kBltColorFill, &fill));
    // The rectangle includes rows 0 to 19, but the clipper limits drawing to the client area,
    // which begins at row 20 and ends at the last pixel, (639, 499).
    EXPECT_EQ(primary->Buffer->Get(0, 19), 0u) << "caption rows untouched";
    EXPECT_EQ(primary->Buffer->Get(0, 20), 0xABCDEFu);
    EXPECT_EQ(primary->Buffer->Get(639, 499), 0xABCDEFu);
    EXPECT_TRUE(Display::Instance().Dirty());
    auto src = Offscreen(4, 4);
    // The 4 by 4 source would fit at (0, 20), so the refusal comes from the clipper alone: BltFast
    // does not clip.
    EXPECT_FALSE(primary->BltFast(0, 20, src.get(), nullptr, 0));
    EXPECT_EQ(primary->LastResult, dx::kClipperAttached);
}

TEST_F(DirectDrawTest, LockAndDeviceContextsExcludeEachOther) {
    auto surface = Offscreen(8, 4);
    TDDSurfaceDesc desc(nullptr);
    const Rect cell{2, 1, 4, 3};
    EXPECT_FALSE(surface->Unlock(nullptr));
    EXPECT_EQ(surface->LastResult, dx::kNotLocked);
    const Rect outside{6, 0, 9, 1};
    // A refused lock must leave the surface unlocked, or the valid lock that follows would report
    // busy.
    EXPECT_FALSE(surface->Lock(&outside, &desc, 0, nullptr));
    EXPECT_EQ(surface->LastResult, dx::kOutsideSurface);
    ASSERT_TRUE(surface->Lock(&cell, &desc, 0, nullptr));
    // The description covers the whole surface even when only a cell is locked: width 8, and a
    // pitch of 8 * 4 = 32 bytes.
    EXPECT_EQ(desc.width, 8u);
    EXPECT_EQ(desc.pitch, 32u);
    EXPECT_EQ(desc.pixelFormat->bitCount, 32u);
    EXPECT_EQ(desc.raw->pixelFormat.redMask, 0xFF0000u);
    // The address is that of the cell's first pixel: one row of 32 bytes plus 2 pixels of 4 bytes,
    // 40 bytes into the buffer. A caller steps down the cell by adding the pitch.
    EXPECT_EQ(desc.raw->surface, surface->Buffer->pixels.data() + 32 + 2 * 4);
    EXPECT_FALSE(surface->Lock(nullptr, &desc, 0, nullptr));
    EXPECT_EQ(surface->LastResult, dx::kSurfaceBusy);
    HDC dc = nullptr;
    EXPECT_FALSE(surface->GetDC(&dc));
    EXPECT_EQ(surface->LastResult, dx::kSurfaceBusy);
    ASSERT_TRUE(surface->Unlock(nullptr));

    ASSERT_TRUE(surface->GetDC(&dc));
    EXPECT_NE(dc, nullptr);
    HDC second = nullptr;
    EXPECT_FALSE(surface->GetDC(&second));
    EXPECT_EQ(surface->LastResult, dx::kSurfaceBusy);
    // A handle that was not given out is refused and the real one stays held, so releasing dc
    // afterwards still succeeds.
    EXPECT_FALSE(surface->ReleaseDC(reinterpret_cast<HDC>(uintptr_t{999})));
    EXPECT_EQ(surface->LastResult, dx::kInvalidArgument);
    EXPECT_TRUE(surface->ReleaseDC(dc));
    // Getting a context again shows that the release really freed the surface.
    EXPECT_TRUE(surface->GetDC(&dc));
    EXPECT_TRUE(surface->ReleaseDC(dc));
}

TEST_F(DirectDrawTest, SavesA32BitBitmapAndNeverOverwrites) {
    morvane::test::TempFolder folder;
    auto surface = Offscreen(2, 2);
    surface->Buffer->Set(0, 0, 0x112233);  // top left
    surface->Buffer->Set(1, 1, 0xAABBCC);  // bottom right
    const std::string path = folder.PathOf("shot.bmp");
    ASSERT_TRUE(surface->SaveToFile(&draw, path.c_str()));
    const std::string bytes = folder.Read("shot.bmp");
    // 54 header bytes plus 2 * 2 pixels of 4 bytes make 70. This is asserted first because the
    // checks below index into the bytes.
    ASSERT_EQ(bytes.size(), 70u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 70);
    EXPECT_EQ(static_cast<uint8_t>(bytes[10]), 54);
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 32);
    // Bottom row first, blue green red 0.
    EXPECT_EQ(bytes.substr(54, 8), std::string("\0\0\0\0\xCC\xBB\xAA\0", 8));
    EXPECT_EQ(bytes.substr(62, 8), std::string("\x33\x22\x11\0\0\0\0\0", 8));

    // Changing the picture first means that an overwrite would alter the file and fail the
    // comparison below.
    surface->Buffer->Fill(0, 0, 2, 2, 0xFFFFFF);
    EXPECT_FALSE(surface->SaveToFile(&draw, path.c_str()));
    EXPECT_EQ(surface->LastResult, dx::kGenericFailure);
    EXPECT_EQ(folder.Read("shot.bmp"), bytes) << "the existing file is untouched";
    EXPECT_FALSE(surface->SaveToFile(nullptr, folder.PathOf("other.bmp").c_str()));
    EXPECT_EQ(surface->LastResult, dx::kInvalidArgument);
    EXPECT_FALSE(surface->SaveToFile(&draw, folder.PathOf("no/such/folder.bmp").c_str()));
    EXPECT_EQ(surface->LastResult, dx::kGenericFailure);
}

}  // namespace
