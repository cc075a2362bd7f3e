/*
 * Turns the game's sound requests into calls on a few sound buffers and the MIDI player. A
 * one-shot request becomes a file path, gets its volume from the sound setting and starts on the
 * first idle buffer in rotation. An ambient request starts a loop or sets its target level, which
 * UpdateSounds approaches step by step, freeing the slot once it is quiet. Songs are only queued
 * here; the caller takes the pending flag and then calls PlayMusic. UpdateSounds has to be called
 * regularly, since fades, the delayed music stop, the retry delay and the release of finished
 * effects depend on it.
 */
#include "audio/SfxController.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>

#include "data/Config.h"
#include "data/FileController.h"
#include "data/ScreenModes.h"

using namespace morvane::audio;

namespace {

constexpr int32_t kFloor = -3000;         // everything at or below is played alike
// This lies above kFloor so that a fade towards the floor frees its slot on the way.
constexpr int32_t kAmbientFreed = -2600;  // an ambient loop at or below this is let go
constexpr int32_t kPerCellAmbient = -100;
constexpr int32_t kPerCellDistance = -200;
constexpr int kFirstEffectIndex = 2;
constexpr int kLastEffectIndex = 7;
constexpr int16_t kMusicStopUpdates = 30;
constexpr int kNoteBaseHz = 22000;
constexpr int kNoteStepHz = 3600;

// The sum for a sound volume v of 1 to 99: the types are those of the law
// (x a float, x * -3000 in double, (1 - x) * p in float, each truncated),
// so v = 30 gives -2099, not -2100.
int32_t Attenuated(int32_t v, int32_t p) {
    // x is the floor's share in a blend of -3000 and p: v = 50 and p = -1000 give -1500 - 500 =
    // -2000. Settings below 20 count as 20, so x stops at 0.8.
    const float x = static_cast<float>(100 - std::max(v, int32_t{20})) / 100.0f;
    const int32_t floorPart = static_cast<int32_t>(static_cast<double>(x) * -3000.0);
    const int32_t ownPart = static_cast<int32_t>((1.0f - x) * static_cast<float>(p));
    return floorPart + ownPart;
}

}  // namespace

SfxController::SfxController(int soundVolume, int musicVolume, SfxSurroundings surroundings)
    : surroundings_(std::move(surroundings)), soundVolume_(soundVolume), musicVolume_(musicVolume) {
    // The configured volume decides whether the player is started, but the argument is the level
    // it gets. The body must read surroundings_, because the parameter has been moved from.
    const int configured = surroundings_.config ? surroundings_.config->GetMusicVolume() : musicVolume;
    if (configured > 0) {
        if (player_.Initialize()) {
            player_.SetVolume(musicVolume);
        } else if (surroundings_.config) {
            surroundings_.config->SetMusicAvailable(0);
            surroundings_.config->SetMusicEnabled(0);
        }
    }
}

SfxController::~SfxController() = default;

// --- volumes ---------------------------------------------------------------

bool SfxController::InitMidiPlayer() { return player_.Initialize(); }

// Takes a percentage, not a switch. Ambient loops follow at the next UpdateSounds, while one-shots
// already playing keep the level they started with.
void SfxController::SetSoundEnabled(int volume) { soundVolume_ = volume; }

void SfxController::SetMusicVolume(int volume) {
    musicVolume_ = volume;
    // The player can only take a volume once it is running; the callers
    // initialise it first, and an uninitialised one is left alone.
    if (player_.Initialized()) player_.SetVolume(volume);
    // The song is stopped on the thirtieth UpdateSounds after this; a volume above 0 set before
    // then cancels the stop.
    musicStopCountdown_ = volume <= 0 ? kMusicStopUpdates : int16_t{0};
}

int32_t SfxController::ScaleVolume(int32_t w) const {
    // With the setting at 50, w = -400 gives -1500 - 200 = -1700; from 100 up, w passes unchanged.
    if (soundVolume_ <= 0 || w < kFloor + 1) return kFloor;
    if (soundVolume_ >= 100) return w;
    return Attenuated(soundVolume_, w);
}

// --- one-shot effects ------------------------------------------------------

void SfxController::PlaySfx(int n) { PlaySfxAt(n, 0); }

void SfxController::PlaySfxAt(int n, int16_t volume) {
    PlaySoundFile(FileController::GetClientSoundPath(n), volume, 0);
}

void SfxController::PlayGameSound(int n) { PlayGameSoundAt(n, 0); }

void SfxController::PlayGameSoundAt(int n, int16_t volume) {
    PlaySoundFile(FileController::GetSoundPath(n), volume, 0);
}

void SfxController::PlayEffectSound(int n) { PlayEffectSoundAt(n, 0); }

void SfxController::PlayEffectSoundAt(int n, int16_t volume) {
    PlaySoundFile(FileController::GetEffectSoundPath(n), volume, 0);
}

void SfxController::PlayControlSoundAt(int n, int16_t volume) {
    PlaySoundFile(FileController::GetControlSoundPath(n), volume, 0);
}

void SfxController::PlayInstrumentNote(int instrument, int note) { PlayInstrumentNoteAt(instrument, note, 0); }

void SfxController::PlayInstrumentNoteAt(int instrument, int note, int16_t volume) {
    if (instrument < 1 || instrument > 252 || note < 1 || note > 36) return;
    // One file per instrument serves all 36 notes, pitched by playback rate: note 1 runs at 25600
    // Hz, note 36 at 151600.
    PlaySoundFile(FileController::GetInstrumentSoundPath(instrument), volume, kNoteBaseHz + kNoteStepHz * note);
}

int SfxController::GetDistanceVolume(int16_t x, int16_t y) const {
    // Without a playerCell callback, distances count from cell (0, 0). Three cells across and two
    // down give 5 * -200 = -1000, and 15 cells reach the floor.
    const auto [px, py] = surroundings_.playerCell ? surroundings_.playerCell() : std::pair<int, int>{0, 0};
    const int64_t cells = std::llabs(int64_t{x} - px) + std::llabs(int64_t{y} - py);
    // Saturate rather than wrap in 16 bits: from 164 cells on, a wrapped
    // value would turn a far sound into a loud one.
    return static_cast<int>(std::max<int64_t>(cells * kPerCellDistance, std::numeric_limits<int16_t>::min()));
}

void SfxController::PlaySoundFile(const System::AnsiString& path, int16_t positional, int frequency) {
    const int32_t v = soundVolume_;
    if (v <= 0) return;
    int32_t volume = positional;
    if (positional < kFloor + 1) {
        volume = kFloor;
    } else if (v < 100) {
        volume = Attenuated(v, positional);
        if (volume < kFloor) return;
    }
    if (Minimised()) return;

    // Start one past the last buffer used and spill upward when it is busy;
    // a call never waits and never wraps within itself.
    ++rotation_;
    // The configured number bounds where a call starts, not where it may spill to: with 4, starts
    // run 2, 3, 4, 2, yet a call that finds those busy goes on up to 7. If no buffer takes the
    // sound it is dropped, and the next call starts at 2 again.
    const int limit = surroundings_.config ? surroundings_.config->GetSoundBuffers() : kLastEffectIndex;
    if (rotation_ > limit) rotation_ = kFirstEffectIndex;
    while (rotation_ <= kLastEffectIndex) {
        if (PlayOnBuffer(EffectBuffer(rotation_), path, volume, frequency)) return;
        ++rotation_;
    }
}

bool SfxController::PlayOnBuffer(TDx_SoundBuffer* buffer, const System::AnsiString& path, int32_t volume,
                                 int frequency) {
    // False sends the caller on to the next buffer, whether this one is absent, busy or could not
    // load the file.
    if (!buffer || buffer->Playing) return false;
    try {
        if (!buffer->CreateFromFile(path, surroundings_.bufferDesc, surroundings_.sound) || !buffer->Created)
            return false;
        buffer->SetVolume(volume);
        if (frequency > 0) buffer->SetFrequency(static_cast<uint32_t>(frequency));
        buffer->Play(0, 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TDx_SoundBuffer* SfxController::EffectBuffer(int index) const {
    if (index < kFirstEffectIndex || index > kLastEffectIndex) return nullptr;
    return surroundings_.effectBuffers[static_cast<std::size_t>(index - kFirstEffectIndex)];
}

bool SfxController::Minimised() const { return surroundings_.isMinimised && surroundings_.isMinimised(); }

void SfxController::ClearMapMusic() {
    if (surroundings_.clearMapMusic) surroundings_.clearMapMusic();
}

// --- ambient loops ---------------------------------------------------------

TDx_SoundBuffer* SfxController::SlotBuffer(int slot) { return slot == 0 ? surroundings_.ambientBuffer : &ownBuffer_; }

void SfxController::PlayAmbientSound(int id, int16_t distance, int slot) {
    if (slot != 0 && slot != 1) return;
    if (soundVolume_ <= 0 || Minimised() || !surroundings_.screenMode ||
        surroundings_.screenMode() != ScreenModes::kGame)
        return;
    AmbientSlot& s = slots_[slot];
    TDx_SoundBuffer* buffer = SlotBuffer(slot);
    // Freeing a slot in UpdateSounds leaves this flag set, so without the reset a new loop would
    // inherit the faster fade.
    s.fading = false;
    const int32_t volume = int32_t{distance} * kPerCellAmbient;
    // Id 0 never starts a loop: a free slot already holds 0 and matches here, and an occupied one
    // goes on to fade out.
    if (s.id == id) {
        s.target = volume;
        return;
    }
    if (s.id != 0) {
        // The old loop fades out at the normal rate and frees the slot; a
        // later call then starts the new one.
        s.target = kAmbientFreed;
        return;
    }
    if (!buffer || buffer->Created) return;
    if (!buffer->CreateFromFile(FileController::GetAmbientSoundPath(id), surroundings_.bufferDesc, surroundings_.sound))
        return;
    // Recorded only after a successful load, so a failed one leaves the slot free for another try.
    // The loop starts at its distance level, without fading in.
    s.id = id;
    s.target = volume;
    s.current = volume;
    buffer->SetVolume(ScaleVolume(volume));
    buffer->Play(0, kDsPlayLooping);
}

void SfxController::FadeOutAmbientSound(int slot) {
    if (slot != 0 && slot != 1) return;
    // The flag makes UpdateSounds drop 200 a step instead of 50, so a loop at 0 is freed after 13
    // updates. PlayAmbientSound with the same id before then cancels the fade.
    slots_[slot].target = kFloor;
    slots_[slot].fading = true;
}

void SfxController::FadeOutAmbientSound() {
    FadeOutAmbientSound(0);
    FadeOutAmbientSound(1);
}

void SfxController::StopAmbientSounds() {
    for (int slot : {0, 1}) {
        TDx_SoundBuffer* buffer = SlotBuffer(slot);
        if (buffer && buffer->Created) buffer->Destroy();
        slots_[slot] = AmbientSlot{};
    }
}

// --- music -----------------------------------------------------------------

void SfxController::QueueMusic(int n) {
    if (musicVolume_ <= 0 || !player_.Initialized()) return;
    // One song is remembered at a time: a later call replaces it, and a map song also clears a
    // waiting jukebox request.
    queuedSong_ = n;
    jukebox_ = false;
    musicPending_ = true;
}

void SfxController::QueueJukeboxSong(int n) {
    if (musicVolume_ <= 0 || !player_.Initialized()) return;
    queuedSong_ = n;
    jukebox_ = true;
    musicPending_ = true;
}

bool SfxController::TakeMusicPending() {
    const bool pending = musicPending_;
    musicPending_ = false;
    return pending;
}

void SfxController::PlayMusic(int n) {
    if (musicVolume_ <= 0 || !player_.Initialized()) return;
    if (player_.IsSegmentPlaying()) player_.Stop();
    // The flag serves one call; left set, it would send the next map song to the jukebox path.
    if (jukebox_) {
        player_.Play(FileController::GetJukeboxPath(n));
        jukebox_ = false;
    } else {
        player_.Play(FileController::GetMusicPath(n));
    }
}

bool SfxController::IsMusicPlaying() { return player_.Initialized() && player_.IsSegmentPlaying(); }

void SfxController::StopMusic() {
    ClearMapMusic();
    if (player_.Initialized() && player_.IsSegmentPlaying()) player_.Stop();
}

// --- housekeeping ----------------------------------------------------------

void SfxController::UpdateSounds() {
    if (musicRetry_ > 0) --musicRetry_;

    if (musicStopCountdown_ > 0) {
        // The stop happens at 1 because 0 means that none is waiting.
        if (musicStopCountdown_ == 1) {
            ClearMapMusic();
            if (player_.Initialized() && player_.IsSegmentPlaying()) player_.Stop();
        }
        --musicStopCountdown_;
    }

    if (soundVolume_ > 0) {
        // Finished effects give their voices back.
        for (int index = kLastEffectIndex; index >= kFirstEffectIndex; --index) {
            TDx_SoundBuffer* buffer = EffectBuffer(index);
            if (buffer && buffer->Created && !buffer->Playing) buffer->Destroy();
        }
    }

    for (int slot : {0, 1}) {
        AmbientSlot& s = slots_[slot];
        if (s.id == 0) continue;
        // With the sound off a loop heads for the floor by 200 a step, but its target is kept: if
        // the sound comes back before the slot is freed, the level returns to it by 50 a step. The
        // clamps below prevent overshooting.
        const int32_t goal = soundVolume_ <= 0 ? kFloor : s.target;
        if (s.current > goal)
            s.current = std::max(s.current - ((s.fading || soundVolume_ <= 0) ? 200 : 50), goal);
        else if (s.current < goal)
            s.current = std::min(s.current + 50, goal);
        TDx_SoundBuffer* buffer = SlotBuffer(slot);
        if (s.current <= kAmbientFreed) {
            if (buffer && buffer->Created) buffer->Destroy();
            s.id = 0;
        } else if (buffer) {
            // current is kept unscaled, so a changed sound setting takes effect here even when the
            // level has not moved.
            buffer->SetVolume(ScaleVolume(s.current));
        }
    }
}
