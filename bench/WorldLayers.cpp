// One world frame of the game screen (the dark view, the ground and shadow
// passes, the cell pass and the second masks) on a town-sized map with every
// layer in use and its graphics loaded, against a memcpy of one 640 x 480
// 32-bit frame in the same run. Each round times both alternately; the
// medians of the rounds and their ratio are reported, so that a busy
// machine slows both alike. The goal is a frame of at most 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "app/TMainForm.h"
#include "app/WorldLayers.h"
#include "data/Config.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxController.h"
#include "world/MapController.h"

namespace {

using morvane::test::GraphicsFiles;
using Bitmap = GraphicsFiles::Bitmap;
using L = WorldLayers;

constexpr int kTownSide = 100;  // cells 0..99 each way
constexpr int kCentre = 50;

// How often each layer holds something, as one cell in n, and the kinds of
// pictures it draws from.
struct LayerFill {
    int layer;
    int every;
    int kinds;
};
constexpr LayerFill kFills[] = {
    {L::kGround, 1, 8}, {L::kGround2, 20, 2}, {L::kObject, 6, 6},  {L::kMask, 20, 3},  {L::kWall1, 8, 4},
    {L::kWall2, 8, 4},  {L::kTop, 30, 2},     {L::kShadow, 10, 2}, {L::kMask2, 40, 2},
};

std::map<int, Bitmap> Pictures(int count, int w, int h, std::uint32_t colour) {
    std::map<int, Bitmap> bitmaps;
    for (int g = 1; g <= count; ++g) bitmaps[g + 100] = Bitmap{w, h, colour + static_cast<std::uint32_t>(g) * 0x010101};
    return bitmaps;
}

class Town {
public:
    Town() {
        form_.WithSurfaces().With<Config>().With<MapController>().With<ExtBlts>().With<Players>().With<GfxController>();
        files_ = std::make_unique<GraphicsFiles>(form_);
        form_->GfxController->CreateGameGraphics();
        form_->Config->SetShowShadows(true);
        files_->Write(3, Pictures(8, 64, 32, 0x304020));   // ground and second ground
        files_->Write(4, Pictures(6, 40, 64, 0x603020));   // objects
        files_->Write(5, Pictures(3, 48, 40, 0x206040));   // masks
        files_->Write(6, Pictures(4, 32, 96, 0x505050));   // walls
        files_->Write(7, Pictures(2, 64, 32, 0x404060));   // tops
        files_->Write(22, Pictures(2, 64, 32, 0x101010));  // shadows
        MapController& map = *form_->MapController;
        map.width = map.height = kTownSide - 1;
        map.centerX = map.centerY = kCentre;
        map.scrollOffsetX = 0;
        map.scrollOffsetY = -16 * (2 * kCentre);
        uint32_t v = 12345;
        for (int x = 0; x < kTownSide; ++x)
            for (int y = 0; y < kTownSide; ++y)
                for (const LayerFill& fill : kFills) {
                    v = v * 1103515245 + 12345;
                    if ((v >> 16) % fill.every != 0) continue;
                    map.layers[fill.layer][MapController::CellIndex(x, y)] =
                        static_cast<uint16_t>(1 + (v >> 8) % fill.kinds);
                }
        // Frames and loading steps until every picture the frame asks for is in.
        GfxController& g = *form_->GfxController;
        for (int pass = 0; pass < 200; ++pass) {
            form_->RenderGame_ViewPort_Frame();
            if (!form_->viewportRedraw) break;
            g.tileGraphics.LoadPendingGraphic();
            g.objectGraphics.LoadPendingGraphic();
            g.maskGraphics.LoadPendingGraphic();
            g.wallGraphics.LoadPendingGraphic();
            g.topGraphics.LoadPendingGraphic();
            g.blendGraphics.LoadPendingGraphic();
        }
    }
    ~Town() { form_->GfxController->FreeGameGraphics(); }
    TMainForm& Form() { return form_.Form(); }

private:
    morvane::test::HeadlessForm form_;
    std::unique_ptr<GraphicsFiles> files_;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_WorldFrameVsFrameCopy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Town town;
    TMainForm& form = town.Form();
    if (form.viewportRedraw) state.SkipWithError("the town's graphics did not all load");
    std::vector<std::uint32_t> from(640 * 480, 0x123456), to(640 * 480);
    std::vector<double> frames, copies;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        form.RenderGame_ViewPort_Frame();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        copies.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    const double frame = Median(frames), copy = Median(copies);
    state.counters["frame_us"] = frame;
    state.counters["memcpy_us"] = copy;
    state.counters["frame/memcpy"] = copy > 0 ? frame / copy : 0;
}
BENCHMARK(BM_WorldFrameVsFrameCopy)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
