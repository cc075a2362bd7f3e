// Music rendering speed: one minute of a real song on the Debian General MIDI
// bank at 64 voices, rendered by our synthesiser (as the mixer pulls it:
// 1024 frames at 44100 Hz) and by FluidSynth in the same run, as real-time
// factors (seconds of audio per second of CPU) and their ratio. Also checks
// that steady pulls allocate nothing, and times a pull.
//
// bench_Music [bank.sf2] [song.mid]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/synth/MidiFile.h"
#include "audio/synth/SoundFontSynthesizer.h"

#ifdef MORVANE_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace {

std::atomic<long> gAllocations{0};

const char* gBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* gSong = "/usr/share/planetblupi/music/music009.mid";
constexpr int kOutputRate = 44100;
constexpr int kPullFrames = 1024;
constexpr double kSeconds = 60.0;

std::vector<std::uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Result {
    double cpu = 0.0;
    double meanVoices = 0.0;
    int maxVoices = 0;
    long allocations = 0;
    double worstPullUs = 0.0;
};

Result RenderOurs(const std::vector<std::uint8_t>& bank, const std::vector<std::uint8_t>& song) {
    using morvane::audio::SoundFontSynthesizer;
    Result r;
    morvane::audio::SoundFontVoicing voicing;
    voicing.voiceCount = 64;
    auto synth = SoundFontSynthesizer::Create(bank, voicing);
    if (!synth) {
        std::fprintf(stderr, "bench_Music: the bank did not load\n");
        std::exit(1);
    }
    synth->Start(song, 0.0);
    std::vector<float> out(2 * kPullFrames);
    int pulls = static_cast<int>(kSeconds * kOutputRate / kPullFrames);
    // One pull first, as the mixer makes before the steady state.
    synth->MixInto(out, kOutputRate);
    long before = gAllocations.load();
    double voices = 0.0;
    double start = CpuSeconds();
    for (int i = 0; i < pulls; ++i) {
        std::fill(out.begin(), out.end(), 0.0f);
        double t0 = CpuSeconds();
        synth->MixInto(out, kOutputRate);
        r.worstPullUs = std::max(r.worstPullUs, (CpuSeconds() - t0) * 1e6);
        int active = synth->state().kit->ActiveVoices();
        voices += active;
        r.maxVoices = std::max(r.maxVoices, active);
    }
    r.cpu = CpuSeconds() - start;
    r.allocations = gAllocations.load() - before;
    r.meanVoices = voices / pulls;
    return r;
}

#ifdef MORVANE_HAVE_FLUIDSYNTH
Result RenderFluidSynth(int rate) {
    Result r;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setint(settings, "synth.polyphony", 64);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, gBank, 1);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, gSong);
    fluid_player_play(player);
    std::vector<float> left(kPullFrames), right(kPullFrames);
    int pulls = static_cast<int>(kSeconds * rate / kPullFrames);
    double voices = 0.0;
    double start = CpuSeconds();
    for (int i = 0; i < pulls; ++i) {
        fluid_synth_write_float(synth, kPullFrames, left.data(), 0, 1, right.data(), 0, 1);
        int active = fluid_synth_get_active_voice_count(synth);
        voices += active;
        r.maxVoices = std::max(r.maxVoices, active);
    }
    r.cpu = CpuSeconds() - start;
    r.meanVoices = voices / pulls;
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return r;
}
#endif

void PullAtFullLoad(benchmark::State& state) {
    static std::vector<std::uint8_t> bank = ReadAll(gBank), song = ReadAll(gSong);
    auto synth = morvane::audio::SoundFontSynthesizer::Create(bank, {});
    // Well into the song, where most voices sound.
    synth->Start(song, 120.0);
    std::vector<float> out(2 * kPullFrames);
    for (auto _ : state) {
        synth->MixInto(out, kOutputRate);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(PullAtFullLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counts every allocation, so that the steady pulls can be shown to make
// none: the program's operator new (zero-filling) allocates through calloc,
// and everything else through malloc, both passed on to the C library's own.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* malloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

int main(int argc, char** argv) {
    if (argc > 1 && argv[1][0] != '-') gBank = argv[1];
    if (argc > 2 && argv[2][0] != '-') gSong = argv[2];
    std::vector<std::uint8_t> bank = ReadAll(gBank), song = ReadAll(gSong);
    std::printf("bank %s (%zu bytes), song %s (%.1f s, %zu messages), %.0f s rendered, 64 voices\n", gBank,
                bank.size(), gSong, morvane::audio::MidiDurationSeconds(song),
                morvane::audio::synth::LoadMidiMessages(song).size(), kSeconds);

    {
        // The one-off costs on the game thread: the bank, the song, and a start part-way through.
        double t0 = CpuSeconds();
        auto synth = morvane::audio::SoundFontSynthesizer::Create(bank, {});
        double t1 = CpuSeconds();
        auto messages = morvane::audio::synth::LoadMidiMessages(song);
        double t2 = CpuSeconds();
        synth->Start(song, 300.0);
        double t3 = CpuSeconds();
        std::printf("bank load %.1f ms, song load %.2f ms, start at 300 s (load and catch-up) %.2f ms\n",
                    (t1 - t0) * 1e3, (t2 - t1) * 1e3, (t3 - t2) * 1e3);
    }
    Result ours = RenderOurs(bank, song);
    double oursRtf = kSeconds / ours.cpu;
    std::printf("ours:       22050 Hz render, 2x to 44100, reverb on: %.3f s CPU, real-time factor %.1f, "
                "voices mean %.1f max %d, worst 1024-frame pull %.0f us, allocations in steady pulls %ld\n",
                ours.cpu, oursRtf, ours.meanVoices, ours.maxVoices, ours.worstPullUs, ours.allocations);
#ifdef MORVANE_HAVE_FLUIDSYNTH
    for (int rate : {44100, 22050}) {
        Result fluid = RenderFluidSynth(rate);
        double rtf = kSeconds / fluid.cpu;
        std::printf("FluidSynth: %d Hz, reverb and chorus off: %.3f s CPU, real-time factor %.1f, voices mean %.1f "
                    "max %d; ours / FluidSynth = %.2f\n",
                    rate, fluid.cpu, rtf, fluid.meanVoices, fluid.maxVoices, oursRtf / rtf);
    }
#endif
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return ours.allocations == 0 ? 0 : 1;
}
