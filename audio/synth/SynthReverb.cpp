#include "audio/synth/SynthReverb.h"

#include <algorithm>
#include <cmath>

namespace morvane::audio::synth {
namespace {

// Delay lengths at 44100 Hz, and the extra length of the right channel.
constexpr int kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

std::size_t Scaled(int length, int rate) {
    return static_cast<std::size_t>(std::max(1, static_cast<int>(static_cast<double>(length) * rate / 44100.0)));
}

}  // namespace

void SynthReverb::Setup(int rate, float decaySeconds, float damping) {
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < 8; ++i) {
            Comb& c = sides[s].combs[i];
            std::size_t length = Scaled(kCombLengths[i] + s * kStereoSpread, rate);
            c.line.assign(length, 0.0f);
            c.pos = 0;
            c.store = 0.0f;
            c.feedback = static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(length) / (rate * decaySeconds)));
            c.damping = damping;
        }
        for (int i = 0; i < 4; ++i) {
            AllPass& a = sides[s].allPasses[i];
            a.line.assign(Scaled(kAllPassLengths[i] + s * kStereoSpread, rate), 0.0f);
            a.pos = 0;
        }
    }
}

void SynthReverb::Process(float* stereo, int frames, float wet) {
    for (int f = 0; f < frames; ++f) {
        float input = (stereo[2 * f] + stereo[2 * f + 1]) * 0.5f;
        for (int s = 0; s < 2; ++s) {
            float sum = 0.0f;
            for (Comb& c : sides[s].combs) {
                float y = c.line[c.pos];
                c.store = y * (1.0f - c.damping) + c.store * c.damping;
                c.line[c.pos] = input + c.store * c.feedback;
                if (++c.pos == c.line.size()) c.pos = 0;
                sum += y;
            }
            float a = sum;
            for (AllPass& p : sides[s].allPasses) {
                float b = p.line[p.pos];
                p.line[p.pos] = a + b * 0.5f;
                if (++p.pos == p.line.size()) p.pos = 0;
                a = b - a;
            }
            stereo[2 * f + s] += wet * a;
        }
    }
}

}  // namespace morvane::audio::synth
