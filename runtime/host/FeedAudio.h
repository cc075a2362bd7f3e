#pragma once

#include <cstdint>

namespace morvane::host {

// The audio device's pull, on its own thread: fills every one of the bytes
// with signed 16-bit stereo frames from the process-wide mixer. A tail too
// short for a whole frame is silence.
void FeedAudio(uint8_t* stream, int bytes);

}  // namespace morvane::host
