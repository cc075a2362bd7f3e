#pragma once
// The sound device component. There is no device work behind it: sound
// leaves through the process-wide mixer whatever happens here, so the device
// is a created flag with the events and result codes the game code expects.

#include <cstdint>
#include <functional>

#include "audio/Guid.h"
#include "runtime/classes/TComponent.h"
#include "runtime/system/AnsiString.h"

namespace morvane::audio {

inline constexpr uint32_t kDsOk = 0;
inline constexpr uint32_t kDsErrInvalidCall = 0x88780032u;
inline constexpr uint32_t kDsErrGeneric = 0x80004005u;  // E_FAIL
inline constexpr uint32_t kDsPlayLooping = 0x1;

}  // namespace morvane::audio

class TDx_Sound : public Classes::TComponent {
public:
    using NotifyEvent = std::function<void(System::TObject* sender)>;
    using EnumerateEvent =
        std::function<void(System::TObject* sender, GUID* guid, const System::AnsiString& description,
                           const System::AnsiString& module, void* context, bool& stop)>;

    explicit TDx_Sound(Classes::TComponent* owner);
    ~TDx_Sound() override;

    bool Create(GUID* device);
    bool Destroy();
    bool DSEnumerate(void* context);
    bool SetCooperativeLevel(void* window, unsigned long level);

    uint32_t GetLastResult() const { return lastResult_; }

    NotifyEvent OnCreate;
    NotifyEvent OnDestroy;
    EnumerateEvent OnEnumerate;

    bool Created = false;

private:
    void FireDestroy();

    uint32_t lastResult_ = morvane::audio::kDsOk;
    GUID defaultDevice_{};
};
