#pragma once
// Reads the events of one Standard MIDI File track. The song-length function
// and the message loader both read through this, so that the music clock and
// the synthesiser agree on every event's tick.

#include <cstdint>

#include "audio/synth/ByteSpan.h"

namespace morvane::audio::synth {

struct MidiTrackEvent {
    std::uint64_t tick = 0;
    std::uint8_t status = 0;  // channel status, 0xF0/0xF7 for system exclusive, 0xFF for meta
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint8_t metaType = 0;
    ByteSpan payload;  // system exclusive or meta data
};

class MidiTrackReader {
public:
    explicit MidiTrackReader(ByteSpan track) : track_(track) {}

    // The next whole event; false once the track has ended, including at a
    // number or length that runs past the track's end.
    bool Next(MidiTrackEvent& event);

private:
    bool ReadNumber(std::uint64_t& value);

    ByteSpan track_;
    std::uint64_t at_ = 0;
    std::uint64_t tick_ = 0;
    std::uint8_t running_ = 0;
    bool ended_ = false;
};

}  // namespace morvane::audio::synth
