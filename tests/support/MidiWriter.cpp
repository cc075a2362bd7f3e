/*
 * Collects MIDI events in memory through chained calls. The named event helpers go through Event,
 * which writes a delta time and then raw bytes to the track started last. Bytes wraps the tracks
 * in their chunks without changing the writer, and Rmid puts a finished file into a RIFF
 * container.
 */
#include "tests/support/MidiWriter.h"

#include "tests/support/RiffWriter.h"

namespace morvane::test {

MidiWriter::MidiWriter(uint16_t division, uint16_t format, uint32_t headerLength)
    : division_(division), format_(format), headerLength_(headerLength) {}

MidiWriter& MidiWriter::Track() {
    tracks_.push_back({});
    return *this;
}

MidiWriter& MidiWriter::Raw(std::initializer_list<uint8_t> bytes) {
    // Writing before any Track call opens the first track, since back() needs a non-empty vector.
    if (tracks_.empty()) Track();
    tracks_.back().bytes.insert(tracks_.back().bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

MidiWriter& MidiWriter::Delta(uint32_t ticks) {
    if (tracks_.empty()) Track();
    // Five groups of seven bits cover 32 bits. They are collected lowest first and written in
    // reverse, the high bit set on all but the last: 1920 gives 0x00, then 0x8F, and is stored as
    // 8F 00. Zero still writes one byte.
    uint8_t buf[5];
    int n = 0;
    buf[n++] = ticks & 0x7F;
    while (ticks >>= 7) buf[n++] = static_cast<uint8_t>((ticks & 0x7F) | 0x80);
    while (n > 0) tracks_.back().bytes.push_back(buf[--n]);
    return *this;
}

MidiWriter& MidiWriter::Event(uint32_t delta, std::initializer_list<uint8_t> bytes) { return Delta(delta).Raw(bytes); }

MidiWriter& MidiWriter::NoteOn(uint32_t delta, int channel, int key, int velocity) {
    // The channel is ORed in unmasked, here and in the helpers below, so it must be 0 to 15.
    return Event(delta,
                 {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
}
MidiWriter& MidiWriter::NoteOff(uint32_t delta, int channel, int key) {
    return Event(delta, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 64});
}
MidiWriter& MidiWriter::Control(uint32_t delta, int channel, int controller, int value) {
    return Event(delta,
                 {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller), static_cast<uint8_t>(value)});
}
MidiWriter& MidiWriter::Program(uint32_t delta, int channel, int program) {
    return Event(delta, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)});
}
MidiWriter& MidiWriter::Bend(uint32_t delta, int channel, int value) {
    // Fourteen bits, low seven first: the centre, 8192, becomes 0, 64.
    return Event(delta, {static_cast<uint8_t>(0xE0 | channel), static_cast<uint8_t>(value & 0x7F),
                         static_cast<uint8_t>((value >> 7) & 0x7F)});
}
MidiWriter& MidiWriter::Tempo(uint32_t delta, uint32_t micros) {
    // Three bytes, highest first: 500000 becomes 07 A1 20.
    return Event(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(micros >> 16), static_cast<uint8_t>(micros >> 8),
                         static_cast<uint8_t>(micros)});
}
MidiWriter& MidiWriter::NoEnd() {
    if (tracks_.empty()) Track();
    tracks_.back().end = false;
    return *this;
}

std::vector<uint8_t> MidiWriter::Bytes(int trackCount) const {
    RiffWriter w;
    w.Tag("MThd").U32BE(headerLength_).U16BE(format_);
    w.U16BE(static_cast<uint16_t>(trackCount >= 0 ? trackCount : static_cast<int>(tracks_.size()))).U16BE(division_);
    // The six fixed bytes are written whatever length is declared; a length of 8 adds two zeros.
    for (uint32_t i = 6; i < headerLength_; ++i) w.U8(0);
    for (const TrackBytes& t : tracks_) {
        // The end event goes into a copy, so Bytes can be called again.
        std::vector<uint8_t> body = t.bytes;
        if (t.end) body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        w.Tag("MTrk").U32BE(static_cast<uint32_t>(body.size())).Bytes(body);
    }
    return w.Out();
}

std::vector<uint8_t> MidiWriter::Rmid(const std::vector<uint8_t>& smf) {
    RiffWriter w;
    w.Open("RIFF", "RMID").Chunk("data", smf).Close();
    return w.Out();
}

}  // namespace morvane::test
