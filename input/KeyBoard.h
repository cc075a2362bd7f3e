#pragma once
// The polled keyboard. So far only the device part of the poll on every
// 6 ms tick (the key handlers come later) and the Delete-key flag. The main
// form hands over its keyboard device, its key table and its activity test,
// since this layer cannot name the form.

#include <functional>

class TDx_Input;
class TDx_InputDevice;
class TDIKeyboardState;

class KeyBoard {
public:
    struct Devices {
        TDx_Input* input = nullptr;
        TDx_InputDevice* device = nullptr;
        TDIKeyboardState* state = nullptr;
        const void* deviceId = nullptr;
        std::function<bool()> isActive;
        // Tab and Enter for the edit boxes, which this layer cannot name.
        std::function<bool()> editKeys;
    };

    void Attach(Devices devices) { devices_ = std::move(devices); }

    // Only while the form is active: re-creates a lost device and stops, or
    // reads the device's state into the form's key table.
    void PollKeyboard();
    // Answers and clears the Delete-key flag.
    bool WasDeletePressed();
    // Gives Tab and Enter their meaning for the edit boxes; false only after a fault.
    bool HandleEditKeys() { return devices_.editKeys ? devices_.editKeys() : true; }

    unsigned char deletePressed = 0;
    int tabDelay = 0;
    int enterDelay = 0;
    int softpadDelay = 0;

private:
    Devices devices_;
};
