// Composing one character's front and back sheets and emote faces, every
// part at once (the standing, seated, walking, attack and spell-cast frames),
// from the shared body sheets and the equipment bitmaps of its graphics
// files, against SDL doing the same keyed copies of the same-sized pictures
// from surfaces it already holds onto two sheets of its own. Ours also reads
// each equipment bitmap from its file, as the composer must; the ratio says
// what that and our copies cost beside SDL's copies alone.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/TMainForm.h"
#include "bench/Versus.h"
#include "data/Config.h"
#include "net/Client.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxController.h"
#include "world/PlayerResources.h"
#include "world/Players.h"
#include "world/WeaponMapper.h"

namespace {

using morvane::test::GraphicsFiles;
using Bitmap = GraphicsFiles::Bitmap;

// The pictures of one layer: size and where they land in a 68 x 84 frame.
struct Layer {
    int w, h, x, y;
};
constexpr Layer kLayers[] = {
    {18, 58, 34, 19},  // body cell
    {24, 18, 28, 7},   // hair, rear
    {24, 18, 28, 7},   // hair, front
    {28, 22, 26, 56},  // boots
    {28, 56, 26, 7},   // armour
    {24, 34, 28, 4},   // hat
    {68, 84, 0, 0},    // weapon
    {14, 20, 19, 34},  // shield
};
constexpr int kFrames = 11;

std::map<int, Bitmap> Run(int first, int last, int w, int h, std::uint32_t colour) {
    std::map<int, Bitmap> bitmaps;
    for (int id = first; id <= last; ++id) bitmaps[id] = Bitmap{w, h, colour + static_cast<std::uint32_t>(id)};
    return bitmaps;
}

class Character {
public:
    Character() {
        form_.WithSurfaces().With<Config>().With<Players>().With<GfxController>().With<Client>();
        files_ = std::make_unique<GraphicsFiles>(form_);
        form_->WeaponMapper = &weapons_;
        files_->Write(8, {{101, Bitmap{72, 696, 0x604030}},
                          {102, Bitmap{416, 732, 0x604031}},
                          {103, Bitmap{192, 696, 0x604032}},
                          {104, Bitmap{72, 744, 0x604033}},
                          {105, Bitmap{96, 624, 0x604034}},
                          {106, Bitmap{96, 516, 0x604035}},
                          {107, Bitmap{100, 696, 0x604036}},
                          {108, Bitmap{143, 336, 0x604037}},
                          {109, Bitmap{96, 129, 0x604038}}});
        form_->GfxController->LoadSpriteGraphics();
        files_->Write(10, Run(101, 104, 24, 18, 0x203000));
        files_->Write(12, Run(101, 116, 28, 22, 0x204000));
        files_->Write(14, Run(101, 122, 28, 56, 0x205000));
        files_->Write(16, Run(101, 103, 24, 34, 0x206000));
        files_->Write(18, Run(101, 118, 68, 84, 0x207000));
        files_->Write(20, Run(101, 116, 14, 20, 0x208000));
        Players::Player p(5, "A", 10, 10, 0, 0, 1, 0);
        p.boots = p.armour = p.hat = p.weapon = p.shield = 1;
        p.walkRequested = p.attackRequested = p.castRequested = p.chairSitRequested = p.emoteRequested = true;
        p.resources = new PlayerResources;
        form_->Players->list.push_back(p);
    }
    ~Character() {
        form_->Players->Clear();
        form_->WeaponMapper = nullptr;
    }
    // Every part again, from cleared sheets.
    bool Compose() {
        Players::Player& p = form_->Players->list[0];
        p.sheetsDirty = true;
        for (bool& ready : p.partReady) ready = false;
        form_->Players->LoadPendingGraphics();
        return !p.sheetsDirty;
    }

private:
    morvane::test::HeadlessForm form_;
    std::unique_ptr<GraphicsFiles> files_;
    WeaponMapper weapons_;
};

void BM_ComposeOneCharacterVsSdl(benchmark::State& state) {
    Character character;
    if (!character.Compose()) {
        state.SkipWithError("the character's sheets were not all composed");
        return;
    }
    const Uint32 format = SDL_PIXELFORMAT_RGB888;
    std::vector<SDL_Surface*> pictures;
    for (const Layer& l : kLayers) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, l.w, l.h, 32, format);
        SDL_FillRect(s, nullptr, 0x405060);
        SDL_SetColorKey(s, SDL_TRUE, 0);
        pictures.push_back(s);
    }
    SDL_Surface* faces = SDL_CreateRGBSurfaceWithFormat(0, 143, 14, 32, format);
    SDL_Surface* stamp = SDL_CreateRGBSurfaceWithFormat(0, 13, 14, 32, format);
    SDL_SetColorKey(stamp, SDL_TRUE, 0);
    SDL_Surface* sheets[2] = {SDL_CreateRGBSurfaceWithFormat(0, 748, 84, 32, format),
                              SDL_CreateRGBSurfaceWithFormat(0, 748, 84, 32, format)};
    auto sdl = [&] {
        for (SDL_Surface* sheet : sheets) {
            SDL_FillRect(sheet, nullptr, 0);
            for (int f = 0; f < kFrames; ++f)
                for (size_t i = 0; i < pictures.size(); ++i) {
                    SDL_Rect at{68 * f + kLayers[i].x, kLayers[i].y, 0, 0};
                    SDL_BlitSurface(pictures[i], nullptr, sheet, &at);
                }
        }
        for (int face = 0; face < 11; ++face) {
            SDL_Rect at{13 * face, 0, 0, 0};
            SDL_BlitSurface(stamp, nullptr, faces, &at);
        }
    };
    morvane::bench::Versus(
        state, 2 * 748 * 84, [&] { character.Compose(); }, sdl);
    for (SDL_Surface* s : pictures) SDL_FreeSurface(s);
    for (SDL_Surface* s : sheets) SDL_FreeSurface(s);
    SDL_FreeSurface(faces);
    SDL_FreeSurface(stamp);
}
BENCHMARK(BM_ComposeOneCharacterVsSdl)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
