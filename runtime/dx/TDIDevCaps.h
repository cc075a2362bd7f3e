#pragma once

#include "runtime/classes/TComponent.h"

// Device capabilities: the keyboard has none worth describing.
class TDIDevCaps : public Classes::TComponent {
public:
    explicit TDIDevCaps(Classes::TComponent* owner) : TComponent(owner) {}
};
