#pragma once

#include "runtime/classes/TComponent.h"

namespace Controls {

enum TMouseButton : int { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// The framework's visual control; the only one here is the form.
class TControl : public Classes::TComponent {
public:
    explicit TControl(Classes::TComponent* owner) : TComponent(owner) {}
};

}  // namespace Controls
