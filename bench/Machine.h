#pragma once
// The machine a run's figures come from, added to the context every run
// prints first: the processor's name for itself, its vendor, family and
// model (a virtual machine may shorten the name to the brand), the vector
// width the runtime's row loops chose at start, and the C library's tunables
// the run was given. The same loops are fast on one processor and slow on
// another, so a figure means little without them.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include "runtime/gfx/SurfaceView.h"

namespace morvane::bench {

inline std::string ProcessorName() {
#if defined(__x86_64__)
    unsigned r[4] = {};
    if (__get_cpuid_max(0x80000000, nullptr) < 0x80000004) return "unknown";
    char brand[49] = {};
    for (unsigned i = 0; i < 3; ++i) {
        __get_cpuid(0x80000002 + i, &r[0], &r[1], &r[2], &r[3]);
        std::memcpy(brand + 16 * i, r, 16);
    }
    std::string name(brand);
    const size_t first = name.find_first_not_of(' ');
    const size_t last = name.find_last_not_of(' ');
    return first == std::string::npos ? "unknown" : name.substr(first, last - first + 1);
#else
    return "unknown";
#endif
}

// "AuthenticAMD, family 25, model 1": the family and model as the vendor's
// tables list them, extended fields added.
inline std::string ProcessorKind() {
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d)) return "unknown";
    char vendor[13] = {};
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    if (!__get_cpuid(1, &a, &b, &c, &d)) return vendor;
    const unsigned baseFamily = (a >> 8) & 0xF, baseModel = (a >> 4) & 0xF;
    const unsigned family = baseFamily == 0xF ? baseFamily + ((a >> 20) & 0xFF) : baseFamily;
    const unsigned model = baseFamily == 0xF || baseFamily == 0x6 ? baseModel | ((a >> 12) & 0xF0) : baseModel;
    return std::string(vendor) + ", family " + std::to_string(family) + ", model " + std::to_string(model);
#else
    return "unknown";
#endif
}

// What BENCHMARK_MAIN does, with the machine named first.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("processor", ProcessorName());
    benchmark::AddCustomContext("processor_kind", ProcessorKind());
    benchmark::AddCustomContext("row_loops",
                                gfx::detail::wideVectors ? "32-byte vectors (AVX2)" : "16-byte vectors (SSE2)");
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    benchmark::AddCustomContext("glibc_tunables", tunables != nullptr && *tunables != 0 ? tunables : "none");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace morvane::bench
