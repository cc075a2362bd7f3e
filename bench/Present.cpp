// Presenting a frame against SDL presenting the same frame, timed side by
// side in every iteration so that a busy machine slows both alike, each
// figure the best of the run. Two comparisons of equal work:
// - own: the present's own pass (the texture locked, the kept frame and
//   the texture filled, unlocked, as the host does it) against
//   SDL_UpdateTexture of the same 640 by 480 frame into a texture of the
//   same kind;
// - whole: the host's present against SDL_UpdateTexture, SDL_RenderCopy and
//   SDL_RenderPresent of that frame. The dummy driver's software renderer
//   draws the texture onto the window on the CPU, which a GPU renderer
//   does not, so both sides carry that draw.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "bench/Machine.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/host/FrameCopy.h"
#include "runtime/host/SdlHost.h"

namespace {

using namespace morvane;
using Clock = std::chrono::steady_clock;

struct Source {
    const char* name;
    int width, height;
    gfx::PixelFormat format;
    gfx::Rect rect;
};

// The game's 640 by 500 primary surface, shown from row 20, in the format it
// draws in; the same in the two other formats the present converts, which
// the game's surfaces never have (its display is always 32-bit) but a
// buffer handed to the host may; and a part of it, which the present
// surrounds with black.
constexpr Source kSources[] = {
    {"xrgb_primary", 640, 500, gfx::kFormatXrgb32, {0, 20, 640, 500}},
    {"rgb565_primary", 640, 500, gfx::kFormatRgb565, {0, 20, 640, 500}},
    {"bgr24_primary", 640, 500, gfx::kFormatBgr24, {0, 20, 640, 500}},
    {"xrgb_part", 640, 500, gfx::kFormatXrgb32, {100, 100, 420, 340}},
};

gfx::PixelBuffer Filled(const Source& s) {
    gfx::PixelBuffer b(s.width, s.height, s.format);
    uint32_t v = 12345;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            v = v * 1103515245 + 12345;
            b.Set(x, y, v);
        }
    return b;
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_PresentAgainstUpdateTexture(benchmark::State& state) {
    const Source& source = kSources[state.range(0)];
    state.SetLabel(source.name);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::SdlHost host(host::SdlHost::Options{});
    if (!host.Ok()) {
        state.SkipWithError(host.Error().c_str());
        return;
    }
    // SDL's side: a window, renderer and streaming texture like the host's,
    // and a second texture for the present's own pass.
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 480, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    const auto streaming = [renderer] {
        return renderer != nullptr
                   ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480)
                   : nullptr;
    };
    SDL_Texture* texture = streaming();
    SDL_Texture* ownTexture = streaming();
    if (texture == nullptr || ownTexture == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const gfx::PixelBuffer primary = Filled(source);
    gfx::PixelBuffer frame(640, 480, gfx::kFormatXrgb32);
    host::FrameCopy copy;
    copy.Into(frame, primary, source.rect);
    gfx::PixelBuffer kept(640, 480, gfx::kFormatXrgb32);
    host::FrameCopy ownCopy;

    Clock::duration present = Clock::duration::max(), own = present, update = present, sdlPresent = present;
    Clock::duration draw = present;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        host.Present(primary, source.rect);
        const auto t1 = Clock::now();
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(ownTexture, nullptr, &pixels, &pitch) == 0) {
            ownCopy.Into(kept, primary, source.rect, static_cast<uint8_t*>(pixels), pitch);
            SDL_UnlockTexture(ownTexture);
        }
        const auto t2 = Clock::now();
        SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), frame.stride);
        const auto t3 = Clock::now();
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        const auto t4 = Clock::now();
        present = std::min(present, t1 - t0);
        own = std::min(own, t2 - t1);
        update = std::min(update, t3 - t2);
        draw = std::min(draw, t4 - t3);
        sdlPresent = std::min(sdlPresent, t4 - t2);
    }
    state.counters["own_us"] = Micros(own);
    state.counters["update_us"] = Micros(update);
    state.counters["own/update"] = Micros(own) / Micros(update);
    state.counters["present_us"] = Micros(present);
    state.counters["sdl_present_us"] = Micros(sdlPresent);
    state.counters["present/sdl"] = Micros(present) / Micros(sdlPresent);
    state.counters["sdl_draw_us"] = Micros(draw);
    SDL_DestroyTexture(ownTexture);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

}  // namespace

BENCHMARK(BM_PresentAgainstUpdateTexture)->DenseRange(0, static_cast<int>(std::size(kSources)) - 1);

int main(int argc, char** argv) { return morvane::bench::RunBenchmarks(argc, argv); }
