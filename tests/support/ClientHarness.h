#pragma once
// A protocol client wired as the main form wires it, over a client socket
// whose transport is scripted: what the client sends lands in the record,
// the packets it hands on land in `packets`, and the screens it asks for
// land in `screens` as lines ("menu TITLE|TEXT", "game ...", "sound 7", ...).

#include <memory>
#include <string>
#include <vector>

#include "net/Client.h"
#include "net/TClientSocket.h"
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

    // The socket active and connected, nothing sent yet.
    void Connect();
    // Hands bytes to the receive path as the socket's read handler does.
    int Receive(const std::string& bytes);
    // What went out since the last call.
    std::string TakeSent();

    int mode = 2;
    std::shared_ptr<RecordingTransport::Record> record;
    Scktcomp::TClientSocket socket;
    Client client;
    std::vector<Packet> packets;
    std::vector<std::string> screens;
};

}  // namespace morvane::test
