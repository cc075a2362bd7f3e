#pragma once
// Builds Standard MIDI Files (and RMID wrappers) for tests, one track at a
// time; Raw writes any bytes, so that broken events can be made too.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace morvane::test {

class MidiWriter {
public:
    explicit MidiWriter(uint16_t division = 96, uint16_t format = 0, uint32_t headerLength = 6);

    MidiWriter& Track();  // starts a new track
    MidiWriter& Raw(std::initializer_list<uint8_t> bytes);
    MidiWriter& Delta(uint32_t ticks);  // a variable-length delta time
    MidiWriter& Event(uint32_t delta, std::initializer_list<uint8_t> bytes);
    MidiWriter& NoteOn(uint32_t delta, int channel, int key, int velocity);
    MidiWriter& NoteOff(uint32_t delta, int channel, int key);
    MidiWriter& Control(uint32_t delta, int channel, int controller, int value);
    MidiWriter& Program(uint32_t delta, int channel, int program);
    MidiWriter& Bend(uint32_t delta, int channel, int value);
    MidiWriter& Tempo(uint32_t delta, uint32_t microsPerQuarter);
    // A track without an end-of-track event, for files cut short.
    MidiWriter& NoEnd();

    // The header's track count is the number of tracks unless given.
    std::vector<uint8_t> Bytes(int trackCount = -1) const;
    static std::vector<uint8_t> Rmid(const std::vector<uint8_t>& smf);

private:
    struct TrackBytes {
        std::vector<uint8_t> bytes;
        bool end = true;
    };
    uint16_t division_, format_;
    uint32_t headerLength_;
    std::vector<TrackBytes> tracks_;
};

}  // namespace morvane::test
