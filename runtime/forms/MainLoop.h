#pragma once
// One run of the application's main loop, a pass at a time: read the host's
// events, fire the timers due before each, pace key changes so that the game's
// keyboard poll on the 6 ms tick sees every one, hand the events to the main
// form, let the sockets and hooks run, fire the remaining timers, idle,
// present and sleep. TApplication::Run drives it; tests and the benchmark
// step it pass by pass.

#include <cstdint>
#include <vector>

#include "runtime/host/Event.h"
#include "runtime/legacy/KeyPacing.h"
#include "runtime/legacy/TypingHold.h"

namespace Forms {

class TApplication;
class TForm;

class MainLoop {
public:
    explicit MainLoop(TApplication& application);

    // Runs the main form's OnShow.
    void Start();
    void RunPass();
    // Destroys the main form; pending events are dropped.
    void Finish();

    uint64_t Passes() const { return passes_; }
    const std::vector<morvane::host::Event>& Pending() const { return pending_; }

private:
    template <class Step>
    void Guarded(Step&& step);
    bool Changes(const morvane::host::Event& e) const;
    bool MustWait(const morvane::host::Event& e) const;
    // The events of this pass; false when the application was terminated.
    bool HandleEvents();
    void Deliver(TForm& form, const morvane::host::Event& e);
    void Present();
    void Wait(uint64_t limit, uint64_t known);

    TApplication& app_;
    morvane::legacy::KeyPacing pacing_;
    morvane::legacy::TypingHold hold_;
    std::vector<morvane::host::Event> pending_;
    std::vector<morvane::host::Event> events_;
    uint64_t passes_ = 0;
};

}  // namespace Forms
