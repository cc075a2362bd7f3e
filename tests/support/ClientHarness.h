#pragma once
// A protocol client wired as the main form wires it, over a client socket
// whose transport is scripted: what the client sends lands in the record,
// the packets it hands on land in `packets`, and the screens it asks for
// land in `screens` as lines ("menu TITLE|TEXT", "game ...", "sound 7", ...).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ScreenModes.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "net/Transport.h"
#include "tests/support/RecordingTransport.h"

namespace morvane::test {

class ClientHarness {
public:
    struct Packet {
        int action;
        int family;
        std::string payload;
        bool operator==(const Packet&) const = default;
    };

    ClientHarness();
    // Over a transport of the test's choice (a real TCP one for loopback runs).
    explicit ClientHarness(net::Transport* transport);

    // The socket's events as the main form binds them: the init request on
    // connect, the receive path on read, the disconnect handling, and an
    // error handler that closes the socket and clears the code. The server's
    // ping is answered as the dispatcher does: new sequence start, then 1/240 "k".
    void BindLikeTheMainForm();
    // Lets the socket deliver its events until the predicate holds or the
    // time is up; true when it held.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
    std::vector<int> errors;

    // The socket active and connected, nothing sent yet.
    void Connect();
    // Hands bytes to the receive path as the socket's read handler does.
    int Receive(const std::string& bytes);
    // What went out since the last call.
    std::string TakeSent();

    int mode = ScreenModes::kMenus;
    std::shared_ptr<RecordingTransport::Record> record;
    Scktcomp::TClientSocket socket;
    Client client;
    std::vector<Packet> packets;
    std::vector<std::string> screens;
};

}  // namespace morvane::test
