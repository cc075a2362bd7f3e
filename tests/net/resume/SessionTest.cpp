/*
 * Tests the resume session without a socket: how server lines change its grant, when a deliberate
 * end logs out, how the main loop reaches it through the resume hook, and how a resumed transport
 * is passed on. The session is one shared instance, so the table tests set the fields they depend
 * on before each row. The compat value, token and window together form the grant that the lines
 * build up.
 */
#include "net/resume/Session.h"

#include <gtest/gtest.h>

#include "tests/support/FreshResumeSession.h"
#include "tests/support/ScriptedTransport.h"

namespace {

using morvane::net::resume::Session;
using morvane::test::ScriptedLink;
using morvane::test::ScriptedTransport;

using SessionTest = morvane::test::FreshResumeSession;

// Holds the session's three fields before and after a single line, so a row also proves which
// fields the line leaves alone.
struct LineCase {
    const char* name;
    // State before the line.
    const char* compat;
    const char* token;
    int window;
    const char* line;
    // State after it.
    const char* wantCompat;
    const char* wantToken;
    int wantWindow;
};

TEST_F(SessionTest, ServerLinesSetCompatTokenAndWindow) {
    // A window key clamps the result to 1 through 3600, even when its value can't be read: the old
    // 5000 then becomes 3600 and the old -4 becomes 1. Without the key the old window stays as it
    // is. The huge value 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits, so the expected
    // 3600 proves that it saturates.
    const LineCase cases[] = {
        {"hello_sets_compat_window_zero_clamps_up", "", "t", 30, "hello compat=alpha window=0", "alpha", "t", 1},
        {"hello_window_too_large", "c", "t", 30, "hello window=99999", "c", "t", 3600},
        {"hello_window_in_range", "c", "t", 30, "hello window=45", "c", "t", 45},
        {"unreadable_window_only_clamps", "c", "t", 5000, "hello window=abc", "c", "t", 3600},
        {"unreadable_window_below_range", "c", "t", -4, "token window=12x", "c", "t", 1},
        {"no_window_key_leaves_it_unclamped", "c", "t", 5000, "hello compat=d", "d", "t", 5000},
        {"negative_window", "c", "t", 30, "hello window=-5", "c", "t", 1},
        {"huge_window_saturates_not_wraps", "c", "t", 30, "hello window=4294967297", "c", "t", 3600},
        {"resume_off_clears_token", "c", "t", 30, "hello resume=off", "c", "", 30},
        {"resume_anything_but_on_clears", "c", "t", 30, "hello resume=ON", "c", "", 30},
        {"resume_on_keeps_token", "c", "t", 30, "hello resume=on", "c", "t", 30},
        {"no_resume_key_keeps_token", "c", "t", 30, "hello", "c", "t", 30},
        {"token_line_sets_token", "c", "old", 30, "token value=new", "c", "new", 30},
        {"token_without_value_keeps_token", "c", "old", 30, "token window=45", "c", "old", 45},
        {"token_empty_value_clears", "c", "old", 30, "token value=", "c", "", 30},
        {"other_lines_ignored", "c", "t", 30, "resume-result ok compat=x value=y window=9", "c", "t", 30},
        {"positional_compat_is_not_a_key", "c", "t", 30, "hello compat", "c", "t", 30},
    };
    Session& s = Session::Instance();
    for (const auto& c : cases) {
        s.compat = c.compat;
        s.token = c.token;
        s.window = c.window;
        s.OnServerLine(c.line);
        EXPECT_EQ(s.compat, c.wantCompat) << c.name;
        EXPECT_EQ(s.token, c.wantToken) << c.name;
        EXPECT_EQ(s.window, c.wantWindow) << c.name;
    }
}

// A logout needs a compat value, a token and a live connection; each of the last three rows takes
// away one of them.
TEST_F(SessionTest, EndingOnPurposeLogsOutOnlyAGrantedConnectedSession) {
    struct Case {
        const char* name;
        const char* compat;
        const char* token;
        bool connected;
        bool logsOut;
    } cases[] = {
        {"granted_and_connected", "c", "t", true, true},
        {"no_compat", "", "t", true, false},
        {"no_token", "c", "", true, false},
        {"not_connected", "c", "t", false, false},
    };
    Session& s = Session::Instance();
    for (const auto& c : cases) {
        ScriptedLink link;
        ScriptedTransport transport(link);
        link.connected = c.connected;
        s.compat = c.compat;
        s.token = c.token;
        // The transport is a local object, so EndOnPurpose may only borrow the pointer and must
        // not delete it.
        s.EndOnPurpose(&transport);
        EXPECT_EQ(link.lines, c.logsOut ? std::vector<std::string>{"logout"} : std::vector<std::string>{}) << c.name;
        // The token is cleared only together with a sent logout. Otherwise it stays, so a session
        // the server was not told about can still be resumed.
        EXPECT_EQ(s.token, c.logsOut ? "" : c.token) << c.name;
    }
    s.compat = "c";
    s.token = "t";
    // Without a transport there is nothing to send on, which counts as not connected.
    s.EndOnPurpose(nullptr);
    EXPECT_EQ(s.token, "t");
}

TEST_F(SessionTest, MainLoopSeesTheFlagAndRunsTheHook) {
    Session& s = Session::Instance();
    morvane::legacy::ResumeHook* hook = morvane::legacy::CurrentResumeHook();
    // The main loop knows the session only through this interface, so the hook it finds must be
    // the same shared instance.
    ASSERT_EQ(hook, &s);
    EXPECT_FALSE(hook->Reconnecting());
    hook->RunPass();  // no hook installed: nothing happens

    int passes = 0;
    s.SetPerPassHook([&] { ++passes; });
    // The flag and the per-pass hook are set separately, and each RunPass calls the hook once.
    s.SetReconnecting(true);
    EXPECT_TRUE(hook->Reconnecting());
    hook->RunPass();
    hook->RunPass();
    EXPECT_EQ(passes, 2);
}

TEST_F(SessionTest, HandedOverTransportPassesOnce) {
    Session& s = Session::Instance();
    ScriptedLink link;
    s.handedOver = std::make_unique<ScriptedTransport>(link);
    auto taken = s.TakeHandedOverTransport();
    EXPECT_NE(taken, nullptr);
    // The first take empties the slot, so one connection can't end up with two owners.
    EXPECT_EQ(s.TakeHandedOverTransport(), nullptr);
}

}  // namespace
