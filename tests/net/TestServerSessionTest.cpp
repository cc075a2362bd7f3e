// Runs of the protocol client against the local test server on loopback:
// the server's own framing and scrambling check the client's, and its log
// shows what it understood.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "net/TcpTransport.h"
#include "runtime/ProjectValues.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/LoopbackListener.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServerProcess.h"

namespace {

using morvane::test::ClientHarness;
using morvane::test::TempFolder;
using morvane::test::TestServerProcess;

constexpr int kWaitMs = 3000;

bool Has(const std::string& log, const std::string& line) { return log.find(line + "\n") != std::string::npos; }

// The first line that starts with the text, without its end; empty for none.
std::string LineOf(const std::string& log, const std::string& start) {
    const std::size_t at = log.find("\n" + start);
    if (at == std::string::npos) return {};
    const std::size_t end = log.find('\n', at + 1);
    return log.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

// A client frame's line ends with its sequence number and payload; the
// request names before them come from the request table.
bool EndsWith(const std::string& line, const std::string& tail) {
    return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

class TestServerSession : public ::testing::Test {
protected:
    // Starts the server with the script (none: its default one) and connects
    // a client to it at the given port (0: the one the server picked).
    void Start(const std::string& script, int port) {
        std::vector<std::string> args{"--once", "--port", std::to_string(port)};
        if (!script.empty()) args.insert(args.end(), {"--script", folder.Write("script.txt", script)});
        server = std::make_unique<TestServerProcess>(MORVANE_TEST_SERVER_PROGRAM, folder.PathOf("server.log"), args);
        ASSERT_TRUE(server->Started());
        const int listening = server->ListeningPort(kWaitMs);
        ASSERT_NE(listening, 0) << server->Log();
        if (port != 0) {
            ASSERT_EQ(listening, port);
        }
        h.BindLikeTheMainForm();
        h.socket.Address = "127.0.0.1";
        h.socket.Port = listening;
        h.socket.SetActive(true);
    }
    bool LogHas(const std::string& text) { return server->WaitFor(text, kWaitMs); }

    TempFolder folder;
    ClientHarness h{new morvane::net::TcpTransport()};
    std::unique_ptr<TestServerProcess> server;
};

class GamePortSession : public TestServerSession {
protected:
    void SetUp() override {
        // Only the ctest run that holds the game port's lock listens there.
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
    }
};

TEST_F(GamePortSession, HandshakeAcceptancePingAndPong) {
    Start("", morvane::values::kGamePort);
    ASSERT_TRUE(h.PumpUntil([&] { return server->Log().find("client 1/240") != std::string::npos; }, kWaitMs))
        << server->Log();
    // The client's own ping request comes back with its number.
    h.client.SendPacket(240, 35, Client::EncodeNumber(5, 2));
    ASSERT_TRUE(h.PumpUntil([&] { return h.packets.size() == 2; }, kWaitMs)) << server->Log();
    EXPECT_EQ(h.packets[1], (ClientHarness::Packet{241, 35, std::string("\x06\xFE")}));
    h.socket.SetActive(false);
    ASSERT_TRUE(LogHas("server disconnect"));

    const std::string log = server->Log();
    const int answer = morvane::values::HashChallenge(h.client.challenge);
    EXPECT_TRUE(Has(
        log, "client init challenge=" + std::to_string(h.client.challenge) + " version=0.3.29 fixed=112 id=205152023"))
        << log;
    EXPECT_TRUE(Has(log, "server raw-accept start=22 client-receive=5 client-send=2 player=1000 answer=" +
                             std::to_string(answer) + " token=none"))
        << log;
    EXPECT_TRUE(EndsWith(LineOf(log, "client 1/2 "), " seq=23 payload=03FE06FEF204")) << log;
    EXPECT_TRUE(Has(log, "server 1/8 name=ConnectionPing start=10 payload=08FE02")) << log;
    EXPECT_TRUE(EndsWith(LineOf(log, "client 1/240 "), " seq=12 payload=6B")) << log;
    EXPECT_TRUE(EndsWith(LineOf(log, "client 35/240 "), " seq=13 payload=06FE")) << log;
    EXPECT_TRUE(Has(log, "server 35/241 name=PingReply payload=06FE")) << log;
    EXPECT_EQ(log.find("want="), std::string::npos) << log;
    EXPECT_EQ(h.client.challengeAnswer, answer);
    EXPECT_EQ(h.client.playerId, 1000);
    EXPECT_TRUE(h.errors.empty());
}

TEST_F(TestServerSession, ARefusalIsToldWhenTheServerCloses) {
    Start("on init raw FFFF03011E\non init close\n", 0);
    ASSERT_TRUE(h.PumpUntil([&] { return !h.socket.GetActive(); }, kWaitMs)) << server->Log();
    EXPECT_EQ(h.screens, (std::vector<std::string>{"main menu", "sound 7", "menu title17|body17 30 hours."}));
    EXPECT_TRUE(LogHas("server raw bytes=FFFF03011E"));
}

TEST_F(TestServerSession, PasswordsNeverReachTheLogAndScriptedRepliesArrive) {
    // The echo sends the login's own payload back: its log line must not show it either.
    Start("on init accept\non 4/1 send 4/3 0102FF41\non 4/1 echo 9/9\n", 0);
    ASSERT_TRUE(h.PumpUntil([&] { return h.client.accepted != 0; }, kWaitMs)) << server->Log();
    h.client.SendPacket(1, 4, System::AnsiString(std::string("anna\xFFsecret\xFF")));
    ASSERT_TRUE(h.PumpUntil([&] { return h.packets.size() == 2; }, kWaitMs)) << server->Log();
    EXPECT_EQ(h.packets[0], (ClientHarness::Packet{3, 4, "\x01\x02\xFF\x41"}));
    EXPECT_EQ(h.packets[1], (ClientHarness::Packet{9, 9, "anna\xFFsecret\xFF"}));
    const std::string log = server->Log();
    EXPECT_TRUE(EndsWith(LineOf(log, "client 4/1 "), " seq=24 payload=redacted(12)")) << log;
    EXPECT_TRUE(Has(log, "server 9/9 payload=redacted(12)")) << log;
    EXPECT_EQ(log.find("736563726574"), std::string::npos) << log;  // "secret" in hex
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;
}

TEST_F(TestServerSession, AClosedPortIsARefusedConnection) {
    h.BindLikeTheMainForm();
    h.socket.Address = "127.0.0.1";
    h.socket.Port = morvane::test::LoopbackListener::ClosedPort();
    h.socket.SetActive(true);
    ASSERT_TRUE(h.PumpUntil([&] { return !h.errors.empty(); }, kWaitMs));
    EXPECT_EQ(h.errors, std::vector<int>{10061});
    EXPECT_FALSE(h.socket.GetActive());
    EXPECT_EQ(h.screens, (std::vector<std::string>{"main menu", "menu title18|body18"}));
}

}  // namespace
