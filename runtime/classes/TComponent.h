#pragma once
// The base of every framework component: forms, timers, the application,
// sockets and the DirectX wrappers. A component does not register with its
// owner; the code that builds a form puts its components into the form's
// list, and the form destroys them.

#include <functional>

#include "runtime/classes/TPersistent.h"

namespace Classes {

// An event that only names its sender.
using TNotifyEvent = std::function<void(System::TObject* sender)>;

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner) : Owner(owner) {}
    ~TComponent() override;

    TComponent* GetOwner() const { return Owner; }

    TComponent* Owner = nullptr;
};

}  // namespace Classes
