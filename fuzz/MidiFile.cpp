// Standard MIDI (and RMID) files from outside: finding, timing and loading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "audio/synth/MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvane::audio;
    std::span<const uint8_t> midi = StandardMidiFile(std::span<const uint8_t>(data, size));
    double seconds = MidiDurationSeconds(midi);
    auto messages = synth::LoadMidiMessages(midi);
    for (std::size_t i = 1; i < messages.size(); ++i) {
        if (messages[i].timeMs < messages[i - 1].timeMs) std::abort();  // out of time order
    }
    if (!messages.empty() && seconds >= 0 && messages.back().timeMs > seconds * 1000.0 * (1 + 1e-9) + 1e-3) std::abort();
    return 0;
}
