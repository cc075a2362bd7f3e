#pragma once
// A decoded PCM sound, filled once and then shared read-only by its voice.

#include <cstdint>
#include <vector>

namespace morvane::audio {

struct Clip {
    int32_t sampleRate = 0;        // Hz, greater than 0 once decoded
    int32_t channelCount = 0;      // at least 1 once decoded
    std::vector<int16_t> samples;  // interleaved by frame

    // Whole frames only: a trailing partial frame is never played.
    std::size_t FrameCount() const {
        return channelCount > 0 ? samples.size() / static_cast<std::size_t>(channelCount) : 0;
    }
};

}  // namespace morvane::audio
