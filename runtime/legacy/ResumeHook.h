#pragma once
// What the main loop asks of the session-resume state of the network layer,
// which sits above the runtime: whether a reconnection is running (then the
// loop drops every event but a key release) and its once-a-pass step. The
// network layer installs its object here; with none, nothing reconnects.

namespace morvane::legacy {

class ResumeHook {
public:
    virtual ~ResumeHook() = default;
    virtual bool Reconnecting() const = 0;
    virtual void RunPass() = 0;
};

void SetResumeHook(ResumeHook* hook);
ResumeHook* CurrentResumeHook();

}  // namespace morvane::legacy
