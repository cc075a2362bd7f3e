/*
 * Keeps its state in the shared link. Connect notes the address and leaves the link down; a
 * Connected event handed out by Poll raises it, and a Closed or Error event or a call to Close
 * lowers it. While it is down Send takes nothing, but SendText accepts lines regardless.
 */
#include "tests/support/ScriptedTransport.h"

namespace morvane::test {

using net::TransportEvent;

TransportEvent ConnectedEvent() {
    TransportEvent e;
    e.kind = TransportEvent::Connected;
    return e;
}

TransportEvent ClosedEvent(int closeCode) {
    TransportEvent e;
    e.kind = TransportEvent::Closed;
    e.closeCode = closeCode;
    return e;
}

TransportEvent ErrorEvent(int errorCode) {
    TransportEvent e;
    e.kind = TransportEvent::Error;
    e.errorCode = errorCode;
    return e;
}

TransportEvent TextEvent(std::string line) {
    TransportEvent e;
    e.kind = TransportEvent::TextLine;
    e.bytes = std::move(line);
    return e;
}

ScriptedTransport::ScriptedTransport(ScriptedLink& link) : link_(link) {
    ++link_.made;
    ++link_.alive;
}

// Lets a test see that the transport was deleted. The link is held by reference and must still
// exist here.
ScriptedTransport::~ScriptedTransport() { --link_.alive; }

bool ScriptedTransport::Connect(std::string_view host, int port) {
    link_.connects.emplace_back(std::string(host), port);
    link_.connected = false;
    return true;
}

void ScriptedTransport::Close() {
    ++link_.closes;
    link_.connected = false;
}

int ScriptedTransport::Send(std::string_view bytes) {
    if (!link_.connected) return 0;
    link_.sent.emplace_back(bytes);
    return static_cast<int>(bytes.size());
}

bool ScriptedTransport::SendText(std::string_view line) {
    link_.lines.emplace_back(line);
    return true;
}

std::vector<TransportEvent> ScriptedTransport::Poll() {
    if (link_.polls.empty()) return {};
    std::vector<TransportEvent> events = std::move(link_.polls.front());
    link_.polls.pop_front();
    // The flag follows the whole batch before the caller sees its first event: after Connected and
    // Closed in one batch, Connected() is already false.
    for (const auto& e : events) {
        if (e.kind == TransportEvent::Connected) link_.connected = true;
        if (e.kind == TransportEvent::Closed || e.kind == TransportEvent::Error) link_.connected = false;
    }
    return events;
}

}  // namespace morvane::test
