#pragma once
// Chooses the sound bank the first time music is played or tested: the
// system's General MIDI DLS bank, the SoundFont embedded in the program, or
// the SoundFont among the runtime assets, in that order.

#include <memory>
#include <string>

#include "audio/synth/Synthesizer.h"

namespace morvane::audio {

class MusicBank {
public:
    enum State { kUntried = 0, kFetchPending = 1, kLoaded = 2, kSilent = 3 };

    static MusicBank& Bank();

    void Poll();

    State state() const { return state_; }
    const std::string& assetPath() const { return assetPath_; }
    const std::shared_ptr<Synthesizer>& synthesizer() const { return synthesizer_; }
    // For tests: forget the bank so that the next poll chooses again.
    void Reset();

private:
    MusicBank() = default;
    bool Use(std::shared_ptr<Synthesizer> synthesizer);

    State state_ = kUntried;
    std::string assetPath_;
    std::shared_ptr<Synthesizer> synthesizer_;
};

}  // namespace morvane::audio
