// Presenting a frame against SDL_UpdateTexture of the same frame, timed side
// by side in every iteration so that a busy machine slows both alike. The
// present's own work is the pass into the kept frame and the texture; the
// software renderer's draw of the texture onto the window is SDL's, paid by
// any present through it, and is timed on a window of the bench's own so
// that it can be told apart.

#include <SDL.h>
#include <benchmark/benchmark.h>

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
// draws in and in two it may be given; and a part of it, which the present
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
    // SDL's side: a window, renderer and streaming texture like the host's.
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 480, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480)
                            : nullptr;
    if (texture == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const gfx::PixelBuffer primary = Filled(source);
    gfx::PixelBuffer frame(640, 480, gfx::kFormatXrgb32);
    host::FrameCopy copy;
    copy.Into(frame, primary, source.rect);

    Clock::duration present{}, update{}, draw{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        host.Present(primary, source.rect);
        const auto t1 = Clock::now();
        SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), frame.stride);
        const auto t2 = Clock::now();
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        const auto t3 = Clock::now();
        present += t1 - t0;
        update += t2 - t1;
        draw += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["present_us"] = Micros(present) / n;
    state.counters["update_us"] = Micros(update) / n;
    state.counters["sdl_draw_us"] = Micros(draw) / n;
    // The present against the upload alone: whole, and without SDL's draw.
    state.counters["ratio"] = Micros(present) / Micros(update);
    state.counters["ratio_own"] = (Micros(present) - Micros(draw)) / Micros(update);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

}  // namespace

BENCHMARK(BM_PresentAgainstUpdateTexture)->DenseRange(0, static_cast<int>(std::size(kSources)) - 1);

int main(int argc, char** argv) { return morvane::bench::RunBenchmarks(argc, argv); }
