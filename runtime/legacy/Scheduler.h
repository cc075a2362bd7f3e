#pragma once
// Every timer of the process, multimedia and window alike, fired by the main
// loop on the host clock. Nothing runs on its own: a timer fires only inside
// RunDue, so never during a Sleep or while a message box is open.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace morvane::legacy {

class Scheduler {
public:
    enum class Kind { Multimedia = 0, Window = 1 };

    struct Timer {
        uint32_t id = 0;
        Kind kind = Kind::Multimedia;
        double interval = 1;  // requested period, ms
        double period = 1;    // period in force, ms
        double due = -1;      // next planned firing on the host clock; -1 until first seen
        std::function<void()> callback;
    };

    static Scheduler& Instance();

    // Appends a timer; its first firing comes one period after the first
    // RunDue that sees it.
    uint32_t Add(Kind kind, double ms, std::function<void()> callback);
    bool Remove(uint32_t id);
    bool Has(Kind kind) const;
    Timer* Find(uint32_t id);

    // The granularity of the emulated system clock: 1/1024 s while any
    // multimedia timer exists, else 1/64 s.
    double ClockPeriodMs() const;
    double SleepDeadlineMs(double now, double ms) const;
    double NextDueMs(double now, double limit) const;
    double NextDueMs(Kind kind, double now, double limit) const;

    // Fires what is due at nowMs; answers the number of callbacks run.
    std::size_t RunDue(uint64_t nowMs);

    uint64_t Ticks() const { return ticks_; }
    uint64_t WindowTicks() const { return windowTicks_; }
    double LatenessSumMs() const { return latenessSumMs_; }
    double LatenessMaxMs() const { return latenessMaxMs_; }
    double LastTickMs() const { return lastTickMs_; }
    std::size_t Count() const { return timers_.size(); }

    // Drops every timer and statistic; tests start each case from here.
    void Reset();

private:
    std::vector<Timer> timers_;
    std::vector<uint32_t> snapshot_;
    uint32_t nextId_ = 1;
    std::size_t multimediaCount_ = 0;
    uint64_t ticks_ = 0;
    uint64_t windowTicks_ = 0;
    double latenessSumMs_ = 0;
    double latenessMaxMs_ = 0;
    double lastTickMs_ = 0;
};

uint64_t MultimediaTicks();
double LastMultimediaTickMs();

}  // namespace morvane::legacy
