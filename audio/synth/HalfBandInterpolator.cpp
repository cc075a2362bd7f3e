#include "audio/synth/HalfBandInterpolator.h"

#include <cmath>

namespace morvane::audio::synth {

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
    for (int f = 0; f < frames; ++f) {
        float interpolated[2], delayed[2];
        for (int c = 0; c < 2; ++c) {
            auto& h = history_[c];
            h[pos_] = h[pos_ + kTaps] = stereo[2 * f + c];
            // h[pos_ + kTaps - j] is the sample j frames before the newest.
            const float* newest = h.data() + pos_ + kTaps;
            float sum = 0.0f;
            for (int j = 0; j < kTaps; ++j) sum += taps[j] * newest[-j];
            interpolated[c] = sum;
            delayed[c] = newest[-kDelay];
        }
        out.push_back(interpolated[0]);
        out.push_back(interpolated[1]);
        out.push_back(delayed[0]);
        out.push_back(delayed[1]);
        pos_ = (pos_ + 1) % kTaps;
    }
}

}  // namespace morvane::audio::synth
