#pragma once

#include <cstdint>
#include <string>

#include "runtime/host/TimingReport.h"

namespace morvane::host {

// The line written at the end of a timed run, rates per second of the run
// (start-up included, since the host clock starts before the game does).
std::string TimingReportLine(uint64_t nowMs, const TimingReport& report, uint64_t framesPresented);

}  // namespace morvane::host
