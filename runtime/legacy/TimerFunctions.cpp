/*
 * Carries the game's timing calls over to the scheduler and the host clock. Multimedia callbacks
 * run inside the scheduler's firing, with the random state swapped around each one.
 */
#include "runtime/legacy/TimerFunctions.h"

#include <cmath>

#include "runtime/compat/RandomState.h"
#include "runtime/host/Host.h"
#include "runtime/legacy/Keyboard.h"
#include "runtime/legacy/Scheduler.h"

namespace morvane::legacy {

void RunOnTimerThreadSeed(const std::function<void()>& callback) {
    // Static, so the random sequence continues from one callback to the next.
    static compat::borland::RandomState timerThreadState;
    compat::borland::RandomState* previous = compat::borland::ThreadState();
    compat::borland::SetThreadState(&timerThreadState);
    try {
        callback();
    } catch (...) {
        compat::borland::SetThreadState(previous);
        throw;
    }
    compat::borland::SetThreadState(previous);
}

}  // namespace morvane::legacy

using morvane::legacy::Scheduler;

void Sleep(uint32_t ms) {
    auto& host = morvane::host::Current();
    const double now = static_cast<double>(host.NowMs());
    const double deadline = Scheduler::Instance().SleepDeadlineMs(now, ms);
    // The host sleeps whole milliseconds, so the wait is rounded up and does not end before the
    // deadline: 10.35 becomes 11.
    const auto wait = static_cast<uint32_t>(ms == 0 ? 0 : std::ceil(deadline - now));
    if (host.WakesForMessages())
        host.SleepThenIdle(wait, 0);
    else
        host.Sleep(wait);
}

uint32_t timeSetEvent(uint32_t delay, uint32_t, LPTIMECALLBACK callback, uintptr_t user, uint32_t flags) {
    if (!(flags & kTimePeriodic) || delay == 0 || callback == nullptr) return 0;
    auto& scheduler = Scheduler::Instance();
    // Added without a callback first, because the callback has to capture the id that Add hands
    // out.
    const uint32_t id = scheduler.Add(Scheduler::Kind::Multimedia, delay, {});
    scheduler.Find(id)->callback = [id, callback, user] {
        morvane::legacy::RunOnTimerThreadSeed([&] { callback(id, 0, user, 0, 0); });
    };
    return id;
}

uint32_t timeKillEvent(uint32_t id) { return Scheduler::Instance().Remove(id) ? 0 : 97; }

int16_t GetAsyncKeyState(int virtualKey) {
    constexpr int kF4 = 0x73;
    constexpr int kPrintScreen = 0x2C;
    const auto& keyboard = morvane::legacy::Keyboard::Instance();
    // The keyboard is indexed by DirectInput codes, so the two virtual keys are translated here to
    // 62 and 183.
    const bool down = (virtualKey == kF4 && keyboard.Down(62)) || (virtualKey == kPrintScreen && keyboard.Down(183));
    // The top bit marks a key as down, as in Windows.
    return down ? static_cast<int16_t>(0x8000) : 0;
}

void* ShellExecuteA(void*, const char*, const char*, const char*, const char*, int) {
    // ShellExecute reports success with a value above 32.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(33));
}
