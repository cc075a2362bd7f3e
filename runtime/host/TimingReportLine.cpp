/*
 * Turns a run's length and its counters into one line of text, dividing each count by the seconds
 * run and the summed lateness by the number of ticks.
 */
#include "runtime/host/TimingReportLine.h"

#include <cstdio>

namespace morvane::host {

std::string TimingReportLine(uint64_t nowMs, const TimingReport& r, uint64_t framesPresented) {
    const double s = static_cast<double>(nowMs) / 1000.0;
    // A run shorter than a millisecond has no rate to speak of.
    auto rate = [s](uint64_t n) { return s > 0 ? static_cast<double>(n) / s : 0.0; };
    // A run without ticks reports a mean of 0 rather than dividing by zero.
    const double mean = r.ticks == 0 ? 0.0 : r.latenessSumMs / static_cast<double>(r.ticks);
    char line[320];
    std::snprintf(line, sizeof line,
                  "Morvane: timing %.1f s: %.2f passes/s, %.2f ticks/s, %.2f window ticks/s, %.2f frames/s, "
                  "tick lateness mean %.2f ms max %.2f ms\n",
                  s, rate(r.passes), rate(r.ticks), rate(r.windowTicks), rate(framesPresented), mean, r.latenessMaxMs);
    return line;
}

}  // namespace morvane::host
