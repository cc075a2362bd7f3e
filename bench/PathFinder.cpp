// The costly click-to-walk searches on an open 250 x 250 map: a target beyond
// the twelve-step reach, where a search by layers that keeps one node per
// shortest route prefix makes some 33,000 nodes and finds nothing, and a
// target twelve steps away diagonally, the most routes to choose among. The
// goal is at most 0.5 ms a search.
#include <benchmark/benchmark.h>

#include "app/AnimationController.h"
#include "net/Client.h"
#include "tests/support/HeadlessForm.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/PathFinder.h"
#include "world/Players.h"

namespace {

constexpr int kOwn = 7;

void Search(benchmark::State& state, int tx, int ty) {
    morvane::test::HeadlessForm form;
    form.With<AnimationController>().With<MapController>().With<Players>().With<Npcs>().With<Client>();
    MapController& map = *form->MapController;
    map.width = 249;
    map.height = 249;
    form->Client->SetPlayerId(kOwn);
    form->Players->list.emplace_back(kOwn, "Own", 125, 125, 0, 0, 0, 0);
    PathFinder& finder = map.pathFinder;
    for (auto _ : state) {
        form->AnimationController->pathDelayed = 0;
        benchmark::DoNotOptimize(finder.FindPath(tx, ty));
    }
}

void BM_TargetBeyondReach(benchmark::State& state) { Search(state, 132, 132); }  // 14 steps
void BM_TargetTwelveStepsAcross(benchmark::State& state) { Search(state, 131, 131); }
BENCHMARK(BM_TargetBeyondReach)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TargetTwelveStepsAcross)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
