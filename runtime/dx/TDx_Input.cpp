/*
 * Keeps the Created flag and its notify events in step; a keyboard device can be created only
 * while that flag is set.
 */
#include "runtime/dx/TDx_Input.h"

#include "runtime/dx/DxResult.h"

TDx_Input::~TDx_Input() { Destroy(); }

bool TDx_Input::Create() {
    if (Created && OnDestroy) OnDestroy(this);
    Created = true;
    LastResult = morvane::dx::kOk;
    if (OnCreate) OnCreate(this);
    return true;
}

bool TDx_Input::Destroy() {
    if (!Created) return false;
    if (OnDestroy) OnDestroy(this);
    Created = false;
    return true;
}
