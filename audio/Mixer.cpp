/*
 * Sums the voices and the music into a float buffer and converts to 16 bits only at the end, so a
 * sum may pass full scale on the way and is clipped once. One mutex guards the voices, the music,
 * its gain and the buffers. Render holds it for a whole pull, so adding, removing or swapping
 * waits until the pull is finished.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace morvane::audio {

namespace {

constexpr float kFullScale = 32767.0f / 32768.0f;

}  // namespace

Mixer& Mixer::Instance() {
    static Mixer mixer;
    return mixer;
}

Mixer::~Mixer() {
    std::lock_guard lock(mutex_);
    voices_.clear();
    music_.reset();
}

void Mixer::Add(const std::shared_ptr<Voice>& voice) {
    std::lock_guard lock(mutex_);
    // A voice listed twice would be mixed twice, hence the search. Render dereferences each entry,
    // so voice must not be null.
    if (std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) voices_.push_back(voice);
}

void Mixer::Remove(const std::shared_ptr<Voice>& voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void Mixer::SetMusic(std::shared_ptr<Source> source) {
    std::lock_guard lock(mutex_);
    music_.swap(source);
    // Without this the old source would be let go when the parameter dies, after the lock is
    // released.
    source.reset();
}

void Mixer::SetMusicVolume(int32_t volume) {
    float gain = 1.0f;
    // Zero keeps the gain at exactly 1, which lets Render skip the scratch buffer; -2000 gives 0.1
    // and 2000 gives 10.
    if (volume != 0) {
        const int32_t clamped = std::clamp(volume, int32_t{-20000}, int32_t{2000});
        gain = static_cast<float>(std::pow(10.0, clamped / 2000.0));
    }
    std::lock_guard lock(mutex_);
    musicGain_ = gain;
}

void Mixer::Render(std::span<int16_t> samples) {
    std::lock_guard lock(mutex_);
    const std::size_t n = samples.size();
    // assign keeps the capacity, so once a pull of this size has been seen
    // the buffers are reused, never reallocated.
    mix_.assign(n, 0.0f);
    for (const auto& voice : voices_) voice->MixInto(mix_, kOutputRate);
    if (music_) {
        if (musicGain_ == 1.0f) {
            music_->MixInto(mix_, kOutputRate);
        } else {
            // The gain must apply to the music alone, and mix_ already holds the voices.
            scratch_.assign(n, 0.0f);
            music_->MixInto(scratch_, kOutputRate);
            for (std::size_t i = 0; i < n; ++i) mix_[i] += scratch_[i] * musicGain_;
        }
    }
    ConvertToPcm16(mix_, samples);
}

float Mixer::MusicGain() const {
    std::lock_guard lock(mutex_);
    return musicGain_;
}

std::size_t Mixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void ConvertToPcm16(std::span<const float> in, std::span<int16_t> out) {
    const std::size_t n = std::min(in.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        // 0.5 becomes 16384, but 1.0 would be 32768, which int16_t cannot hold, so the top is cut
        // at 32767. NaN fails all three comparisons and reaches the last branch.
        const float x = in[i];
        int16_t value;
        if (x < -1.0f)
            value = -32768;
        else if (x > kFullScale)
            value = 32767;
        else if (x == x)
            value = static_cast<int16_t>(x * 32768.0f);
        else
            value = 0;  // NaN: a conversion would be undefined
        out[i] = value;
    }
}

}  // namespace morvane::audio
