/*
 * Records whether a clipper was made on a live draw object and for which window; it computes no
 * clip region.
 */
#include "runtime/dx/TDx_DrawClipper.h"

#include "runtime/dx/DxResult.h"
#include "runtime/dx/TDx_Draw.h"

bool TDx_DrawClipper::Create(TDx_Draw* draw) {
    Created = draw != nullptr && draw->Created;
    LastResult = Created ? morvane::dx::kOk : morvane::dx::kNotCreated;
    return Created;
}

bool TDx_DrawClipper::SetHWnd(void* window) {
    Window = window;
    LastResult = morvane::dx::kOk;
    return Created;
}
