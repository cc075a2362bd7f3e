// Censoring one chat line, as every typed and received line is: a 120-byte
// line against a list of 100 words with two hits, beside the line's plain
// lower-casing in the same run (the one step every censoring does anyway).
#include <benchmark/benchmark.h>

#include <string>

#include "data/Config.h"
#include "net/Client.h"
#include "runtime/system/Sysutils.h"

namespace {

const System::AnsiString kLine =
    "Anyone selling darn good boots near the east gate? I pay well, heck, meet me by the fountain after the raid";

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

}  // namespace

BENCHMARK_MAIN();
