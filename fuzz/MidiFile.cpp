// Standard MIDI (and RMID) files from outside: finding, timing and loading.
// Inputs starting with an even byte are read as they are; the others are
// track bytes, wrapped in a well-formed header and track chunks so that the
// event reader sees them without a seed corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "audio/synth/MidiFile.h"

namespace {

std::vector<uint8_t> Wrapped(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 96};
    if (size < 3) return out;
    int tracks = 1 + data[0] % 3;
    out[9] = data[0] % 3;  // format
    out[11] = static_cast<uint8_t>(tracks);
    out[13] = data[1] | 1;  // a non-zero division
    out[12] = data[2] & 0x7F;
    data += 3;
    size -= 3;
    for (int t = 0; t < tracks; ++t) {
        size_t take = t + 1 == tracks ? size : size / 2;
        out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, static_cast<uint8_t>(take >> 8), static_cast<uint8_t>(take)});
        out.insert(out.end(), data, data + take);
        data += take;
        size -= take;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvane::audio;
    std::vector<uint8_t> wrapped;
    std::span<const uint8_t> bytes(data, size);
    if (size > 0 && (data[0] & 1) && size < 60000) {
        wrapped = Wrapped(data + 1, size - 1);
        bytes = wrapped;
    }
    std::span<const uint8_t> midi = StandardMidiFile(bytes);
    double seconds = MidiDurationSeconds(midi);
    auto messages = synth::LoadMidiMessages(midi);
    for (std::size_t i = 1; i < messages.size(); ++i) {
        if (messages[i].timeMs < messages[i - 1].timeMs) std::abort();  // out of time order
    }
    // The synthesiser's clock and the music player's must agree on the song's end.
    if (!messages.empty() && seconds >= 0 && messages.back().timeMs > seconds * 1000.0 * (1 + 1e-9) + 1e-3) {
        std::abort();
    }
    return 0;
}
