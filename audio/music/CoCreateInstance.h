#pragma once
// The COM entry points the MIDI player calls; only the two DirectMusic
// objects it makes are registered.

#include "audio/music/DirectMusic.h"

HRESULT CoInitialize(void* reserved);
void CoUninitialize();
HRESULT CoCreateInstance(const GUID& classId, IUnknown* outer, std::uint32_t context, const GUID& interfaceId,
                         void** object);
