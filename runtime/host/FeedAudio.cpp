#include "runtime/host/FeedAudio.h"

#include <algorithm>
#include <cstring>

namespace morvane::host {

namespace {
constexpr int kBytesPerFrame = 4;
constexpr int kMaxFrames = 1024;
}  // namespace

void FeedAudio(uint8_t* stream, int bytes, AudioPull pull) {
    // Only the audio thread calls this. A plain array, not a vector: a
    // static with a destructor, made on the first pull, would be destroyed
    // at exit() before the device is closed, under a pull still running.
    static int16_t scratch[kMaxFrames * 2];
    while (bytes >= kBytesPerFrame) {
        const int frames = bytes >= kMaxFrames * kBytesPerFrame ? kMaxFrames : bytes / kBytesPerFrame;
        const std::span<int16_t> samples(scratch, static_cast<size_t>(frames) * 2);
        std::fill(samples.begin(), samples.end(), int16_t{0});
        if (pull != nullptr) pull(samples);
        std::memcpy(stream, samples.data(), samples.size_bytes());
        stream += samples.size_bytes();
        bytes -= frames * kBytesPerFrame;
    }
    // The device plays whatever the buffer holds: never leave stale bytes.
    if (bytes > 0) std::memset(stream, 0, static_cast<size_t>(bytes));
}

}  // namespace morvane::host
