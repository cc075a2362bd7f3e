/*
 * Serves the socket from a shared record: each request is noted there, and its connected flag
 * decides whether Send takes bytes. Poll hands out scripted lists without touching that flag, so a
 * scripted closing event alone does not make Send refuse; within this class only Connect and Close
 * change it.
 */
#include "tests/support/RecordingTransport.h"

namespace morvane::test {

bool RecordingTransport::Connect(std::string_view host, int port) {
    record_->connects.push_back(std::string(host) + ":" + std::to_string(port));
    record_->connected = record_->connectSucceeds;
    return record_->connectSucceeds;
}

void RecordingTransport::Close() {
    ++record_->closes;
    record_->connected = false;
}

int RecordingTransport::Send(std::string_view bytes) {
    if (!record_->connected) return 0;
    record_->sent.append(bytes);
    return static_cast<int>(bytes.size());
}

// Keeps the line and still answers false, so the caller sees a transport that did not take it.
bool RecordingTransport::SendText(std::string_view line) {
    record_->lines.emplace_back(line);
    return false;
}

std::vector<net::TransportEvent> RecordingTransport::Poll() {
    if (record_->polls.empty()) return {};
    std::vector<net::TransportEvent> events = std::move(record_->polls.front());
    record_->polls.pop_front();
    return events;
}

net::TransportEvent RecordingTransport::Event(net::TransportEvent::Kind kind, std::string bytes, int errorCode,
                                              bool duringConnect) {
    net::TransportEvent e;
    e.kind = kind;
    e.bytes = std::move(bytes);
    e.errorCode = errorCode;
    e.duringConnect = duringConnect;
    return e;
}

}  // namespace morvane::test
