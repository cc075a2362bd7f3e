/*
 * Keeps multimedia and window timers in one list and fires the due ones, in order of adding, when
 * RunDue is given the host time. Due times advance by whole periods from the planned moment, not
 * from the actual one, so lateness does not add up. A late multimedia timer fires repeatedly to
 * catch up, a late window timer once.
 */
#include "runtime/legacy/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace morvane::legacy {

namespace {

// A multimedia timer that fell this far behind (a debugger stop, a modal
// box) catches up only this many firings; the rest are dropped.
constexpr double kMaxCatchUp = 84;

}  // namespace

Scheduler& Scheduler::Instance() {
    static Scheduler scheduler;
    return scheduler;
}

uint32_t Scheduler::Add(Kind kind, double ms, std::function<void()> callback) {
    Timer t;
    t.id = nextId_++;
    t.kind = kind;
    t.interval = std::max(1.0, ms);
    if (kind == Kind::Window) t.interval = std::max(10.0, t.interval);
    t.period = t.interval;
    t.due = -1;
    t.callback = std::move(callback);
    timers_.push_back(std::move(t));
    if (kind == Kind::Multimedia) ++multimediaCount_;
    return timers_.back().id;
}

bool Scheduler::Remove(uint32_t id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->id != id) continue;
        // The count must follow the list, because Has and ClockPeriodMs read it instead of the
        // timers.
        if (it->kind == Kind::Multimedia) --multimediaCount_;
        timers_.erase(it);
        return true;
    }
    return false;
}

bool Scheduler::Has(Kind kind) const {
    if (kind == Kind::Multimedia) return multimediaCount_ > 0;
    return timers_.size() > multimediaCount_;
}

Scheduler::Timer* Scheduler::Find(uint32_t id) {
    for (auto& t : timers_)
        if (t.id == id) return &t;
    return nullptr;
}

double Scheduler::ClockPeriodMs() const { return multimediaCount_ > 0 ? 0.9765625 : 15.625; }

double Scheduler::SleepDeadlineMs(double now, double ms) const {
    if (ms == 0) return now;
    const double g = ClockPeriodMs();
    // Rounds up to a clock step: at 100, a 10 ms sleep ends at 125 on the 15.625 ms clock, but
    // near 110.35 with a multimedia timer.
    return std::ceil((now + ms) / g) * g;
}

double Scheduler::NextDueMs(double now, double limit) const {
    double next = limit;
    // A timer not yet seen counts as due now, so that the caller soon reaches the RunDue that
    // gives it a due time.
    for (const auto& t : timers_) next = std::min(next, t.due < 0 ? now : t.due);
    return next;
}

double Scheduler::NextDueMs(Kind kind, double now, double limit) const {
    double next = limit;
    for (const auto& t : timers_)
        if (t.kind == kind) next = std::min(next, t.due < 0 ? now : t.due);
    return next;
}

std::size_t Scheduler::RunDue(uint64_t nowMs) {
    const double now = static_cast<double>(nowMs);
    // The snapshot is taken out of the member so that a callback that calls
    // RunDue again gets a list of its own.
    std::vector<uint32_t> ids = std::move(snapshot_);
    ids.clear();
    // Timers added by a callback are not in this list and wait for the next call.
    for (const auto& t : timers_) ids.push_back(t.id);

    std::size_t count = 0;
    for (uint32_t id : ids) {
        Timer* t = Find(id);
        if (!t) continue;
        if (t->kind == Kind::Window && (t->due < 0 || t->due <= now)) {
            // A window timer runs on whole steps of the emulated system clock.
            const double g = ClockPeriodMs();
            // An interval of 20 becomes 31.25 on the 15.625 ms clock; the tiny subtraction keeps
            // an exact multiple from gaining a step.
            t->period = g * std::ceil(t->interval / g - 1e-9);
        }
        if (t->due < 0) t->due = now + t->period;
        if (t->due > now) continue;

        const double late = (now - t->due) / t->period;
        const double period = t->period;
        const bool window = t->kind == Kind::Window;
        const int n = window ? 1 : static_cast<int>(std::min(std::floor(late) + 1, kMaxCatchUp));
        // Due at 100 with period 6 and now 113, a multimedia timer fires 3 times, planned for 100,
        // 106 and 112, and is next due at 118.
        const double newDue = t->due + std::floor(late + 1) * period;
        // Stored before the callbacks run, so that a nested RunDue does not fire the same steps
        // again.
        t->due = newDue;

        for (int i = 0; i < n; ++i) {
            if (window) {
                ++windowTicks_;
            } else {
                // Counted back from the new due time, so when the catch-up is capped the oldest
                // firings are the ones dropped.
                const double planned = newDue - (n - i) * period;
                const double lateness = now - planned;
                latenessSumMs_ += lateness;
                latenessMaxMs_ = std::max(lateness, latenessMaxMs_);
                ++ticks_;
                lastTickMs_ = planned;
            }
            // A copy, so that a callback that removes its own timer is safe.
            auto callback = t->callback;
            if (callback) callback();
            ++count;
            // The callback may have added or removed timers, which can move this one in memory or
            // end it.
            t = Find(id);
            if (!t) break;
        }
    }
    snapshot_ = std::move(ids);
    return count;
}

void Scheduler::Reset() { *this = Scheduler(); }

uint64_t MultimediaTicks() { return Scheduler::Instance().Ticks(); }

double LastMultimediaTickMs() { return Scheduler::Instance().LastTickMs(); }

}  // namespace morvane::legacy
