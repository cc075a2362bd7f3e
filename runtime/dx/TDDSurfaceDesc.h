#pragma once

#include <cstdint>

#include "runtime/classes/TComponent.h"
#include "runtime/dx/TDDPixelFormat.h"
#include "runtime/dx/TDDSCaps.h"

// Description flags.
inline constexpr uint32_t kDescHeight = 0x2;
inline constexpr uint32_t kDescWidth = 0x4;
inline constexpr uint32_t kDescBackBufferCount = 0x20;

class TDDSurfaceDesc : public Classes::TComponent {
public:
    // The image of a DirectDraw surface description that Lock and
    // GetSurfaceDesc keep up to date. The pixel address is a native pointer,
    // so on this platform the block is larger than the 68 its size states.
    struct Raw {
        struct PixelFormat {
            uint32_t size = 32;
            uint32_t flags = kPixelFormatRgb;
            uint32_t fourCC = 0;
            uint32_t bitCount = 0;
            uint32_t redMask = 0;
            uint32_t greenMask = 0;
            uint32_t blueMask = 0;
            uint32_t alphaMask = 0;
        };
        uint32_t size = 68;
        uint32_t flags = 0;
        uint32_t height = 0;
        uint32_t width = 0;
        uint32_t pitch = 0;
        uint32_t backBufferCount = 0;
        uint32_t refreshRate = 0;
        void* surface = nullptr;  // the first pixel of the locked rectangle
        PixelFormat pixelFormat;
        uint32_t caps = 0;
    };

    explicit TDDSurfaceDesc(Classes::TComponent* owner);
    TDDSurfaceDesc(const TDDSurfaceDesc&) = delete;
    TDDSurfaceDesc& operator=(const TDDSurfaceDesc&) = delete;

    // Zeroes flags, sizes, counts, the pixel format and the raw block (whose
    // size stays 68); the caps link stays.
    void Clear();

    uint32_t flags = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;
    uint32_t backBufferCount = 0;
    uint32_t refreshRate = 0;
    TDDSCaps* caps = nullptr;     // not owned
    TDDPixelFormat* pixelFormat;  // the description's own record below
    Raw* raw;                     // the embedded block below
    Raw rawBlock;
    TDDPixelFormat ownPixelFormat{nullptr};
};
