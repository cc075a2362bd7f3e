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

// Four floats at once, in vector registers.
using Lanes = float __attribute__((vector_size(16)));

Lanes Load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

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

// Every block comes through here: built a second time for processors with
// 256-bit vectors (whose encoding spares the copies between registers that
// the damping chains otherwise spill), with all it calls taken in.
#if defined(__clang__)
#define MORVANE_REVERB_BUILDS flatten
#else
#define MORVANE_REVERB_BUILDS target_clones("avx2", "default"), flatten
#endif
__attribute__((MORVANE_REVERB_BUILDS)) void SynthReverb::Process(float* stereo, int frames, float wet) {
    // No filter feeds back into another, and within a stretch no longer than
    // the shortest delay line no filter reads what it writes there; so each
    // filter takes a whole stretch at a time, reading its line first and
    // writing it back after.
    alignas(16) float input[kMaxStretch], sum[2][kMaxStretch], lines[16][kMaxStretch];
    for (int at = 0; at < frames; at += stretch_) {
        int n = std::min(stretch_, frames - at);
        float* block = stereo + 2 * at;
        MonoInput(block, n, input);
        // Each comb works on its line where it lies, or on a copy when the
        // stretch wraps round the line's end.
        float* rows[16];
        for (int k = 0; k < 16; ++k) {
            Comb& c = sides[k / 8].combs[k % 8];
            if (c.pos + static_cast<std::size_t>(n) <= c.line.size()) {
                rows[k] = c.line.data() + c.pos;
            } else {
                ReadRing(c.line, c.pos, n, lines[k]);
                rows[k] = lines[k];
            }
        }
        DampAndFeed(rows, n, input, sum);
        for (int k = 0; k < 16; ++k) {
            Comb& c = sides[k / 8].combs[k % 8];
            if (rows[k] == lines[k]) WriteRing(c.line, c.pos, n, lines[k]);
            c.pos = Advance(c.pos, n, c.line.size());
        }
        for (int s = 0; s < 2; ++s) AllPassChain(sides[s].allPasses, sum[s], n);
        AddWet(block, sum[0], sum[1], n, wet);
    }
}

void SynthReverb::MonoInput(const float* stereo, int n, float* input) {
    // Four frames at a time: lefts and rights sorted apart, then added.
    int f = 0;
    for (; f + 4 <= n; f += 4) {
        Lanes a = Load(stereo + 2 * f), b = Load(stereo + 2 * f + 4);
        Lanes left = __builtin_shufflevector(a, b, 0, 2, 4, 6), right = __builtin_shufflevector(a, b, 1, 3, 5, 7);
        Store(input + f, (left + right) * 0.5f);
    }
    for (; f < n; ++f) input[f] = (stereo[2 * f] + stereo[2 * f + 1]) * 0.5f;
}

void SynthReverb::AddWet(float* stereo, const float* left, const float* right, int n, float wet) {
    // Four frames at a time, the two sides woven back into frames.
    int f = 0;
    for (; f + 4 <= n; f += 4) {
        Lanes l = Load(left + f) * wet, r = Load(right + f) * wet;
        Store(stereo + 2 * f, Load(stereo + 2 * f) + __builtin_shufflevector(l, r, 0, 4, 1, 5));
        Store(stereo + 2 * f + 4, Load(stereo + 2 * f + 4) + __builtin_shufflevector(l, r, 2, 6, 3, 7));
    }
    for (; f < n; ++f) {
        stereo[2 * f] += wet * left[f];
        stereo[2 * f + 1] += wet * right[f];
    }
}

void SynthReverb::AllPassChain(std::array<AllPass, 4>& passes, float* signal, int n) {
    // The four in series, a frame passing through all of them before the
    // next; within a stretch no line is read where it was written, so each
    // frame meets the same values as one all-pass after another would give.
    // Runs end wherever a line wraps round.
    int done = 0;
    while (done < n) {
        int run = n - done;
        for (const AllPass& p : passes) run = std::min(run, static_cast<int>(p.line.size() - p.pos));
        // The four lines in locals, not an array: the stores could otherwise be
        // taken to change where the array points.
        float* const l0 = passes[0].line.data() + passes[0].pos;
        float* const l1 = passes[1].line.data() + passes[1].pos;
        float* const l2 = passes[2].line.data() + passes[2].pos;
        float* const l3 = passes[3].line.data() + passes[3].pos;
        float* const x = signal + done;
        auto pass = [](float* l, Lanes a) {
            Lanes b = Load(l);
            Store(l, a + b * 0.5f);
            return b - a;
        };
        int f = 0;
        for (; f + 4 <= run; f += 4) Store(x + f, pass(l3 + f, pass(l2 + f, pass(l1 + f, pass(l0 + f, Load(x + f))))));
        for (; f < run; ++f) {
            float a = x[f];
            for (float* l : {l0, l1, l2, l3}) {
                float b = l[f];
                l[f] = a + b * 0.5f;
                a = b - a;
            }
            x[f] = a;
        }
        for (AllPass& p : passes) p.pos = Advance(p.pos, run, p.line.size());
        done += run;
    }
}

void SynthReverb::DampAndFeed(float* const* rows, int n, const float* input, float (*sum)[kMaxStretch]) {
    // Sixteen damping stores, each a chain from frame to frame, run four
    // combs to a vector so that the chains overlap in registers. Four frames
    // of four combs are turned about (frames to combs) on the way in, and
    // back on the way out. Every lane works exactly as the scalar formula.
    auto turn = [](Lanes& r0, Lanes& r1, Lanes& r2, Lanes& r3) {
        Lanes t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5), t1 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
        Lanes t2 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5), t3 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
        r0 = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
        r1 = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
        r2 = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
        r3 = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    };
    Lanes st[4], kp[4], dm[4], fb[4];
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) {
        for (int j = 0; j < 4; ++j) {
            const Comb& c = sides[(4 * g + j) / 8].combs[(4 * g + j) % 8];
            st[g][j] = c.store;
            kp[g][j] = 1.0f - c.damping;
            dm[g][j] = c.damping;
            fb[g][j] = c.feedback;
        }
    }
    // The rows in an array of the function's own: a store through the
    // caller's could be taken to change where the rows lie.
    float* row[16];
    std::copy_n(rows, 16, row);
    int f = 0;
    for (; f + 4 <= n; f += 4) {
        Lanes in[4];
        for (int i = 0; i < 4; ++i) in[i] = Lanes{input[f + i], input[f + i], input[f + i], input[f + i]};
        Lanes total[2] = {};
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            float* const* r = row + 4 * g;
            Lanes y0 = Load(r[0] + f), y1 = Load(r[1] + f), y2 = Load(r[2] + f), y3 = Load(r[3] + f);
            // Each side's eight comb outputs added up in the combs' order.
            Lanes& t = total[g / 2];
            t += y0;
            t += y1;
            t += y2;
            t += y3;
            if (g % 2 == 1) Store(sum[g / 2] + f, t);
            turn(y0, y1, y2, y3);
            st[g] = y0 * kp[g] + st[g] * dm[g];
            y0 = in[0] + st[g] * fb[g];
            st[g] = y1 * kp[g] + st[g] * dm[g];
            y1 = in[1] + st[g] * fb[g];
            st[g] = y2 * kp[g] + st[g] * dm[g];
            y2 = in[2] + st[g] * fb[g];
            st[g] = y3 * kp[g] + st[g] * dm[g];
            y3 = in[3] + st[g] * fb[g];
            turn(y0, y1, y2, y3);
            Store(r[0] + f, y0);
            Store(r[1] + f, y1);
            Store(r[2] + f, y2);
            Store(r[3] + f, y3);
        }
    }
    for (int t = f; t < n; ++t) {
        for (int side = 0; side < 2; ++side) {
            float total = 0.0f;
            for (int k = 0; k < 8; ++k) total += rows[8 * side + k][t];
            sum[side][t] = total;
        }
    }
    for (int g = 0; g < 4; ++g) {
        for (int j = 0; j < 4; ++j) {
            float* r = rows[4 * g + j];
            float v = st[g][j];
            for (int t = f; t < n; ++t) {
                v = r[t] * kp[g][j] + v * dm[g][j];
                r[t] = input[t] + v * fb[g][j];
            }
            sides[(4 * g + j) / 8].combs[(4 * g + j) % 8].store = v;
        }
    }
}

}  // namespace morvane::audio::synth
