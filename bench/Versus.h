#pragma once
// The side-by-side timing of the benchmarks that race SDL.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace morvane::bench {

// Runs ours and theirs in alternating rounds of the same number of calls,
// so that whatever else the machine does slows both alike, and reports the
// best round of each and their ratio: "theirs/ours" above 1 is ours faster.
template <typename Ours, typename Theirs>
void Versus(benchmark::State& state, int pixels, Ours ours, Theirs theirs) {
    using Clock = std::chrono::steady_clock;
    constexpr int kCalls = 32;
    const auto perCall = [](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count() / kCalls; };
    double bestOurs = 1e300, bestTheirs = 1e300;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            ours();
            benchmark::ClobberMemory();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            theirs();
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        bestOurs = std::min(bestOurs, perCall(t1 - t0));
        bestTheirs = std::min(bestTheirs, perCall(t2 - t1));
    }
    state.counters["ours_ns"] = bestOurs;
    state.counters["theirs_ns"] = bestTheirs;
    state.counters["theirs/ours"] = bestTheirs / bestOurs;
    state.SetItemsProcessed(state.iterations() * kCalls * pixels);
}

}  // namespace morvane::bench
