/*
 * Runs a real client against a socket whose transport can be a recorder, and logs what the client
 * does. Packets, screen calls and socket errors are collected in lists that a test can inspect. A
 * test can pass bytes straight to the client, or bind the socket events and pump them until a
 * condition holds.
 */
#include "tests/support/ClientHarness.h"

#include <chrono>
#include <thread>

#include "runtime/ProjectValues.h"

namespace morvane::test {

ClientHarness::ClientHarness() : ClientHarness(nullptr) {}

// The default transport is built from record, so record has to be initialised before socket. A
// transport passed in does not get the record.
ClientHarness::ClientHarness(net::Transport* transport)
    : record(std::make_shared<RecordingTransport::Record>()),
      socket(nullptr, transport != nullptr ? transport : new RecordingTransport(record)) {
    socket.Host = "127.0.0.1";
    socket.Port = 8078;
    client.AttachSocket(&socket);
    // The callbacks capture this, so the harness must stay at one address while the client can
    // call them.
    client.PacketHandOff = [this](int action, int family, const System::AnsiString& payload) {
        packets.push_back({action, family, payload.str()});
    };
    auto& s = client.Screens();
    auto note = [this](std::string line) { return [this, line] { screens.push_back(line); }; };
    s.screenMode = [this] { return mode; };
    // Makes a text that names its source: dialog 3 gives "title3" or "body3".
    s.dialogText = [](int dialog, bool body) {
        return System::AnsiString((body ? "body" : "title") + std::to_string(dialog));
    };
    s.clearInputFlag = [] {};
    s.showMenuMessage = [this](const System::AnsiString& t, const System::AnsiString& x) {
        screens.push_back("menu " + t.str() + "|" + x.str());
    };
    s.showGameMessage = [this](const System::AnsiString& t, const System::AnsiString& x) {
        screens.push_back("game " + t.str() + "|" + x.str());
    };
    s.showPendingScreen = note("pending screen");
    s.returnToMainMenu = note("main menu");
    s.rememberLogin = note("remember login");
    s.playClientSound = [this](int n) { screens.push_back("sound " + std::to_string(n)); };
}

void ClientHarness::Connect() {
    socket.SetActive(true);
    // Drops whatever was sent while connecting, so TakeSent starts with the test's own traffic.
    record->sent.clear();
}

int ClientHarness::Receive(const std::string& bytes) {
    return client.ReceiveData(socket.Socket, System::AnsiString(bytes));
}

std::string ClientHarness::TakeSent() {
    std::string sent = std::move(record->sent);
    // A moved-from string has no promised content, so it is cleared explicitly.
    record->sent.clear();
    return sent;
}

}  // namespace morvane::test

namespace morvane::test {

void ClientHarness::BindLikeTheMainForm() {
    socket.OnConnect = [this](System::TObject*, Scktcomp::TCustomWinSocket*) { client.SendInitRequest(); };
    socket.OnRead = [this](System::TObject*, Scktcomp::TCustomWinSocket* s) {
        client.ReceiveData(s, s->ReceiveText());
    };
    socket.OnDisconnect = [this](System::TObject*, Scktcomp::TCustomWinSocket*) { client.HandleDisconnect(); };
    socket.OnError = [this](System::TObject*, Scktcomp::TCustomWinSocket* s, Scktcomp::TErrorEvent, int& code) {
        errors.push_back(code);
        s->Close();
        // A code of 0 tells the socket component that the error is handled, so it raises no
        // exception.
        code = 0;
    };
    // Replaces the hand-off set in the constructor: packets are still logged, and family 1, action
    // 8 is also answered.
    client.PacketHandOff = [this](int action, int family, const System::AnsiString& payload) {
        packets.push_back({action, family, payload.str()});
        if (family == 1 && action == 8) {
            const std::string& p = payload.str();
            const int first = Client::DecodeNumber(System::AnsiString(p.substr(0, 2)));
            // The first two characters form one number and the third the other. The size check
            // matters because substr throws when its start lies past the end.
            const int second = Client::DecodeNumber(System::AnsiString(p.size() > 2 ? p.substr(2, 1) : std::string()));
            // The sequence start is set before the reply goes out.
            client.SetSequenceStart(values::PingSequenceStart(first, second));
            client.SendPacket(240, 1, "k");
        }
    };
}

bool ClientHarness::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        socket.DispatchPending();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last check after the deadline, so a condition met during the final sleep still counts.
    // With a timeout of 0 nothing is dispatched and this is the only check.
    return done();
}

}  // namespace morvane::test
