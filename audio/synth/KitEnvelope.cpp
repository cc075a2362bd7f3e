/*
 * Runs a delay, attack, hold, decay, sustain and release envelope over blocks of samples. Start
 * loads the times, Advance moves the level on and enters the next segment when samplesLeft runs
 * out, and the release calls leave that path from whatever level has been reached. The volume
 * envelope decays and releases by a constant factor per sample, the modulation envelope by a
 * constant step.
 */
#include "audio/synth/KitEnvelope.h"

#include <algorithm>
#include <cmath>

namespace morvane::audio::synth {
namespace {

// The full scale of a decibel-straight segment: 96 dB, as SoundFont 2 defines
// "100 % attenuation" for its envelope times.
constexpr float kFloorDb = 96.0f;
constexpr float kFloor = 1.5848932e-5f;  // 10^(-96/20)

}  // namespace

void KitEnvelope::Start(const Times& times, bool isVolume) {
    times_ = times;
    volume_ = isVolume;
    level = 0.0f;
    Enter(kDelay);
}

// Sets up a segment and falls through those of zero length, so it returns in one that lasts. The
// step by s + 1 relies on the segments being numbered in playing order.
void KitEnvelope::Enter(Segment s) {
    for (;;) {
        segment = s;
        switch (s) {
            case kDelay:
                level = 0.0f;
                slope = 0.0f;
                samplesLeft = times_.delay;
                break;
            case kAttack:
                samplesLeft = times_.attack;
                slope = samplesLeft > 0 ? 1.0f / static_cast<float>(samplesLeft) : 0.0f;
                break;
            case kHold:
                level = 1.0f;
                slope = 0.0f;
                samplesLeft = times_.hold;
                break;
            case kDecay: {
                level = 1.0f;
                float sustain = std::clamp(times_.sustain, 0.0f, 1.0f);
                if (times_.decay <= 0 || sustain >= 1.0f) {
                    samplesLeft = 0;
                    break;
                }
                if (volume_) {
                    // The decay time is that of the full 96 dB, so a higher sustain is reached
                    // sooner: 9600 samples down to a sustain of 0.1, which is 20 dB, take 9600 *
                    // 20 / 96 = 2000.
                    float db = sustain > kFloor ? -20.0f * std::log10(sustain) : kFloorDb;
                    samplesLeft = static_cast<std::int64_t>(static_cast<double>(times_.decay) * db / kFloorDb);
                    slope = std::pow(10.0f, -kFloorDb / 20.0f / static_cast<float>(times_.decay));
                } else {
                    // The same on a straight line: a decay of 1000 samples to a sustain of 0.25
                    // lasts 750.
                    samplesLeft = static_cast<std::int64_t>(static_cast<double>(times_.decay) * (1.0 - sustain));
                    slope = -1.0f / static_cast<float>(times_.decay);
                }
                break;
            }
            case kSustain:
                level = std::clamp(times_.sustain, 0.0f, 1.0f);
                slope = volume_ ? 1.0f : 0.0f;
                samplesLeft = INT64_MAX;
                // A volume envelope that would sustain in silence ends instead of holding for
                // ever.
                if (volume_ && level <= kFloor) {
                    s = kDone;
                    continue;
                }
                break;
            case kRelease:
                break;
            case kDone:
                level = 0.0f;
                slope = 0.0f;
                samplesLeft = INT64_MAX;
                break;
        }
        if (samplesLeft > 0 || s == kDone || s == kRelease) return;
        s = static_cast<Segment>(s + 1);
    }
}

float KitEnvelope::Advance(int n) {
    while (n > 0 && segment != kDone) {
        // A block may span several segments: with 10 samples of attack left, a block of 64 takes
        // 10 there and 54 in what follows.
        std::int64_t step = std::min<std::int64_t>(n, samplesLeft);
        if (segment == kAttack) {
            level += slope * static_cast<float>(step);
        } else if (segment == kRelease || segment == kDecay) {
            if (volume_) {
                // A segment keeps its slope, and blocks are all one length.
                if (slope != powSlope_ || step != powStep_) {
                    powSlope_ = slope;
                    powStep_ = step;
                    powValue_ = std::pow(slope, static_cast<float>(step));
                }
                level *= powValue_;
            } else {
                level += slope * static_cast<float>(step);
            }
        }
        // Sustain does not count down, so it lasts until a release.
        if (segment != kSustain) samplesLeft -= step;
        n -= static_cast<int>(step);
        if (samplesLeft <= 0) {
            switch (segment) {
                case kAttack:
                    // Replaces the summed level by exactly 1, removing rounding errors.
                    level = 1.0f;
                    Enter(kHold);
                    break;
                case kDecay:
                    Enter(kSustain);
                    break;
                case kRelease:
                    Enter(kDone);
                    break;
                default:
                    Enter(static_cast<Segment>(segment + 1));
                    break;
            }
        }
    }
    return level;
}

void KitEnvelope::BeginRelease(std::int64_t releaseSamples) {
    if (segment == kDone) return;
    // Set here rather than through Enter, because slope and length depend on the current level. A
    // volume envelope released during its delay is at level 0 and ends at once.
    segment = kRelease;
    if (volume_) {
        if (level <= kFloor || releaseSamples <= 0) {
            Enter(kDone);
            return;
        }
        slope = std::pow(10.0f, -kFloorDb / 20.0f / static_cast<float>(releaseSamples));
        float db = -20.0f * std::log10(level);
        // The part of the fall already done is taken off: from 0.1, 20 dB down, a release of 9600
        // lasts 9600 * 76 / 96 = 7600 samples. At least one sample remains, so that Advance
        // reaches the end normally.
        samplesLeft = std::max<std::int64_t>(
            1, static_cast<std::int64_t>(static_cast<double>(releaseSamples) * (kFloorDb - db) / kFloorDb));
    } else {
        if (level <= 0.0f || releaseSamples <= 0) {
            level = 0.0f;
            segment = kDone;
            samplesLeft = INT64_MAX;
            slope = 0.0f;
            return;
        }
        slope = -1.0f / static_cast<float>(releaseSamples);
        samplesLeft = std::max<std::int64_t>(1, static_cast<std::int64_t>(static_cast<double>(releaseSamples) * level));
    }
}

void KitEnvelope::Release() {
    // A repeated release does not restart the fade.
    if (segment >= kRelease) return;
    BeginRelease(times_.release);
}

void KitEnvelope::QuickRelease(std::int64_t samples) {
    // A voice already fading faster than asked keeps its own fade.
    if (segment == kDone || (segment == kRelease && samplesLeft <= samples)) return;
    BeginRelease(samples);
}

}  // namespace morvane::audio::synth
