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
    EXPECT_EQ(TimingReportLine(5000, r, 250),
              "Morvane: timing 5.0 s: 1000.00 passes/s, 160.00 ticks/s, 93.00 window ticks/s, 50.00 frames/s, "
              "tick lateness mean 0.50 ms max 3.25 ms\n");
}

TEST(TimingReportLine, NoTicksAndNoTimeGiveZeros) {
    EXPECT_EQ(TimingReportLine(0, TimingReport{}, 7),
              "Morvane: timing 0.0 s: 0.00 passes/s, 0.00 ticks/s, 0.00 window ticks/s, 0.00 frames/s, "
              "tick lateness mean 0.00 ms max 0.00 ms\n");
}

TEST(StartupReportLine, MillisecondsToTheFirstFrame) {
    struct Case {
        const char* name;
        std::optional<uint64_t> ms;
        const char* line;
    };
    const Case cases[] = {
        {"a_frame", 1234, "Morvane: start-up 1234 ms to the first frame\n"},
        {"at_once", 0, "Morvane: start-up 0 ms to the first frame\n"},
        {"past_32_bits", 5000000000ull, "Morvane: start-up 5000000000 ms to the first frame\n"},
        {"no_frame", std::nullopt, "Morvane: start-up: no frame was presented\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(StartupReportLine(c.ms), c.line) << c.name;
}

}  // namespace
}  // namespace morvane::host
