#pragma once
// The game connection over a non-blocking IPv4 TCP socket, polled from the
// main loop: nothing here ever waits except the name lookup of Connect.
// This is the one file pair that knows the system's socket interface; every
// failure leaves it as a WinSock-style code, which the game and its messages
// use.

#include <string>
#include <string_view>
#include <vector>

#include "net/Transport.h"

namespace morvane::net {

class TcpTransport : public Transport {
public:
    static constexpr int kReadChunk = 4096;

    TcpTransport() = default;
    ~TcpTransport() override;
    TcpTransport(const TcpTransport&) = delete;
    TcpTransport& operator=(const TcpTransport&) = delete;

    bool Connect(std::string_view host, int port) override;
    void Close() override;
    int Send(std::string_view bytes) override;
    std::vector<TransportEvent> Poll() override;
    bool Connected() const override { return connected_; }

    // The WinSock number of a system error number (errno); a number the
    // table does not know is passed on as it is.
    static int WinSockCode(int systemError);

private:
    void FailConnect(int code);
    void CloseSocket();
    void PollConnecting(std::vector<TransportEvent>& events);
    void PollConnected(std::vector<TransportEvent>& events);
    // Sends what the system takes now; false (and an error code) on a
    // failure other than a full send queue.
    bool Flush(int& error);
    void Fail(std::vector<TransportEvent>& events, int code, bool duringConnect);

    int socket_ = -1;
    bool connecting_ = false;
    bool connected_ = false;
    std::string outgoing_;
    std::vector<TransportEvent> pending_;
};

}  // namespace morvane::net
