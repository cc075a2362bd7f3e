#pragma once
// The process-wide music player: the song last played, when it started and
// how long it lasts, and the synthesiser that sounds it once a bank is
// loaded. Whether a song plays is decided by the clock.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "audio/synth/Synthesizer.h"

namespace morvane::audio {

class Music {
public:
    using Clock = std::chrono::steady_clock;

    static Music& Instance();

    bool Play(std::span<const std::uint8_t> bytes);
    void Stop();
    bool Playing() const;
    void AttachSynthesizer(std::shared_ptr<Synthesizer> synthesizer);

    double Duration() const { return duration_; }
    const std::shared_ptr<Synthesizer>& AttachedSynthesizer() const { return synthesizer_; }
    // For tests: the clock songs are timed by, and a return to the first state.
    void SetClock(std::function<Clock::time_point()> now);
    void Reset();

private:
    Music() = default;
    Clock::time_point Now() const { return now_ ? now_() : Clock::now(); }

    Clock::time_point start_{};
    double duration_ = 0.0;
    bool playing_ = false;
    std::vector<std::uint8_t> song_;
    std::shared_ptr<Synthesizer> synthesizer_;
    std::function<Clock::time_point()> now_;
};

}  // namespace morvane::audio
