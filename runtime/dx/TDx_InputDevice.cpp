/*
 * Answers keyboard queries from the shared key table that the main loop updates. The calls build
 * on each other: Create needs an input object already created, Acquire needs a created device, and
 * GetDeviceState needs both, or it fails with a code in LastResult.
 */
#include "runtime/dx/TDx_InputDevice.h"

#include "runtime/dx/DxResult.h"
#include "runtime/dx/TDIKeyboardState.h"
#include "runtime/dx/TDx_Input.h"
#include "runtime/legacy/Keyboard.h"

using namespace morvane;

TDx_InputDevice::~TDx_InputDevice() { Destroy(); }

bool TDx_InputDevice::Create(const void*, TDx_Input* input) {
    // A repeated Create ends the old device first, so OnDestroy runs even if the new input object
    // is then refused.
    if (Created) {
        if (OnDestroy) OnDestroy(this);
        Created = false;
        Acquired = false;
    }
    if (input == nullptr || !input->Created) {
        LastResult = dx::kGenericFailure;
        return false;
    }
    Created = true;
    Acquired = false;
    LastResult = dx::kOk;
    if (OnCreate) OnCreate(this);
    return true;
}

bool TDx_InputDevice::Destroy() {
    if (!Created) return false;
    if (OnDestroy) OnDestroy(this);
    Created = false;
    Acquired = false;
    return true;
}

bool TDx_InputDevice::SetDataFormat(const void*) {
    LastResult = Created ? dx::kOk : dx::kGenericFailure;
    return Created;
}

bool TDx_InputDevice::SetCooperativeLevel(void*, uint32_t) {
    LastResult = Created ? dx::kOk : dx::kGenericFailure;
    return Created;
}

bool TDx_InputDevice::Acquire() {
    Acquired = Created;
    LastResult = Created ? dx::kOk : dx::kGenericFailure;
    return Created;
}

bool TDx_InputDevice::Unacquire() {
    Acquired = false;
    LastResult = dx::kOk;
    return Created;
}

bool TDx_InputDevice::Poll() {
    LastResult = dx::kOk;
    return Created;
}

bool TDx_InputDevice::GetDeviceState(TDIKeyboardState* state) {
    if (!Created || !Acquired || state == nullptr) {
        LastResult = dx::kNotAcquired;
        return false;
    }
    const auto& keyboard = legacy::Keyboard::Instance();
    // DirectInput marks a held key with the high bit, so programs test & 0x80; k is the same code
    // as an event's dik.
    for (int k = 0; k < 256; ++k) state->keys[k] = keyboard.Down(k) ? 0x80 : 0;
    LastResult = dx::kOk;
    return true;
}
