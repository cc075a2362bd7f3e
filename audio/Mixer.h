#pragma once
// The process-wide mixer the host's audio callback pulls from: any number of
// voices plus at most one music source, summed in float and delivered as
// signed 16-bit stereo at 44100 Hz.
//
// Lock order: the mixer's mutex first, then a voice's or the music source's
// own lock inside it; nothing takes the mixer's mutex while holding either.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "audio/Source.h"
#include "audio/Voice.h"

namespace morvane::audio {

class Mixer {
public:
    static constexpr int kOutputRate = 44100;

    static Mixer& Instance();

    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    void Add(const std::shared_ptr<Voice>& voice);
    void Remove(const std::shared_ptr<Voice>& voice);
    // The previous source is released under the mixer's mutex, so the audio
    // thread can never be inside it once this returns.
    void SetMusic(std::shared_ptr<Source> source);
    // Hundredths of a decibel; unlike voices, positive values amplify, up to
    // +20 dB.
    void SetMusicVolume(int32_t volume);

    // Fills samples (interleaved stereo, signed 16-bit, 44100 Hz) with the
    // next stretch of mixed sound. Steady pulls of the same size allocate
    // nothing.
    void Render(std::span<int16_t> samples);

    float MusicGain() const;
    std::size_t VoiceCount() const;

private:
    Mixer() = default;
    // Releases the voices and the music source under the mutex, in the lock
    // order, so a source's own teardown never runs beside a pull. The host
    // must still close its audio device before process exit gets here.
    ~Mixer();

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Voice>> voices_;
    std::shared_ptr<Source> music_;
    std::vector<float> mix_;
    std::vector<float> scratch_;
    float musicGain_ = 1.0f;
};

// Float to 16 bits with clipping: above 32767/32768 is full scale, below -1
// is the floor, anything else truncates toward zero. NaN becomes 0.
void ConvertToPcm16(std::span<const float> in, std::span<int16_t> out);

}  // namespace morvane::audio
