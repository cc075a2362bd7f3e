/*
 * Turns the bytes of a Standard MIDI File into a playing time or into one list of channel messages
 * stamped in milliseconds. Bytes wrapped in a RIFF container go through StandardMidiFile first,
 * since the other two entry points accept only data that starts with the MThd chunk. Both of those
 * check the header, split the file into tracks and gather the tempo changes of all tracks into one
 * map, which then converts ticks to time.
 */
#include "audio/synth/MidiFile.h"

#include <algorithm>
#include <map>

#include "audio/synth/ByteSpan.h"
#include "audio/synth/MidiTrackReader.h"

namespace morvane::audio {
namespace {

using synth::ByteSpan;
using synth::MidiTrackEvent;
using synth::MidiTrackReader;

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note

// The track chunks as the header counts them; false when a chunk where a
// track should be is not one.
bool Tracks(ByteSpan midi, std::vector<ByteSpan>& tracks) {
    // The first track follows the header chunk's stated length, so a header longer than 6 bytes is
    // stepped over whole. Positions are 64-bit, so 32-bit chunk lengths cannot wrap them.
    std::uint64_t count = midi.U16BE(10);
    std::uint64_t at = 8 + std::uint64_t{midi.U32BE(4)};
    for (std::uint64_t i = 0; i < count; ++i) {
        // A file that ends before its counted tracks still succeeds with the tracks found so far.
        if (!midi.Fits(at, 8)) break;
        if (!midi.HasTag(at, "MTrk")) return false;
        std::uint64_t length = midi.U32BE(at + 4);
        tracks.push_back(midi.Sub(at + 8, length));
        at += 8 + length;
    }
    return true;
}

// Tick -> tempo from every track; a later tempo at the same tick replaces the earlier.
std::map<std::uint64_t, std::uint32_t> TempoMap(const std::vector<ByteSpan>& tracks, std::uint64_t* endTick) {
    // The entry at tick 0 means the map is never empty and covers every tick from the start; a
    // tempo event at tick 0 overwrites it.
    std::map<std::uint64_t, std::uint32_t> tempo{{0, kDefaultTempo}};
    std::uint64_t end = 0;
    for (const ByteSpan& t : tracks) {
        MidiTrackReader reader(t);
        MidiTrackEvent e;
        while (reader.Next(e)) {
            end = std::max(end, e.tick);
            if (e.status == 0xFF && e.metaType == 0x51 && e.payload.size() == 3) {
                // Three bytes, high first: 07 A1 20 gives 500000.
                tempo[e.tick] =
                    (std::uint32_t{e.payload.U8(0)} << 16) | (std::uint32_t{e.payload.U8(1)} << 8) | e.payload.U8(2);
            }
        }
    }
    if (endTick) *endTick = end;
    return tempo;
}

bool UsableHeader(ByteSpan midi) {
    if (midi.size() < 14 || !midi.HasTag(0, "MThd")) return false;
    std::uint16_t division = midi.U16BE(12);
    // A set top bit means SMPTE time rather than ticks per quarter note, and zero would later be a
    // divisor.
    return division != 0 && !(division & 0x8000);
}

}  // namespace

// The result is a view into the caller's bytes, which must outlive it; it is empty when no MIDI
// data is found.
std::span<const std::uint8_t> StandardMidiFile(std::span<const std::uint8_t> bytes) {
    ByteSpan in(bytes);
    if (in.size() < 4) return {};
    if (in.HasTag(0, "MThd")) return bytes;
    if (in.size() < 12 || !in.HasTag(0, "RIFF") || !in.HasTag(8, "RMID") || in.size() < 20) return {};
    std::uint64_t at = 12;
    while (in.Fits(at, 8)) {
        std::uint64_t size = in.U32(at + 4);
        if (in.HasTag(at, "data")) return in.Sub(at + 8, size).span();
        // RIFF chunks are padded to even length: a size of 5 advances by 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

double MidiDurationSeconds(std::span<const std::uint8_t> bytes) {
    ByteSpan midi(bytes);
    if (!UsableHeader(midi)) return -1.0;
    std::vector<ByteSpan> tracks;
    if (!Tracks(midi, tracks)) return -1.0;
    std::uint64_t endTick = 0;
    auto tempo = TempoMap(tracks, &endTick);
    double division = midi.U16BE(12);
    double micros = 0.0;
    // At 480 ticks a quarter, 500000 up to tick 480 and 250000 up to an end at 960 add up to 0.75
    // s. Stopping at endTick keeps the unsigned difference from going below zero.
    for (auto it = tempo.begin(); it != tempo.end() && it->first < endTick; ++it) {
        auto next = std::next(it);
        std::uint64_t to = next == tempo.end() ? endTick : std::min(next->first, endTick);
        micros += static_cast<double>(to - it->first) * it->second;
    }
    return micros / division / 1000000.0;
}

namespace synth {

std::vector<MidiMessage> LoadMidiMessages(std::span<const std::uint8_t> bytes) {
    ByteSpan midi(bytes);
    std::vector<MidiMessage> out;
    if (!UsableHeader(midi) || midi.U32BE(4) != 6 || midi.U16BE(8) > 2) return out;
    std::vector<ByteSpan> tracks;
    if (!Tracks(midi, tracks)) return out;
    auto tempo = TempoMap(tracks, nullptr);
    double division = midi.U16BE(12);

    struct Timed {
        std::uint64_t tick;
        MidiMessage message;
    };
    std::vector<Timed> events;
    for (const ByteSpan& t : tracks) {
        MidiTrackReader reader(t);
        MidiTrackEvent e;
        while (reader.Next(e)) {
            if (e.status < 0x80 || e.status >= 0xF0) continue;
            MidiMessage m;
            m.type = e.status & 0xF0;
            m.channel = e.status & 0x0F;
            switch (m.type) {
                case MidiMessage::kProgramChange:
                    m.program = e.data1;
                    break;
                case MidiMessage::kChannelPressure:
                    m.velocity = e.data1;
                    break;
                case MidiMessage::kPitchBend:
                    // Low seven bits come first: data bytes 0 and 64 give 8192, the centre.
                    m.pitchBend = static_cast<std::uint16_t>(e.data1 | (e.data2 << 7));
                    break;
                default:
                    m.key = e.data1;
                    m.velocity = e.data2;
                    break;
            }
            events.push_back({e.tick, m});
        }
    }
    // Tracks play side by side; at one tick, earlier tracks come first.
    std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) { return a.tick < b.tick; });

    out.reserve(events.size());
    auto it = tempo.begin();
    double baseMs = 0.0;  // time at it->first
    for (const Timed& t : events) {
        // Events are in tick order, so the tempo cursor only moves forward. With the tempos 500000
        // from tick 0 and 250000 from tick 480, at 480 ticks a quarter, an event at tick 720 gets
        // 500 + 125 = 625 ms.
        for (auto next = std::next(it); next != tempo.end() && next->first <= t.tick; next = std::next(it)) {
            baseMs += static_cast<double>(next->first - it->first) * it->second / division / 1000.0;
            it = next;
        }
        MidiMessage m = t.message;
        m.timeMs = baseMs + static_cast<double>(t.tick - it->first) * it->second / division / 1000.0;
        out.push_back(m);
    }
    return out;
}

}  // namespace synth
}  // namespace morvane::audio
