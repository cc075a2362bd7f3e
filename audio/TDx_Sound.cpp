/*
 * Keeps the created flag, fires the events around it and remembers a result code; TDx_SoundBuffer
 * checks the flag before it loads a file. A second Create first fires OnDestroy for the earlier
 * one, so handlers see the two events in pairs.
 */
#include "audio/TDx_Sound.h"

using namespace morvane::audio;

TDx_Sound::TDx_Sound(Classes::TComponent* owner) : TComponent(owner) {}

TDx_Sound::~TDx_Sound() {
    if (Created) FireDestroy();
    OnCreate = nullptr;
    OnDestroy = nullptr;
    OnEnumerate = nullptr;
}

void TDx_Sound::FireDestroy() {
    if (OnDestroy) OnDestroy(this);
}

bool TDx_Sound::Create(GUID* device) {
    if (Created) FireDestroy();
    Created = true;
    lastResult_ = kDsOk;
    if (OnCreate) OnCreate(this);
    return true;
}

bool TDx_Sound::Destroy() {
    if (!Created) return false;
    // The handler runs while Created is still true.
    FireDestroy();
    Created = false;
    return true;
}

bool TDx_Sound::DSEnumerate(void* context) {
    if (OnEnumerate) {
        bool stop = false;
        OnEnumerate(this, nullptr, "Primary Sound Driver", "", context, stop);
        // A handler that sets stop at the first entry, which has a null GUID, never sees the
        // second.
        if (!stop) {
            defaultDevice_ = GUID{};
            OnEnumerate(this, &defaultDevice_, "Default Audio Device", "morvane", context, stop);
        }
    }
    lastResult_ = kDsOk;
    return true;
}

bool TDx_Sound::SetCooperativeLevel(void* window, unsigned long level) {
    lastResult_ = Created ? kDsOk : kDsErrInvalidCall;
    return Created;
}
