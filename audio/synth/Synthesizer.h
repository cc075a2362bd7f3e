#pragma once
// A music source that plays Standard MIDI files.

#include <cstdint>
#include <span>

#include "audio/Source.h"

namespace morvane::audio {

class Synthesizer : public Source {
public:
    // Starts the song as if it had been playing since offsetSeconds; answers
    // whether the file gave anything to play.
    virtual bool Start(std::span<const std::uint8_t> midi, double offsetSeconds) = 0;
    // Stops the song; sounding notes fade out through their release.
    virtual void Halt() = 0;
};

}  // namespace morvane::audio
