#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/Rect.h"
#include "runtime/host/Event.h"
#include "runtime/host/TimingReport.h"

namespace morvane::host {

// The window host as the rest of the system sees it: clock, sleeping,
// events, presentation, clipboard, links and message boxes. Tests put
// their fakes behind it. Sockets, files, the program's resources and the
// audio callback do not go through it.
class Host {
public:
    virtual ~Host() = default;

    // Milliseconds since the host started.
    virtual uint64_t NowMs() = 0;
    // Blocks the calling thread.
    virtual void Sleep(uint32_t ms) = 0;
    virtual void WaitForMessage(uint32_t ms) { Sleep(ms); }
    virtual bool WakesForMessages() const { return false; }
    virtual void SleepThenIdle(uint32_t sleepMs, uint32_t idleMs) { Sleep(sleepMs); }

    // Every event since the last poll: the window's, then the scripted
    // ones that are due, then the timed exit.
    virtual std::vector<Event> PollEvents() = 0;
    // The NowMs value taken when the last PollEvents began.
    virtual uint64_t InputKnownMs() = 0;

    // Shows rect of buffer as the 640 by 480 frame; the caller keeps rect
    // inside the buffer.
    virtual void Present(const gfx::PixelBuffer& buffer, const gfx::Rect& rect) = 0;
    virtual void ReportTiming(const TimingReport& report) = 0;

    // UTF-8 as the system gives it; empty when there is none.
    virtual std::string ClipboardText() = 0;
    virtual void OpenExternalUrl(const char* url) = 0;

    // Texts are Windows-1252. The message also goes to standard error.
    virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
    // Answers the index of the chosen button.
    virtual int AskMessage(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                           int defaultButton, int escapeButton) = 0;
};

// The process-wide host. Current ends the process at once when no host is
// set: every caller runs between the two SetCurrent calls of main.
void SetCurrent(Host* host);
Host& Current();

}  // namespace morvane::host
