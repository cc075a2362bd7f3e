/*
 * Turns a wave file into a voice: the path is resolved, the bytes are read and decoded into a
 * clip, and the voice made from it joins the mixer, which sounds it. Playing, stopping and tuning
 * then go straight to that voice. A successful CreateFromFile has to come before Play and Stop,
 * and each outcome is kept as the last result.
 */
#include "audio/TDx_SoundBuffer.h"

#include <exception>
#include <limits>
#include <vector>

#include "audio/DecodeWave.h"
#include "audio/Mixer.h"
#include "runtime/asset/Asset.h"
#include "runtime/compat/Path.h"

using namespace morvane::audio;

TDx_SoundBuffer::PlayingProperty::operator bool() const { return buffer_->voice_ && buffer_->voice_->Playing(); }

TDx_SoundBuffer::TDx_SoundBuffer(Classes::TComponent* owner) : TComponent(owner) {}

TDx_SoundBuffer::~TDx_SoundBuffer() { Destroy(); }

void TDx_SoundBuffer::DropVoice() {
    // Off the mixer's list first, so that the audio thread never touches the
    // voice again once this buffer lets go of it.
    if (voice_) Mixer::Instance().Remove(voice_);
    voice_.reset();
    Created = false;
}

bool TDx_SoundBuffer::CreateFromFile(const System::AnsiString& path, TDSBufferDesc* desc, TDx_Sound* sound) {
    // The old voice goes before any check, so a failed load leaves the buffer empty rather than
    // holding the earlier sound.
    if (Created) DropVoice();
    if (!sound || !sound->Created) {
        lastResult_ = kDsErrInvalidCall;
        return false;
    }
    try {
        std::vector<uint8_t> bytes;
        morvane::asset::ReadFile(compat::ResolvePath(path.view()), bytes);
        auto clip = std::make_shared<Clip>();
        if (bytes.empty() || !DecodeWave(bytes, *clip)) {
            lastResult_ = kDsErrGeneric;
            return false;
        }
        auto voice = std::make_shared<Voice>(std::move(clip));
        // The volume is remembered across loads and given to each new voice; a frequency is not,
        // so a new voice starts at its clip's own rate.
        voice->SetVolume(volume_);
        Mixer::Instance().Add(voice);
        voice_ = std::move(voice);
    } catch (const std::exception&) {
        lastResult_ = kDsErrGeneric;
        return false;
    }
    // Set last, once voice_ is filled, because Play and Stop use voice_ without a null check when
    // Created is true.
    Created = true;
    lastResult_ = kDsOk;
    return true;
}

bool TDx_SoundBuffer::Destroy() {
    if (!Created) return false;
    DropVoice();
    return true;
}

bool TDx_SoundBuffer::Play(uint32_t priority, uint32_t flags) {
    if (!Created) {
        lastResult_ = kDsErrInvalidCall;
        return false;
    }
    voice_->Play((flags & kDsPlayLooping) != 0);
    lastResult_ = kDsOk;
    return true;
}

bool TDx_SoundBuffer::Stop() {
    if (!Created) {
        lastResult_ = kDsErrInvalidCall;
        return false;
    }
    voice_->Stop();
    lastResult_ = kDsOk;
    return true;
}

bool TDx_SoundBuffer::SetVolume(int32_t volume) {
    // Kept even without a voice, so a volume set before loading still counts although this call
    // returns false.
    volume_ = volume;
    if (voice_) voice_->SetVolume(volume);
    lastResult_ = Created ? kDsOk : kDsErrInvalidCall;
    return Created;
}

bool TDx_SoundBuffer::SetFrequency(uint32_t frequency) {
    if (voice_) {
        // Beyond the signed range is still "very high", not a negative rate.
        constexpr uint32_t kMax = std::numeric_limits<int32_t>::max();
        // For example 3000000000 is passed on as 2147483647; a plain cast would turn negative,
        // which the voice takes as its clip's own rate.
        voice_->SetFrequency(static_cast<int32_t>(frequency > kMax ? kMax : frequency));
    }
    lastResult_ = Created ? kDsOk : kDsErrInvalidCall;
    return Created;
}
