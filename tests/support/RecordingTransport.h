#pragma once
// A transport that plays the events a test scripts, one list a poll, and
// records what the socket asked of it. The socket owns and deletes the
// transport; the record outlives it.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "net/Transport.h"

namespace morvane::test {

class RecordingTransport : public net::Transport {
public:
    struct Record {
        std::vector<std::string> connects;  // "host:port"
        std::string sent;
        std::vector<std::string> lines;
        int closes = 0;
        bool connected = false;
        // Each poll hands out the front list; an empty queue gives nothing.
        std::deque<std::vector<net::TransportEvent>> polls;
        // Connect makes the transport connected at once (the events still
        // come from the script).
        bool connectSucceeds = true;
    };

    explicit RecordingTransport(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    bool Connect(std::string_view host, int port) override;
    void Close() override;
    int Send(std::string_view bytes) override;
    bool SendText(std::string_view line) override;
    std::vector<net::TransportEvent> Poll() override;
    bool Connected() const override { return record_->connected; }

    static net::TransportEvent Event(net::TransportEvent::Kind kind, std::string bytes = {}, int errorCode = 0,
                                     bool duringConnect = false);

private:
    std::shared_ptr<Record> record_;
};

}  // namespace morvane::test
