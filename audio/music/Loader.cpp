/*
 * Turns an object description into a segment: the wide file name is narrowed, joined to the search
 * directory if needed, resolved and read whole. A file that cannot be read gives
 * DMUS_E_LOADER_FAILEDOPEN and no segment.
 */
#include "audio/music/Loader.h"

#include <vector>

#include "audio/music/Segment.h"
#include "runtime/asset/Asset.h"
#include "runtime/compat/Path.h"

namespace morvane::audio {
namespace {

// Keeps the low byte of each character, so values up to 0xFF come through unchanged; stops at a
// zero or at the limit.
std::string Narrow(const char16_t* wide, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < limit && wide[i] != 0; ++i) out.push_back(static_cast<char>(wide[i] & 0xFF));
    return out;
}

}  // namespace

HRESULT Loader::GetObject(DMUS_OBJECTDESC* description, const GUID& interfaceId, void** object) {
    if (!(interfaceId == IID_IDirectMusicSegment) || !description || !object) return E_FAIL;
    if (!(description->dwValidData & DMUS_OBJ_FILENAME)) return E_FAIL;
    std::string path = Narrow(description->wszFileName, DMUS_MAX_FILENAME);
    // With directory "music", the name "a.mid" becomes "music\a.mid".
    if (!(description->dwValidData & DMUS_OBJ_FULLPATH) && !searchDirectory_.empty()) {
        path = searchDirectory_ + "\\" + path;
    }
    std::vector<std::uint8_t> bytes;
    if (!morvane::asset::ReadFile(compat::ResolvePath(path), bytes)) return DMUS_E_LOADER_FAILEDOPEN;
    *object = static_cast<IDirectMusicSegment*>(new Segment(std::move(bytes)));
    return S_OK;
}

HRESULT Loader::SetSearchDirectory(const GUID& objectClass, const char16_t* path, bool clear) {
    // One directory serves every object class; a null path clears it.
    searchDirectory_ = path ? Narrow(path, SIZE_MAX) : std::string();
    return S_OK;
}

}  // namespace morvane::audio
