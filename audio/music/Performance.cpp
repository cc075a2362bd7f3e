/*
 * Links the DirectMusic calls to the shared music player, bank and mixer. It remembers which
 * segment was handed over last, so that stop and status calls can be matched against it.
 */
#include "audio/music/Performance.h"

#include "audio/Mixer.h"
#include "audio/music/Music.h"
#include "audio/music/MusicBank.h"
#include "audio/music/Segment.h"

namespace morvane::audio {

Performance::~Performance() { SetCurrent(nullptr); }

void Performance::SetCurrent(IDirectMusicSegment* segment) {
    if (segment == current_) return;
    // The new segment is counted before the old one is let go.
    if (segment) segment->AddRef();
    if (current_) current_->Release();
    current_ = segment;
}

HRESULT Performance::PlaySegment(IDirectMusicSegment* segment, std::uint32_t flags, REFERENCE_TIME startTime,
                                 IDirectMusicSegmentState** state) {
    if (!segment) return E_POINTER;
    SetCurrent(segment);
    // Polled before playing, so a bank that loads now is already attached when the song starts.
    MusicBank::Bank().Poll();
    return Music::Instance().Play(static_cast<Segment*>(segment)->Bytes()) ? S_OK : E_FAIL;
}

HRESULT Performance::Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* state, MUSIC_TIME time,
                          std::uint32_t flags) {
    if (!segment || segment == current_) {
        Music::Instance().Stop();
        SetCurrent(nullptr);
    }
    return S_OK;
}

HRESULT Performance::IsPlaying(IDirectMusicSegment* segment, IDirectMusicSegmentState* state) {
    // Polling here lets a bank still being fetched come in while the song runs, as long as the
    // caller keeps asking.
    MusicBank::Bank().Poll();
    return segment && segment == current_ && Music::Instance().Playing() ? S_OK : S_FALSE;
}

HRESULT Performance::CloseDown() {
    Music::Instance().Stop();
    SetCurrent(nullptr);
    return S_OK;
}

HRESULT Performance::SetGlobalParam(const GUID& type, void* data, std::uint32_t size) {
    if (!(type == GUID_PerfMasterVolume)) return E_FAIL;
    // Four bytes are what the 32-bit read below needs.
    if (!data || size < 4) return E_POINTER;
    Mixer::Instance().SetMusicVolume(*static_cast<const std::int32_t*>(data));
    return S_OK;
}

}  // namespace morvane::audio
