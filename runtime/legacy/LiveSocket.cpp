/*
 * Each socket enters a shared list of plain pointers when constructed and leaves it when
 * destroyed.
 */
#include "runtime/legacy/LiveSocket.h"

#include <algorithm>

namespace morvane::legacy {

namespace {

std::vector<LiveSocket*>& List() {
    static std::vector<LiveSocket*> sockets;
    return sockets;
}

}  // namespace

LiveSocket::LiveSocket() { List().push_back(this); }

LiveSocket::~LiveSocket() {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<LiveSocket*>& LiveSockets() { return List(); }

// Compares addresses without following the pointer, so it can be asked about a socket already
// destroyed.
bool IsLive(const LiveSocket* socket) {
    const auto& list = List();
    return std::find(list.begin(), list.end(), socket) != list.end();
}

}  // namespace morvane::legacy
