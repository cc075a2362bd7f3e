#pragma once
// Standard MIDI Files: finding them (also inside RIFF RMID), their playing
// time, and their channel messages in time order.

#include <cstdint>
#include <span>
#include <vector>

#include "audio/synth/MidiMessage.h"

namespace morvane::audio {

// The Standard MIDI data inside the bytes (the bytes themselves, or the
// "data" chunk of an RMID file); empty when there is none.
std::span<const std::uint8_t> StandardMidiFile(std::span<const std::uint8_t> bytes);

// The playing time in seconds, or -1 for data that is not a usable file.
double MidiDurationSeconds(std::span<const std::uint8_t> midi);

namespace synth {

// Every channel message, in time order, timed the way MidiDurationSeconds
// counts. Empty for data under 14 bytes, without "MThd" of length 6, of a
// format above 2, or with a time-code or zero division.
std::vector<MidiMessage> LoadMidiMessages(std::span<const std::uint8_t> midi);

}  // namespace synth
}  // namespace morvane::audio
