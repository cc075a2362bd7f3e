/*
 * Drives TClientSocket with a scripted transport and checks which events it raises, in what order,
 * and what it sends. A test activates the socket, queues the transport events of one pass with
 * Script and calls DispatchPending, which turns them into handler calls that the fixture writes to
 * a list. The transport notes connects, closes and sent bytes in a record shared with the test.
 * The last test gives no transport of its own and checks how refused endpoints are reported.
 */
#include "net/TClientSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/ESocketError.h"
#include "net/resume/Session.h"
#include "tests/support/RecordingTransport.h"

namespace {

using morvane::net::TransportEvent;
using morvane::test::RecordingTransport;
using Scktcomp::TClientSocket;
using Scktcomp::TCustomWinSocket;
using Scktcomp::TErrorEvent;

// A socket over a scripted transport, with every event written into a list.
class ClientSocketTest : public ::testing::Test {
protected:
    // The record must be declared before the socket, because members are initialised in that order
    // and the transport is built from the record. No OnError is set here, so an error in a test
    // that adds none is thrown.
    ClientSocketTest()
        : record(std::make_shared<RecordingTransport::Record>()), socket(nullptr, new RecordingTransport(record)) {
        socket.Host = "host.example";
        socket.Port = 8078;
        socket.OnConnect = [this](System::TObject*, TCustomWinSocket*) { events.push_back("connect"); };
        socket.OnRead = [this](System::TObject*, TCustomWinSocket* s) {
            events.push_back("read " + s->ReceiveText().str());
        };
        socket.OnDisconnect = [this](System::TObject*, TCustomWinSocket*) { events.push_back("disconnect"); };
    }

    // Queues one whole pass: events given in one call arrive together in a single DispatchPending.
    void Script(std::vector<TransportEvent> poll) { record->polls.push_back(std::move(poll)); }
    static TransportEvent Ev(TransportEvent::Kind kind, std::string bytes = {}, int code = 0,
                             bool duringConnect = false) {
        return RecordingTransport::Event(kind, std::move(bytes), code, duringConnect);
    }

    std::shared_ptr<RecordingTransport::Record> record;
    TClientSocket socket;
    std::vector<std::string> events;
};

TEST_F(ClientSocketTest, AddressWinsOverHostAndTextsEndAtTheirNul) {
    // The length is given because the literal has a NUL inside: 8 characters of address, the NUL
    // and 4 more make 13. Without it the string would end at the NUL and the cut would not be
    // tested.
    socket.Address = System::AnsiString(std::string("10.0.0.1\0junk", 13));
    socket.SetActive(true);
    ASSERT_EQ(record->connects.size(), 1u);
    EXPECT_EQ(record->connects[0], "10.0.0.1:8078");
}

TEST_F(ClientSocketTest, ConnectSendsTheHelloLineThenRaisesOnConnect) {
    // Activating only starts the connection; OnConnect comes from the dispatch that sees the
    // Connected event.
    socket.SetActive(true);
    Script({Ev(TransportEvent::Connected)});
    socket.DispatchPending();
    EXPECT_EQ(events, std::vector<std::string>{"connect"});
    ASSERT_EQ(record->lines.size(), 1u);
    EXPECT_EQ(record->lines[0], "hello ext=1 client=native");
}

TEST_F(ClientSocketTest, AllDataOfAPassIsOneReadAndComesBeforeTheDisconnect) {
    socket.SetActive(true);
    // Two pieces of data and the close arrive in one pass. The data must be joined and handed over
    // before OnDisconnect, or the last bytes of the connection would be lost to the handler.
    Script({Ev(TransportEvent::Data, "ab"), Ev(TransportEvent::Data, "cd"), Ev(TransportEvent::Closed)});
    socket.DispatchPending();
    EXPECT_EQ(events, (std::vector<std::string>{"read abcd", "disconnect"}));
    EXPECT_FALSE(socket.GetActive());
    EXPECT_EQ(record->closes, 1);
}

// With no close to force the read, the collected data is delivered once the pass has been gone
// through, again as one read.
TEST_F(ClientSocketTest, DataWithoutACloseIsReadAfterTheWalk) {
    socket.SetActive(true);
    Script({Ev(TransportEvent::Data, "x"), Ev(TransportEvent::Data, "y")});
    socket.DispatchPending();
    EXPECT_EQ(events, std::vector<std::string>{"read xy"});
    EXPECT_TRUE(socket.GetActive());
}

// A disconnect is raised only on a real change from active to inactive, so the second
// SetActive(false) adds no event and the second SetActive(true) no connect.
TEST_F(ClientSocketTest, ActivatingTwiceOrDeactivatingAnInactiveSocketDoesNothing) {
    socket.SetActive(false);
    EXPECT_TRUE(events.empty());
    socket.SetActive(true);
    socket.SetActive(true);
    EXPECT_EQ(record->connects.size(), 1u);
    socket.SetActive(false);
    socket.SetActive(false);
    EXPECT_EQ(events, std::vector<std::string>{"disconnect"});
}

TEST_F(ClientSocketTest, ADisconnectHandlerThatDialsAgainKeepsTheNewConnection) {
    socket.OnDisconnect = [this](System::TObject*, TCustomWinSocket*) {
        events.push_back("disconnect");
        // Dials from inside the dispatch that is still handling the old connection's close.
        socket.SetActive(true);
    };
    socket.SetActive(true);
    Script({Ev(TransportEvent::Closed), Ev(TransportEvent::Data, "new")});
    socket.DispatchPending();
    EXPECT_TRUE(socket.GetActive());
    EXPECT_EQ(record->connects.size(), 2u);
    // Closing after the handler returns would tear down the connection just made, so no close may
    // be counted. Data later in the same pass then belongs to the new connection.
    EXPECT_EQ(record->closes, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"disconnect", "read new"}));
}

TEST_F(ClientSocketTest, ErrorsReachOnErrorWithTheirKind) {
    static const struct {
        const char* name;
        bool duringConnect;
        TErrorEvent kind;
    } cases[] = {
        {"while_connecting", true, Scktcomp::eeConnect},
        {"while_connected", false, Scktcomp::eeReceive},
    };
    for (const auto& c : cases) {
        auto rec = std::make_shared<RecordingTransport::Record>();
        TClientSocket s(nullptr, new RecordingTransport(rec));
        s.Host = "h";
        // Starts at a kind neither case expects, so a handler that is never called fails the
        // check.
        TErrorEvent seenKind = Scktcomp::eeGeneral;
        int seenCode = 0;
        s.OnError = [&](System::TObject*, TCustomWinSocket*, TErrorEvent kind, int& code) {
            seenKind = kind;
            seenCode = code;
            // Setting the code to 0 marks the error as handled; left nonzero it would be thrown
            // out of DispatchPending.
            code = 0;
        };
        s.SetActive(true);
        rec->polls.push_back({Ev(TransportEvent::Error, {}, 10061, c.duringConnect)});
        EXPECT_NO_THROW(s.DispatchPending()) << c.name;
        EXPECT_EQ(seenKind, c.kind) << c.name;
        EXPECT_EQ(seenCode, 10061) << c.name;
    }
}

// The fixture has no OnError, so nothing clears the code and it comes out as an ESocketError
// carrying the number both in its text and in Code.
TEST_F(ClientSocketTest, AnErrorNoHandlerClearsIsThrown) {
    socket.SetActive(true);
    Script({Ev(TransportEvent::Error, {}, 11001, true)});
    try {
        socket.DispatchPending();
        FAIL() << "no exception";
    } catch (const Scktcomp::ESocketError& e) {
        EXPECT_EQ(e.Message, "Windows socket error: (11001)");
        EXPECT_EQ(e.Code, 11001);
    }
}

TEST_F(ClientSocketTest, SendTextCarriesNulBytesAndCloseEndsTheConnection) {
    socket.SetActive(true);
    // Three bytes with a NUL in the middle: the count returned and the bytes recorded show that
    // sending goes by length and does not stop at the NUL.
    EXPECT_EQ(socket.Socket->SendText(System::AnsiString(std::string("a\0b", 3))), 3);
    EXPECT_EQ(record->sent, std::string("a\0b", 3));
    socket.Socket->Close();
    EXPECT_FALSE(socket.GetActive());
    // Close raises the event at once, with no dispatch needed. The Socket object can still be
    // called afterwards and reports 0 bytes sent.
    EXPECT_EQ(events, std::vector<std::string>{"disconnect"});
    EXPECT_EQ(socket.Socket->SendText("late"), 0);
}

TEST_F(ClientSocketTest, AHandedOverTransportIsAdoptedAndAnnouncedByTheNextDispatch) {
    auto adopted = std::make_shared<RecordingTransport::Record>();
    // The transport is handed over already connected, so the socket must not dial: both connect
    // lists stay empty.
    adopted->connected = true;
    morvane::net::resume::Session::Instance().handedOver = std::make_unique<RecordingTransport>(adopted);
    socket.SetActive(true);
    EXPECT_TRUE(record->connects.empty());
    EXPECT_TRUE(adopted->connects.empty());
    // No Connected event was scripted. The announcement comes from the adoption itself, and waits
    // for this dispatch so that handlers do not run inside SetActive.
    socket.DispatchPending();
    EXPECT_EQ(events, std::vector<std::string>{"connect"});
    socket.Socket->SendText("over");
    // Sending now goes through the adopted transport and not the one given to the constructor.
    EXPECT_EQ(adopted->sent, "over");
}

}  // namespace

namespace {

// A port of 70000 is above the 65535 that TCP allows, and an empty host names no endpoint. Neither
// makes SetActive fail; the error waits for the next dispatch, like one reported by a transport.
TEST(ClientSocketOverTcpTest, AnEndpointTheGuardRefusesIsAnAccessErrorOnTheNextDispatch) {
    static const struct {
        const char* name;
        const char* host;
        int port;
    } cases[] = {{"port_above_range", "127.0.0.1", 70000}, {"empty_host", "", 8078}};
    for (const auto& c : cases) {
        TClientSocket socket(nullptr);
        socket.Host = c.host;
        socket.Port = c.port;
        std::vector<std::pair<int, int>> errors;
        socket.OnError = [&](System::TObject*, TCustomWinSocket*, TErrorEvent kind, int& code) {
            errors.emplace_back(kind, code);
            code = 0;
        };
        socket.SetActive(true);
        EXPECT_TRUE(errors.empty()) << c.name;
        socket.DispatchPending();
        // Comparing the whole list also proves that the error is reported once per attempt, as a
        // connect error.
        EXPECT_EQ(errors, (std::vector<std::pair<int, int>>{{Scktcomp::eeConnect, 10013}})) << c.name;
    }
}

}  // namespace
