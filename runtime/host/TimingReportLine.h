#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/host/TimingReport.h"

namespace morvane::host {

// The line written at the end of a timed run, rates per second of the run
// (start-up included, since the host clock starts before the game does).
std::string TimingReportLine(uint64_t nowMs, const TimingReport& report, uint64_t framesPresented);

// The line beside it: how long the process took from its start to the first
// presented frame, so that start-up can be watched as the game grows. A run
// that never presented says so rather than giving a number.
std::string StartupReportLine(std::optional<uint64_t> msToFirstFrame);

}  // namespace morvane::host
