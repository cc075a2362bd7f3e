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

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/gfx/Copy.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/Stretch.h"
#include "runtime/gfx/SurfaceView.h"
#include "runtime/host/SdlHost.h"

namespace {

using namespace morvane;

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
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(b.pixels.data(), b.width, b.height, 32, b.stride,
                                                        SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    return s;
}

void SetPixelsProcessed(benchmark::State& state, int w, int h) {
    state.SetItemsProcessed(state.iterations() * w * h);
    state.SetBytesProcessed(state.iterations() * w * h * 4);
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
          y(into ? kSpriteY : 0) {}

    int size;
    bool keyed;
    bool into;
    gfx::PixelBuffer src;
    gfx::PixelBuffer dst;
    int x, y;
};

void BM_Copy(benchmark::State& state) {
    Scene s(state);
    const std::optional<gfx::ColorKey> key =
        s.keyed ? std::optional<gfx::ColorKey>{gfx::ColorKey{0, 0}} : std::nullopt;
    const gfx::SurfaceView to = gfx::View(s.dst);
    const gfx::ConstSurfaceView from = gfx::View(s.src);
    for (auto _ : state) {
        gfx::Copy(to, s.x, s.y, from, gfx::Bounds(s.src), key);
        benchmark::DoNotOptimize(s.dst.pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state, s.size, s.size);
}

void BM_SdlBlit(benchmark::State& state) {
    Scene s(state);
    SDL_Surface* from = SurfaceOf(s.src);
    SDL_Surface* to = SurfaceOf(s.dst);
    if (s.keyed) SDL_SetColorKey(from, SDL_TRUE, 0);
    for (auto _ : state) {
        SDL_Rect at{s.x, s.y, s.size, s.size};
        SDL_BlitSurface(from, nullptr, to, &at);
        benchmark::DoNotOptimize(s.dst.pixels.data());
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    SetPixelsProcessed(state, s.size, s.size);
}

void BM_Fill(benchmark::State& state) {
    Scene s(state);
    const gfx::SurfaceView to = gfx::View(s.dst);
    for (auto _ : state) {
        gfx::Fill(to, gfx::Rect{s.x, s.y, s.x + s.size, s.y + s.size}, 0x00123456);
        benchmark::DoNotOptimize(s.dst.pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state, s.size, s.size);
}

void BM_SdlFillRect(benchmark::State& state) {
    Scene s(state);
    SDL_Surface* to = SurfaceOf(s.dst);
    for (auto _ : state) {
        SDL_Rect at{s.x, s.y, s.size, s.size};
        SDL_FillRect(to, &at, 0x00123456);
        benchmark::DoNotOptimize(s.dst.pixels.data());
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(to);
    SetPixelsProcessed(state, s.size, s.size);
}

// A whole frame onto another: ours, the C library's copy, and a plain
// vector loop as what a fast copy of this many bytes costs.
void CopyFrameWith(benchmark::State& state, void (*copy)(gfx::PixelBuffer&, const gfx::PixelBuffer&)) {
    const gfx::PixelBuffer src = Source(kFrameWidth, kFrameHeight);
    gfx::PixelBuffer dst(kFrameWidth, kFrameHeight, gfx::kFormatXrgb32);
    for (auto _ : state) {
        copy(dst, src);
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state, kFrameWidth, kFrameHeight);
}

void BM_FrameCopy(benchmark::State& state) {
    CopyFrameWith(state, [](gfx::PixelBuffer& d, const gfx::PixelBuffer& s) {
        gfx::Copy(gfx::View(d), 0, 0, gfx::View(s), gfx::Bounds(s));
    });
}

void BM_FrameMemcpy(benchmark::State& state) {
    CopyFrameWith(state, [](gfx::PixelBuffer& d, const gfx::PixelBuffer& s) {
        std::memcpy(d.pixels.data(), s.pixels.data(), s.pixels.size());
    });
}

void BM_FrameVectorLoop(benchmark::State& state) {
    CopyFrameWith(state, [](gfx::PixelBuffer& d, const gfx::PixelBuffer& s) {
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
    });
}

void BM_FrameSdlBlit(benchmark::State& state) {
    gfx::PixelBuffer src = Source(kFrameWidth, kFrameHeight);
    gfx::PixelBuffer dst(kFrameWidth, kFrameHeight, gfx::kFormatXrgb32);
    SDL_Surface* from = SurfaceOf(src);
    SDL_Surface* to = SurfaceOf(dst);
    for (auto _ : state) {
        SDL_BlitSurface(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    SetPixelsProcessed(state, kFrameWidth, kFrameHeight);
}

// A sprite scaled to twice its size into the frame, every destination
// pixel sampled; mirrored as the game mirrors walking sprites.
void BM_Stretch(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const gfx::PixelBuffer src = Source(size, size);
    gfx::PixelBuffer dst(kFrameWidth, kFrameHeight, gfx::kFormatXrgb32);
    gfx::StretchOptions options;
    options.mirrorX = state.range(1) != 0;
    const gfx::Rect to{kSpriteX, kSpriteY, kSpriteX + 2 * size, kSpriteY + 2 * size};
    for (auto _ : state) {
        gfx::Stretch(gfx::View(dst), to, gfx::View(src), gfx::Bounds(src), options);
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state, 2 * size, 2 * size);
}

void BM_SdlBlitScaled(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    gfx::PixelBuffer src = Source(size, size);
    gfx::PixelBuffer dst(kFrameWidth, kFrameHeight, gfx::kFormatXrgb32);
    SDL_Surface* from = SurfaceOf(src);
    SDL_Surface* to = SurfaceOf(dst);
    for (auto _ : state) {
        SDL_Rect at{kSpriteX, kSpriteY, 2 * size, 2 * size};
        SDL_BlitScaled(from, nullptr, to, &at);
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    SetPixelsProcessed(state, 2 * size, 2 * size);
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

// Sprite sides, keyed or not, into the frame or onto their own size; ours
// and SDL's of each side one after the other.
void SpriteArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "keyed", "into"});
    for (int into : {1, 0})
        for (int keyed : {0, 1})
            for (int side : {8, 32, 64, 128}) b->Args({side, keyed, into});
}

void FillArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "keyed", "into"});
    for (int side : {8, 32, 64, 128}) b->Args({side, 0, 1});
}

}  // namespace

BENCHMARK(BM_Copy)->Apply(SpriteArgs);
BENCHMARK(BM_SdlBlit)->Apply(SpriteArgs);
BENCHMARK(BM_Fill)->Apply(FillArgs);
BENCHMARK(BM_SdlFillRect)->Apply(FillArgs);
BENCHMARK(BM_FrameCopy);
BENCHMARK(BM_FrameMemcpy);
BENCHMARK(BM_FrameVectorLoop);
BENCHMARK(BM_FrameSdlBlit);
BENCHMARK(BM_Stretch)->ArgNames({"side", "mirrored"})->Args({32, 0})->Args({64, 0})->Args({64, 1});
BENCHMARK(BM_SdlBlitScaled)->ArgName("side")->Arg(32)->Arg(64);
BENCHMARK(BM_Present);
BENCHMARK(BM_SdlUpdateTexture);

BENCHMARK_MAIN();
