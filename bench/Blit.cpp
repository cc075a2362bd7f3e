// Blitters and the present path beside SDL's own blitters and a plain
// vector copy doing the same work on the same pixels in the same run, so
// that ratios, not times, are what is read. Run it once as it is and once
// with GLIBC_TUNABLES=glibc.cpu.x86_rep_movsb_threshold=100000000: the C
// library's copy changes strategy with block size, ours must not care.
//
// Sprites are drawn the way the game draws them: from a sprite-sized
// surface into the 640 by 480 frame (argument "into" 1), or onto a surface
// of their own size (0), where whole rows lie end to end as one block.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bench/Machine.h"
#include "bench/Versus.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_Draw.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/Copy.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/Stretch.h"
#include "runtime/gfx/SurfaceView.h"
#include "runtime/host/SdlHost.h"
#include "tests/support/OffscreenSurface.h"

namespace {

using namespace morvane;
using bench::Versus;

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
// Where a sprite lands in the frame: off every alignment that matters.
constexpr int kSpriteX = 101;
constexpr int kSpriteY = 57;

// A sprite-like source: a quarter of its pixels are the key colour 0.
gfx::PixelBuffer Source(int w, int h) {
    gfx::PixelBuffer b(w, h, gfx::kFormatXrgb32);
    uint32_t v = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            v = v * 1103515245 + 12345;
            b.Set(x, y, (v >> 16) % 4 == 0 ? 0 : v | 1);
        }
    return b;
}

// The game's pixel format, 0x00RRGGBB in 32 bits, is SDL's RGB888.
SDL_Surface* SurfaceOf(gfx::PixelBuffer& b) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(b.pixels.data(), b.width, b.height, 32, b.stride, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    return s;
}

// A sprite copy: source, destination and where it lands.
struct Scene {
    explicit Scene(const benchmark::State& state)
        : size(static_cast<int>(state.range(0))),
          keyed(state.range(1) != 0),
          into(state.range(2) != 0),
          src(Source(size, size)),
          dst(into ? kFrameWidth : size, into ? kFrameHeight : size, gfx::kFormatXrgb32),
          x(into ? kSpriteX : 0),
          y(into ? kSpriteY : 0),
          from(SurfaceOf(src)),
          to(SurfaceOf(dst)) {
        if (keyed) SDL_SetColorKey(from, SDL_TRUE, 0);
    }
    ~Scene() {
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int size;
    bool keyed;
    bool into;
    gfx::PixelBuffer src;
    gfx::PixelBuffer dst;
    int x, y;
    SDL_Surface* from;
    SDL_Surface* to;
};

// Our copy against SDL_BlitSurface, keyed through SDL_SetColorKey.
void BM_CopyVsSdl(benchmark::State& state) {
    Scene s(state);
    const std::optional<gfx::ColorKey> key = s.keyed ? std::optional<gfx::ColorKey>{gfx::ColorKey{0, 0}} : std::nullopt;
    const gfx::SurfaceView to = gfx::View(s.dst);
    const gfx::ConstSurfaceView from = gfx::View(s.src);
    Versus(
        state, s.size * s.size, [&] { gfx::Copy(to, s.x, s.y, from, gfx::Bounds(s.src), key); },
        [&] {
            SDL_Rect at{s.x, s.y, s.size, s.size};
            SDL_BlitSurface(s.from, nullptr, s.to, &at);
        });
}

void BM_FillVsSdl(benchmark::State& state) {
    Scene s(state);
    const gfx::SurfaceView to = gfx::View(s.dst);
    Versus(
        state, s.size * s.size,
        [&] {
            gfx::Fill(to, gfx::Rect{s.x, s.y, s.x + s.size, s.y + s.size}, 0x00123456);
        },
        [&] {
            SDL_Rect at{s.x, s.y, s.size, s.size};
            SDL_FillRect(s.to, &at, 0x00123456);
        });
}

// A sprite scaled to twice its side into the frame, every destination
// pixel sampled, against SDL_BlitScaled (nearest sampling too).
void BM_StretchVsSdl(benchmark::State& state) {
    Scene s(state);
    const gfx::Rect to{s.x, s.y, s.x + 2 * s.size, s.y + 2 * s.size};
    const gfx::StretchOptions options;
    Versus(
        state, 4 * s.size * s.size,
        [&] { gfx::Stretch(gfx::View(s.dst), to, gfx::View(s.src), gfx::Bounds(s.src), options); },
        [&] {
            SDL_Rect at{s.x, s.y, 2 * s.size, 2 * s.size};
            SDL_BlitScaled(s.from, nullptr, s.to, &at);
        });
}

// The game's mirrored blit: a sprite flipped left to right at its own size,
// keyed or not, against SDL_BlitScaled at the same size, which SDL cannot
// mirror and so only copies.
void BM_MirrorVsSdl(benchmark::State& state) {
    Scene s(state);
    const gfx::Rect to{s.x, s.y, s.x + s.size, s.y + s.size};
    gfx::StretchOptions options;
    options.mirrorX = true;
    if (s.keyed) options.key = gfx::ColorKey{0, 0};
    Versus(
        state, s.size * s.size,
        [&] { gfx::Stretch(gfx::View(s.dst), to, gfx::View(s.src), gfx::Bounds(s.src), options); },
        [&] {
            SDL_Rect at{s.x, s.y, s.size, s.size};
            SDL_BlitScaled(s.from, nullptr, s.to, &at);
        });
}

// The same sprite copies through the surfaces the game draws with, flags,
// checks and all: BltFast, and Blt mirrored (argument "mirrored" 1, against
// SDL's plain blit, which cannot mirror), against SDL_BlitSurface on the
// same pixels.
void BM_SurfaceBltVsSdl(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const bool keyed = state.range(1) != 0;
    const bool mirrored = state.range(2) != 0;
    TDx_Draw draw(nullptr);
    draw.Create();
    auto frame = test::OffscreenSurface(draw, kFrameWidth, kFrameHeight);
    auto sprite = test::OffscreenSurface(draw, size, size);
    *sprite->Buffer = Source(size, size);
    TDDColorKey key(nullptr);
    sprite->SetColorKey(kColorKeySourceBlt, &key);
    SDL_Surface* from = SurfaceOf(*sprite->Buffer);
    SDL_Surface* to = SurfaceOf(*frame->Buffer);
    if (keyed) SDL_SetColorKey(from, SDL_TRUE, 0);
    TDDBltFX fx(nullptr);
    fx.effects = TDDBltFX::kMirrorLeftRight;
    const gfx::Rect whole{0, 0, size, size};
    const gfx::Rect at{kSpriteX, kSpriteY, kSpriteX + size, kSpriteY + size};
    const auto ours = [&] {
        if (mirrored)
            frame->Blt(&at, sprite.get(), &whole, kBltEffects | (keyed ? kBltSourceKey : 0), &fx);
        else
            frame->BltFast(kSpriteX, kSpriteY, sprite.get(), &whole, keyed ? kBltFastSourceKey : 0);
    };
    Versus(state, size * size, ours, [&] {
        SDL_Rect place{kSpriteX, kSpriteY, size, size};
        SDL_BlitSurface(from, nullptr, to, &place);
    });
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

// A character's sheet mirrored whole into the cache beside it, as it is
// remade whenever the sheet changes (eleven 68 x 84 frames side by side),
// against SDL copying the same sheet, which it cannot mirror.
void BM_MirroredSheetVsSdl(benchmark::State& state) {
    constexpr int kWidth = 68 * 11, kHeight = 84;
    TDx_Draw draw(nullptr);
    draw.Create();
    auto sheet = test::OffscreenSurface(draw, kWidth, kHeight);
    auto mirror = test::OffscreenSurface(draw, kWidth, kHeight);
    *sheet->Buffer = Source(kWidth, kHeight);
    SDL_Surface* from = SurfaceOf(*sheet->Buffer);
    SDL_Surface* to = SurfaceOf(*mirror->Buffer);
    TDDBltFX fx(nullptr);
    fx.effects = TDDBltFX::kMirrorLeftRight;
    Versus(
        state, kWidth * kHeight, [&] { mirror->Blt(nullptr, sheet.get(), nullptr, kBltWait | kBltEffects, &fx); },
        [&] { SDL_BlitSurface(from, nullptr, to, nullptr); });
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

// A whole frame onto another: ours against the C library's copy, a plain
// vector loop as what a fast copy of this many bytes costs, and SDL.
void CopyFrame(gfx::PixelBuffer& d, const gfx::PixelBuffer& s) {
    gfx::Copy(gfx::View(d), 0, 0, gfx::View(s), gfx::Bounds(s));
}

void VectorLoop(gfx::PixelBuffer& d, const gfx::PixelBuffer& s) {
    const size_t n = s.pixels.size();
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= n; i += 64) {
        const auto* from = reinterpret_cast<const __m128i*>(s.pixels.data() + i);
        auto* to = reinterpret_cast<__m128i*>(d.pixels.data() + i);
        const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
        const __m128i c = _mm_loadu_si128(from + 2), e = _mm_loadu_si128(from + 3);
        _mm_storeu_si128(to, a);
        _mm_storeu_si128(to + 1, b);
        _mm_storeu_si128(to + 2, c);
        _mm_storeu_si128(to + 3, e);
    }
#endif
    for (; i < n; ++i) d.pixels[i] = s.pixels[i];
}

void BM_FrameVs(benchmark::State& state) {
    gfx::PixelBuffer src = Source(kFrameWidth, kFrameHeight);
    gfx::PixelBuffer dst(kFrameWidth, kFrameHeight, gfx::kFormatXrgb32);
    SDL_Surface* from = SurfaceOf(src);
    SDL_Surface* to = SurfaceOf(dst);
    const auto ours = [&] { CopyFrame(dst, src); };
    switch (state.range(0)) {
        case 0:
            Versus(state, kFrameWidth * kFrameHeight, ours,
                   [&] { std::memcpy(dst.pixels.data(), src.pixels.data(), src.pixels.size()); });
            break;
        case 1:
            Versus(state, kFrameWidth * kFrameHeight, ours, [&] { VectorLoop(dst, src); });
            break;
        default:
            Versus(state, kFrameWidth * kFrameHeight, ours, [&] { SDL_BlitSurface(from, nullptr, to, nullptr); });
            break;
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

// The whole present under the dummy driver (the pass into the kept frame
// and the texture, and the software renderer's draw of the texture onto
// the window) against SDL presenting the same frame: SDL_UpdateTexture,
// SDL_RenderCopy and SDL_RenderPresent on a window, renderer and texture
// like the host's. bench/Present.cpp splits off the present's own pass.
void BM_PresentVsSdl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::SdlHost host(host::SdlHost::Options{});
    if (!host.Ok()) {
        state.SkipWithError(host.Error().c_str());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 480, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480)
                            : nullptr;
    if (texture == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // The game's 640 by 500 primary surface, shown from row 20, and the
    // frame it makes.
    const gfx::PixelBuffer primary = Source(640, 500);
    gfx::PixelBuffer frame(640, 480, gfx::kFormatXrgb32);
    gfx::Copy(frame, 0, 0, primary, gfx::Rect{0, 20, 640, 500});
    Versus(
        state, 640 * 480,
        [&] {
            host.Present(primary, gfx::Rect{0, 20, 640, 500});
        },
        [&] {
            SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), frame.stride);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        });
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

// Sprite sides, keyed or not, into the frame or onto their own size.
void SpriteArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "keyed", "into"});
    for (int into : {1, 0})
        for (int keyed : {0, 1})
            for (int side : {8, 32, 64, 128}) b->Args({side, keyed, into});
}

void SurfaceArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "keyed", "mirrored"});
    for (int mirrored : {0, 1})
        for (int keyed : {0, 1})
            for (int side : {8, 32, 64, 128}) b->Args({side, keyed, mirrored});
}

void IntoFrameArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "keyed", "into"});
    for (int side : {8, 32, 64, 128}) b->Args({side, 0, 1});
}

void KeyedIntoFrameArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "keyed", "into"});
    for (int keyed : {0, 1})
        for (int side : {8, 32, 64, 128}) b->Args({side, keyed, 1});
}

}  // namespace

BENCHMARK(BM_CopyVsSdl)->Apply(SpriteArgs);
BENCHMARK(BM_SurfaceBltVsSdl)->Apply(SurfaceArgs);
BENCHMARK(BM_MirroredSheetVsSdl);
BENCHMARK(BM_FillVsSdl)->Apply(IntoFrameArgs);
BENCHMARK(BM_StretchVsSdl)->Apply(IntoFrameArgs);
BENCHMARK(BM_MirrorVsSdl)->Apply(KeyedIntoFrameArgs);
// Against memcpy (0), a plain vector loop (1) and SDL_BlitSurface (2).
BENCHMARK(BM_FrameVs)->ArgName("against")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_PresentVsSdl);

int main(int argc, char** argv) { return morvane::bench::RunBenchmarks(argc, argv); }
