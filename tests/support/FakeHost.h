#pragma once
// A host without a window for tests: a clock the test moves, events the test
// scripts (each delivered by the first poll at or after its time), and a
// record of what was presented, asked and shown. Sleeping moves the clock,
// so a loop under test runs in simulated time.
//
// In real-clock mode (for a loop that talks to a real server process) the
// clock is the wall clock since the call, sleeping sleeps, and each
// presented frame is kept as the window host keeps it, for shots.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/host/FrameCopy.h"
#include "runtime/host/Host.h"

namespace morvane::test {

class FakeHost : public host::Host {
public:
    struct Box {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
        int defaultButton = 0;
        int escapeButton = -1;
    };

    // Installs itself as the current host for its lifetime.
    FakeHost();
    ~FakeHost() override;

    void SetNow(uint64_t ms) { now_ = ms; }
    void Advance(uint64_t ms) { now_ += ms; }
    // From here on the clock runs on from its reading by itself, in real
    // time, and presented frames are kept; SetNow and Advance still move it.
    void UseRealClock();

    // Delivered by the first poll at or after event.timeMs.
    void Script(const host::Event& event);
    // Delivered by the next poll, stamped with the clock.
    void Push(host::Event event);
    size_t Scripted() const { return script_.size(); }

    // What AskMessage answers; by default the default button.
    void AnswerWith(int button) { answer_ = button; }
    void SetClipboard(std::string text) { clipboard_ = std::move(text); }
    void SetWakesForMessages(bool wakes) { wakes_ = wakes; }

    uint64_t NowMs() override;
    void Sleep(uint32_t ms) override;
    void WaitForMessage(uint32_t ms) override;
    bool WakesForMessages() const override { return wakes_; }
    void SleepThenIdle(uint32_t sleepMs, uint32_t idleMs) override;
    std::vector<host::Event> PollEvents() override;
    uint64_t InputKnownMs() override { return inputKnown_; }
    void Present(const gfx::PixelBuffer& buffer, const gfx::Rect& rect) override;
    void ReportTiming(const host::TimingReport& report) override { timing_ = report; }
    std::string ClipboardText() override { return clipboard_; }
    void OpenExternalUrl(const char* url) override { urls_.emplace_back(url ? url : ""); }
    void ShowMessage(const std::string& title, const std::string& text) override;
    int AskMessage(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                   int defaultButton, int escapeButton) override;

    // What happened.
    const std::vector<uint32_t>& Sleeps() const { return sleeps_; }
    const std::vector<uint32_t>& Waits() const { return waits_; }
    int Presents() const { return presents_; }
    const gfx::Rect& LastRect() const { return lastRect_; }
    const host::TimingReport& Timing() const { return timing_; }
    const std::vector<Box>& Boxes() const { return boxes_; }
    const std::vector<std::string>& Urls() const { return urls_; }
    int Polls() const { return polls_; }
    // The last presented frame as XRGB 640 by 480 (black outside what was
    // presented); kept in real-clock mode only.
    const std::optional<gfx::PixelBuffer>& LastFrame() const { return frame_; }

private:
    uint64_t now_ = 0;
    uint64_t inputKnown_ = 0;
    std::vector<host::Event> script_;
    int answer_ = -2;  // the default button
    std::string clipboard_;
    bool wakes_ = false;
    std::vector<uint32_t> sleeps_;
    std::vector<uint32_t> waits_;
    int presents_ = 0;
    gfx::Rect lastRect_;
    host::TimingReport timing_;
    std::vector<Box> boxes_;
    std::vector<std::string> urls_;
    int polls_ = 0;
    bool realClock_ = false;
    std::chrono::steady_clock::time_point realStart_;
    std::optional<gfx::PixelBuffer> frame_;
    host::FrameCopy frameCopy_;
};

}  // namespace morvane::test
