#pragma once
// Measurements of rendered sound for tests: levels and the strongest
// frequency of a stretch of samples.

#include <span>

namespace morvane::test {

// Root mean square, in dB relative to full scale (1.0).
double RmsDb(std::span<const float> samples);
// The frequency with the most energy between lowHz and highHz, searched on a
// grid of relative step 0.05 % (Hann-windowed).
double PeakFrequency(std::span<const float> samples, double rate, double lowHz, double highHz);

}  // namespace morvane::test
