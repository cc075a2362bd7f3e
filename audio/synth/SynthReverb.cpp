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
    // No filter feeds back into another, so each can take the whole block in
    // turn; every filter still sees its inputs in the same order.
    constexpr int kMaxFrames = 64;
    float input[kMaxFrames], sum[kMaxFrames];
    for (int at = 0; at < frames; at += kMaxFrames) {
        int n = std::min(kMaxFrames, frames - at);
        float* block = stereo + 2 * at;
        for (int f = 0; f < n; ++f) input[f] = (block[2 * f] + block[2 * f + 1]) * 0.5f;
        for (int s = 0; s < 2; ++s) {
            // The eight combs run side by side so that their feedback chains overlap.
            float* line[8];
            std::size_t size[8], pos[8];
            float store[8], feedback[8], damping[8], keep[8];
            for (int k = 0; k < 8; ++k) {
                Comb& c = sides[s].combs[k];
                line[k] = c.line.data();
                size[k] = c.line.size();
                pos[k] = c.pos;
                store[k] = c.store;
                feedback[k] = c.feedback;
                damping[k] = c.damping;
                keep[k] = 1.0f - c.damping;
            }
            for (int f = 0; f < n; ++f) {
                float total = 0.0f;
                for (int k = 0; k < 8; ++k) {
                    float y = line[k][pos[k]];
                    store[k] = y * keep[k] + store[k] * damping[k];
                    line[k][pos[k]] = input[f] + store[k] * feedback[k];
                    if (++pos[k] == size[k]) pos[k] = 0;
                    total += y;
                }
                sum[f] = total;
            }
            for (int k = 0; k < 8; ++k) {
                sides[s].combs[k].pos = pos[k];
                sides[s].combs[k].store = store[k];
            }
            for (AllPass& p : sides[s].allPasses) {
                float* line = p.line.data();
                std::size_t size = p.line.size(), pos = p.pos;
                for (int f = 0; f < n; ++f) {
                    float a = sum[f];
                    float b = line[pos];
                    line[pos] = a + b * 0.5f;
                    if (++pos == size) pos = 0;
                    sum[f] = b - a;
                }
                p.pos = pos;
            }
            for (int f = 0; f < n; ++f) block[2 * f + s] += wet * sum[f];
        }
    }
}

}  // namespace morvane::audio::synth
