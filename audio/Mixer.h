#pragma once
// The process-wide mixer the host's audio callback pulls from.

#include <cstdint>
#include <span>

namespace morvane::audio {

class Mixer {
public:
    static Mixer& Instance();

    // Fills samples (interleaved stereo, signed 16-bit, 44100 Hz) with the
    // next stretch of mixed sound.
    void Render(std::span<int16_t> samples);

private:
    Mixer() = default;
};

}  // namespace morvane::audio
