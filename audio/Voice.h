#pragma once
// One playing instance of a clip, mixed by the process-wide mixer.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "audio/Clip.h"

namespace morvane::audio {

class Voice {
public:
    explicit Voice(std::shared_ptr<const Clip> clip);

    // Starts the voice; a stopped voice resumes where it stopped, one that
    // reached its end starts again from frame 0. On a playing voice only the
    // loop flag changes.
    void Play(bool loop);
    void Stop();
    bool Playing() const;

    // Hundredths of a decibel; -10000 and below is silence, and there is no
    // amplification above 0.
    void SetVolume(int32_t volume);
    // Hz; 0 or less plays the clip at its own rate.
    void SetFrequency(int32_t frequency);

    // Adds the voice into interleaved stereo floats at outputRate Hz.
    void MixInto(std::span<float> out, int outputRate);

    // Set at creation and never changed, so read without the lock.
    const std::shared_ptr<const Clip>& GetClip() const { return clip_; }
    double Position() const;
    float Gain() const;
    bool Loop() const;
    int32_t FrequencyOverride() const;

private:
    mutable std::mutex mutex_;
    const std::shared_ptr<const Clip> clip_;
    double position_ = 0.0;
    bool playing_ = false;
    bool loop_ = false;
    float gain_ = 1.0f;
    int32_t frequencyOverride_ = 0;
};

}  // namespace morvane::audio
