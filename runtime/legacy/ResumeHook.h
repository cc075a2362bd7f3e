#pragma once
// What the main loop asks of the session-resume state of the network layer,
// which sits above the runtime: whether a reconnection is running (then the
// loop drops the player's presses, clicks and wheel, but not key releases or
// the window's own events) and its once-a-pass step. The network layer
// installs its object here; with none, nothing reconnects.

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
