#pragma once
// One thing a transport reports from a poll.

#include <string>

namespace morvane::net {

struct TransportEvent {
    enum Kind : int { Connected = 0, Data = 1, Closed = 2, Error = 3, TextLine = 4 };

    Kind kind = Connected;
    std::string bytes;           // the data of Data, the line of TextLine
    int errorCode = 0;           // Error: a WinSock-style code
    int closeCode = 0;           // Closed and Error; always 0 over TCP
    bool duringConnect = false;  // Error: it happened while connecting
};

}  // namespace morvane::net
