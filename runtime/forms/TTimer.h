#pragma once
// The framework's window timer over the scheduler. It is scheduled only when
// Enabled or Interval changes: a timer that keeps its defaults never fires.

#include <cstdint>

#include "runtime/classes/TComponent.h"
#include "runtime/forms/Property.h"

namespace Extctrls {

class TTimer : public Classes::TComponent {
public:
    explicit TTimer(Classes::TComponent* owner) : TComponent(owner) {}
    ~TTimer() override;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    uint32_t GetInterval() const { return FInterval; }
    void SetInterval(uint32_t ms);
    // Replaces the scheduler timer: none unless enabled with an interval.
    void Rearm();
    uint32_t SchedulerId() const { return timerId_; }

    Classes::TNotifyEvent OnTimer;
    compat::Property<TTimer, bool, &TTimer::GetEnabled, &TTimer::SetEnabled> Enabled{this};
    compat::Property<TTimer, uint32_t, &TTimer::GetInterval, &TTimer::SetInterval> Interval{this};

private:
    bool FEnabled = true;
    uint32_t FInterval = 1000;
    uint32_t timerId_ = 0;
};

}  // namespace Extctrls
