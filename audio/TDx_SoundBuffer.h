#pragma once
// One sound buffer component: reads a WAV file, decodes it into a clip and
// plays it as one voice of the process-wide mixer. Volumes are hundredths of
// a decibel, frequencies Hz; failures are a false result and the remembered
// last result, never an exception.

#include <cstdint>
#include <memory>

#include "audio/TDx_Sound.h"
#include "audio/Voice.h"
#include "runtime/classes/TComponent.h"
#include "runtime/system/AnsiString.h"

// The buffer description the game passes along; nothing in it is read here.
class TDSBufferDesc;

class TDx_SoundBuffer : public Classes::TComponent {
public:
    // Reads as true while the buffer's voice plays.
    class PlayingProperty {
    public:
        explicit PlayingProperty(const TDx_SoundBuffer* buffer) : buffer_(buffer) {}
        operator bool() const;

    private:
        const TDx_SoundBuffer* buffer_;
    };

    explicit TDx_SoundBuffer(Classes::TComponent* owner);
    ~TDx_SoundBuffer() override;
    TDx_SoundBuffer(const TDx_SoundBuffer&) = delete;
    TDx_SoundBuffer& operator=(const TDx_SoundBuffer&) = delete;

    bool CreateFromFile(const System::AnsiString& path, TDSBufferDesc* desc, TDx_Sound* sound);
    bool Destroy();
    bool Play(uint32_t priority, uint32_t flags);
    bool Stop();
    bool SetVolume(int32_t volume);
    bool SetFrequency(uint32_t frequency);

    uint32_t GetLastResult() const { return lastResult_; }
    int32_t GetVolume() const { return volume_; }
    const std::shared_ptr<morvane::audio::Voice>& GetVoice() const { return voice_; }

    const PlayingProperty Playing{this};
    bool Created = false;

private:
    void DropVoice();

    uint32_t lastResult_ = morvane::audio::kDsOk;
    std::shared_ptr<morvane::audio::Voice> voice_;
    int32_t volume_ = 0;
};
