// The audio thread's pull: 32 looping WAV voices mixed into one 1024-frame
// block, against a plain float accumulation of the same samples (no locks,
// no loop or end checks, no clipping) measured in the same run. Global
// allocations are counted around the timed pulls: steady pulls must make
// none, or the benchmark reports an error.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/Mixer.h"

namespace {

std::atomic<long> allocations{0};

constexpr int kVoices = 32;
constexpr std::size_t kFrames = 1024;

struct Setup {
    std::vector<std::shared_ptr<morvane::audio::Clip>> clips;
    std::vector<std::shared_ptr<morvane::audio::Voice>> voices;
    std::vector<double> steps;
    std::vector<float> gains;
};

// Half mono, half stereo; rates from 11025 to 48000 Hz; one to two seconds.
Setup MakeSetup() {
    static const int rates[] = {11025, 22050, 44100, 48000};
    Setup setup;
    uint32_t noise = 12345;
    for (int v = 0; v < kVoices; ++v) {
        auto clip = std::make_shared<morvane::audio::Clip>();
        clip->sampleRate = rates[v % 4];
        clip->channelCount = v % 2 ? 2 : 1;
        const std::size_t frames = static_cast<std::size_t>(clip->sampleRate) * (1 + v % 2);
        clip->samples.resize(frames * static_cast<std::size_t>(clip->channelCount));
        for (auto& s : clip->samples) {
            noise = noise * 1664525u + 1013904223u;
            s = static_cast<int16_t>(noise >> 20);  // quiet, so the sum rarely clips
        }
        auto voice = std::make_shared<morvane::audio::Voice>(clip);
        voice->SetVolume(-600 - 10 * v);
        voice->Play(true);
        setup.steps.push_back(clip->sampleRate / 44100.0);
        setup.gains.push_back(voice->Gain());
        setup.clips.push_back(clip);
        setup.voices.push_back(voice);
    }
    return setup;
}

void BM_MixerRender(benchmark::State& state) {
    const long atStart = allocations.load();
    Setup setup = MakeSetup();
    // Proves the count is live: building the clips and voices allocates.
    state.counters["allocs_in_setup"] = static_cast<double>(allocations.load() - atStart);
    auto& mixer = morvane::audio::Mixer::Instance();
    for (const auto& voice : setup.voices) mixer.Add(voice);
    std::vector<int16_t> out(kFrames * 2);
    mixer.Render(out);  // the first pull sizes the mix buffer
    const long before = allocations.load();
    for (auto _ : state) {
        mixer.Render(out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const long made = allocations.load() - before;
    for (const auto& voice : setup.voices) mixer.Remove(voice);
    state.counters["allocs_per_pull"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["voice_frames_per_s"] =
        benchmark::Counter(static_cast<double>(kVoices * kFrames), benchmark::Counter::kIsIterationInvariantRate);
    if (made != 0) state.SkipWithError("Mixer::Render allocated during steady pulls");
}

void BM_PlainFloatAccumulation(benchmark::State& state) {
    Setup setup = MakeSetup();
    std::vector<float> mix(kFrames * 2);
    std::vector<double> positions(kVoices, 0.0);
    for (auto _ : state) {
        std::fill(mix.begin(), mix.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v) {
            const auto& clip = *setup.clips[static_cast<std::size_t>(v)];
            const std::size_t channels = static_cast<std::size_t>(clip.channelCount);
            const float scale = setup.gains[static_cast<std::size_t>(v)] / 32768.0f;
            const double step = setup.steps[static_cast<std::size_t>(v)];
            double position = positions[static_cast<std::size_t>(v)];
            for (std::size_t i = 0; i < kFrames; ++i) {
                const int16_t* frame = clip.samples.data() + static_cast<std::size_t>(position) * channels;
                mix[2 * i] += frame[0] * scale;
                mix[2 * i + 1] += frame[channels - 1] * scale;
                position += step;
            }
            // Rewound once a block, outside the inner loop: the clips are
            // long enough for one block.
            const double frames = static_cast<double>(clip.FrameCount());
            positions[static_cast<std::size_t>(v)] = position >= frames - step * kFrames ? 0.0 : position;
        }
        benchmark::DoNotOptimize(mix.data());
        benchmark::ClobberMemory();
    }
    state.counters["voice_frames_per_s"] =
        benchmark::Counter(static_cast<double>(kVoices * kFrames), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_PlainFloatAccumulation);
BENCHMARK(BM_MixerRender);

// Prints the ratio of the two once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                perPull[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perPull;
};

}  // namespace

// The runtime's global operator new allocates through calloc (and
// aligned_alloc); bench/Mixer.cmake wraps those at link time so that every
// allocation of the program passes through here.
extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_aligned_alloc(std::size_t alignment, std::size_t size);

void* __wrap_malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_calloc(count, size);
}
void* __wrap_aligned_alloc(std::size_t alignment, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_aligned_alloc(alignment, size);
}
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto mixer = reporter.perPull.find("BM_MixerRender");
    const auto plain = reporter.perPull.find("BM_PlainFloatAccumulation");
    if (mixer != reporter.perPull.end() && plain != reporter.perPull.end() && plain->second > 0)
        std::printf("Mixer::Render / plain float accumulation: %.2f (32 voices, 1024 frames)\n",
                    mixer->second / plain->second);
    benchmark::Shutdown();
    return 0;
}
