// Blitters and the present path against memcpy and SDL's own blitters doing
// the same work in the same run.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/gfx/Copy.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/Stretch.h"
#include "runtime/host/SdlHost.h"

namespace {

using namespace morvane;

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

SDL_Surface* SurfaceOf(gfx::PixelBuffer& b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(b.pixels.data(), b.width, b.height, 32, b.stride,
                                                        SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    return s;
}

void SetPixelsProcessed(benchmark::State& state, int w, int h) {
    state.SetItemsProcessed(state.iterations() * w * h);
    state.SetBytesProcessed(state.iterations() * w * h * 4);
}

void BM_CopyUnkeyed(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const gfx::PixelBuffer src = Source(w, h);
    gfx::PixelBuffer dst(w, h, gfx::kFormatXrgb32);
    for (auto _ : state) {
        gfx::Copy(dst, 0, 0, src, gfx::Bounds(src));
        benchmark::DoNotOptimize(dst.pixels.data());
    }
    SetPixelsProcessed(state, w, h);
}

void BM_CopyKeyed(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const gfx::PixelBuffer src = Source(w, h);
    gfx::PixelBuffer dst(w, h, gfx::kFormatXrgb32);
    for (auto _ : state) {
        gfx::Copy(dst, 0, 0, src, gfx::Bounds(src), gfx::ColorKey{0, 0});
        benchmark::DoNotOptimize(dst.pixels.data());
    }
    SetPixelsProcessed(state, w, h);
}

void BM_Memcpy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const gfx::PixelBuffer src = Source(w, h);
    gfx::PixelBuffer dst(w, h, gfx::kFormatXrgb32);
    for (auto _ : state) {
        std::memcpy(dst.pixels.data(), src.pixels.data(), src.pixels.size());
        benchmark::DoNotOptimize(dst.pixels.data());
    }
    SetPixelsProcessed(state, w, h);
}

void BM_SdlBlit(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const bool keyed = state.range(2) != 0;
    gfx::PixelBuffer src = Source(w, h);
    gfx::PixelBuffer dst(w, h, gfx::kFormatXrgb32);
    SDL_Surface* s = SurfaceOf(src);
    SDL_Surface* d = SurfaceOf(dst);
    if (keyed) SDL_SetColorKey(s, SDL_TRUE, 0);
    for (auto _ : state) {
        SDL_BlitSurface(s, nullptr, d, nullptr);
        benchmark::DoNotOptimize(dst.pixels.data());
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    SetPixelsProcessed(state, w, h);
}

// 64 by 64 onto 128 by 128: every destination pixel sampled.
void BM_Stretch(benchmark::State& state) {
    const bool mirrored = state.range(0) != 0;
    const gfx::PixelBuffer src = Source(64, 64);
    gfx::PixelBuffer dst(128, 128, gfx::kFormatXrgb32);
    gfx::StretchOptions options;
    options.mirrorX = mirrored;
    for (auto _ : state) {
        gfx::Stretch(dst, gfx::Bounds(dst), src, gfx::Bounds(src), options, gfx::Bounds(dst));
        benchmark::DoNotOptimize(dst.pixels.data());
    }
    SetPixelsProcessed(state, 128, 128);
}

void BM_SdlBlitScaled(benchmark::State& state) {
    gfx::PixelBuffer src = Source(64, 64);
    gfx::PixelBuffer dst(128, 128, gfx::kFormatXrgb32);
    SDL_Surface* s = SurfaceOf(src);
    SDL_Surface* d = SurfaceOf(dst);
    for (auto _ : state) {
        SDL_BlitScaled(s, nullptr, d, nullptr);
        benchmark::DoNotOptimize(dst.pixels.data());
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    SetPixelsProcessed(state, 128, 128);
}

// The whole present under the dummy driver: the copy into the frame, the
// texture upload and the software renderer's draw.
void BM_Present(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::SdlHost host(host::SdlHost::Options{});
    if (!host.Ok()) {
        state.SkipWithError(host.Error().c_str());
        return;
    }
    // The game's 640 by 500 primary surface, shown from row 20.
    const gfx::PixelBuffer primary = Source(640, 500);
    for (auto _ : state) host.Present(primary, gfx::Rect{0, 20, 640, 500});
    SetPixelsProcessed(state, 640, 480);
}

// The upload alone, as the present does it.
void BM_SdlUpdateTexture(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 480, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    const gfx::PixelBuffer frame = Source(640, 480);
    for (auto _ : state) SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), frame.stride);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    SetPixelsProcessed(state, 640, 480);
}

}  // namespace

BENCHMARK(BM_CopyUnkeyed)->Args({64, 64})->Args({640, 480});
BENCHMARK(BM_Memcpy)->Args({64, 64})->Args({640, 480});
BENCHMARK(BM_SdlBlit)->Args({64, 64, 0})->Args({640, 480, 0});
BENCHMARK(BM_CopyKeyed)->Args({64, 64})->Args({640, 480});
BENCHMARK(BM_SdlBlit)->Args({64, 64, 1})->Args({640, 480, 1});
BENCHMARK(BM_Stretch)->Arg(0)->Arg(1);
BENCHMARK(BM_SdlBlitScaled);
BENCHMARK(BM_Present);
BENCHMARK(BM_Memcpy)->Args({640, 480})->Name("BM_Memcpy_frame");
BENCHMARK(BM_SdlUpdateTexture);

BENCHMARK_MAIN();
