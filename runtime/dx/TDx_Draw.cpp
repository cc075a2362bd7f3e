/*
 * Keeps the state of the one display object: whether it exists, whether it is full screen, and its
 * last result. SetCooperativeLevel belongs after Create, which resets FullScreen, and before the
 * primary surface is made, which takes its height from FullScreen.
 */
#include "runtime/dx/TDx_Draw.h"

#include "runtime/dx/DxResult.h"
#include "runtime/legacy/Display.h"

using namespace morvane;

TDx_Draw::~TDx_Draw() { Destroy(); }

bool TDx_Draw::Create(void*) {
    if (Created) {
        if (OnDestroy) OnDestroy(this);
        Created = false;
        // Surfaces made on the old object must be made again.
        legacy::Display::Instance().ClearPrimary();
    }
    Created = true;
    LastResult = dx::kOk;
    FullScreen = false;
    DisplayFormat = gfx::kFormatXrgb32;
    if (OnCreate) OnCreate(this);
    return true;
}

bool TDx_Draw::Destroy() {
    // A second Destroy, such as the destructor's after an explicit one, ends here without calling
    // OnDestroy again.
    if (!Created) return false;
    if (OnDestroy) OnDestroy(this);
    Created = false;
    legacy::Display::Instance().ClearPrimary();
    return true;
}

bool TDx_Draw::SetCooperativeLevel(void*, uint32_t flags) {
    if (!Created) {
        LastResult = dx::kNotCreated;
        return false;
    }
    FullScreen = (flags & 1) != 0;
    LastResult = dx::kOk;
    return true;
}

bool TDx_Draw::RestoreAllSurfaces() {
    LastResult = dx::kOk;
    return Created;
}

bool TDx_Draw::FlipToGDISurface() {
    LastResult = dx::kOk;
    return Created;
}

bool TDx_Draw::WaitForVerticalBlank(uint32_t) {
    LastResult = dx::kOk;
    return Created;
}
