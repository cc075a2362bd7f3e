#pragma once

#include <cstdint>
#include <span>

namespace morvane::host {

// The sound source the host plays: fills samples (interleaved stereo, signed
// 16-bit, 44100 Hz), which arrive zeroed, with the next stretch of sound. It
// runs on the audio device's own thread. The program's entry point names it,
// so that the host needs nothing above itself.
using AudioPull = void (*)(std::span<int16_t> samples);

// The audio device's pull, on its own thread: fills every one of the bytes
// with signed 16-bit stereo frames from pull, in chunks of at most 1024
// frames. A tail too short for a whole frame, or a missing pull, is silence.
void FeedAudio(uint8_t* stream, int bytes, AudioPull pull);

}  // namespace morvane::host
