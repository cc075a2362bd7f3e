#include "tests/support/ClientHarness.h"

namespace morvane::test {

ClientHarness::ClientHarness() : record(std::make_shared<RecordingTransport::Record>()), socket(nullptr, new RecordingTransport(record)) {
    socket.Host = "127.0.0.1";
    socket.Port = 8078;
    client.AttachSocket(&socket);
    client.PacketHandOff = [this](int action, int family, const System::AnsiString& payload) {
        packets.push_back({action, family, payload.str()});
    };
    auto& s = client.Screens();
    auto note = [this](std::string line) { return [this, line] { screens.push_back(line); }; };
    s.screenMode = [this] { return mode; };
    s.dialogText = [](int dialog, bool body) {
        return System::AnsiString((body ? "body" : "title") + std::to_string(dialog));
    };
    s.clearInputFlag = [] {};
    s.showMenuMessage = [this](const System::AnsiString& t, const System::AnsiString& x) { screens.push_back("menu " + t.str() + "|" + x.str()); };
    s.showGameMessage = [this](const System::AnsiString& t, const System::AnsiString& x) { screens.push_back("game " + t.str() + "|" + x.str()); };
    s.showPendingScreen = note("pending screen");
    s.returnToMainMenu = note("main menu");
    s.rememberLogin = note("remember login");
    s.playClientSound = [this](int n) { screens.push_back("sound " + std::to_string(n)); };
}

void ClientHarness::Connect() {
    socket.SetActive(true);
    record->sent.clear();
}

int ClientHarness::Receive(const std::string& bytes) { return client.ReceiveData(socket.Socket, System::AnsiString(bytes)); }

std::string ClientHarness::TakeSent() {
    std::string sent = std::move(record->sent);
    record->sent.clear();
    return sent;
}

}  // namespace morvane::test
