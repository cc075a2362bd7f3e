/*
 * Makes a loader or a performance when the class and its own interface are asked for together; any
 * other pair gives a null object and REGDB_E_CLASSNOTREG. A new object carries one reference,
 * which the caller owns and gives back through Release.
 */
#include "audio/music/CoCreateInstance.h"

#include "audio/music/Loader.h"
#include "audio/music/Performance.h"

HRESULT CoInitialize(void*) { return S_OK; }

void CoUninitialize() {}

HRESULT CoCreateInstance(const GUID& classId, IUnknown*, std::uint32_t, const GUID& interfaceId, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (classId == CLSID_DirectMusicLoader && interfaceId == IID_IDirectMusicLoader) {
        *object = static_cast<IDirectMusicLoader*>(new morvane::audio::Loader());
        return S_OK;
    }
    if (classId == CLSID_DirectMusicPerformance && interfaceId == IID_IDirectMusicPerformance) {
        *object = static_cast<IDirectMusicPerformance*>(new morvane::audio::Performance());
        return S_OK;
    }
    return REGDB_E_CLASSNOTREG;
}
