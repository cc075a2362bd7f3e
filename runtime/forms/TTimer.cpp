/*
 * Keeps at most one scheduler timer for each component.
 */
#include "runtime/forms/TTimer.h"

#include "runtime/legacy/Scheduler.h"

namespace Extctrls {

using morvane::legacy::Scheduler;

TTimer::~TTimer() {
    // Disabled first, so that Rearm removes the timer without adding another; its callback
    // captures this.
    FEnabled = false;
    Rearm();
}

void TTimer::SetEnabled(bool enabled) {
    // Setting the same value again leaves a running timer undisturbed.
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    Rearm();
}

void TTimer::SetInterval(uint32_t ms) {
    if (ms == FInterval) return;
    FInterval = ms;
    Rearm();
}

void TTimer::Rearm() {
    auto& scheduler = Scheduler::Instance();
    if (timerId_ != 0) {
        scheduler.Remove(timerId_);
        timerId_ = 0;
    }
    if (!FEnabled || FInterval == 0) return;
    timerId_ = scheduler.Add(Scheduler::Kind::Window, FInterval, [this] {
        if (OnTimer) OnTimer(this);
    });
}

}  // namespace Extctrls
