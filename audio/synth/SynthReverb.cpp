#include "audio/synth/SynthReverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    stretch_ = kMaxStretch;
    for (const Side& side : sides) {
        for (const Comb& c : side.combs) stretch_ = std::min(stretch_, static_cast<int>(c.line.size()));
        for (const AllPass& a : side.allPasses) stretch_ = std::min(stretch_, static_cast<int>(a.line.size()));
    }
}

namespace {

// count values of a ring from pos on, into out; and back.
void ReadRing(const std::vector<float>& line, std::size_t pos, int count, float* out) {
    std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(count), line.size() - pos);
    std::copy_n(line.data() + pos, first, out);
    std::copy_n(line.data(), static_cast<std::size_t>(count) - first, out + first);
}

void WriteRing(std::vector<float>& line, std::size_t pos, int count, const float* in) {
    std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(count), line.size() - pos);
    std::copy_n(in, first, line.data() + pos);
    std::copy_n(in + first, static_cast<std::size_t>(count) - first, line.data());
}

std::size_t Advance(std::size_t pos, int count, std::size_t size) {
    pos += static_cast<std::size_t>(count);
    return pos >= size ? pos - size : pos;
}

}  // namespace

void SynthReverb::Process(float* stereo, int frames, float wet) {
    // No filter feeds back into another, and within a stretch no longer than
    // the shortest delay line no filter reads what it writes there; so each
    // filter takes a whole stretch at a time, reading its line first and
    // writing it back after, with every sample worked out as frame by frame.
    constexpr int kCombs = 16;  // both sides' eight
    float input[kMaxStretch], sum[2][kMaxStretch], line[kMaxStretch];
    alignas(16) float taps[kMaxStretch][kCombs];
    for (int at = 0; at < frames; at += stretch_) {
        int n = std::min(stretch_, frames - at);
        float* block = stereo + 2 * at;
        for (int f = 0; f < n; ++f) input[f] = (block[2 * f] + block[2 * f + 1]) * 0.5f;
        alignas(16) float store[kCombs], feedback[kCombs], damping[kCombs], keep[kCombs];
        for (int k = 0; k < kCombs; ++k) {
            const Comb& c = sides[k / 8].combs[k % 8];
            ReadRing(c.line, c.pos, n, line);
            for (int f = 0; f < n; ++f) taps[f][k] = line[f];
            store[k] = c.store;
            feedback[k] = c.feedback;
            damping[k] = c.damping;
            keep[k] = 1.0f - c.damping;
        }
        for (int s = 0; s < 2; ++s) {
            for (int f = 0; f < n; ++f) {
                float total = 0.0f;
                for (int k = 0; k < 8; ++k) total += taps[f][8 * s + k];
                sum[s][f] = total;
            }
        }
        DampAndFeed(taps, n, input, store, keep, damping, feedback);
        for (int k = 0; k < kCombs; ++k) {
            Comb& c = sides[k / 8].combs[k % 8];
            for (int f = 0; f < n; ++f) line[f] = taps[f][k];
            WriteRing(c.line, c.pos, n, line);
            c.pos = Advance(c.pos, n, c.line.size());
            c.store = store[k];
        }
        for (int s = 0; s < 2; ++s) {
            float* out = sum[s];
            for (AllPass& p : sides[s].allPasses) {
                ReadRing(p.line, p.pos, n, line);
                for (int f = 0; f < n; ++f) {
                    float a = out[f];
                    out[f] = line[f] - a;
                    line[f] = a + line[f] * 0.5f;
                }
                WriteRing(p.line, p.pos, n, line);
                p.pos = Advance(p.pos, n, p.line.size());
            }
            for (int f = 0; f < n; ++f) block[2 * f + s] += wet * out[f];
        }
    }
}

void SynthReverb::DampAndFeed(float (*taps)[16], int n, const float* input, float* store, const float* keep,
                              const float* damping, const float* feedback) {
    // Sixteen damping stores, each a chain from frame to frame: four at a
    // time in vector registers, so that the chains overlap instead of
    // waiting on memory. Each lane works exactly as the scalar formula.
    using Lanes = float __attribute__((vector_size(16)));
    Lanes st[4], kp[4], dm[4], fb[4];
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v) {
        std::memcpy(&st[v], store + 4 * v, sizeof(Lanes));
        std::memcpy(&kp[v], keep + 4 * v, sizeof(Lanes));
        std::memcpy(&dm[v], damping + 4 * v, sizeof(Lanes));
        std::memcpy(&fb[v], feedback + 4 * v, sizeof(Lanes));
    }
    for (int f = 0; f < n; ++f) {
        Lanes in = {input[f], input[f], input[f], input[f]};
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) {
            Lanes y;
            std::memcpy(&y, taps[f] + 4 * v, sizeof(Lanes));
            st[v] = y * kp[v] + st[v] * dm[v];
            Lanes w = in + st[v] * fb[v];
            std::memcpy(taps[f] + 4 * v, &w, sizeof(Lanes));
        }
    }
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v) std::memcpy(store + 4 * v, &st[v], sizeof(Lanes));
}

}  // namespace morvane::audio::synth
