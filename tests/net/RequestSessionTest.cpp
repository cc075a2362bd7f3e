// Requests sent to the local test server arrive as the server's own framing
// reads them, and the ones that carry a password never show their bytes in
// its log.

#include <gtest/gtest.h>

#include <string>

#include "net/PacketOperator.h"
#include "net/TcpTransport.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServerProcess.h"

namespace {

using morvane::test::ClientHarness;
using morvane::test::TempFolder;
using morvane::test::TestServerProcess;

constexpr int kWaitMs = 3000;

TEST(RequestSession, ServerReadsRequestsAndItsLogHidesPasswords) {
    TempFolder folder;
    // Port 0 lets the system pick a free port, so the number has to be asked of the running server
    // before the client can connect.
    TestServerProcess server(MORVANE_TEST_SERVER_PROGRAM, folder.PathOf("server.log"),
                             {"--once", "--port", "0", "--script", folder.Write("script.txt", "on init accept\n")});
    ASSERT_TRUE(server.Started());
    const int port = server.ListeningPort(kWaitMs);
    ASSERT_NE(port, 0) << server.Log();
    ClientHarness h{new morvane::net::TcpTransport()};
    h.BindLikeTheMainForm();
    h.socket.Address = "127.0.0.1";
    h.socket.Port = port;
    h.socket.SetActive(true);
    ASSERT_TRUE(h.PumpUntil([&] { return h.client.accepted != 0; }, kWaitMs)) << server.Log();

    PacketOperator& requests = h.client.Requests();
    requests.SendPublicChat("hello");
    requests.SendLogin("anna", "hunter2secret");
    requests.SendChangePassword("anna", "hunter2secret", "n3wPassw0rd");
    requests.SendChairStand();
    requests.RequestQuestNpcMarkers();
    // Waits for the last request sent. TCP keeps the order, so once 50/18 is in the log the four
    // before it have been read too.
    ASSERT_TRUE(h.PumpUntil([&] { return server.Log().find("client 50/18") != std::string::npos; }, kWaitMs))
        << server.Log();
    h.socket.SetActive(false);

    const std::string log = server.Log();
    // The space at the end keeps 4/1 from being found inside a pair such as 4/10.
    for (const char* pair : {"client 18/21 ", "client 4/1 ", "client 2/5 ", "client 8/1 ", "client 50/18 "})
        EXPECT_NE(log.find(pair), std::string::npos) << pair << "\n" << log;
    EXPECT_EQ(log.find("want="), std::string::npos) << "every sequence field as the server expects\n" << log;
    // The hex digits of hello: payloads are logged as a rule, so the missing passwords below were
    // left out by a choice of the server's.
    EXPECT_NE(log.find("payload=68656C6C6F"), std::string::npos) << log;
    // The third entry is hunter2 in hex digits, the form in which a logged payload would give the
    // password away.
    for (const char* secret : {"hunter2secret", "n3wPassw0rd", "68756E74657232"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
}

}  // namespace
