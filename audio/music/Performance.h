#pragma once
// The performance hands segments to the music player and sets the music volume.

#include "audio/music/DirectMusic.h"

namespace morvane::audio {

class Performance : public RefCounted<IDirectMusicPerformance> {
public:
    HRESULT Init(void** directMusic, void* directSound, void* window) override { return S_OK; }
    HRESULT AddPort(void* port) override { return S_OK; }
    HRESULT PlaySegment(IDirectMusicSegment* segment, std::uint32_t flags, REFERENCE_TIME startTime,
                        IDirectMusicSegmentState** state) override;
    HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* state, MUSIC_TIME time,
                 std::uint32_t flags) override;
    HRESULT IsPlaying(IDirectMusicSegment* segment, IDirectMusicSegmentState* state) override;
    HRESULT CloseDown() override;
    HRESULT SetGlobalParam(const GUID& type, void* data, std::uint32_t size) override;

    IDirectMusicSegment* CurrentSegment() const { return current_; }

protected:
    ~Performance() override;

private:
    void SetCurrent(IDirectMusicSegment* segment);

    // Held with a reference of its own, so that a segment the player lets go
    // of stays alive while it is still the one playing.
    IDirectMusicSegment* current_ = nullptr;
};

}  // namespace morvane::audio
