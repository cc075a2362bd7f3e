#pragma once
// The Win32 and WinMM timing calls the game makes, on the emulated clock:
// Sleep blocks the game thread (no timer fires meanwhile), and multimedia
// timers are periodic scheduler timers fired by the main loop.

#include <cstdint>
#include <functional>

namespace morvane::legacy {

// Runs callback drawing random numbers from the timer thread's own state,
// as the old multimedia-timer thread did, and switches back afterwards,
// also when callback throws.
void RunOnTimerThreadSeed(const std::function<void()>& callback);

}  // namespace morvane::legacy

using LPTIMECALLBACK = void (*)(uint32_t id, uint32_t message, uintptr_t user, uintptr_t, uintptr_t);

inline constexpr uint32_t kTimePeriodic = 0x1;

void Sleep(uint32_t ms);
// Periodic timers only; answers 0 for a one-shot timer, a zero delay or no
// callback. The resolution is ignored.
uint32_t timeSetEvent(uint32_t delay, uint32_t resolution, LPTIMECALLBACK callback, uintptr_t user, uint32_t flags);
// 0 when the timer existed, else 97.
uint32_t timeKillEvent(uint32_t id);
// Only F4 and Print Screen are answered; every other key reads as up.
int16_t GetAsyncKeyState(int virtualKey);
// Does nothing: links open through the host's OpenExternalUrl.
void* ShellExecuteA(void* window, const char* operation, const char* file, const char* parameters,
                    const char* directory, int show);
