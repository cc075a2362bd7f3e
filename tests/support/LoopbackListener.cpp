/*
 * Plays the far end of a TCP connection over one listening socket and one accepted peer. Accept
 * must succeed before Send or Receive, which both work on that peer. Waits for a connection or for
 * incoming bytes go through poll, so a silent client ends them by timeout.
 */
#include "tests/support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace morvane::test {

namespace {

int Bind(const std::string& address, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    // The port stays 0, which makes the system pick a free one; getsockname below reads back
    // which.
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

LoopbackListener::LoopbackListener(const std::string& address) {
    listener_ = Bind(address, port_);
    if (listener_ >= 0) ::listen(listener_, 4);
}

LoopbackListener::~LoopbackListener() {
    ClosePeer();
    if (listener_ >= 0) ::close(listener_);
}

bool LoopbackListener::Accept(int timeoutMs) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return peer_ >= 0;
}

bool LoopbackListener::Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the test process.
        const ssize_t n = ::send(peer_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string LoopbackListener::Receive(std::size_t count, int timeoutMs) {
    std::string out;
    char chunk[4096];
    while (out.size() < count) {
        pollfd p{peer_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) break;
        const ssize_t n = ::recv(peer_, chunk, sizeof chunk, 0);
        // Zero means the peer closed its side; what arrived before is still returned.
        if (n <= 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    return out;
}

void LoopbackListener::ClosePeer() {
    if (peer_ >= 0) ::close(peer_);
    // Cleared so that a second call, or the destructor, does not close the descriptor again.
    peer_ = -1;
}

int LoopbackListener::ClosedPort() {
    int port = 0;
    const int fd = Bind("127.0.0.1", port);
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace morvane::test
