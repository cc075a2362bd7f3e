#pragma once

#include <cstdint>

#include "runtime/classes/TComponent.h"

// The DirectInput object; its one device is the keyboard.
class TDx_Input : public Classes::TComponent {
public:
    explicit TDx_Input(Classes::TComponent* owner) : TComponent(owner) {}
    ~TDx_Input() override;

    bool Create();
    bool Destroy();

    Classes::TNotifyEvent OnCreate;
    Classes::TNotifyEvent OnDestroy;
    bool Created = false;
    uint32_t LastResult = 0;
};
