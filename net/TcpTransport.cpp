/*
 * Runs one TCP connection as a small state machine: no socket, connecting, or connected. Connect
 * checks the endpoint, resolves it and starts the dial, and each Poll then moves the state on and
 * returns what happened as events. Send queues bytes in outgoing_, and Flush passes on as much as
 * the system takes, at once and again on later polls. Every failure closes the socket before its
 * event is queued, so a failed connection reports once and then stays silent until the next
 * Connect.
 */
#include "net/TcpTransport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/EndpointGuard.h"

namespace morvane::net {

namespace {

// These codes serve failures that come without a usable errno: a refused endpoint, a failed name
// lookup, and a connect that hangs up without giving a reason.
constexpr int kAccessDenied = 10013;
constexpr int kHostNotFound = 11001;
constexpr int kConnectionRefused = 10061;

struct ErrorRow {
    int systemError;
    int winSock;
};

// System error numbers to the WinSock numbers the game knows.
constexpr ErrorRow kErrorTable[] = {
    {EINTR, 10004},           {EBADF, 10009},           {EACCES, 10013},        {EPERM, 10013},
    {EFAULT, 10014},          {EINVAL, 10022},          {EMFILE, 10024},        {ENFILE, 10024},
    {EWOULDBLOCK, 10035},     {EINPROGRESS, 10036},     {EALREADY, 10037},      {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},    {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},    {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},      {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},
    {ENETUNREACH, 10051},     {ENETRESET, 10052},       {ECONNABORTED, 10053},  {ECONNRESET, 10054},
    {EPIPE, 10054},           {ENOBUFS, 10055},         {EISCONN, 10056},       {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},    {ETIMEDOUT, 10060},     {ECONNREFUSED, 10061},
    {ELOOP, 10062},           {ENAMETOOLONG, 10063},    {EHOSTDOWN, 10064},     {EHOSTUNREACH, 10065},
};

// POSIX lets the two names have different values, so both are tested.
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

// The first matching row wins. ECONNREFUSED gives 10061, and both EPIPE and ECONNRESET give 10054,
// so a lost peer looks the same whether sending or receiving found it.
int TcpTransport::WinSockCode(int systemError) {
    for (const auto& row : kErrorTable) {
        if (row.systemError == systemError) return row.winSock;
    }
    return systemError;
}

TcpTransport::~TcpTransport() { CloseSocket(); }

// Can be called in any state and more than once. Unsent bytes are dropped with the connection, but
// pending_ is kept, because FailConnect relies on it to carry its event to the next Poll.
void TcpTransport::CloseSocket() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    connecting_ = false;
    connected_ = false;
    outgoing_.clear();
}

void TcpTransport::Close() { CloseSocket(); }

// Callers pass WinSockCode(errno) as the argument, so errno is read before the close in here can
// change it.
void TcpTransport::FailConnect(int code) {
    CloseSocket();
    TransportEvent e;
    e.kind = TransportEvent::Error;
    e.errorCode = code;
    e.duringConnect = true;
    pending_.push_back(std::move(e));
}

bool TcpTransport::Connect(std::string_view host, int port) {
    CloseSocket();
    // The check comes before any lookup or socket call, so a refused endpoint causes no network
    // traffic. It is reported as 10013, like a connect the system denied.
    if (CheckEndpoint(host, port, 2) != kEndpointAllowed) {
        FailConnect(kAccessDenied);
        return false;
    }

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (const auto numbers = ParseIpv4(host)) {
        // The numbers the guard read are the ones dialled. The system's own
        // reader takes "010.0.0.1" as octal (8.0.0.1), so handing it the text
        // would dial another machine than the one allowed.
        std::memcpy(&address.sin_addr.s_addr, numbers->data(), 4);
    } else {
        // getaddrinfo needs a NUL-terminated name, which a string_view does not promise.
        const std::string name(host);
        addrinfo hints{};
        // Only IPv4 results are asked for, since the address is read as a sockaddr_in below.
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr ||
            found->ai_addr == nullptr) {
            if (found != nullptr) ::freeaddrinfo(found);
            FailConnect(kHostNotFound);
            return false;
        }
        // The first address found is the only one tried. It is copied out because the list is
        // freed next.
        address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }

    // SOCK_CLOEXEC keeps the descriptor from being inherited by a program started through exec.
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        FailConnect(WinSockCode(errno));
        return false;
    }
    // The present flags are read first so that O_NONBLOCK is added to them instead of replacing
    // them. This must happen before connect, which would otherwise block the main loop.
    const int flags = ::fcntl(socket_, F_GETFL, 0);
    if (flags < 0 || ::fcntl(socket_, F_SETFL, flags | O_NONBLOCK) < 0) {
        FailConnect(WinSockCode(errno));
        return false;
    }
    // EINPROGRESS is the usual answer of a non-blocking connect and means that the dial is under
    // way.
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        FailConnect(WinSockCode(errno));
        return false;
    }
    // Even a connect that finished at once is reported by the next poll.
    connecting_ = true;
    return true;
}

// Returns the full size once the bytes are queued, even if the system took only some of them.
// Before the connection stands nothing is queued and the result is 0.
int TcpTransport::Send(std::string_view bytes) {
    if (!connected_) return 0;
    outgoing_.append(bytes);
    int error = 0;
    Flush(error);  // a failure shows up as an event of the next poll
    return static_cast<int>(bytes.size());
}

// With 10000 bytes queued, if the system takes 6000 and then reports a full queue, those 6000 are
// erased, 4000 wait for the next call and the result is true.
bool TcpTransport::Flush(int& error) {
    std::size_t sent = 0;
    while (sent < outgoing_.size()) {
        // MSG_NOSIGNAL: a peer that has gone must give an error, not end the process.
        const ssize_t n = ::send(socket_, outgoing_.data() + sent, outgoing_.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && !WouldBlock(errno)) {
            error = errno;
            // What was already sent is removed on failure too, so that no byte can go out twice.
            outgoing_.erase(0, sent);
            return false;
        }
        break;
    }
    outgoing_.erase(0, sent);
    return true;
}

void TcpTransport::Fail(std::vector<TransportEvent>& events, int code, bool duringConnect) {
    CloseSocket();
    TransportEvent e;
    e.kind = TransportEvent::Error;
    e.errorCode = code;
    e.duringConnect = duringConnect;
    events.push_back(std::move(e));
}

void TcpTransport::PollConnecting(std::vector<TransportEvent>& events) {
    pollfd p{};
    p.fd = socket_;
    p.events = POLLOUT;
    // A timeout of 0 only looks and never waits. No news and a failed poll call both leave the
    // state for the next pass.
    if (::poll(&p, 1, 0) <= 0) return;
    int pendingError = 0;
    socklen_t length = sizeof pendingError;
    // A socket also becomes writable when its connect has failed, so the real outcome has to be
    // fetched from SO_ERROR.
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &pendingError, &length) != 0) pendingError = errno;
    if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 || pendingError != 0) {
        Fail(events, pendingError != 0 ? WinSockCode(pendingError) : kConnectionRefused, true);
        return;
    }
    if ((p.revents & POLLOUT) == 0) return;
    connecting_ = false;
    connected_ = true;
    TransportEvent e;
    e.kind = TransportEvent::Connected;
    events.push_back(std::move(e));
}

void TcpTransport::PollConnected(std::vector<TransportEvent>& events) {
    int error = 0;
    // Bytes left over from earlier sends go out before anything is read.
    if (!Flush(error)) {
        Fail(events, WinSockCode(error), false);
        return;
    }
    char chunk[kReadChunk];
    // Reads until the system has nothing more, with at most kReadChunk bytes in each event. If
    // 10000 bytes are waiting and every read fills its chunk, the events carry 4096, 4096 and 1808
    // bytes.
    while (true) {
        const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
        if (n > 0) {
            TransportEvent e;
            e.kind = TransportEvent::Data;
            e.bytes.assign(chunk, static_cast<std::size_t>(n));
            events.push_back(std::move(e));
            continue;
        }
        // A result of 0 means the peer has finished sending. Closed follows the Data events of the
        // same poll, so the last bytes come before the end.
        if (n == 0) {
            CloseSocket();
            TransportEvent e;
            e.kind = TransportEvent::Closed;
            events.push_back(std::move(e));
            return;
        }
        if (errno == EINTR) continue;
        if (WouldBlock(errno)) return;
        Fail(events, WinSockCode(errno), false);
        return;
    }
}

std::vector<TransportEvent> TcpTransport::Poll() {
    std::vector<TransportEvent> events = std::move(pending_);
    // A moved-from vector has no promised content, and an old event left in it would be reported
    // twice.
    pending_.clear();
    // After a failed Connect there is no socket, and the events returned here carry that failure.
    if (socket_ < 0) return events;
    if (connecting_) {
        PollConnecting(events);
    } else if (connected_) {
        PollConnected(events);
    }
    return events;
}

}  // namespace morvane::net
