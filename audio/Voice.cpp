/*
 * Holds the play state of one clip and adds its samples into a running stereo mix. The setters and
 * MixInto share the position, gain, loop flag and rate under one mutex, so a change takes effect
 * between two mixing calls and never within one. MixInto moves the position on and clears the
 * playing flag itself when a voice that does not loop runs out.
 */
#include "audio/Voice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace morvane::audio {

namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;
constexpr int32_t kSilentBelow = -9999;

}  // namespace

Voice::Voice(std::shared_ptr<const Clip> clip) : clip_(std::move(clip)) {}

void Voice::Play(bool loop) {
    std::lock_guard lock(mutex_);
    const std::size_t frames = clip_ ? clip_->FrameCount() : 0;
    // Only a stopped voice at or past its end rewinds: at position 100 of 100 frames it goes to 0,
    // at 40 it carries on from 40.
    if (!playing_ && !(position_ < static_cast<double>(frames))) position_ = 0.0;
    playing_ = true;
    loop_ = loop;
}

void Voice::Stop() {
    std::lock_guard lock(mutex_);
    playing_ = false;
}

bool Voice::Playing() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

void Voice::SetVolume(int32_t volume) {
    // 2000 hundredths of a decibel are a factor of ten in amplitude: -600 gives 10^-0.3, about
    // 0.5, while 500 is cut to 0 and gives 1.0.
    const float gain =
        volume < kSilentBelow ? 0.0f : static_cast<float>(std::pow(10.0, std::min(volume, int32_t{0}) / 2000.0));
    std::lock_guard lock(mutex_);
    gain_ = gain;
}

void Voice::SetFrequency(int32_t frequency) {
    std::lock_guard lock(mutex_);
    frequencyOverride_ = frequency > 0 ? frequency : 0;
}

void Voice::MixInto(std::span<float> out, int outputRate) {
    std::lock_guard lock(mutex_);
    if (!playing_ || !clip_ || clip_->channelCount < 1 || out.size() < 2 || outputRate <= 0) return;
    const Clip& clip = *clip_;
    const std::size_t frames = clip.FrameCount();
    if (frames == 0) return;
    const double frameCount = static_cast<double>(frames);
    const std::size_t channels = static_cast<std::size_t>(clip.channelCount);
    const int32_t rate = frequencyOverride_ > 0 ? frequencyOverride_ : clip.sampleRate;
    // Clip frames per output frame: a 22050 Hz clip at 44100 Hz output steps by 0.5, so each frame
    // is used twice.
    const double step = static_cast<double>(rate) / static_cast<double>(outputRate);
    const float scale = kSampleScale * gain_;
    const int16_t* samples = clip.samples.data();
    const std::size_t outFrames = out.size() / 2;
    float* dst = out.data();

    for (std::size_t i = 0; i < outFrames; ++i) {
        // The end is noticed only when another output frame is needed, so a clip that ends exactly
        // with the buffer still counts as playing until the next call.
        if (position_ >= frameCount) {
            if (!loop_) {
                playing_ = false;
                return;
            }
            // Subtracting keeps the fraction, so loops stay in time: 100.5 of 100 frames becomes
            // 0.5, not 0.
            position_ -= frameCount;
            // A clip shorter than one step would still be past its end.
            if (position_ >= frameCount) position_ = std::fmod(position_, frameCount);
        }
        const int16_t* frame = samples + static_cast<std::size_t>(position_) * channels;
        const float left = static_cast<float>(frame[0]);
        // Mono goes to both sides; channels after the second are not heard.
        const float right = channels >= 2 ? static_cast<float>(frame[1]) : left;
        dst[2 * i] += left * scale;
        dst[2 * i + 1] += right * scale;
        position_ += step;
    }
}

double Voice::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

float Voice::Gain() const {
    std::lock_guard lock(mutex_);
    return gain_;
}

bool Voice::Loop() const {
    std::lock_guard lock(mutex_);
    return loop_;
}

int32_t Voice::FrequencyOverride() const {
    std::lock_guard lock(mutex_);
    return frequencyOverride_;
}

}  // namespace morvane::audio
