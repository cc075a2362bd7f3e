#pragma once
// The process-wide state of the session-resume extension: what the server's
// lines granted (compatibility text, token, resume window), the close code of
// the game socket's last closed or error event, a transport that a successful
// resume left connected for the socket to take over, and the reconnecting
// flag and per-pass step that the main loop reads. Over TCP no line ever
// arrives, so compat and token stay empty and nothing here starts.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/Transport.h"
#include "net/resume/Line.h"
#include "runtime/legacy/ResumeHook.h"

namespace morvane::net::resume {

class Session : public legacy::ResumeHook {
public:
    static constexpr int kMinWindow = 1;
    static constexpr int kMaxWindow = 3600;

    // Made on first use, which also hands it to the main loop.
    static Session& Instance();
    ~Session() override;

    // A line of the server's text channel.
    void OnServerLine(std::string_view text);
    // The client itself ends the connection: a granted session is given up.
    void EndOnPurpose(Transport* transport);
    void SetReconnecting(bool on) { reconnecting = on; }
    // This build draws every frame; the call is kept for the reconnect driver.
    void SetHoldFrame(bool) {}
    // The reconnect driver's step, run once a main-loop pass; an empty one removes it.
    void SetPerPassHook(std::function<void()> hook) { perPassHook = std::move(hook); }

    // The handed-over transport passes to whoever takes it.
    std::unique_ptr<Transport> TakeHandedOverTransport() { return std::move(handedOver); }

    // What the main loop asks.
    bool Reconnecting() const override { return reconnecting; }
    void RunPass() override;

    std::string compat;
    std::string token;
    int window = 30;  // seconds, kMinWindow..kMaxWindow
    int lastCloseCode = 0;
    std::unique_ptr<Transport> handedOver;
    bool reconnecting = false;
    std::function<void()> perPassHook;

private:
    Session() = default;
    void TakeWindow(const Line& line);
};

}  // namespace morvane::net::resume
