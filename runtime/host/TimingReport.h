#pragma once

#include <cstdint>

namespace morvane::host {

// What the main loop hands the host after every presented frame; the host
// keeps the latest one for the report it writes at the end of the run.
struct TimingReport {
    uint64_t passes = 0;       // main-loop passes so far
    uint64_t ticks = 0;        // multimedia-timer firings
    uint64_t windowTicks = 0;  // window-timer firings
    double latenessSumMs = 0;
    double latenessMaxMs = 0;
};

}  // namespace morvane::host
