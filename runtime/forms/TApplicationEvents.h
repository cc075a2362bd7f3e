#pragma once
// A component that receives the application's activation and exception
// events. Every instance is in one process-wide list, in creation order,
// while it exists.

#include <vector>

#include "runtime/classes/TComponent.h"
#include "runtime/forms/TApplication.h"

namespace Appevnts {

class TApplicationEvents : public Classes::TComponent {
public:
    explicit TApplicationEvents(Classes::TComponent* owner);
    ~TApplicationEvents() override;
    TApplicationEvents(const TApplicationEvents&) = delete;
    TApplicationEvents& operator=(const TApplicationEvents&) = delete;

    // A copy of the list, for walking it while handlers run; test each entry
    // with Exists before using it, since a handler may destroy one.
    static std::vector<TApplicationEvents*> Snapshot();
    static bool Exists(const TApplicationEvents* events);

    Forms::TApplication::TExceptionEvent OnException;
    Classes::TNotifyEvent OnActivate;
    Classes::TNotifyEvent OnDeactivate;
};

}  // namespace Appevnts
