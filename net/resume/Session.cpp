/*
 * Keeps what the server's lines grant for a later resume and gives it up when the client leaves on
 * purpose. Hello and token lines fill compat, token and window through OnServerLine, and
 * EndOnPurpose uses the token up. The main loop reaches the same object through the resume hook.
 */
#include "net/resume/Session.h"

#include <algorithm>

namespace morvane::net::resume {

Session& Session::Instance() {
    // The initialiser runs once, on the first call, so the hook is set a single time.
    static Session* session = [] {
        static Session s;
        legacy::SetResumeHook(&s);
        return &s;
    }();
    return *session;
}

Session::~Session() {
    // A hook that someone else has set since then is left in place.
    if (legacy::CurrentResumeHook() == this) legacy::SetResumeHook(nullptr);
}

void Session::OnServerLine(std::string_view text) {
    Line line = ParseLine(text);
    if (line.word == "hello") {
        if (auto c = line.Key("compat")) compat = *c;
        TakeWindow(line);
        // Without a resume key the server says nothing new about the token.
        if (auto r = line.Key("resume"); r && *r != "on") token.clear();
    } else if (line.word == "token") {
        if (auto v = line.Key("value")) token = *v;
        TakeWindow(line);
    }
}

void Session::TakeWindow(const Line& line) {
    auto w = line.Key("window");
    if (!w) return;
    if (auto n = ParseDecimal(*w)) {
        // 99999999999 becomes 3600 and 0 becomes 1.
        window = static_cast<int>(std::clamp<long long>(*n, kMinWindow, kMaxWindow));
        return;
    }
    // A window that is not a number keeps the present value, brought into range.
    window = std::clamp(window, kMinWindow, kMaxWindow);
}

void Session::EndOnPurpose(Transport* transport) {
    // Without both grants and a live connection there is nothing to log out from, and the token is
    // kept.
    if (compat.empty() || token.empty() || transport == nullptr || !transport->Connected()) return;
    transport->SendText(kLogoutLine);
    // With the token gone, a second call sends no further logout.
    token.clear();
}

void Session::RunPass() {
    if (perPassHook) perPassHook();
}

}  // namespace morvane::net::resume
