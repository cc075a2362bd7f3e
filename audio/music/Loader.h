/*
 * Declares the counted loader object, which remembers one search directory between calls and puts
 * it before names not marked as full paths.
 */
#pragma once
// Reads music files into segments.

#include <string>

#include "audio/music/DirectMusic.h"

namespace morvane::audio {

class Loader : public RefCounted<IDirectMusicLoader> {
public:
    HRESULT GetObject(DMUS_OBJECTDESC* description, const GUID& interfaceId, void** object) override;
    HRESULT SetSearchDirectory(const GUID& objectClass, const char16_t* path, bool clear) override;

    const std::string& SearchDirectory() const { return searchDirectory_; }

private:
    // While empty, names are used as given.
    std::string searchDirectory_;
};

}  // namespace morvane::audio
