#pragma once
// The keyboard device: reads the legacy key-state table the main loop keeps,
// the way a DirectInput program reads its keyboard.

#include <cstdint>

#include "runtime/classes/TComponent.h"

class TDx_Input;
class TDIKeyboardState;

class TDx_InputDevice : public Classes::TComponent {
public:
    explicit TDx_InputDevice(Classes::TComponent* owner) : TComponent(owner) {}
    ~TDx_InputDevice() override;

    bool Create(const void* guid, TDx_Input* input);
    bool Destroy();
    bool SetDataFormat(const void* format);
    bool SetCooperativeLevel(void* window, uint32_t flags);
    bool Acquire();
    bool Unacquire();
    bool Poll();
    bool GetDeviceState(TDIKeyboardState* state);

    Classes::TNotifyEvent OnCreate;
    Classes::TNotifyEvent OnDestroy;
    bool Created = false;
    uint32_t LastResult = 0;
    bool Acquired = false;
};
