#pragma once
// The one entry point through which the game plays sound: one-shot effects
// rotating over the main form's buffers, two ambient loops that fade with the
// player's distance, map music and jukebox songs through the MIDI player, and
// the periodic housekeeping. Volumes here are hundredths of a decibel, except
// the sound and music volumes, which are the settings' percentages.

#include <cstdint>

#include "audio/Dx_MidiPlayer.h"
#include "audio/SfxSurroundings.h"
#include "audio/TDx_SoundBuffer.h"
#include "runtime/system/AnsiString.h"

class SfxController {
public:
    struct AmbientSlot {
        int32_t id = 0;  // 0: the slot is free
        int32_t current = 0;
        int32_t target = 0;
        bool fading = false;
    };

    SfxController(int soundVolume, int musicVolume, SfxSurroundings surroundings = {});
    ~SfxController();
    SfxController(const SfxController&) = delete;
    SfxController& operator=(const SfxController&) = delete;

    bool InitMidiPlayer();
    void SetSoundEnabled(int volume);
    void SetMusicVolume(int volume);

    void PlaySfx(int n);
    void PlaySfxAt(int n, int16_t volume);
    void PlayGameSound(int n);
    void PlayGameSoundAt(int n, int16_t volume);
    void PlayEffectSound(int n);
    void PlayEffectSoundAt(int n, int16_t volume);
    void PlayControlSoundAt(int n, int16_t volume);
    void PlayInstrumentNote(int instrument, int note);
    void PlayInstrumentNoteAt(int instrument, int note, int16_t volume);

    // -200 a cell of Manhattan distance from the own character.
    int GetDistanceVolume(int16_t x, int16_t y) const;

    void PlayAmbientSound(int id, int16_t distance, int slot);
    void FadeOutAmbientSound(int slot);
    void FadeOutAmbientSound();
    void StopAmbientSounds();

    void QueueMusic(int n);
    void QueueJukeboxSong(int n);
    bool TakeMusicPending();
    int GetQueuedMusic() const { return queuedSong_; }
    void PlayMusic(int n);
    bool IsMusicPlaying();
    void StopMusic();
    bool IsMusicRetryReady() const { return musicRetry_ <= 0; }
    void StartMusicRetryDelay() { musicRetry_ = 30; }

    void UpdateSounds();

    // The effect volume law: w scaled by the sound volume, -3000 when either
    // says "off".
    int32_t ScaleVolume(int32_t w) const;

    int GetSoundVolume() const { return soundVolume_; }
    int GetMusicVolume() const { return musicVolume_; }
    const AmbientSlot& GetAmbientSlot(int slot) const { return slots_[slot == 0 ? 0 : 1]; }
    uint8_t GetRotationIndex() const { return rotation_; }
    TDx_SoundBuffer& OwnBuffer() { return ownBuffer_; }
    const Dx_MidiPlayer& MidiPlayer() const { return player_; }

private:
    void PlaySoundFile(const System::AnsiString& path, int16_t positional, int frequency);
    bool PlayOnBuffer(TDx_SoundBuffer* buffer, const System::AnsiString& path, int32_t volume, int frequency);
    TDx_SoundBuffer* EffectBuffer(int index) const;
    TDx_SoundBuffer* SlotBuffer(int slot);
    bool Minimised() const;
    void ClearMapMusic();

    SfxSurroundings surroundings_;
    Dx_MidiPlayer player_;
    int32_t soundVolume_;
    int32_t musicVolume_;
    bool jukebox_ = false;
    AmbientSlot slots_[2];
    TDx_SoundBuffer ownBuffer_{nullptr};
    bool musicPending_ = false;
    int32_t queuedSong_ = 0;
    int32_t musicRetry_ = -1;
    int16_t musicStopCountdown_ = 0;
    uint8_t rotation_ = 1;
};
