#pragma once
// Doubles the rate of a stereo stream exactly: each input frame gives an
// interpolated frame from a 24-tap half-band filter and then the input frame
// itself, 11 frames late, so that output frames come in time order.

#include <array>
#include <vector>

namespace morvane::audio::synth {

class HalfBandInterpolator {
public:
    static constexpr int kTaps = 24;
    static constexpr int kDelay = 11;

    HalfBandInterpolator();
    // Appends four floats per input frame to out.
    void Process(const float* stereo, int frames, std::vector<float>& out);

    std::array<float, kTaps> taps{};

private:
    // The last 24 inputs of each channel, kept twice so that they read in order.
    std::array<std::array<float, 2 * kTaps>, 2> history_{};
    int pos_ = 0;
};

}  // namespace morvane::audio::synth
