/*
 * Checks client functions that need no connection: the token reader, the minimum gap between
 * actions, the dotted address check and the unscrambling of stored texts. The token reader and the
 * time of the last action are state inside a client, so each table row that uses them starts with
 * a fresh one. The action test also replaces the clock and hands it back at its end.
 */
#include "net/Client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/system/DateTime.h"

namespace {

TEST(ClientTest, TokensSplitAtTheSeparator) {
    // Past the last field NextToken keeps returning empty texts, so an empty field and the end
    // look alike: "a::b" gives an empty text second and again fourth.
    static const struct {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a:b:", {"a", "b", "", ""}},
        {"a::b", {"a", "", "b", ""}},
        {"", {"", ""}},
        {"abc", {"abc", ""}},
    };
    for (const auto& c : cases) {
        Client client;
        client.BeginTokens(c.text, ':');
        for (const auto& t : c.tokens) EXPECT_EQ(client.NextToken(), t.c_str()) << c.text;
    }
    Client client;
    client.BeginTokens("a:b:c", ':');
    client.NextToken();
    // RemainingTokens also uses up what it returns, so the next token is empty and not "b".
    EXPECT_EQ(client.RemainingTokens(), "b:c");
    EXPECT_EQ(client.NextToken(), "");
}

// Sets the time of day the client reads, in centiseconds since midnight.
void SetClock(int centiseconds) {
    Sysutils::SetLocalClock([centiseconds](int& y, int& mo, int& d, int& h, int& mi, int& s, int& ms) {
        // The date never changes, so midnight shows only as a smaller time of day. As an example,
        // 4320043 becomes 43200430 ms, which is 12:00:00.430.
        y = 2026;
        mo = 12;
        d = 18;
        const int total = centiseconds * 10;
        h = total / 3600000;
        mi = total / 60000 % 60;
        s = total / 1000 % 60;
        ms = total % 1000;
    });
}

TEST(ClientTest, ActionsAreSpacedAtLeast44Centiseconds) {
    // The gap is counted across midnight: from 8639990 to 10 is 20 centiseconds and blocked, to 34
    // is exactly 44 and allowed.
    static const struct {
        const char* name;
        int committed;  // centiseconds of the committed action, -1 for none
        int now;
        bool allowed;
    } cases[] = {
        {"first_action", -1, 4320000, true},           {"within_spacing", 4320000, 4320043, false},
        {"after_spacing", 4320000, 4320044, true},     {"across_midnight_still_spaced", 8639990, 10, false},
        {"across_midnight_spaced", 8639990, 34, true}, {"across_midnight_after_an_idle_evening", 7380000, 180000, true},
        {"clock_set_back", 4320000, 3960000, true},
    };
    for (const auto& c : cases) {
        Client client;
        if (c.committed >= 0) {
            SetClock(c.committed);
            ASSERT_TRUE(client.CanAct()) << c.name;
            client.CommitActionTime();
        }
        SetClock(c.now);
        EXPECT_EQ(client.CanAct(), c.allowed) << c.name;
    }
    Client uncommitted;
    SetClock(4320000);
    ASSERT_TRUE(uncommitted.CanAct());
    SetClock(4320001);
    EXPECT_TRUE(uncommitted.CanAct()) << "a check without a commit blocks nothing";
    Sysutils::SetLocalClock({});
}

TEST(ClientTest, IsIpAddressCountsDotsAndDigitRuns) {
    // Three dots and runs of at most three digits are enough. Values are not checked, so 999
    // passes, and so does an empty part.
    static const struct {
        const char* text;
        bool address;
    } cases[] = {
        {"10.0.0.1", true},     {"1..2.3", true}, {"999.999.999.999", true}, {"10.0.0", false},
        {"10.0.0.1234", false}, {"", false},      {"10.0.0.a", false},       {"1.2.3.4.5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Client::IsIpAddress(c.text), c.address) << c.text;
}

TEST(ClientTest, StoredTextsUnscrambleBackToTheirPlainForm) {
    static constexpr auto stored = Client::ObscureLiteral("Hello, world! 0x7E~");
    const System::AnsiString storedText(stored.data(), stored.size());
    EXPECT_NE(storedText, "Hello, world! 0x7E~");
    EXPECT_EQ(Client::DeobfuscateString(storedText), "Hello, world! 0x7E~");
    // The reflections themselves, with a character outside the range kept.
    EXPECT_EQ(Client::DeobfuscateString("!"), "O");
    // The text is read from its end: 'b' (98) becomes '=' (61), then 'a' (97) becomes 'm' (109).
    EXPECT_EQ(Client::DeobfuscateString("ab"), "=m");
    EXPECT_EQ(Client::DeobfuscateString("\xE9 "), " \xE9");
}

}  // namespace
