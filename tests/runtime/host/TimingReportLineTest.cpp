/*
 * Checks the exact text of the timing line for an ordinary run and for an empty one.
 */
#include "runtime/host/TimingReportLine.h"

#include <gtest/gtest.h>

namespace morvane::host {
namespace {

TEST(TimingReportLine, RatesPerSecondOfTheRun) {
    TimingReport r;
    r.passes = 5000;
    r.ticks = 800;
    r.windowTicks = 465;
    r.latenessSumMs = 400;
    r.latenessMaxMs = 3.25;
    // Counts are divided by the 5 seconds, so 465 window ticks give 93.00. The mean lateness is
    // divided by ticks instead: 400 / 800 = 0.50.
    EXPECT_EQ(TimingReportLine(5000, r, 250),
              "Morvane: timing 5.0 s: 1000.00 passes/s, 160.00 ticks/s, 93.00 window ticks/s, 50.00 frames/s, "
              "tick lateness mean 0.50 ms max 3.25 ms\n");
}

TEST(TimingReportLine, NoTicksAndNoTimeGiveZeros) {
    // Both divisors are zero here, yet even seven frames must print 0.00.
    EXPECT_EQ(TimingReportLine(0, TimingReport{}, 7),
              "Morvane: timing 0.0 s: 0.00 passes/s, 0.00 ticks/s, 0.00 window ticks/s, 0.00 frames/s, "
              "tick lateness mean 0.00 ms max 0.00 ms\n");
}

}  // namespace
}  // namespace morvane::host
