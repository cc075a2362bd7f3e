// One pass of the application's main loop with the game's two timers (a
// 6 ms multimedia timer and a 10 ms window timer) and no input, on the fake
// host, whose 1 ms sleep moves its clock; so the timers fire as often per
// pass as they do in a real run. Baselines in the same run: an empty
// iteration and a 4 KB memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runtime/forms/MainLoop.h"
#include "runtime/forms/TApplication.h"
#include "runtime/forms/TForm.h"
#include "runtime/legacy/Scheduler.h"
#include "tests/support/FakeHost.h"

namespace {

using morvane::legacy::Scheduler;

void MainLoopPass(benchmark::State& state) {
    morvane::test::FakeHost host;
    Scheduler::Instance().Reset();
    int ticks = 0, draws = 0;
    Scheduler::Instance().Add(Scheduler::Kind::Multimedia, 6, [&] { ++ticks; });
    Scheduler::Instance().Add(Scheduler::Kind::Window, 10, [&] { ++draws; });
    auto* form = new Forms::TForm(&Forms::Application);
    Forms::Application.FormLoaded(form);
    {
        Forms::MainLoop loop(Forms::Application);
        for (auto _ : state) loop.RunPass();
        loop.Finish();
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["ticks/pass"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
    Scheduler::Instance().Reset();
}
BENCHMARK(MainLoopPass);

void EmptyIteration(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(++n);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EmptyIteration);

void Memcpy4K(benchmark::State& state) {
    std::vector<char> from(4096, 'x'), to(4096);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy4K);

}  // namespace

BENCHMARK_MAIN();
