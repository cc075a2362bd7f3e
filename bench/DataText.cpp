// Text lookups while drawing, the scrambler per packet and the registry's
// rewrite after every write, each beside a plain baseline of the same size.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "data/ByteScrambler.h"
#include "data/RegistryStore.h"
#include "data/StringContainer.h"
#include "data/TRegIniFile.h"
#include "runtime/ProjectValues.h"

namespace {

// Times text lookup, scrambling and registry work through Google Benchmark, with untimed setup
// ahead of each timed loop. The text and registry-write benchmarks first call EnterScratchFolder,
// which moves the whole process into a temporary folder once, so they can run alone or in either
// order. That folder must be current before the relative "data" path or the shared store is used.
void EnterScratchFolder() {
    static bool done = false;
    if (done) return;
    char name[] = "/tmp/morvane-bench-data-XXXXXX";
    if (!mkdtemp(name) || chdir(name) != 0) abort();
    // Static so that the captureless exit handler can reach it; being constructed before the
    // handler is registered, it is also destroyed after the handler has run.
    static std::string scratch = name;
    std::atexit([] { std::filesystem::remove_all(scratch); });
    std::filesystem::create_directories("data");
    std::string text;
    // Lines are scrambled one by one and the line ends stay plain. The 450 entries match the range
    // the lookups cycle through.
    for (int n = 1; n <= 450; ++n)
        text +=
            ByteScrambler::Scramble(morvane::values::kTextDataMultiple, "Interface text " + std::to_string(n)) + "\r\n";
    std::FILE* f = std::fopen("data/dat006.mdf", "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    done = true;
}

void GetText100k(benchmark::State& state) {
    EnterScratchFolder();
    StringContainer texts(0, "data");
    // The index stays within 1 to 450: i = 449 asks for 450, and i = 450 wraps to 1.
    for (auto _ : state)
        for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(texts.GetText(i % 450 + 1));
}
BENCHMARK(GetText100k)->Unit(benchmark::kMillisecond);

void MapLookup100kBaseline(benchmark::State& state) {
    std::map<int, System::AnsiString> lines;
    for (int n = 1; n <= 450; ++n) lines[n] = "Interface text " + std::to_string(n);
    // Keys 1 to 450 all exist, so operator[] never inserts here.
    for (auto _ : state)
        for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(System::AnsiString(lines[i % 450 + 1]));
}
BENCHMARK(MapLookup100kBaseline)->Unit(benchmark::kMillisecond);

void ScrambleRoundTrip64k(benchmark::State& state) {
    std::string bytes(65536, '\0');
    // Since 7 is odd, the pattern passes through all 256 byte values before repeating: i = 36
    // gives 255, i = 37 wraps to 6.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    for (auto _ : state) benchmark::DoNotOptimize(ByteScrambler::Unscramble(5, ByteScrambler::Scramble(5, bytes)));
}
BENCHMARK(ScrambleRoundTrip64k)->Unit(benchmark::kMicrosecond);

void CopyTwice64kBaseline(benchmark::State& state) {
    std::string bytes(65536, 'x');
    for (auto _ : state) {
        // Two copies, one for each direction of the round trip.
        std::string a(bytes);
        std::string b(a);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(CopyTwice64kBaseline)->Unit(benchmark::kMicrosecond);

void RegistryWrites200Into5000(benchmark::State& state) {
    EnterScratchFolder();
    RegistryStore& store = RegistryStore::Instance();
    // The store is process-wide and the library may call this function repeatedly while settling
    // the iteration count.
    store.Reset();
    store.EnsureLoaded();
    for (int i = 0; i < 5000; ++i)
        store.SetInteger("hkey_current_user\\software\\morvane\\\\anna\\inventory\titem" + std::to_string(i), i);
    Registry::TRegIniFile key("Software\\Morvane\\\\anna\\inventory");
    int round = 0;
    for (auto _ : state) {
        // Shifts every value, so no write repeats the last: item5 starts at 5, then gets 6, then
        // 7.
        ++round;
        for (int i = 0; i < 200; ++i) key.WriteInteger("", "item" + std::to_string(i), i + round);
    }
}
BENCHMARK(RegistryWrites200Into5000)->Unit(benchmark::kMillisecond);

void RegistrySerialise5000(benchmark::State& state) {
    // A local store, independent of the shared one.
    RegistryStore store;
    for (int i = 0; i < 5000; ++i)
        store.SetInteger("hkey_current_user\\software\\morvane\\\\anna\\inventory\titem" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store.Serialise());
}
BENCHMARK(RegistrySerialise5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
