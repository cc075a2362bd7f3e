#pragma once
// What the main loop needs of a client socket: once a pass, deliver what
// arrived. A socket is live from its construction to its destruction; the
// socket classes of the network layer derive from this.

#include <vector>

namespace morvane::legacy {

class LiveSocket {
public:
    LiveSocket();
    virtual ~LiveSocket();
    LiveSocket(const LiveSocket&) = delete;
    LiveSocket& operator=(const LiveSocket&) = delete;

    // Runs the socket's connect, read, disconnect and error events for what
    // happened since the last call.
    virtual void DispatchPending() = 0;
};

// Every live socket, in order of construction.
const std::vector<LiveSocket*>& LiveSockets();
bool IsLive(const LiveSocket* socket);

}  // namespace morvane::legacy
