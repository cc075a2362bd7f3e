/*
 * Times a song by the clock and passes it to the synthesiser if there is one, so a song counts as
 * playing even when nothing sounds it.
 */
#include "audio/music/Music.h"

#include "audio/Mixer.h"
#include "audio/synth/MidiFile.h"

namespace morvane::audio {

Music& Music::Instance() {
    static Music music;
    return music;
}

bool Music::Play(std::span<const std::uint8_t> bytes) {
    std::span<const std::uint8_t> midi = StandardMidiFile(bytes);
    double length = MidiDurationSeconds(midi);
    // Refused before any state changes, so the earlier song carries on.
    if (length < 0.0) return false;
    duration_ = length;
    start_ = Now();
    playing_ = true;
    song_.assign(midi.begin(), midi.end());
    if (synthesizer_) synthesizer_->Start(song_, 0.0);
    return true;
}

void Music::Stop() {
    playing_ = false;
    if (synthesizer_) synthesizer_->Halt();
}

bool Music::Playing() const {
    if (!playing_) return false;
    return std::chrono::duration<double>(Now() - start_).count() < duration_;
}

void Music::AttachSynthesizer(std::shared_ptr<Synthesizer> synthesizer) {
    synthesizer_ = std::move(synthesizer);
    if (synthesizer_ && playing_) {
        double elapsed = std::chrono::duration<double>(Now() - start_).count();
        // A synthesiser that arrives late joins in step: 12 seconds into a 90 second song it
        // starts at 12, and after the end it is not started.
        if (elapsed < duration_) synthesizer_->Start(song_, elapsed);
    }
    Mixer::Instance().SetMusic(synthesizer_);
}

void Music::SetClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

void Music::Reset() {
    start_ = {};
    duration_ = 0.0;
    playing_ = false;
    song_.clear();
    synthesizer_.reset();
}

}  // namespace morvane::audio
