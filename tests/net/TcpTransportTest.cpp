/*
 * Exercises a TCP transport against loopback sockets, checking both what its calls return and what
 * its event queue reports. Tests call Connect, then learn the outcome from Poll, which hands out
 * events for connection, data, closing and errors. Expected error codes are WinSock numbers,
 * whatever the system's own errno values are. Tests that need a live connection wait for the
 * Connected event before they accept on the listener and exchange bytes. Refused addresses are
 * covered too, and those fail in Connect itself.
 */
#include "net/TcpTransport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "tests/support/LoopbackListener.h"

namespace {

using morvane::net::TcpTransport;
using morvane::net::TransportEvent;
using morvane::test::LoopbackListener;

// Polls until an event of the kind or an error arrives (or two seconds
// pass); returns every event seen.
std::vector<TransportEvent> PollUntil(TcpTransport& t, TransportEvent::Kind kind) {
    // On a match the last element is the event that ended the wait, which is why callers look at
    // back(). Events behind it in the same batch are not returned. After a timeout the list may be
    // empty or hold only other kinds.
    std::vector<TransportEvent> seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        for (auto& e : t.Poll()) {
            seen.push_back(e);
            if (e.kind == kind || e.kind == TransportEvent::Error) return seen;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seen;
}

TEST(TcpTransportTest, SystemErrorsBecomeWinSockNumbers) {
    // ECONNRESET and EPIPE share 10054, so a peer that has gone looks the same on read and write.
    // The 99999 row shows that a number without a mapping passes through unchanged.
    static const struct {
        int systemError;
        int winSock;
    } cases[] = {
        {ECONNREFUSED, 10061}, {ECONNRESET, 10054}, {EPIPE, 10054},         {ETIMEDOUT, 10060}, {ENETUNREACH, 10051},
        {EHOSTUNREACH, 10065}, {EACCES, 10013},     {EADDRNOTAVAIL, 10049}, {99999, 99999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TcpTransport::WinSockCode(c.systemError), c.winSock) << c.systemError;
    }
}

TEST(TcpTransportTest, GuardRefusalIsAnAccessErrorWithoutDialling) {
    static const struct {
        const char* name;
        const char* host;
        int port;
    } cases[] = {
        {"empty_host", "", 8078},
        {"port_above_range", "127.0.0.1", 70000},
        {"port_zero", "127.0.0.1", 0},
        {"not_a_host", "bad host!", 8078},
        {"octal_looking_part_too_long", "0127.0.0.1", 8078},
    };
    for (const auto& c : cases) {
        // A fresh transport for each row keeps one row's events out of the next row's count.
        TcpTransport t;
        EXPECT_FALSE(t.Connect(c.host, c.port)) << c.name;
        const auto events = t.Poll();
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].kind, TransportEvent::Error) << c.name;
        EXPECT_EQ(events[0].errorCode, 10013) << c.name;
        EXPECT_TRUE(events[0].duringConnect) << c.name;
        // No socket was made: nothing more is ever reported.
        EXPECT_TRUE(t.Poll().empty()) << c.name;
        EXPECT_FALSE(t.Connected()) << c.name;
    }
}

TEST(TcpTransportTest, AnAddressTheIpv4TransportCannotReachIsNotFound) {
    // The guard takes IPv6, the transport dials IPv4 only; no name server is asked.
    TcpTransport t;
    // Code 11001, not the guard's 10013, shows that the address passed the guard and failed at the
    // later step.
    EXPECT_FALSE(t.Connect("::1", 8078));
    const auto events = t.Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].errorCode, 11001);
    EXPECT_TRUE(events[0].duringConnect);
}

TEST(TcpTransportTest, ClosedLocalPortIsRefused) {
    TcpTransport t;
    // Connect returns true although nothing listens there: the dial has only started, and the
    // refusal arrives later through Poll.
    ASSERT_TRUE(t.Connect("127.0.0.1", LoopbackListener::ClosedPort()));
    const auto events = PollUntil(t, TransportEvent::Error);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, TransportEvent::Error);
    EXPECT_EQ(events.back().errorCode, 10061);
    EXPECT_TRUE(events.back().duringConnect);
    EXPECT_FALSE(t.Connected());
}

TEST(TcpTransportTest, DialsTheAddressTheGuardRead) {
    // Read as octal, the last part would be 8; the guard reads 10.
    LoopbackListener listener("127.0.0.10");
    TcpTransport t;
    ASSERT_TRUE(t.Connect("127.0.0.010", listener.Port()));
    const auto events = PollUntil(t, TransportEvent::Connected);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, TransportEvent::Connected);
    EXPECT_TRUE(listener.Accept(2000));
}

TEST(TcpTransportTest, SendsReadsAndReportsThePeerClosingAfterItsData) {
    LoopbackListener listener;
    TcpTransport t;
    EXPECT_EQ(t.Send("early"), 0);  // not connected: dropped
    ASSERT_TRUE(t.Connect("127.0.0.1", listener.Port()));
    // The system completes the handshake from the listen queue, so Connected can arrive before
    // Accept is called.
    ASSERT_EQ(PollUntil(t, TransportEvent::Connected).back().kind, TransportEvent::Connected);
    ASSERT_TRUE(listener.Accept(2000));

    // The explicit length keeps the bytes after the NUL; built from the literal alone, the string
    // would end at "a".
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(t.Send(withNul), 3);
    EXPECT_EQ(listener.Receive(3, 2000), withNul);

    ASSERT_TRUE(listener.Send("reply"));
    listener.ClosePeer();
    // The pause lets both the reply and the close arrive, because the single Poll below must
    // return the two together, data first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto events = t.Poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, TransportEvent::Data);
    EXPECT_EQ(events[0].bytes, "reply");
    EXPECT_EQ(events[1].kind, TransportEvent::Closed);
    EXPECT_EQ(events[1].closeCode, 0);
    EXPECT_FALSE(t.Connected());
}

TEST(TcpTransportTest, WritingToAPeerThatLeftGivesAnErrorNotASignal) {
    LoopbackListener listener;
    TcpTransport t;
    ASSERT_TRUE(t.Connect("127.0.0.1", listener.Port()));
    ASSERT_EQ(PollUntil(t, TransportEvent::Connected).back().kind, TransportEvent::Connected);
    ASSERT_TRUE(listener.Accept(2000));
    listener.ClosePeer();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The first write draws a reset, the second would raise SIGPIPE.
    for (int i = 0; i < 4; ++i) {
        t.Send("xxxx");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Send results are ignored above; the failure is expected to surface as an event.
    const auto events = PollUntil(t, TransportEvent::Closed);
    ASSERT_FALSE(events.empty());
    const auto& last = events.back();
    // Either kind is accepted, since the transport may notice the orderly close or the reset
    // first.
    EXPECT_TRUE(last.kind == TransportEvent::Closed || last.kind == TransportEvent::Error);
    EXPECT_FALSE(t.Connected());
}

}  // namespace
