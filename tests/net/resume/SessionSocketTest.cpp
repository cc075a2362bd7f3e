// The session as the game socket feeds it, over a transport with a text
// channel: the hello line on connect, the server's lines, the close code,
// the handed-over transport of a resume and the logout when the client ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/TClientSocket.h"
#include "net/resume/Session.h"
#include "tests/support/FreshResumeSession.h"
#include "tests/support/ScriptedTransport.h"

namespace {

using morvane::net::resume::Session;
using morvane::test::ClosedEvent;
using morvane::test::ConnectedEvent;
using morvane::test::ScriptedLink;
using morvane::test::ScriptedTransport;
using morvane::test::TextEvent;

using SessionSocketTest = morvane::test::FreshResumeSession;

TEST_F(SessionSocketTest, GrantComesInLinesAndEndingOnPurposeLogsOut) {
    // Declared before the socket so that it outlives the socket and the transport that refers to
    // it.
    ScriptedLink link;
    Scktcomp::TClientSocket socket(nullptr, new ScriptedTransport(link));
    int connects = 0;
    socket.OnConnect = [&](System::TObject*, Scktcomp::TCustomWinSocket*) { ++connects; };
    socket.Host = "game.example";
    socket.Port = 8078;
    socket.SetActive(true);
    link.Queue({ConnectedEvent(), TextEvent("hello compat=alpha window=45 resume=on"), TextEvent("token value=T1")});
    // One dispatch handles the whole queue in order: the connect event fires OnConnect and sends
    // the hello line, then the two text lines fill in the shared session.
    socket.DispatchPending();
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(link.lines, std::vector<std::string>{"hello ext=1 client=native"});
    Session& s = Session::Instance();
    EXPECT_EQ(s.compat, "alpha");
    EXPECT_EQ(s.token, "T1");
    EXPECT_EQ(s.window, 45);

    // Closing from the client's side sends the logout first, while the link is still open, and
    // then drops the token, so the ended session can't be resumed.
    socket.SetActive(false);
    EXPECT_EQ(link.lines.back(), "logout");
    EXPECT_EQ(s.token, "");
}

TEST_F(SessionSocketTest, ALossKeepsTheGrantAndItsCloseCode) {
    ScriptedLink link;
    Scktcomp::TClientSocket socket(nullptr, new ScriptedTransport(link));
    socket.Host = "game.example";
    socket.Port = 8078;
    socket.SetActive(true);
    // The close comes last in the queue, after the grant is stored, so the test sees what a loss
    // does to a session that could be resumed.
    link.Queue({ConnectedEvent(), TextEvent("hello compat=alpha"), TextEvent("token value=T1"), ClosedEvent(1006)});
    socket.DispatchPending();
    // The close event alone makes the socket inactive; nobody called SetActive(false), which is
    // what would have logged out.
    EXPECT_FALSE(socket.GetActive());
    Session& s = Session::Instance();
    EXPECT_EQ(s.lastCloseCode, 1006);
    // The server ended it: no logout, the token stays for a resume.
    EXPECT_EQ(s.token, "T1");
    EXPECT_EQ(link.lines, std::vector<std::string>{"hello ext=1 client=native"});
}

// Two links tell the transports apart: the socket starts with its own, and the session holds the
// resumed one.
TEST_F(SessionSocketTest, SocketTakesOverTheResumedTransport) {
    ScriptedLink own;
    ScriptedLink resumed;
    Scktcomp::TClientSocket socket(nullptr, new ScriptedTransport(own));
    int connects = 0;
    socket.OnConnect = [&](System::TObject*, Scktcomp::TCustomWinSocket*) { ++connects; };
    // The link is already up and no connected event is queued, so the single OnConnect below can
    // only come from the adoption itself.
    resumed.connected = true;
    Session::Instance().handedOver = std::make_unique<ScriptedTransport>(resumed);
    socket.SetActive(true);
    EXPECT_EQ(own.connects.size(), 0u) << "no new dial";
    // The socket takes the transport out of the session when it is activated, so a later
    // activation can't adopt it again.
    EXPECT_EQ(Session::Instance().handedOver, nullptr);
    socket.DispatchPending();
    EXPECT_EQ(connects, 1) << "the adopted connection counts as connected";
    socket.Socket->SendText("frame");
    // Frames now leave over the resumed link, which shows that the socket's own transport was
    // replaced.
    EXPECT_EQ(resumed.sent, std::vector<std::string>{"frame"});
}

}  // namespace
