#include "audio/synth/KitVoice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "audio/synth/WideFloats.h"

namespace morvane::audio::synth {
namespace {

constexpr float kPi = 3.14159265358979f;

float CentsToHz(float cents) { return 8.176f * std::exp2(cents / 1200.0f); }

}  // namespace

void KitVoice::SetPan(float channelPan) {
    float p = std::clamp(channelPan + regionPan, 0.0f, 1.0f);
    panLeft = std::cos(p * kPi * 0.5f);
    panRight = std::sin(p * kPi * 0.5f);
}

void KitVoice::End() {
    volEnv.Release();
    modEnv.Release();
    if (loopUntilRelease) looping = false;
}

void KitVoice::EndQuick(int rate) {
    std::int64_t samples = std::max(1, rate / 200);  // 5 ms
    volEnv.QuickRelease(samples);
    modEnv.QuickRelease(samples);
    if (loopUntilRelease) looping = false;
}

void KitVoice::UpdateFilter(float cents) {
    if (cents == lastFilterCents_) return;
    lastFilterCents_ = cents;
    float hz = CentsToHz(cents);
    bool on = cents < 13500.0f && hz < outputRate * 0.45f;
    if (!on) {
        filterOn_ = false;
        return;
    }
    if (!filterOn_) x1_ = x2_ = y1_ = y2_ = 0.0f;
    filterOn_ = true;
    float w = 2.0f * kPi * hz / outputRate;
    float cw = std::cos(w), alpha = std::sin(w) / (2.0f * filterQ);
    float a0 = 1.0f + alpha;
    b0_ = (1.0f - cw) * 0.5f / a0;
    b1_ = (1.0f - cw) / a0;
    b2_ = b0_;
    a1_ = -2.0f * cw / a0;
    a2_ = (1.0f - alpha) / a0;
}

template <bool kLooping>
int KitVoice::Fetch(float* mono, int n, const std::int16_t* data, std::uint64_t step) {
    // The positions walk in whole numbers first, keeping each frame's two
    // neighbouring samples as one 32-bit pair; the fractions, the conversion
    // and the interpolation then run four frames at a time. A loop's wrap
    // moves a position by whole samples only, so the fractions follow from
    // the first one and the step alone.
    alignas(16) std::int32_t pairs[kMaxFrames];
    std::uint64_t p = position;
    const auto firstFraction = static_cast<std::uint32_t>(p);
    const std::uint64_t loopLength = static_cast<std::uint64_t>(loopEnd - loopStart) << 32;
    const std::uint64_t limit = static_cast<std::uint64_t>(kLooping ? loopEnd : end) << 32;
    int i = 0;
    while (i < n) {
        if (p >= limit) {
            if constexpr (kLooping) {
                // A step longer than the loop would take many subtractions.
                const std::uint64_t start = static_cast<std::uint64_t>(loopStart) << 32;
                p = start + (p - start) % loopLength;
            } else {
                break;
            }
        }
        // Frames that stay before the limit run without a test each. Most
        // blocks lie wholly before it, which a multiply shows without the
        // division (the step is below 2^49, so the product cannot wrap).
        int stop = n;
        if (static_cast<std::uint64_t>(n - i - 1) * step >= limit - p) {
            std::uint64_t room = (limit - p + step - 1) / step;
            stop = i + static_cast<int>(room);
        }
        for (; i + 2 <= stop; i += 2) {
            const std::uint64_t q = p + step;
            std::memcpy(&pairs[i], data + (p >> 32), sizeof pairs[i]);
            std::memcpy(&pairs[i + 1], data + (q >> 32), sizeof pairs[i]);
            p = q + step;
        }
        if (i < stop) {
            std::memcpy(&pairs[i++], data + (p >> 32), sizeof pairs[0]);
            p += step;
        }
    }
    position = p;
    const int made = i;
    // Eight frames a step, each worked out alike at any width: the build
    // for 256-bit vectors takes them in one.
    for (; i % 8 != 0 && i < kMaxFrames; ++i) pairs[i] = 0;

    using Ints = std::int32_t __attribute__((vector_size(32)));
    using Words = std::uint32_t __attribute__((vector_size(32)));
    using Lanes = float __attribute__((vector_size(32)));
    const auto stepFraction = static_cast<std::uint32_t>(step);
    Words fraction = Words{0, 1, 2, 3, 4, 5, 6, 7} * stepFraction + firstFraction;
    const Words fractionStep = Words{8, 8, 8, 8, 8, 8, 8, 8} * stepFraction;
    for (int k = 0; k < i; k += 8) {
        Ints pair;
        std::memcpy(&pair, pairs + k, sizeof pair);
        // The sample at the position and the one after it, in memory order.
        Ints low = (pair << 16) >> 16, high = pair >> 16;
        Ints a = std::endian::native == std::endian::little ? low : high;
        Ints b = std::endian::native == std::endian::little ? high : low;
        // In the bank's 16-bit units: the scale to -1..1 rides on the amplitude.
        Lanes s0 = __builtin_convertvector(a, Lanes), s1 = __builtin_convertvector(b, Lanes);
        Lanes t = __builtin_convertvector(__builtin_convertvector(fraction >> 1, Ints), Lanes) * (1.0f / 2147483648.0f);
        Lanes m = s0 + (s1 - s0) * t;
        std::memcpy(mono + k, &m, sizeof m);
        fraction += fractionStep;
    }
    return made;
}

void KitVoice::Filter(float* mono, int n) {
    float x1 = x1_, x2 = x2_, y1 = y1_, y2 = y2_;
    const float b0 = b0_, b1 = b1_, b2 = b2_, a1 = a1_, a2 = a2_;
    // The feed-forward part first, four samples at a time: u[i] from the
    // input and the two inputs before it (kept across blocks in x1, x2).
    using Lanes = float __attribute__((vector_size(16)));
    alignas(16) float input[kMaxFrames + 2], u[kMaxFrames];
    input[0] = x2;
    input[1] = x1;
    std::memcpy(input + 2, mono, sizeof(float) * static_cast<std::size_t>(n));
    int i = 0;
    // Eight at a time first, for the build with 256-bit vectors; each
    // sample is worked out alike at any width.
    using Wide = float __attribute__((vector_size(32)));
    for (; i + 8 <= n; i += 8) {
        Wide s0, s1, s2;
        std::memcpy(&s0, input + i + 2, sizeof s0);
        std::memcpy(&s1, input + i + 1, sizeof s1);
        std::memcpy(&s2, input + i, sizeof s2);
        Wide v = b0 * s0 + b1 * s1 + b2 * s2;
        std::memcpy(u + i, &v, sizeof v);
    }
    for (; i + 4 <= n; i += 4) {
        Lanes s0, s1, s2;
        std::memcpy(&s0, input + i + 2, sizeof s0);
        std::memcpy(&s1, input + i + 1, sizeof s1);
        std::memcpy(&s2, input + i, sizeof s2);
        Lanes v = b0 * s0 + b1 * s1 + b2 * s2;
        std::memcpy(u + i, &v, sizeof v);
    }
    for (; i < n; ++i) u[i] = b0 * input[i + 2] + b1 * input[i + 1] + b2 * input[i];
    if (n >= 2) {
        x1 = input[n + 1];
        x2 = input[n];
    } else if (n == 1) {
        x2 = x1;
        x1 = input[2];
    }
    // Then the feedback, four outputs a step, all from the two outputs
    // before them, so that the chain of multiplies and additions from step
    // to step serves four samples: y[k] = w[k] + p[k] y[-1] + q[k] y[-2],
    // where w is the step's own part of the recursion, from u alone.
    const float p0 = -a1, q0 = -a2;
    const float p1 = -a1 * p0 - a2, q1 = -a1 * q0;
    const float p2 = -a1 * p1 - a2 * p0, q2 = -a1 * q1 - a2 * q0;
    const float p3 = -a1 * p2 - a2 * p1, q3 = -a1 * q2 - a2 * q1;
    const Lanes pk = {p0, p1, p2, p3}, qk = {q0, q1, q2, q3};
    i = 0;
    for (; i + 4 <= n; i += 4) {
        float w0 = u[i];
        float w1 = u[i + 1] - a1 * w0;
        float w2 = (u[i + 2] - a2 * w0) - a1 * w1;
        float w3 = (u[i + 3] - a2 * w1) - a1 * w2;
        Lanes y = (Lanes{w0, w1, w2, w3} + qk * y2) + pk * y1;
        std::memcpy(mono + i, &y, sizeof y);
        y2 = y[2];
        y1 = y[3];
    }
    for (; i < n; ++i) {
        float y = (u[i] - a2 * y2) - a1 * y1;
        y2 = y1;
        y1 = y;
        mono[i] = y;
    }
    x1_ = x1;
    x2_ = x2;
    y1_ = y1;
    y2_ = y2;
}

void KitVoice::Mix(float* out, const float* mono, int n, float amp, float ampStep) const {
    // Four frames at a time: the samples spread to (left, right) pairs and
    // multiplied by the two channels' gains, ramping along.
    using Lanes = float __attribute__((vector_size(16)));
    const Lanes pan = {panLeft, panRight, panLeft, panRight};
    Lanes near = Lanes{amp, amp, amp + ampStep, amp + ampStep} * pan;
    Lanes far = Lanes{amp + 2.0f * ampStep, amp + 2.0f * ampStep, amp + 3.0f * ampStep, amp + 3.0f * ampStep} * pan;
    const Lanes ramp = (4.0f * ampStep) * pan;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Lanes m, o0, o1;
        std::memcpy(&m, mono + i, sizeof m);
        std::memcpy(&o0, out + 2 * i, sizeof o0);
        std::memcpy(&o1, out + 2 * i + 4, sizeof o1);
        o0 += __builtin_shufflevector(m, m, 0, 0, 1, 1) * near;
        o1 += __builtin_shufflevector(m, m, 2, 2, 3, 3) * far;
        std::memcpy(out + 2 * i, &o0, sizeof o0);
        std::memcpy(out + 2 * i + 4, &o1, sizeof o1);
        near += ramp;
        far += ramp;
    }
    for (; i < n; ++i) {
        float g = amp + static_cast<float>(i) * ampStep;
        out[2 * i] += mono[i] * g * panLeft;
        out[2 * i + 1] += mono[i] * g * panRight;
    }
}

template <bool kFiltered, bool kLooping>
bool KitVoice::Play(float* out, int n, const std::int16_t* data, std::uint64_t step, float amp, float ampStep) {
    // The voice's own samples first, then the filter over them, then the mix:
    // three short loops rather than one long one, each over at most the
    // frames its buffer holds.
    constexpr float kScale = 1.0f / 32768.0f;
    alignas(16) float mono[kMaxFrames];
    for (int at = 0; at < n; at += kMaxFrames) {
        const int want = std::min(kMaxFrames, n - at);
        const int made = Fetch<kLooping>(mono, want, data, step);
        if constexpr (kFiltered) Filter(mono, made);
        Mix(out + 2 * at, mono, made, (amp + static_cast<float>(at) * ampStep) * kScale, ampStep * kScale);
        if (made < want) return false;
    }
    return true;
}

// Every voice of every block comes through here, so it is built a second
// time for processors with 256-bit vectors, with all it calls taken in, and
// the one the processor has is chosen at start. Without fused multiplies
// either build rounds every sample alike. Clang clones only a function
// declared so everywhere, so its builds (the fuzz targets) keep one.
#if defined(__clang__)
#define MORVANE_VOICE_BUILDS flatten
#else
#define MORVANE_VOICE_BUILDS target_clones("avx2", "default"), flatten
#endif
KitVoice::Plan KitVoice::Begin(int n) {
    float modLfoValue = modLfo.Value();
    float vibLfoValue = vibLfo.Value();
    modLfo.Advance(n);
    vibLfo.Advance(n);
    float modEnvValue = modEnv.level;
    modEnv.Advance(n);

    float cents = keyCents + channelCents + modLfoValue * modLfoToPitch + vibLfoValue * vibLfoToPitch +
                  modEnvValue * modEnvToPitch;
    // Most voices hold their pitch and level from block to block: the powers
    // are worked out again only when what goes into them changes.
    if (cents != lastCents_) {
        lastCents_ = cents;
        double ratio = rateRatio * std::exp2(static_cast<double>(cents) / 1200.0);
        lastStep_ = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::min(ratio, 65536.0) * 4294967296.0));
    }
    const std::uint64_t step = lastStep_;

    UpdateFilter(std::round(filterCents + modLfoValue * modLfoToFilter + modEnvValue * modEnvToFilter));

    float envStart = volEnv.level;
    float envEnd = volEnv.Advance(n);
    float db = levelDb + modLfoValue * modLfoToVolume * 0.1f;
    if (db != lastDb_) {
        lastDb_ = db;
        lastGain_ = std::pow(10.0f, db * 0.05f);
    }
    const float gain = lastGain_;
    float amp = gain * envStart;
    float ampStep = (gain * envEnd - amp) / static_cast<float>(n);
    return {step, amp, ampStep};
}

bool KitVoice::Finish(bool alive) {
    if (!alive || volEnv.segment == KitEnvelope::kDone) {
        preset = -1;
        return false;
    }
    return true;
}

__attribute__((MORVANE_VOICE_BUILDS)) bool KitVoice::Render(float* out, int n, const std::int16_t* data) {
    if (preset < 0) return false;
    const auto [step, amp, ampStep] = Begin(n);
    bool alive;
    if (filterOn_) {
        alive = looping ? Play<true, true>(out, n, data, step, amp, ampStep)
                        : Play<true, false>(out, n, data, step, amp, ampStep);
    } else {
        alive = looping ? Play<false, true>(out, n, data, step, amp, ampStep)
                        : Play<false, false>(out, n, data, step, amp, ampStep);
    }
    return Finish(alive);
}

namespace {

using Wide = WideFloats;

// Eight rows of eight floats, each read at its own place, written as
// columns: from[r][at + c] goes to to[c * 8 + r].
void TurnIn(const float* const* from, int at, float* to) {
    Wide r[8];
    for (int i = 0; i < 8; ++i) LoadWide(r[i], from[i] + at);
    TurnEight(r);
    for (int i = 0; i < 8; ++i) StoreWide(to + 8 * i, r[i]);
}

// And back: from[c * 8 + r] goes to to[r][at + c].
void TurnOut(const float* from, float* const* to, int at) {
    Wide r[8];
    for (int i = 0; i < 8; ++i) LoadWide(r[i], from + 8 * i);
    TurnEight(r);
    for (int i = 0; i < 8; ++i) StoreWide(to[i] + at, r[i]);
}

}  // namespace

void KitVoice::FilterLanes(KitVoice* const* voices, float* const* monos, int count) {
    // Lane by lane the very steps of Filter over a whole block: the
    // feed-forward part, then the feedback four outputs a step from the two
    // outputs before them, with the same coefficients in the same order.
    alignas(32) static const float kSilent[kMaxFrames] = {};
    alignas(32) float spare[kLanes - 1][kMaxFrames];
    const float* in[kLanes];
    float* back[kLanes];
    Wide b0{}, b1{}, b2{}, a1{}, a2{}, p[4]{}, q[4]{}, x1{}, x2{}, y1{}, y2{};
    for (int j = 0; j < kLanes; ++j) {
        if (j >= count) {
            in[j] = kSilent;
            back[j] = spare[j - 1];
            continue;
        }
        const KitVoice& v = *voices[j];
        in[j] = back[j] = monos[j];
        b0[j] = v.b0_;
        b1[j] = v.b1_;
        b2[j] = v.b2_;
        a1[j] = v.a1_;
        a2[j] = v.a2_;
        x1[j] = v.x1_;
        x2[j] = v.x2_;
        y1[j] = v.y1_;
        y2[j] = v.y2_;
        const float va1 = v.a1_, va2 = v.a2_;
        const float p0 = -va1, q0 = -va2;
        const float p1 = -va1 * p0 - va2, q1 = -va1 * q0;
        const float p2 = -va1 * p1 - va2 * p0, q2 = -va1 * q1 - va2 * q0;
        const float p3 = -va1 * p2 - va2 * p1, q3 = -va1 * q2 - va2 * q1;
        p[0][j] = p0, p[1][j] = p1, p[2][j] = p2, p[3][j] = p3;
        q[0][j] = q0, q[1][j] = q1, q[2][j] = q2, q[3][j] = q3;
    }
    // The block's samples with the two before them, a frame a row.
    alignas(32) float x[(kMaxFrames + 2) * kLanes];
    StoreWide(x, x2);
    StoreWide(x + kLanes, x1);
    for (int at = 0; at < kMaxFrames; at += 8) TurnIn(in, at, x + (at + 2) * kLanes);
    alignas(32) float y[kMaxFrames * kLanes];
    for (int f = 0; f < kMaxFrames; f += 4) {
        Wide u[4];
        for (int k = 0; k < 4; ++k) {
            Wide s0, s1, s2;
            LoadWide(s0, x + (f + k + 2) * kLanes);
            LoadWide(s1, x + (f + k + 1) * kLanes);
            LoadWide(s2, x + (f + k) * kLanes);
            u[k] = b0 * s0 + b1 * s1 + b2 * s2;
        }
        Wide w0 = u[0];
        Wide w1 = u[1] - a1 * w0;
        Wide w2 = (u[2] - a2 * w0) - a1 * w1;
        Wide w3 = (u[3] - a2 * w1) - a1 * w2;
        Wide r0 = (w0 + q[0] * y2) + p[0] * y1;
        Wide r1 = (w1 + q[1] * y2) + p[1] * y1;
        Wide r2 = (w2 + q[2] * y2) + p[2] * y1;
        Wide r3 = (w3 + q[3] * y2) + p[3] * y1;
        StoreWide(y + f * kLanes, r0);
        StoreWide(y + (f + 1) * kLanes, r1);
        StoreWide(y + (f + 2) * kLanes, r2);
        StoreWide(y + (f + 3) * kLanes, r3);
        y2 = r2;
        y1 = r3;
    }
    for (int at = 0; at < kMaxFrames; at += 8) TurnOut(y + at * kLanes, back, at);
    for (int j = 0; j < count; ++j) {
        KitVoice& v = *voices[j];
        v.x1_ = x[(kMaxFrames + 1) * kLanes + j];
        v.x2_ = x[kMaxFrames * kLanes + j];
        v.y1_ = y1[j];
        v.y2_ = y2[j];
    }
}

__attribute__((MORVANE_VOICE_BUILDS)) void KitVoice::RenderBlock(std::span<KitVoice> voices, float* out,
                                                                 const std::int16_t* data, float* scratch) {
    // Every voice's samples first, each into its own row of scratch; then
    // the filters, eight voices at a time; then the mix in the voices' order,
    // so that the sum rounds as one voice after another would.
    constexpr float kScale = 1.0f / 32768.0f;
    Plan plans[kMaxVoicesABlock];
    int made[kMaxVoicesABlock];
    const std::size_t count = voices.size();
    for (std::size_t first = 0; first < count; first += kMaxVoicesABlock) {
        const std::size_t last = std::min(count, first + kMaxVoicesABlock);
        KitVoice* lanes[kLanes];
        float* monos[kLanes];
        int filled = 0;
        for (std::size_t i = first; i < last; ++i) {
            KitVoice& v = voices[i];
            if (v.preset < 0) continue;
            float* mono = scratch + i * kMaxFrames;
            plans[i - first] = v.Begin(kMaxFrames);
            made[i - first] = v.FetchAny(mono, kMaxFrames, data, plans[i - first].step);
            if (!v.filterOn_) continue;
            if (made[i - first] < kMaxFrames) {
                v.Filter(mono, made[i - first]);
                continue;
            }
            lanes[filled] = &v;
            monos[filled] = mono;
            if (++filled == kLanes) {
                FilterLanes(lanes, monos, filled);
                filled = 0;
            }
        }
        // Turning a few voices about costs more than filtering them one by one.
        if (filled >= kFewestLanes) {
            FilterLanes(lanes, monos, filled);
        } else {
            for (int j = 0; j < filled; ++j) lanes[j]->Filter(monos[j], kMaxFrames);
        }
        for (std::size_t i = first; i < last; ++i) {
            KitVoice& v = voices[i];
            if (v.preset < 0) continue;
            const Plan& plan = plans[i - first];
            v.Mix(out, scratch + i * kMaxFrames, made[i - first], (plan.amp + 0.0f * plan.ampStep) * kScale,
                  plan.ampStep * kScale);
            v.Finish(made[i - first] == kMaxFrames);
        }
    }
}

}  // namespace morvane::audio::synth
