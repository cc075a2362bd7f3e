#pragma once
// The connection under the game's client socket. The only implementation is
// the non-blocking TCP transport; tests put recording transports here.

#include <string>
#include <string_view>
#include <vector>

#include "net/TransportEvent.h"

namespace morvane::net {

class Transport {
public:
    virtual ~Transport() = default;
    // Starts connecting; failures arrive as events of the next Poll.
    virtual bool Connect(std::string_view host, int port) = 0;
    virtual void Close() = 0;
    virtual int Send(std::string_view bytes) = 0;
    // The text-line channel; a transport without one sends nothing.
    virtual bool SendText(std::string_view line) { return false; }
    virtual std::vector<TransportEvent> Poll() = 0;
    virtual bool Connected() const = 0;

    // A new TCP transport.
    static Transport* Create();
};

}  // namespace morvane::net
