#pragma once
// One SoundFont envelope (volume or modulation), advanced a block at a time.
//
// The volume envelope keeps its level as a linear amplitude: the attack is a
// straight ramp (slope added per sample), decay and release are straight in
// decibels (slope multiplied per sample). The modulation envelope is linear
// in every segment. Segments of no length are skipped when entered.

#include <cstdint>

namespace morvane::audio::synth {

class KitEnvelope {
public:
    enum Segment : std::uint8_t { kDelay, kAttack, kHold, kDecay, kSustain, kRelease, kDone };

    // Times in samples; sustain is a level (amplitude for volume, 0..1 for modulation).
    struct Times {
        std::int64_t delay = 0, attack = 0, hold = 0, decay = 0, release = 0;
        float sustain = 1.0f;
    };

    void Start(const Times& times, bool isVolume);
    // Advances by n samples and answers the level at the end.
    float Advance(int n);
    void Release();
    // A release of a few milliseconds, for notes cut off rather than let go.
    void QuickRelease(std::int64_t samples);

    Segment segment = kDone;
    std::int64_t samplesLeft = 0;
    float level = 0.0f;
    float slope = 0.0f;

private:
    void Enter(Segment s);
    void BeginRelease(std::int64_t releaseSamples);

    Times times_;
    bool volume_ = true;
    // slope to the power of a step, kept from the last block.
    float powSlope_ = 0.0f;
    std::int64_t powStep_ = -1;
    float powValue_ = 0.0f;
};

}  // namespace morvane::audio::synth
