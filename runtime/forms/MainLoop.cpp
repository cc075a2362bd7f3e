/*
 * Carries host input to the main form and gives sockets, hooks, timers and the idle handler their
 * turns before presenting. An event is applied to the key table before the form sees it; one that
 * must wait stays in pending_, with those behind it, and leads the next pass. Handlers may end the
 * application, so Terminated is tested after each guarded step and the pass stops there. Start
 * comes before the passes and Finish after them, since Finish deletes the main form.
 */
#include "runtime/forms/MainLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <memory>

#include "runtime/forms/TApplication.h"
#include "runtime/forms/TApplicationEvents.h"
#include "runtime/forms/TForm.h"
#include "runtime/forms/TMouse.h"
#include "runtime/gfx/Rect.h"
#include "runtime/host/Host.h"
#include "runtime/legacy/Display.h"
#include "runtime/legacy/Hooks.h"
#include "runtime/legacy/Keyboard.h"
#include "runtime/legacy/LiveSocket.h"
#include "runtime/legacy/ResumeHook.h"
#include "runtime/legacy/Scheduler.h"
#include "runtime/system/Exception.h"

namespace Forms {

using morvane::host::Event;
using morvane::host::EventType;
using morvane::legacy::Hooks;
using morvane::legacy::Keyboard;
using morvane::legacy::Scheduler;

namespace {

constexpr uint32_t kLongestWaitMs = 100;

// Key events with a code outside 1 to 255 are left out of the change test and so never wait.
bool IsKey(const Event& e) {
    return (e.type == EventType::KeyDown || e.type == EventType::KeyUp) && e.dik >= 1 && e.dik <= 255;
}

bool Reconnecting() {
    const auto* hook = morvane::legacy::CurrentResumeHook();
    return hook != nullptr && hook->Reconnecting();
}

// While a session is being resumed the player's presses, clicks and wheel
// are dropped, but not key releases or the window's own events: without
// those the window could not be closed and a focus change would be lost.
constexpr EventType kPassDuringReconnection[] = {EventType::KeyUp,    EventType::Activate, EventType::Deactivate,
                                                 EventType::Minimize, EventType::Restore,  EventType::Close};

bool PassesDuringReconnection(EventType type) {
    return std::find(std::begin(kPassDuringReconnection), std::end(kPassDuringReconnection), type) !=
           std::end(kPassDuringReconnection);
}

// The state is set before the handlers run, so they see the new one. The component handlers come
// first, the application's own last.
void Activation(TApplication& app, bool active) {
    app.SetActiveState(active);
    for (Appevnts::TApplicationEvents* events : Appevnts::TApplicationEvents::Snapshot()) {
        // A handler may have destroyed a later entry of the snapshot.
        if (!Appevnts::TApplicationEvents::Exists(events)) continue;
        const auto& handler = active ? events->OnActivate : events->OnDeactivate;
        if (handler) handler(&app);
    }
    const auto& own = active ? app.OnActivate : app.OnDeactivate;
    if (own) own(&app);
}

}  // namespace

MainLoop::MainLoop(TApplication& application) : app_(application) {}

template <class Step>
void MainLoop::Guarded(Step&& step) {
    // A framework exception is reported and the caller goes on with its next step. Other standard
    // exceptions are logged and rethrown, which ends the run.
    try {
        step();
    } catch (Sysutils::Exception& e) {
        HandleException(&app_, &e);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvane: uncaught %s\n", e.what());
        throw;
    }
}

void MainLoop::Start() {
    TForm* form = app_.MainForm;
    if (form && form->OnShow) form->OnShow(form);
}

void MainLoop::Finish() {
    pending_.clear();
    TForm* form = app_.MainForm;
    if (!form) return;
    // Cleared before OnDestroy, so code run from there finds no main form; owned deletes the form
    // on return, also when the handler throws.
    app_.MainForm = nullptr;
    std::unique_ptr<TForm> owned(form);
    if (form->OnDestroy) form->OnDestroy(form);
}

// An auto-repeat changes nothing: a KeyDown for a key already down gives false, its KeyUp gives
// true.
bool MainLoop::Changes(const Event& e) const {
    return IsKey(e) && Keyboard::Instance().Down(e.dik) != (e.type == EventType::KeyDown);
}

bool MainLoop::MustWait(const Event& e) const {
    if (!IsKey(e)) return false;
    // HandleEvents drops this press anyway, so holding it back would only delay the events behind
    // it.
    if (Reconnecting() && e.type == EventType::KeyDown) return false;
    if (!Changes(e)) return false;
    const auto& scheduler = Scheduler::Instance();
    // Without a multimedia timer there is no tick to pace against, so the key goes straight
    // through.
    return scheduler.Has(Scheduler::Kind::Multimedia) && pacing_.MustWait(e, scheduler.Ticks());
}

void MainLoop::RunPass() {
    auto& host = morvane::host::Current();
    auto& scheduler = Scheduler::Instance();
    ++passes_;

    if (!HandleEvents()) return;

    // Sockets go by a copy of the list; one destroyed by another's events is
    // skipped rather than called after its end.
    const std::vector<morvane::legacy::LiveSocket*> sockets = morvane::legacy::LiveSockets();
    for (auto* socket : sockets) {
        if (!morvane::legacy::IsLive(socket)) continue;
        // Guarded for each socket, so a framework exception from one does not cost the others
        // their turn.
        Guarded([&] { socket->DispatchPending(); });
        if (app_.Terminated) return;
    }
    Guarded([] { Hooks::Run(Hooks::Instance().Message()); });
    if (app_.Terminated) return;
    if (auto* resume = morvane::legacy::CurrentResumeHook()) {
        Guarded([&] { resume->RunPass(); });
        if (app_.Terminated) return;
    }

    const uint64_t now = host.NowMs();
    // Timers run only as far as the input is known, so a tick does not overtake a key the host has
    // still to read; the typing hold may set the limit differently.
    const uint64_t known = std::min(host.InputKnownMs(), now);
    const uint64_t limit = hold_.Limit(known, now, morvane::legacy::TextEntry());
    uint64_t until = limit;
    if (!pending_.empty()) {
        // Only the next multimedia tick runs before the waiting key is tried again.
        const double next =
            scheduler.NextDueMs(Scheduler::Kind::Multimedia, static_cast<double>(limit), static_cast<double>(limit));
        // RunDue takes whole milliseconds, so the due time is rounded up: with next 12.4 and limit
        // 20, timers run to 13.
        until = std::min(limit, static_cast<uint64_t>(std::ceil(next)));
    }
    Guarded([&] { scheduler.RunDue(until); });
    if (app_.Terminated) return;

    // Stays true without an idle handler, so the pass ends in a wait; a handler that clears it
    // gets the next pass at once.
    bool done = true;
    if (app_.OnIdle) {
        const auto& hooks = Hooks::Instance();
        Guarded([&] { Hooks::Run(hooks.BeforeIdle()); });
        if (app_.Terminated) return;
        Guarded([&] { app_.OnIdle(&app_, done); });
        if (app_.Terminated) return;
        // Guarded apart from OnIdle, so this hook still runs after a framework exception there,
        // unless the application was terminated.
        Guarded([&] { Hooks::Run(hooks.AfterIdle()); });
        if (app_.Terminated) return;
    }

    Present();
    if (done) Wait(limit, known);
}

bool MainLoop::HandleEvents() {
    auto& host = morvane::host::Current();
    auto& scheduler = Scheduler::Instance();
    auto& keyboard = Keyboard::Instance();

    // Held-over events go in front of the newly polled ones, which keeps the order of input.
    events_.swap(pending_);
    // Drops what a pass that stopped early left in events_.
    pending_.clear();
    std::vector<Event> polled = host.PollEvents();
    events_.insert(events_.end(), polled.begin(), polled.end());

    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        // Timers due before the event run first, so they see the state as it was then. The cap at
        // now keeps an event stamped ahead of the clock from firing timers early.
        Guarded([&] { scheduler.RunDue(std::min(host.NowMs(), e.timeMs)); });
        if (app_.Terminated) return false;

        if (MustWait(e)) {
            // Fire the next tick early when it is already due by what the host
            // has read; else the key waits for a later pass.
            const uint64_t now = host.NowMs();
            const uint64_t x = hold_.Limit(std::min(now, host.InputKnownMs()), now, morvane::legacy::TextEntry());
            const double next =
                scheduler.NextDueMs(Scheduler::Kind::Multimedia, static_cast<double>(x), static_cast<double>(x + 1));
            // x is whole, so rounding next up cannot go past it: 12.4 with x at 13 runs timers to
            // 13.
            if (next <= static_cast<double>(x))
                Guarded([&] { scheduler.RunDue(static_cast<uint64_t>(std::ceil(next))); });
            if (app_.Terminated) return false;
            if (MustWait(e)) {
                // Everything behind the key waits too. If A's release must wait, a click after it
                // stays pending, so the two cannot change places.
                pending_.assign(events_.begin() + static_cast<std::ptrdiff_t>(i), events_.end());
                break;
            }
        }

        // Skipped before Apply, so a dropped press never shows as held in the key table.
        if (Reconnecting() && !PassesDuringReconnection(e.type)) continue;

        // Must be asked before Apply, which updates the table that Changes compares with.
        const bool changed = Changes(e);
        keyboard.Apply(e);
        hold_.Applied(e);
        if (changed) pacing_.Applied(e, scheduler.Ticks(), keyboard.HeldNonModifiers());

        TForm* form = app_.MainForm;
        if (!form) continue;
        if (e.type == EventType::MouseDown || e.type == EventType::MouseUp || e.type == EventType::MouseMove ||
            e.type == EventType::Wheel) {
            // Event positions are relative to the client area and the cursor's is not: with the
            // origin at (100, 50), an event at (20, 30) puts the cursor at (120, 80). The form
            // still gets (20, 30).
            const Windows::TPoint origin = form->ClientOrigin();
            Controls::TMouse::SetCursorPos({e.x + origin.x, e.y + origin.y});
        }
        Guarded([&] { Deliver(*form, e); });
        if (app_.Terminated) return false;
    }
    events_.clear();
    return true;
}

void MainLoop::Deliver(TForm& form, const Event& e) {
    // Keeps the low six bits: 69 becomes 5.
    const Classes::TShiftState shift = e.shift & 63;
    switch (e.type) {
        case EventType::KeyDown:
            // A key without a virtual code is not passed to the form, though the key table already
            // has it.
            if (e.virtualKey != 0 && form.OnKeyDown) {
                // The handler may change the key; the loop does not look at it.
                uint16_t key = static_cast<uint16_t>(e.virtualKey);
                form.OnKeyDown(&form, key, shift);
            }
            break;
        case EventType::KeyUp:
            break;  // the form has no key-up event; the key state is already kept
        case EventType::MouseDown:
        case EventType::MouseUp: {
            const auto& handler = e.type == EventType::MouseDown ? form.OnMouseDown : form.OnMouseUp;
            if (handler) handler(&form, static_cast<Controls::TMouseButton>(e.button), shift, e.x, e.y);
            // Runs after presses and releases alike, even when the form has no handler.
            Hooks::Run(Hooks::Instance().MouseButton());
            break;
        }
        case EventType::MouseMove:
            if (form.OnMouseMove) form.OnMouseMove(&form, shift, e.x, e.y);
            break;
        case EventType::Wheel: {
            const auto& handler = e.wheel > 0 ? form.OnMouseWheelUp : form.OnMouseWheelDown;
            Windows::TPoint position{e.x, e.y};
            bool handled = false;
            if (handler) handler(&form, shift, position, handled);
            break;
        }
        case EventType::Activate:
            Activation(app_, true);
            break;
        case EventType::Deactivate:
            Activation(app_, false);
            break;
        case EventType::Minimize:
            if (app_.OnMinimize) app_.OnMinimize(&app_);
            break;
        case EventType::Restore:
            if (app_.OnRestore) app_.OnRestore(&app_);
            break;
        case EventType::Close: {
            TCloseAction action = caHide;
            if (form.OnClose) form.OnClose(&form, action);
            // The handler refuses the close by setting caNone; with no handler the action stays
            // caHide and the application ends. The form must still be the main one, as the handler
            // may have changed that.
            if (action != caNone && app_.MainForm == &form) app_.Terminated = true;
            break;
        }
    }
}

void MainLoop::Present() {
    auto& display = morvane::legacy::Display::Instance();
    // An unchanged display skips the timing report as well as the frame.
    if (!display.TakeDirty()) return;
    const auto primary = display.Primary();
    if (!primary) return;
    morvane::gfx::Rect rect = morvane::gfx::Bounds(*primary);
    // In a window only the part of the primary inside the form's client area is presented; full
    // screen shows all of it.
    if (const TForm* form = app_.MainForm; form && !display.FullScreen()) {
        const Windows::TPoint origin = form->ClientOrigin();
        const morvane::gfx::Rect client{origin.x, origin.y, form->GetLeft() + form->GetWidth(),
                                        form->GetTop() + form->GetHeight()};
        rect = morvane::gfx::Intersect(rect, client);
    }
    auto& host = morvane::host::Current();
    const auto& scheduler = Scheduler::Instance();
    host.Present(*primary, rect);
    host.ReportTiming(
        {passes_, scheduler.Ticks(), scheduler.WindowTicks(), scheduler.LatenessSumMs(), scheduler.LatenessMaxMs()});
}

void MainLoop::Wait(uint64_t limit, uint64_t known) {
    auto& host = morvane::host::Current();
    // Such a host cannot be woken by input, so the sleep is kept to 1 ms and events are soon
    // polled again.
    if (!host.WakesForMessages()) {
        host.Sleep(1);
        return;
    }
    const uint64_t now = host.NowMs();
    const double nowMs = static_cast<double>(now);
    double w;
    // Timers are not held back here, so the wait lasts until the next is due: at 1000 with one due
    // at 1006.4, w is 6.4 and rounds up to 7.
    if (limit >= known) {
        w = Scheduler::Instance().NextDueMs(nowMs, nowMs + kLongestWaitMs) - nowMs;
    } else {
        // The hold keeps timers behind the known input, so a due timer is no reason to wake; the
        // moment the hold gives up is.
        const uint64_t givesUp = hold_.GivesUpAtMs();
        w = now < givesUp ? static_cast<double>(givesUp - now) : kLongestWaitMs;
    }
    // At least 1 ms, since an overdue timer could make the difference zero or less.
    w = std::clamp(std::ceil(w), 1.0, static_cast<double>(kLongestWaitMs));
    host.WaitForMessage(static_cast<uint32_t>(w));
}

}  // namespace Forms
