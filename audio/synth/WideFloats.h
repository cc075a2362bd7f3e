#pragma once
// Eight floats at once, for the loops built a second time for processors
// with 256-bit vectors; elsewhere the compiler splits them in halves.

#include <cstring>

namespace morvane::audio::synth {

using WideFloats = float __attribute__((vector_size(32)));

// Through references: a 256-bit vector passed by value would change with the build.
inline void LoadWide(WideFloats& v, const float* p) { std::memcpy(&v, p, sizeof v); }
inline void StoreWide(float* p, const WideFloats& v) { std::memcpy(p, &v, sizeof v); }

// Eight rows of eight become eight columns: r[i][k] goes to r[k][i].
inline void TurnEight(WideFloats (&r)[8]) {
    WideFloats t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[i + 1] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        u[i + 2] = __builtin_shufflevector(t[i + 1], t[i + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        u[i + 3] = __builtin_shufflevector(t[i + 1], t[i + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
    for (int i = 0; i < 4; ++i) {
        r[i] = __builtin_shufflevector(u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        r[i + 4] = __builtin_shufflevector(u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

}  // namespace morvane::audio::synth
