#pragma once
// A clock that only moves forward, for measuring how long something took:
// the wall clock jumps at midnight and when the system time is set. Tests
// put a clock of their own in its place.

#include <chrono>

namespace System {

using SteadyClock = long long (*)();

inline long long SystemSteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The clock in use; a null one restores the system's.
inline SteadyClock& SteadyClockInUse() {
    static SteadyClock clock = &SystemSteadyNanoseconds;
    return clock;
}
inline void SetSteadyClock(SteadyClock clock) {
    SteadyClockInUse() = clock != nullptr ? clock : &SystemSteadyNanoseconds;
}

inline long long SteadyNanoseconds() { return SteadyClockInUse()(); }

}  // namespace System
