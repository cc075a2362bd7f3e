// A packet payload's walk: a 1 KB text of 40 fields split at the separator
// byte 255 the way game code does it (Pos, SubString, Delete on the rest),
// against the same split over a std::string_view in the same run, which
// copies nothing.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/system/AnsiString.h"
#include "runtime/system/Sysutils.h"

namespace {

std::string Payload() {
    std::string payload;
    for (int i = 0; payload.size() < 1000; ++i) {
        payload += "field" + std::to_string(i * 7919) + "-name";
        payload += '\xFF';
    }
    return payload;
}

void SplitAnsiString(benchmark::State& state) {
    const System::AnsiString payload = Payload();
    const System::AnsiString separator('\xFF');
    for (auto _ : state) {
        System::AnsiString rest = payload;
        int fields = 0;
        for (int at = rest.Pos(separator); at > 0; at = rest.Pos(separator)) {
            System::AnsiString field = rest.SubString(1, at - 1);
            benchmark::DoNotOptimize(field.c_str());
            rest.Delete(1, at);
            ++fields;
        }
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(SplitAnsiString);

void SplitStringViewBaseline(benchmark::State& state) {
    const std::string payload = Payload();
    for (auto _ : state) {
        std::string_view rest = payload;
        int fields = 0;
        for (std::size_t at = rest.find('\xFF'); at != std::string_view::npos; at = rest.find('\xFF')) {
            std::string_view field = rest.substr(0, at);
            benchmark::DoNotOptimize(field.data());
            rest.remove_prefix(at + 1);
            ++fields;
        }
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(SplitStringViewBaseline);

// Field values as the dispatcher reads them: each field parsed as a number.
void ParseFields(benchmark::State& state) {
    std::vector<System::AnsiString> fields;
    for (int i = 0; i < 40; ++i) fields.emplace_back(std::to_string(i * 52361 - 700000));
    for (auto _ : state) {
        long long sum = 0;
        for (const auto& field : fields) sum += Sysutils::StrToIntDef(field, 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(ParseFields);

}  // namespace

BENCHMARK_MAIN();
