#pragma once
// One channel message of a song, timed in milliseconds from its start.

#include <cstdint>

namespace morvane::audio::synth {

struct MidiMessage {
    enum Type : std::uint8_t {
        kNoteOff = 0x80,
        kNoteOn = 0x90,
        kKeyPressure = 0xA0,
        kControlChange = 0xB0,
        kProgramChange = 0xC0,
        kChannelPressure = 0xD0,
        kPitchBend = 0xE0,
    };

    double timeMs = 0.0;
    std::uint8_t type = 0;
    std::uint8_t channel = 0;
    std::uint8_t key = 0;       // also the controller number
    std::uint8_t velocity = 0;  // also the controller value
    std::uint8_t program = 0;
    std::uint16_t pitchBend = 8192;

    std::uint8_t control() const { return key; }
    std::uint8_t value() const { return velocity; }
};

}  // namespace morvane::audio::synth
