// The software blends and the copies clipped into the map view beside SDL
// doing the same work on the same pixels in the same run, so that ratios,
// not times, are what is read ("theirs/ours" above 1 is ours faster).
//
// SDL's side: a keyed blend is SDL_BlitSurface from a surface with a colour
// key, an alpha modulation and the blend mode "blend"; the half blend is the
// same at alpha 128; the corner tint, which SDL has no gradient for, is a
// solid 120 x 120 surface blended over the same corner; the clipped copies
// are SDL's blits into the frame with its clip rectangle set to the view.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/TMainForm.h"
#include "bench/Versus.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/forms/TApplication.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/legacy/Display.h"
#include "runtime/legacy/Scheduler.h"
#include "tests/support/FakeHost.h"
#include "tests/support/SettingsWriter.h"
#include "tests/support/TempFolder.h"
#include "windows/GameGraphics.h"
#include "world/ExtBlts.h"

namespace {

using namespace morvane;
using bench::Versus;

// Where a sprite lands in the frame: off every alignment that matters.
constexpr int kSpriteX = 101;
constexpr int kSpriteY = 57;

// A surface over a buffer of its own, sprite-like: a quarter of its pixels
// are black, the key.
std::unique_ptr<TDx_DrawSurface> Sprite(int w, int h, const gfx::PixelFormat& format) {
    auto s = std::make_unique<TDx_DrawSurface>(nullptr);
    s->Buffer = std::make_shared<gfx::PixelBuffer>(w, h, format);
    uint32_t v = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            v = v * 1103515245 + 12345;
            s->Buffer->Set(x, y, (v >> 16) % 4 == 0 ? 0 : (v | 1) & (format.bits == 16 ? 0xFFFF : 0xFFFFFF));
        }
    s->Created = true;
    TDDColorKey black(nullptr);
    s->SetColorKey(kColorKeySourceBlt, &black);
    return s;
}

SDL_Surface* SdlOf(gfx::PixelBuffer& b) {
    const uint32_t format = b.format.bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(b.pixels.data(), b.width, b.height, b.format.bits, b.stride, format);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    return s;
}

// Keyed and blended at alpha, as SDL does it.
void Translucent(SDL_Surface* s, int alpha) {
    SDL_SetColorKey(s, SDL_TRUE, 0);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(s, static_cast<Uint8>(alpha));
}

// A frame and a sprite in one format, and their SDL surfaces.
struct Scene {
    Scene(int side, const gfx::PixelFormat& format)
        : frame(Sprite(640, 480, format)),
          sprite(Sprite(side, side, format)),
          blends(frame.get()),
          to(SdlOf(*frame->Buffer)),
          from(SdlOf(*sprite->Buffer)) {}
    ~Scene() {
        SDL_FreeSurface(to);
        SDL_FreeSurface(from);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::unique_ptr<TDx_DrawSurface> frame;
    std::unique_ptr<TDx_DrawSurface> sprite;
    ExtBlts blends;
    SDL_Surface* to;
    SDL_Surface* from;
};

const gfx::PixelFormat& FormatOf(int64_t bits) { return bits == 16 ? gfx::kFormatRgb565 : gfx::kFormatXrgb32; }

void BM_AlphaVsSdl(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Scene s(side, FormatOf(state.range(1)));
    constexpr int kAlpha = 100;  // the translucent character's
    Translucent(s.from, kAlpha);
    const gfx::Rect whole{0, 0, side, side};
    Versus(
        state, side * side,
        [&] { s.blends.AlphaBlt(kSpriteX, kSpriteY, s.frame.get(), s.sprite.get(), whole, kAlpha); },
        [&] {
            SDL_Rect at{kSpriteX, kSpriteY, side, side};
            SDL_BlitSurface(s.from, nullptr, s.to, &at);
        });
}

void BM_HalfVsSdl(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Scene s(side, FormatOf(state.range(1)));
    Translucent(s.from, 128);
    const gfx::Rect whole{0, 0, side, side};
    Versus(
        state, side * side, [&] { s.blends.HalfBlendBlt(kSpriteX, kSpriteY, s.frame.get(), s.sprite.get(), whole); },
        [&] {
            SDL_Rect at{kSpriteX, kSpriteY, side, side};
            SDL_BlitSurface(s.from, nullptr, s.to, &at);
        });
}

void BM_TintVsSdl(benchmark::State& state) {
    Scene s(120, gfx::kFormatXrgb32);
    s.sprite->Buffer->Fill(0, 0, 120, 120, 0xAA0000);
    SDL_SetSurfaceBlendMode(s.from, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(s.from, 128);
    const int corner = static_cast<int>(state.range(0));
    const int x = corner % 2 ? 9 : 509, y = corner <= 2 ? 8 : 188;
    Versus(
        state, 120 * 120, [&] { s.blends.TintScreen(s.frame.get(), static_cast<uint8_t>(corner), 100, 0xAA0000); },
        [&] {
            SDL_Rect at{x, y, 120, 120};
            SDL_BlitSurface(s.from, nullptr, s.to, &at);
        });
}

// The main form's start-up, for the copies into its off-screen surface.
class BuiltForm {
public:
    BuiltForm() {
        legacy::Scheduler::Instance().Reset();
        test::SettingsWriter()
            .Line("[Morvane]")
            .Set("SkipIntro", "on")
            .Set("Sound", "0")
            .Set("Music", "0")
            .Write(folder_.Path());
        here_ = std::make_unique<test::CurrentFolder>(folder_.Path());
        host_.AnswerWith(1);
        CreateFormOf(Forms::Application, &MainForm);
        form_ = MainForm;
    }
    ~BuiltForm() {
        Forms::TApplication& app = Forms::Application;
        app.MainForm = nullptr;
        if (form_->OnDestroy) form_->OnDestroy(form_);
        delete form_;
        app.OnMinimize = app.OnRestore = app.OnActivate = app.OnDeactivate = nullptr;
        legacy::Scheduler::Instance().Reset();
        legacy::Display::Instance().ClearPrimary();
    }
    BuiltForm(const BuiltForm&) = delete;
    BuiltForm& operator=(const BuiltForm&) = delete;
    TMainForm& Form() { return *form_; }

private:
    test::FakeHost host_;
    test::TempFolder folder_;
    std::unique_ptr<test::CurrentFolder> here_;
    TMainForm* form_ = nullptr;
};

// A sprite, or a whole 640 x 480 layer, into the map view: wholly inside
// (placement 0) or a third of it past the view's left and top edges (1);
// a keyed copy (kind 0), an alpha blend (1) or a half blend (2).
void BM_ClippedVsSdl(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    const bool cut = state.range(2) != 0;
    const bool layer = side >= 640;
    BuiltForm built;
    TDx_DrawSurface* frame = built.Form().OffscreenSurface;
    auto sprite = Sprite(layer ? 640 : side, layer ? 480 : side, gfx::kFormatXrgb32);
    GameGraphics graphics;
    SDL_Surface* to = SdlOf(*frame->Buffer);
    SDL_Surface* from = SdlOf(*sprite->Buffer);
    if (kind == 0)
        SDL_SetColorKey(from, SDL_TRUE, 0);
    else
        Translucent(from, kind == 1 ? 100 : 128);
    const SDL_Rect view{9, 8, 620, 300};
    SDL_SetClipRect(to, &view);
    const gfx::Rect whole{0, 0, sprite->Buffer->width, sprite->Buffer->height};
    const int x = layer ? 0 : cut ? -side / 3 : kSpriteX;
    const int y = layer ? 0 : cut ? -side / 3 : kSpriteY;
    const gfx::Rect clipped = GameGraphics::ClipSourceRect(x, y, whole);
    Versus(
        state, clipped.Width() * clipped.Height(),
        [&] {
            if (kind == 0)
                graphics.BlitClipped(x, y, sprite.get(), whole);
            else if (kind == 1)
                graphics.BlitClippedAlpha(x, y, sprite.get(), whole, 100);
            else
                graphics.BlitClippedHalfBlend(x, y, sprite.get(), whole);
        },
        [&] {
            SDL_Rect at{x + 9, y + 8, whole.Width(), whole.Height()};
            SDL_BlitSurface(from, nullptr, to, &at);
        });
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
}

void SpriteArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "bits"});
    for (int bits : {32, 16})
        for (int side : {8, 32, 64, 128}) b->Args({side, bits});
}

void ClippedArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "kind", "cut"});
    for (int kind : {0, 1, 2}) {
        for (int cut : {0, 1})
            for (int side : {8, 32, 64, 128}) b->Args({side, kind, cut});
        b->Args({640, kind, 0});
    }
}

}  // namespace

BENCHMARK(BM_AlphaVsSdl)->Apply(SpriteArgs);
BENCHMARK(BM_HalfVsSdl)->Apply(SpriteArgs);
BENCHMARK(BM_TintVsSdl)->ArgName("corner")->DenseRange(1, 4);
BENCHMARK(BM_ClippedVsSdl)->Apply(ClippedArgs);

BENCHMARK_MAIN();
