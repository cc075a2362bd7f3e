#pragma once
// A transport with a text channel for the session-resume tests. Every
// transport made over one ScriptedLink shares it: the test queues what each
// Poll returns and reads back what was dialled, sent and closed, even after
// the code under test has deleted the transport.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "net/Transport.h"

namespace morvane::test {

struct ScriptedLink {
    // One batch of events per Poll, oldest first; an empty queue polls nothing.
    std::deque<std::vector<net::TransportEvent>> polls;
    std::vector<std::pair<std::string, int>> connects;
    std::vector<std::string> sent;   // bytes of Send
    std::vector<std::string> lines;  // lines of SendText
    int closes = 0;
    int made = 0;
    int alive = 0;
    bool connected = false;

    void Queue(std::vector<net::TransportEvent> events) { polls.push_back(std::move(events)); }
};

net::TransportEvent ConnectedEvent();
net::TransportEvent ClosedEvent(int closeCode = 0);
net::TransportEvent ErrorEvent(int errorCode);
net::TransportEvent TextEvent(std::string line);

class ScriptedTransport : public net::Transport {
public:
    explicit ScriptedTransport(ScriptedLink& link);
    ~ScriptedTransport() override;

    bool Connect(std::string_view host, int port) override;
    void Close() override;
    int Send(std::string_view bytes) override;
    bool SendText(std::string_view line) override;
    std::vector<net::TransportEvent> Poll() override;
    bool Connected() const override { return link_.connected; }

private:
    ScriptedLink& link_;
};

}  // namespace morvane::test
