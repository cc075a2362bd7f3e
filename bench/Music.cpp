// Music rendering speed and bank memory, ours against FluidSynth in the same
// run.
//
// Speed: whole songs at 64 voices. At equal work both sides synthesise at
// 22050 Hz with linear sample interpolation and reverb on (FluidSynth's
// chorus off), and ours hands its blocks out at that rate, so without the 2x
// interpolator. Beside it, ours as the player hears it: pulled at 44100 Hz
// through the interpolator. Each as a real-time factor (seconds of audio per
// second of CPU) and as ours over FluidSynth's.
//
// Memory: each bank is loaded in a child process of its own, once by us
// (file read and synthesiser) and once by FluidSynth (fluid_synth_sfload), and
// the child reports its resident memory growth and the CPU time of the load.
//
// Every song is compared on every bank given (by default the embedded one
// and the large Debian one). The songs are of several styles and densities:
// two long pieces of planetblupi-music-midi and a choice of the General MIDI
// set of openttd-openmsx, from a few voices to the full 64.
//
// bench_Music [--bank=FILE]... [song.mid]...
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/synth/MidiFile.h"
#include "audio/synth/SoundFontSynthesizer.h"
#include "runtime/asset/Asset.h"

#ifdef MORVANE_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace {

std::atomic<long> gAllocations{0};

// The bank the program embeds, and the large Debian bank when it is installed.
constexpr const char* kEmbeddedBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kLargeBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
// The lightest and the busiest of one game's songs, then short pieces of
// another's: sparse ones (where the fixed work of a block, the reverb above
// all, weighs most), dense ones, and styles between.
#define OPENMSX "/usr/share/games/openttd/baseset/openmsx/"
constexpr const char* kDefaultSongs[] = {
    "/usr/share/planetblupi/music/music004.mid",
    "/usr/share/planetblupi/music/music009.mid",
    OPENMSX "train_filled_with_cash.mid",
    OPENMSX "ultimate_run.mid",
    OPENMSX "coconut_run2.mid",
    OPENMSX "harp_harmony.mid",
    OPENMSX "city_blues_redfarn.mid",
    OPENMSX "boogi_marabi_redfarn.mid",
    OPENMSX "wood_whistles.mid",
    OPENMSX "keep_on_rolling.mid",
    OPENMSX "slow_neasy_redfarn.mid",
    OPENMSX "the_fast_route.mid",
};
#undef OPENMSX
constexpr int kRenderRate = 22050;
constexpr int kPlayerRate = 44100;
constexpr int kPullFrames = 1024;
constexpr int kVoices = 64;

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double ThreadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double ProcessCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Resident memory in bytes, current and peak, from the kernel's own account.
struct Resident {
    long rss = 0;
    long peak = 0;
};

Resident ReadResident() {
    Resident r;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) r.rss = std::atol(line.c_str() + 6) * 1024;
        if (line.rfind("VmHWM:", 0) == 0) r.peak = std::atol(line.c_str() + 6) * 1024;
    }
    return r;
}

struct Render {
    double cpu = 0.0;
    double audioSeconds = 0.0;
    double meanVoices = 0.0;
    int maxVoices = 0;
    long allocations = 0;
    double worstPullUs = 0.0;
    std::uint64_t hash = 1469598103934665603ull;  // of the output's bits, so that a speed-up shows any change of sound
    double Rtf() const { return cpu > 0.0 ? audioSeconds / cpu : 0.0; }
};

morvane::audio::SoundFontVoicing BenchVoicing() {
    morvane::audio::SoundFontVoicing voicing;
    voicing.voiceCount = kVoices;
    return voicing;
}

// The whole song, pulled as the mixer pulls: 1024 frames at the output rate.
class OursRun {
public:
    OursRun(const std::vector<std::uint8_t>& bank, const std::vector<std::uint8_t>& song, int outputRate)
        : rate_(outputRate), out_(2 * kPullFrames) {
        synth_ = morvane::audio::SoundFontSynthesizer::Create(bank, BenchVoicing());
        if (!synth_) {
            std::fprintf(stderr, "bench_Music: the bank did not load\n");
            std::exit(1);
        }
        synth_->Start(song, 0.0);
        // One pull first, as the mixer makes before the steady state.
        synth_->MixInto(out_, rate_);
    }

    // One pull's worth of audio at the render rate.
    void Step(Render& r) {
        for (int i = 0; i < rate_ / kRenderRate; ++i) {
            std::fill(out_.begin(), out_.end(), 0.0f);
            long before = gAllocations.load();
            double t0 = ThreadCpuSeconds();
            synth_->MixInto(out_, rate_);
            double pull = ThreadCpuSeconds() - t0;
            r.allocations += gAllocations.load() - before;
            // Only the pulls count: the hash and the voice count are the bench's own work.
            r.cpu += pull;
            r.worstPullUs = std::max(r.worstPullUs, pull * 1e6);
            for (float f : out_) {
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                r.hash = (r.hash ^ bits) * 1099511628211ull;
            }
            r.audioSeconds += static_cast<double>(kPullFrames) / rate_;
        }
        int active = synth_->state().kit->ActiveVoices();
        r.meanVoices += active;
        r.maxVoices = std::max(r.maxVoices, active);
    }

private:
    int rate_;
    std::vector<float> out_;
    std::shared_ptr<morvane::audio::SoundFontSynthesizer> synth_;
};

#ifdef MORVANE_HAVE_FLUIDSYNTH
fluid_settings_t* FluidSettings(int rate) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setint(settings, "synth.polyphony", kVoices);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    return settings;
}

class FluidRun {
public:
    FluidRun(const std::string& bank, const std::string& song) : left_(kPullFrames), right_(kPullFrames) {
        settings_ = FluidSettings(kRenderRate);
        synth_ = new_fluid_synth(settings_);
        fluid_synth_sfload(synth_, bank.c_str(), 1);
        fluid_synth_set_interp_method(synth_, -1, FLUID_INTERP_LINEAR);
        player_ = new_fluid_player(synth_);
        fluid_player_add(player_, song.c_str());
        fluid_player_play(player_);
    }
    ~FluidRun() {
        delete_fluid_player(player_);
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    FluidRun(const FluidRun&) = delete;
    FluidRun& operator=(const FluidRun&) = delete;

    void Step(Render& r) {
        double t0 = ThreadCpuSeconds();
        fluid_synth_write_float(synth_, kPullFrames, left_.data(), 0, 1, right_.data(), 0, 1);
        r.cpu += ThreadCpuSeconds() - t0;
        r.audioSeconds += static_cast<double>(kPullFrames) / kRenderRate;
        int active = fluid_synth_get_active_voice_count(synth_);
        r.meanVoices += active;
        r.maxVoices = std::max(r.maxVoices, active);
    }

private:
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    fluid_player_t* player_;
    std::vector<float> left_, right_;
};
#endif

// One line of the closing table: a song on a bank, both sides' real-time factors.
struct Outcome {
    std::string song, bank;
    double ours = 0.0, fluid = 0.0;
};
std::vector<Outcome> gOutcomes;

void CompareSong(const std::string& bankPath, const std::vector<std::uint8_t>& bank, const std::string& songPath) {
    std::vector<std::uint8_t> song = ReadAll(songPath);
    double seconds = morvane::audio::MidiDurationSeconds(song);
    if (song.empty() || seconds <= 0.0) {
        std::printf("%s: not a song, skipped\n", songPath.c_str());
        return;
    }
    std::string name = std::filesystem::path(songPath).filename().string();
    // All sides in step, a pull at a time, so that a machine busy with other
    // work slows each of them alike.
    Render equal, player, fluid;
    OursRun oursEqual(bank, song, kRenderRate), oursPlayer(bank, song, kPlayerRate);
#ifdef MORVANE_HAVE_FLUIDSYNTH
    FluidRun theirs(bankPath, songPath);
#endif
    long steps = static_cast<long>(seconds * kRenderRate / kPullFrames) + 1;
    for (long i = 0; i < steps; ++i) {
        oursEqual.Step(equal);
        oursPlayer.Step(player);
#ifdef MORVANE_HAVE_FLUIDSYNTH
        theirs.Step(fluid);
#endif
    }
    for (Render* r : {&equal, &player, &fluid}) r->meanVoices /= static_cast<double>(steps);
    std::printf("%s: %.1f s, %zu messages\n", name.c_str(), seconds,
                morvane::audio::synth::LoadMidiMessages(song).size());
    std::printf(
        "  ours 22050 Hz out:          %7.3f s CPU, real-time factor %6.1f, voices mean %.1f max %d, "
        "output hash %016llx\n",
        equal.cpu, equal.Rtf(), equal.meanVoices, equal.maxVoices, static_cast<unsigned long long>(equal.hash));
    std::printf(
        "  ours 44100 Hz (2x) out:     %7.3f s CPU, real-time factor %6.1f, worst 1024-frame pull %.0f us, "
        "allocations in steady pulls %ld, output hash %016llx\n",
        player.cpu, player.Rtf(), player.worstPullUs, player.allocations, static_cast<unsigned long long>(player.hash));
#ifdef MORVANE_HAVE_FLUIDSYNTH
    std::printf("  FluidSynth 22050 Hz linear: %7.3f s CPU, real-time factor %6.1f, voices mean %.1f max %d\n",
                fluid.cpu, fluid.Rtf(), fluid.meanVoices, fluid.maxVoices);
    std::printf("  ours / FluidSynth: %.2f at equal work, %.2f as the player hears it\n", equal.Rtf() / fluid.Rtf(),
                player.Rtf() / fluid.Rtf());
    gOutcomes.push_back({name, std::filesystem::path(bankPath).filename().string(), equal.Rtf(), fluid.Rtf()});
#else
    (void)bankPath;
#endif
    std::fflush(stdout);
    if (player.allocations != 0) std::exit(1);
}

// Growth of resident memory and the CPU time of one load, measured in a child
// so that neither side's earlier allocations or freed pages blur the other's.
struct LoadCost {
    bool ok = false;
    double cpu = 0.0;
    double processCpu = 0.0;
    long rss = 0;
    long peak = 0;
};

template <typename Load>
LoadCost InChild(Load load) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        LoadCost cost;
        Resident before = ReadResident();
        // The loading thread's time, and the whole child's: a loader may
        // spread its work over threads (and leave them spinning).
        double t0 = ThreadCpuSeconds(), p0 = ProcessCpuSeconds();
        cost.ok = load();
        cost.cpu = ThreadCpuSeconds() - t0;
        cost.processCpu = ProcessCpuSeconds() - p0;
        Resident after = ReadResident();
        cost.rss = after.rss - before.rss;
        cost.peak = after.peak - before.rss;
        ssize_t written = write(fds[1], &cost, sizeof cost);
        _exit(written == sizeof cost ? 0 : 1);
    }
    close(fds[1]);
    LoadCost cost;
    if (pid < 0 || read(fds[0], &cost, sizeof cost) != sizeof cost) cost = {};
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return cost;
}

void CompareBankLoad(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        std::printf("bank %s: not installed, skipped\n", path.c_str());
        return;
    }
    auto mb = [](long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
    std::printf("bank %s: %.1f MB file\n", path.c_str(), mb(static_cast<long>(std::filesystem::file_size(path))));
    auto loadOurs = [&] {
        // The game's way: the whole file read, then handed to the synthesiser.
        static std::shared_ptr<morvane::audio::SoundFontSynthesizer> keep;
        std::vector<std::uint8_t> bytes;
        morvane::asset::ReadFile(path, bytes);
        keep = morvane::audio::SoundFontSynthesizer::CreateOwning(std::move(bytes), BenchVoicing());
        return keep != nullptr;
    };
#ifdef MORVANE_HAVE_FLUIDSYNTH
    fluid_settings_t* settings = FluidSettings(kRenderRate);
    fluid_synth_t* synth = new_fluid_synth(settings);
    auto loadFluid = [&] { return fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED; };
#endif
    // Each side three times in turn, keeping the quickest load: other work
    // on the machine only ever adds to a load's time.
    LoadCost ours, fluid;
    for (int round = 0; round < 3; ++round) {
        LoadCost o = InChild(loadOurs);
        if (round == 0 || o.cpu < ours.cpu) ours = o;
#ifdef MORVANE_HAVE_FLUIDSYNTH
        LoadCost f = InChild(loadFluid);
        if (round == 0 || f.cpu < fluid.cpu) fluid = f;
#endif
    }
    std::printf("  ours:       resident +%7.1f MB (peak +%7.1f MB), load %6.1f ms CPU (%6.1f ms all threads)%s\n",
                mb(ours.rss), mb(ours.peak), ours.cpu * 1e3, ours.processCpu * 1e3, ours.ok ? "" : ", FAILED");
#ifdef MORVANE_HAVE_FLUIDSYNTH
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    std::printf("  FluidSynth: resident +%7.1f MB (peak +%7.1f MB), load %6.1f ms CPU (%6.1f ms all threads)%s\n",
                mb(fluid.rss), mb(fluid.peak), fluid.cpu * 1e3, fluid.processCpu * 1e3, fluid.ok ? "" : ", FAILED");
    if (fluid.rss > 0 && fluid.cpu > 0.0) {
        std::printf("  ours / FluidSynth: memory %.2f, load time %.2f (%.2f all threads)\n",
                    static_cast<double>(ours.rss) / static_cast<double>(fluid.rss), ours.cpu / fluid.cpu,
                    ours.processCpu / fluid.processCpu);
    }
#endif
    std::fflush(stdout);
}

std::string gBank = kEmbeddedBank;

// The processor and how busy the machine was: ratios measured on a loaded
// machine or another processor read differently.
void PrintMachine() {
    std::ifstream cpu("/proc/cpuinfo");
    std::string line, model = "unknown";
    while (std::getline(cpu, line)) {
        if (line.rfind("model name", 0) == 0) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    loadavg >> one >> five >> fifteen;
    std::printf("processor: %s; load average %s %s %s\n", model.c_str(), one.c_str(), five.c_str(), fifteen.c_str());
}

void PrintOutcomes() {
    if (gOutcomes.empty()) return;
    std::printf("%-28s %-16s %9s %11s %7s\n", "song", "bank", "ours RTF", "FluidSynth", "ratio");
    double worst = 0.0;
    for (const Outcome& o : gOutcomes) {
        double ratio = o.ours / o.fluid;
        worst = worst == 0.0 ? ratio : std::min(worst, ratio);
        std::printf("%-28s %-16s %9.1f %11.1f %7.2f\n", o.song.c_str(), o.bank.c_str(), o.ours, o.fluid, ratio);
    }
    std::printf("lowest ratio at equal work: %.2f\n", worst);
    std::fflush(stdout);
}

void PullAtFullLoad(benchmark::State& state) {
    static std::vector<std::uint8_t> bank = ReadAll(gBank), song = ReadAll(kDefaultSongs[1]);
    auto synth = morvane::audio::SoundFontSynthesizer::Create(bank, {});
    // Well into the song, where most voices sound.
    synth->Start(song, 120.0);
    std::vector<float> out(2 * kPullFrames);
    for (auto _ : state) {
        synth->MixInto(out, kPlayerRate);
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
    std::vector<std::string> banks, songs;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--bank=", 7) == 0) {
            banks.emplace_back(argv[i] + 7);
        } else if (argv[i][0] != '-') {
            songs.emplace_back(argv[i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (banks.empty()) banks = {kEmbeddedBank, kLargeBank};
    if (songs.empty()) songs.assign(std::begin(kDefaultSongs), std::end(kDefaultSongs));
    gBank = banks.front();

    PrintMachine();
    for (const std::string& bank : banks) CompareBankLoad(bank);

    std::vector<std::uint8_t> bank = ReadAll(gBank);
    {
        // The one-off costs on the game thread: the bank, the song, and a start part-way through.
        std::vector<std::uint8_t> song = ReadAll(songs.front());
        double t0 = ThreadCpuSeconds();
        auto synth = morvane::audio::SoundFontSynthesizer::Create(bank, {});
        double t1 = ThreadCpuSeconds();
        auto messages = morvane::audio::synth::LoadMidiMessages(song);
        double t2 = ThreadCpuSeconds();
        if (synth) synth->Start(song, 300.0);
        double t3 = ThreadCpuSeconds();
        std::printf(
            "songs on %s, %d voices: bank load %.1f ms, song load %.2f ms, start at 300 s (load and "
            "catch-up) %.2f ms\n",
            gBank.c_str(), kVoices, (t1 - t0) * 1e3, (t2 - t1) * 1e3, (t3 - t2) * 1e3);
    }
    for (const std::string& bankPath : banks) {
        if (!std::filesystem::exists(bankPath)) continue;
        std::vector<std::uint8_t> bytes = bankPath == gBank ? bank : ReadAll(bankPath);
        std::printf("songs on %s\n", bankPath.c_str());
        for (const std::string& song : songs) CompareSong(bankPath, bytes, song);
    }
    PrintOutcomes();

    int benchArgc = static_cast<int>(rest.size());
    benchmark::Initialize(&benchArgc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
