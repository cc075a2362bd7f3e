#include "input/KeyBoard.h"

#include "runtime/dx/TDx_InputDevice.h"

void KeyBoard::PollKeyboard() {
    if (!devices_.isActive || !devices_.isActive() || devices_.device == nullptr) return;
    if (!devices_.device->Created) {
        devices_.device->Create(devices_.deviceId, devices_.input);
        return;
    }
    devices_.device->Poll();
    devices_.device->GetDeviceState(devices_.state);
}

bool KeyBoard::WasDeletePressed() {
    const bool pressed = deletePressed != 0;
    deletePressed = 0;
    return pressed;
}
