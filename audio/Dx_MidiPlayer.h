#pragma once
// The game's MIDI player, written against the DirectMusic model: a
// performance and a loader made through CoCreateInstance, one segment a song.
// There is one per process (the sound controller's); the performance, loader
// and current segment are kept process-wide.

#include "runtime/system/AnsiString.h"

class Dx_MidiPlayer {
public:
    Dx_MidiPlayer() = default;
    ~Dx_MidiPlayer();
    Dx_MidiPlayer(const Dx_MidiPlayer&) = delete;
    Dx_MidiPlayer& operator=(const Dx_MidiPlayer&) = delete;

    bool Initialize();
    bool InitDirectMusic();
    void ReleaseDirectMusic();
    bool Initialized() const { return initialized_; }

    // Percent of the music volume; 100 is +1 dB, 0 is -48 dB.
    void SetVolume(int percent);
    void Play(const System::AnsiString& path);
    bool LoadSegment(const System::AnsiString& path);
    bool PlaySegment();
    bool StopSegment();
    bool IsSegmentPlaying();
    void Stop();

    const System::AnsiString& LastPath() const { return path_; }
    bool PlayRequested() const { return playRequested_; }

private:
    bool initialized_ = false;
    System::AnsiString path_;
    bool playRequested_ = false;
};
