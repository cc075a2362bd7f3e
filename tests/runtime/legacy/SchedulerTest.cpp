/*
 * Drives the timer scheduler with made-up times, so that every firing is exact. Add registers a
 * timer with no due time, the first RunDue that sees it plans it one period ahead, and later calls
 * fire what has come due. Multimedia timers make up for missed periods, while window timers fire
 * once per call and follow the coarser emulated clock. Sleep and the timeSetEvent family work on
 * the same singleton, which is why it is reset around each test.
 */
#include "runtime/legacy/Scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "runtime/compat/RandomState.h"
#include "runtime/legacy/TimerFunctions.h"
#include "tests/support/FakeHost.h"

namespace {

using morvane::legacy::Scheduler;
using Kind = Scheduler::Kind;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::Instance().Reset(); }
    void TearDown() override { Scheduler::Instance().Reset(); }
    Scheduler& s = Scheduler::Instance();
};

TEST_F(SchedulerTest, AddClampsIntervalsAndNumbersFromOne) {
    struct Row {
        const char* name;
        Kind kind;
        double ms;
        double interval;
    };
    const Row rows[] = {
        {"window zero becomes 10", Kind::Window, 0, 10}, {"window 4 becomes 10", Kind::Window, 4, 10},
        {"window 25 stays", Kind::Window, 25, 25},       {"multimedia zero becomes 1", Kind::Multimedia, 0, 1},
        {"multimedia 6 stays", Kind::Multimedia, 6, 6},
    };
    // Ids restart at 1 after Reset, so the expected number simply counts the rows. A due time of
    // -1 marks a timer that RunDue has not yet seen.
    uint32_t expectedId = 1;
    for (const Row& row : rows) {
        const uint32_t id = s.Add(row.kind, row.ms, {});
        EXPECT_EQ(id, expectedId++) << row.name;
        EXPECT_EQ(s.Find(id)->interval, row.interval) << row.name;
        EXPECT_EQ(s.Find(id)->due, -1) << row.name;
    }
}

// During a catch-up LastTickMs gives the planned time of the firing, not the time passed to
// RunDue. The firing planned for 106 runs at 130 and so is 24 ms late, the next 18, and the last,
// planned for 130, is on time.
TEST_F(SchedulerTest, MultimediaTimerCatchesUpOnThePlannedTimes) {
    std::vector<double> planned;
    s.Add(Kind::Multimedia, 6, [&] { planned.push_back(s.LastTickMs()); });
    EXPECT_EQ(s.RunDue(100), 0u);  // first seen: due one period later
    EXPECT_EQ(s.Find(1)->due, 106);
    EXPECT_EQ(s.RunDue(130), 5u);
    EXPECT_EQ(planned, (std::vector<double>{106, 112, 118, 124, 130}));
    EXPECT_EQ(s.Find(1)->due, 136);
    EXPECT_EQ(s.Ticks(), 5u);
    EXPECT_EQ(s.LatenessSumMs(), 24 + 18 + 12 + 6 + 0);
    EXPECT_EQ(s.LatenessMaxMs(), 24);
}

TEST_F(SchedulerTest, FarBehindFiresAtMost84AndSkipsToAfterNow) {
    int multimedia = 0, window = 0;
    s.Add(Kind::Multimedia, 10, [&] { ++multimedia; });
    s.Add(Kind::Window, 16, [&] { ++window; });
    s.RunDue(0);
    // By 10000 the multimedia timer has 1000 firings outstanding, 10 to 10000. The last 84 run,
    // beginning at 9170, and the window timer adds one, which makes 85.
    EXPECT_EQ(s.RunDue(10000), 85u);
    EXPECT_EQ(multimedia, 84);
    EXPECT_EQ(window, 1);  // a window timer fires once however late
    EXPECT_EQ(s.Find(1)->due, 10010);
    EXPECT_EQ(s.LastTickMs(), 10000);  // the dropped firings are the oldest
    EXPECT_GT(s.Find(2)->due, 10000);
}

// Window periods are rounded up to whole clock steps. The step is 1000 / 64 = 15.625 ms without a
// multimedia timer, so 10 ms becomes 15.625. With one it is 1000 / 1024 = 0.9765625 ms, and 10 ms
// becomes 11 steps, 10.7421875.
TEST_F(SchedulerTest, WindowPeriodFollowsTheEmulatedClock) {
    const uint32_t window = s.Add(Kind::Window, 10, {});
    s.RunDue(0);
    EXPECT_EQ(s.Find(window)->period, 15.625);
    s.Add(Kind::Multimedia, 6, {});
    s.RunDue(16);  // due: the period is recomputed
    EXPECT_EQ(s.Find(window)->period, 10.7421875);
    EXPECT_EQ(s.ClockPeriodMs(), 0.9765625);
}

TEST_F(SchedulerTest, RemovalDuringFiring) {
    int own = 0, other = 0;
    uint32_t ownId = 0, otherId = 0;
    // The callback captures both ids by reference, because neither is known when the lambda is
    // made. Both timers are due in the same call, so the removals hit a timer that is running and
    // one still waiting its turn.
    ownId = s.Add(Kind::Multimedia, 1, [&] {
        ++own;
        s.Remove(otherId);
        s.Remove(ownId);
    });
    otherId = s.Add(Kind::Multimedia, 1, [&] { ++other; });
    s.RunDue(0);
    EXPECT_EQ(s.RunDue(50), 1u);
    EXPECT_EQ(own, 1) << "removing its own timer ends the catch-up";
    EXPECT_EQ(other, 0) << "a timer removed in the same call does not fire";
    EXPECT_EQ(s.Find(ownId), nullptr);
}

TEST_F(SchedulerTest, TimerAddedByACallbackWaitsForTheNextCall) {
    int added = 0;
    s.Add(Kind::Multimedia, 5, [&] {
        // The count guard keeps the first timer from adding another one on a later firing.
        if (s.Count() == 1) s.Add(Kind::Multimedia, 1, [&] { ++added; });
    });
    s.RunDue(0);
    s.RunDue(5);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(s.Find(2)->due, -1);
    s.RunDue(6);  // first seen
    s.RunDue(7);
    EXPECT_EQ(added, 1);
}

// The arguments are the present time and the latest answer wanted, which is returned when no timer
// is due before it. Asking for one kind ignores the others. After RunDue(50) the window timer is
// due at 50 + 15.625.
TEST_F(SchedulerTest, NextDueCountsUnscheduledTimersAsNow) {
    EXPECT_EQ(s.NextDueMs(50, 150), 150);
    s.Add(Kind::Window, 10, {});
    EXPECT_EQ(s.NextDueMs(50, 150), 50);
    EXPECT_EQ(s.NextDueMs(Kind::Multimedia, 50, 150), 150);
    s.RunDue(50);
    EXPECT_EQ(s.NextDueMs(50, 150), 65.625);
}

// A sleep ends on a clock step at or after the requested time: 1001 rounds up to 1015.625, or to
// 1001.953125 with the finer clock. The host gets whole milliseconds, rounded up to 16 and 2, and
// Sleep(0) is passed on as 0.
TEST_F(SchedulerTest, SleepWaitsToTheNextStepOfTheEmulatedClock) {
    morvane::test::FakeHost host;
    host.SetNow(1000);
    Sleep(0);
    Sleep(1);  // deadline 1015.625 without multimedia timers
    s.Add(Kind::Multimedia, 6, {});
    host.SetNow(1000);
    Sleep(1);  // deadline 1001.953125 with one
    EXPECT_EQ(host.Sleeps(), (std::vector<uint32_t>{0, 16, 2}));
}

// OnTick is a plain function pointer and can capture nothing, so it leaves its results in these
// globals.
int g_firings = 0;
uint32_t g_lastId = 0;
uintptr_t g_lastUser = 0;
int g_draw = -1;

void OnTick(uint32_t id, uint32_t, uintptr_t user, uintptr_t, uintptr_t) {
    ++g_firings;
    g_lastId = id;
    g_lastUser = user;
    g_draw = compat::borland::ThreadState()->Random(1000000);
}

TEST_F(SchedulerTest, MultimediaTimerFunctions) {
    EXPECT_EQ(timeSetEvent(6, 1, OnTick, 7, 0), 0u) << "one-shot timers are refused";
    EXPECT_EQ(timeSetEvent(0, 1, OnTick, 7, kTimePeriodic), 0u);
    EXPECT_EQ(timeSetEvent(6, 1, nullptr, 7, kTimePeriodic), 0u);
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_EQ(timeKillEvent(1), 97u);

    // This state lives on the stack, so the thread's pointer to it must be cleared before the test
    // returns.
    compat::borland::RandomState own;
    compat::borland::SetThreadState(&own);
    const uint32_t id = timeSetEvent(6, 1, OnTick, 7, kTimePeriodic);
    ASSERT_NE(id, 0u);
    s.RunDue(0);
    s.RunDue(6);
    EXPECT_EQ(g_firings, 1);
    EXPECT_EQ(g_lastId, id);
    EXPECT_EQ(g_lastUser, 7u);
    // The callback drew from the timer's own state, not the game thread's.
    EXPECT_EQ(own.Low, 1u);
    EXPECT_EQ(compat::borland::ThreadState(), &own);
    EXPECT_EQ(timeKillEvent(id), 0u);
    // The first kill removed the timer, so the second finds no such id and returns 97.
    EXPECT_EQ(timeKillEvent(id), 97u);
    EXPECT_THROW(morvane::legacy::RunOnTimerThreadSeed([] { throw std::runtime_error("tick failed"); }),
                 std::runtime_error);
    EXPECT_EQ(compat::borland::ThreadState(), &own) << "switched back after a throw";
    compat::borland::SetThreadState(nullptr);
}

}  // namespace
