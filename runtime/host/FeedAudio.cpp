#include "runtime/host/FeedAudio.h"

#include <cstring>
#include <span>
#include <vector>

#include "audio/Mixer.h"

namespace morvane::host {

namespace {
constexpr int kBytesPerFrame = 4;
constexpr int kMaxFrames = 1024;
}  // namespace

void FeedAudio(uint8_t* stream, int bytes) {
    // Only the audio thread calls this; the buffer is made once so that the
    // pull never allocates.
    static std::vector<int16_t> scratch(kMaxFrames * 2);
    while (bytes >= kBytesPerFrame) {
        const int frames = bytes >= kMaxFrames * kBytesPerFrame ? kMaxFrames : bytes / kBytesPerFrame;
        const std::span<int16_t> samples(scratch.data(), static_cast<size_t>(frames) * 2);
        std::fill(samples.begin(), samples.end(), int16_t{0});
        audio::Mixer::Instance().Render(samples);
        std::memcpy(stream, samples.data(), samples.size_bytes());
        stream += samples.size_bytes();
        bytes -= frames * kBytesPerFrame;
    }
    // The device plays whatever the buffer holds: never leave stale bytes.
    if (bytes > 0) std::memset(stream, 0, static_cast<size_t>(bytes));
}

}  // namespace morvane::host
