#pragma once
// The 16-byte identifier the DirectX-style interfaces name devices, classes
// and interfaces by. One definition for the whole audio layer.

#include <cstdint>

struct _GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    friend bool operator==(const _GUID&, const _GUID&) = default;
};

using GUID = _GUID;
