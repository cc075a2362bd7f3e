#pragma once
// A loaded music file; downloading and unloading have nothing to do here.

#include <cstdint>
#include <vector>

#include "audio/music/DirectMusic.h"

namespace morvane::audio {

class Segment : public RefCounted<IDirectMusicSegment> {
public:
    explicit Segment(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    HRESULT SetParam(const GUID& type, std::uint32_t group, std::uint32_t index, MUSIC_TIME time, void* data) override {
        return S_OK;
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace morvane::audio
