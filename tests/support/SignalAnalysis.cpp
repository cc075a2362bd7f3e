/*
 * Measures a level from the mean square and finds a tone by testing one frequency after another,
 * both in double precision.
 */
#include "tests/support/SignalAnalysis.h"

#include <cmath>
#include <vector>

namespace morvane::test {

double RmsDb(std::span<const float> samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    double rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    // Silence and an empty span give -400, avoiding the logarithm of zero. A constant 0.5 gives
    // about -6 dB.
    return rms > 0.0 ? 20.0 * std::log10(rms) : -400.0;
}

double PeakFrequency(std::span<const float> samples, double rate, double lowHz, double highHz) {
    std::size_t n = samples.size();
    std::vector<double> windowed(n);
    for (std::size_t i = 0; i < n; ++i) {
        windowed[i] =
            samples[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1)));
    }
    double best = lowHz, bestPower = -1.0;
    // Goertzel's recurrence gives the power at f from its last two states. The step multiplies,
    // 440 being followed by 440.22, so lowHz must be above zero for the search to advance. On a
    // tie the lower frequency stays.
    for (double f = lowHz; f <= highHz; f *= 1.0005) {
        double w = 2.0 * M_PI * f / rate, coeff = 2.0 * std::cos(w);
        double s1 = 0.0, s2 = 0.0;
        for (double x : windowed) {
            double s = x + coeff * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

}  // namespace morvane::test
