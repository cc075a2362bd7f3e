/*
 * Decodes one track's bytes into events, adding up the delta times so that each event carries its
 * absolute tick. Every call to Next goes on from the byte where the last one stopped, and a status
 * byte is remembered for later events that leave theirs out. An event that is cut short sets
 * ended_, after which Next returns false for good.
 */
#include "audio/synth/MidiTrackReader.h"

namespace morvane::audio::synth {

// Seven bits come from each byte, highest first, and a set top bit asks for another: 0x81 0x48
// gives 1 * 128 + 72 = 200.
bool MidiTrackReader::ReadNumber(std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at_ >= track_.size()) return false;
        std::uint8_t b = track_.U8(at_++);
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return false;  // a fourth byte that asks for more ends the track
}

bool MidiTrackReader::Next(MidiTrackEvent& e) {
    if (ended_) return false;
    std::uint64_t delta;
    if (!ReadNumber(delta) || at_ >= track_.size()) {
        ended_ = true;
        return false;
    }
    // Kept local until the event is whole, so that tick_ never counts the delta of an event that
    // was cut off.
    std::uint64_t tick = tick_ + delta;
    std::uint8_t b = track_.U8(at_++);
    e = MidiTrackEvent{};
    e.tick = tick;
    if (b == 0xF0 || b == 0xF7) {
        std::uint64_t length;
        if (!ReadNumber(length) || !track_.Fits(at_, length)) {
            ended_ = true;
            return false;
        }
        e.status = b;
        e.payload = track_.Sub(at_, length);
        at_ += length;
    } else if (b == 0xFF) {
        std::uint64_t length;
        if (at_ >= track_.size()) {
            ended_ = true;
            return false;
        }
        e.metaType = track_.U8(at_++);
        if (!ReadNumber(length) || !track_.Fits(at_, length)) {
            ended_ = true;
            return false;
        }
        e.status = b;
        e.payload = track_.Sub(at_, length);
        at_ += length;
    } else {
        std::uint8_t status;
        if (b & 0x80) {
            status = b;
            running_ = b;
            if (at_ >= track_.size()) {
                ended_ = true;
                return false;
            }
            e.data1 = track_.U8(at_++);
        } else {
            // Running status; with none yet the event is read by the same
            // byte count and then ignored by the loader (status 0).
            status = running_;
            e.data1 = b;
        }
        // Program change and channel pressure carry a single data byte.
        bool oneByte = status >= 0xC0 && status <= 0xDF;
        if (!oneByte) {
            if (at_ >= track_.size()) {
                ended_ = true;
                return false;
            }
            e.data2 = track_.U8(at_++);
        }
        e.status = status;
        e.data1 &= 0x7F;
        e.data2 &= 0x7F;
    }
    tick_ = tick;
    return true;
}

}  // namespace morvane::audio::synth
