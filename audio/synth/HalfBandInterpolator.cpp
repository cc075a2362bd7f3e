#include "audio/synth/HalfBandInterpolator.h"

#include <cmath>
#include <cstring>

namespace morvane::audio::synth {
namespace {

using Lanes = float __attribute__((vector_size(16)));

}  // namespace

HalfBandInterpolator::HalfBandInterpolator() {
    // The odd-offset taps of a 47-point Blackman-windowed half-band low-pass.
    const double pi = 3.14159265358979323846;
    for (int j = 0; j < kTaps; ++j) {
        int m = 2 * j - 23;
        double sinc = 2.0 * std::sin(m * pi / 2.0) / (m * pi);
        double window = 0.42 - 0.5 * std::cos(2.0 * pi * 2 * j / 46.0) + 0.08 * std::cos(4.0 * pi * 2 * j / 46.0);
        taps[j] = static_cast<float>(sinc * window);
    }
}

void HalfBandInterpolator::Process(const float* stereo, int frames, std::vector<float>& out) {
    std::size_t at = out.size();
    out.resize(at + 4 * static_cast<std::size_t>(frames));
    float* o = out.data() + at;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            auto& h = history_[c];
            h[pos_] = h[pos_ + kTaps] = stereo[2 * f + c];
            // oldest[i] runs from the sample 23 frames before the newest (i = 0) to the newest (i = 23).
            const float* oldest = h.data() + pos_ + 1;
            // The taps are symmetric, so each pair of samples shares one
            // multiply; four pairs at a time, the far ones read backwards.
            Lanes total = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int j = 0; j < kTaps / 2; j += 4) {
                Lanes tap, nearSide, farSide;
                std::memcpy(&tap, taps.data() + j, sizeof tap);
                std::memcpy(&nearSide, oldest + j, sizeof nearSide);
                std::memcpy(&farSide, oldest + kTaps - 4 - j, sizeof farSide);
                total += tap * (__builtin_shufflevector(farSide, farSide, 3, 2, 1, 0) + nearSide);
            }
            o[c] = (total[0] + total[1]) + (total[2] + total[3]);
            o[2 + c] = oldest[kTaps - 1 - kDelay];
        }
        o += 4;
        pos_ = pos_ + 1 == kTaps ? 0 : pos_ + 1;
    }
}

}  // namespace morvane::audio::synth
