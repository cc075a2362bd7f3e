#pragma once
// The far end of a loopback connection for transport tests: a listening
// socket on a 127.x.y.z address, the accepted peer, and a port known to be
// closed. Calls wait at most the given time, so a failing test ends.

#include <string>

namespace morvane::test {

class LoopbackListener {
public:
    // Listens on the address at a free port.
    explicit LoopbackListener(const std::string& address = "127.0.0.1");
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Port() const { return port_; }
    bool Accept(int timeoutMs);
    bool Send(const std::string& bytes);
    // What arrives within the time, until at least `count` bytes are there.
    std::string Receive(std::size_t count, int timeoutMs);
    void ClosePeer();

    // A loopback port that was free a moment ago and has no listener now.
    static int ClosedPort();

private:
    int listener_ = -1;
    int peer_ = -1;
    int port_ = 0;
};

}  // namespace morvane::test
