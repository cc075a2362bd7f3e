// Censoring one chat line, as every typed and received line is: a 120-byte
// line against a list of 100 words with two hits, beside the line's plain
// lower-casing in the same run (the one step every censoring does anyway).
// The same for a 64 KB line made of that line over and over, the longest a
// server could send in one go: the ratio of the two shows whether censoring
// stays linear in the line.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "data/Config.h"
#include "net/Client.h"
#include "runtime/system/Sysutils.h"

namespace {

const System::AnsiString kLine =
    "Anyone selling darn good boots near the east gate? I pay well, heck, meet me by the fountain after the raid";

// The chat line repeated up to 64 KB, so that it holds over a thousand hits.
System::AnsiString LongLine() {
    std::string line;
    while (line.size() + kLine.view().size() + 1 <= 65536) line.append(kLine.view()).push_back(' ');
    line.resize(65536, ' ');
    return System::AnsiString(std::move(line));
}

void FillWords(Client& client) {
    for (int i = 0; i < 98; ++i) client.wordList->Add(("word" + std::to_string(i * 31)).c_str());
    client.wordList->Add("darn");
    client.wordList->Add("heck");
}

void CensorLine(benchmark::State& state) {
    Client client;
    Config config("");
    client.AttachConfig(&config);
    FillWords(client);
    for (auto _ : state) {
        System::AnsiString censored = client.CensorText(kLine);
        benchmark::DoNotOptimize(censored.c_str());
    }
}
BENCHMARK(CensorLine);

void LowerCaseLine(benchmark::State& state) {
    for (auto _ : state) {
        System::AnsiString lower = Sysutils::LowerCase(kLine);
        benchmark::DoNotOptimize(lower.c_str());
    }
}
BENCHMARK(LowerCaseLine);

void CensorLongLine(benchmark::State& state) {
    Client client;
    Config config("");
    client.AttachConfig(&config);
    FillWords(client);
    const System::AnsiString line = LongLine();
    for (auto _ : state) {
        System::AnsiString censored = client.CensorText(line);
        benchmark::DoNotOptimize(censored.c_str());
    }
}
BENCHMARK(CensorLongLine)->Unit(benchmark::kMicrosecond);

void LowerCaseLongLine(benchmark::State& state) {
    const System::AnsiString line = LongLine();
    for (auto _ : state) {
        System::AnsiString lower = Sysutils::LowerCase(line);
        benchmark::DoNotOptimize(lower.c_str());
    }
}
BENCHMARK(LowerCaseLongLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
