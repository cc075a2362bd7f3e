/*
 * Links the description to its embedded records and resets it.
 */
#include "runtime/dx/TDDSurfaceDesc.h"

TDDSurfaceDesc::TDDSurfaceDesc(Classes::TComponent* owner)
    : TComponent(owner), pixelFormat(&ownPixelFormat), raw(&rawBlock) {}

void TDDSurfaceDesc::Clear() {
    flags = width = height = pitch = backBufferCount = refreshRate = 0;
    ownPixelFormat.Clear();
    rawBlock = Raw{};
    // Raw{} leaves size 32 and the RGB flag here, so both are zeroed separately.
    rawBlock.pixelFormat = Raw::PixelFormat{0, 0, 0, 0, 0, 0, 0, 0};
}
