/*
 * Stands in for the real host by keeping time, input and output in plain members. Scripted and
 * pushed events share one list sorted by time, which PollEvents empties up to the current clock
 * reading. Sleeping and waiting either add to that clock or, once the real clock is on, block the
 * thread; presents and message boxes are recorded for the test to read.
 */
#include "tests/support/FakeHost.h"

#include <algorithm>
#include <thread>

namespace morvane::test {

FakeHost::FakeHost() { host::SetCurrent(this); }

// Leaves no current host rather than restoring an earlier one, so the lifetimes of two fakes must
// not overlap.
FakeHost::~FakeHost() { host::SetCurrent(nullptr); }

void FakeHost::Script(const host::Event& event) {
    // Kept in time order; events of the same time stay in the order given.
    auto at = std::upper_bound(script_.begin(), script_.end(), event,
                               [](const host::Event& a, const host::Event& b) { return a.timeMs < b.timeMs; });
    script_.insert(at, event);
}

void FakeHost::UseRealClock() {
    // A second call must not reset the start, or the clock would jump back.
    if (realClock_) return;
    realClock_ = true;
    realStart_ = std::chrono::steady_clock::now();
}

uint64_t FakeHost::NowMs() {
    if (!realClock_) return now_;
    const auto since = std::chrono::steady_clock::now() - realStart_;
    // now_ stays the base: a reading of 500 when the real clock began is 520 after 20 ms, and
    // Advance still adds to it.
    return now_ + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void FakeHost::Push(host::Event event) {
    event.timeMs = NowMs();
    Script(event);
}

void FakeHost::Sleep(uint32_t ms) {
    sleeps_.push_back(ms);
    if (realClock_)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else
        now_ += ms;
}

void FakeHost::WaitForMessage(uint32_t ms) {
    waits_.push_back(ms);
    if (realClock_)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else
        now_ += ms;
}

void FakeHost::SleepThenIdle(uint32_t sleepMs, uint32_t) { Sleep(sleepMs); }

std::vector<host::Event> FakeHost::PollEvents() {
    ++polls_;
    const uint64_t now = NowMs();
    // Noted on each poll, even when no event is due.
    inputKnown_ = now;
    std::vector<host::Event> due;
    size_t n = 0;
    while (n < script_.size() && script_[n].timeMs <= now) ++n;
    if (n == 0) return due;
    // The list is sorted, so the due events are its front part: with times 10, 20 and 30 and the
    // clock at 20, the first two go out.
    due.assign(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(n));
    script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(n));
    return due;
}

void FakeHost::Present(const gfx::PixelBuffer& buffer, const gfx::Rect& rect) {
    ++presents_;
    lastRect_ = rect;
    if (!realClock_) return;
    if (!frame_) frame_.emplace(640, 480, gfx::kFormatXrgb32);
    frameCopy_.Into(*frame_, buffer, rect);
}

void FakeHost::ShowMessage(const std::string& title, const std::string& text) {
    boxes_.push_back({title, text, {}, 0, 0});
}

int FakeHost::AskMessage(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                         int defaultButton, int escapeButton) {
    boxes_.push_back({title, text, buttons, defaultButton, escapeButton});
    // A box without buttons ignores a scripted answer and returns the default.
    if (buttons.empty()) return defaultButton;
    return answer_ == -2 ? defaultButton : answer_;
}

}  // namespace morvane::test
