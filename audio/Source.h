#pragma once
// A music source the mixer pulls alongside the sound effects.

#include <span>

namespace morvane::audio {

class Source {
public:
    virtual ~Source() = default;

    // Adds interleaved stereo frames at outputRate Hz into out; it adds, it
    // never overwrites, so that the mixer can hand over its running mix.
    // Called on the audio thread with the mixer's mutex held: a source takes
    // only its own lock in here and never the mixer's.
    virtual void MixInto(std::span<float> out, int outputRate) = 0;
};

}  // namespace morvane::audio
