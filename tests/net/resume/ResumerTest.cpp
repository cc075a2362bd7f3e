/*
 * Drives the reconnect logic with a scripted transport and a hand-fed clock. Each test queues
 * events on the link, calls Poll with a chosen time and then reads the state, the lines sent and
 * the link's counters. Poll does all the work: it dials when a try is due, reads the queued
 * events, answers a connection with the hello and resume lines, and ends or reschedules the
 * attempt by the result. Events must therefore be queued before the Poll that should see them.
 */
#include "net/resume/Resumer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ScriptedTransport.h"

namespace {

using morvane::net::resume::Grant;
using morvane::net::resume::Loaded;
using morvane::net::resume::Resumer;
using morvane::test::ClosedEvent;
using morvane::test::ConnectedEvent;
using morvane::test::ErrorEvent;
using morvane::test::ScriptedLink;
using morvane::test::ScriptedTransport;
using morvane::test::TextEvent;

// A clock reading in milliseconds. Poll takes the time as an argument, so the tests step over
// delays without sleeping, and a start other than 0 shows that delays are counted from it.
constexpr std::uint64_t kStart = 100000;

// A resumer whose every attempt dials over one scripted link.
class ResumerTest : public ::testing::Test {
protected:
    // The factory lambda captures the fixture and gives each attempt a new transport over the same
    // link, so the link's counters add up over all tries of a test. Only the map numbers are
    // filled in; the other groups go out as zeros. The window is in seconds, while the poll times
    // are in milliseconds.
    std::unique_ptr<Resumer> Make(int window = 30) {
        Loaded loaded;
        loaded.map = {7, 1, 2, 3};
        return std::make_unique<Resumer>([this] { return std::make_unique<ScriptedTransport>(link); }, "game.example",
                                         8078, "native", Grant{"alpha", "tok", window}, loaded, kStart);
    }
    ScriptedLink link;
};

TEST_F(ResumerTest, FirstAttemptWaitsThenSendsHelloAndResume) {
    auto r = Make();
    // The first dial is due 250 ms after the start, so a poll at 249 must not even create a
    // transport.
    EXPECT_EQ(r->Poll(kStart + 249), Resumer::Trying);
    EXPECT_EQ(link.made, 0);

    // Queued ahead of the poll, because the same Poll call that dials also reads the connected
    // event and sends both lines.
    link.Queue({ConnectedEvent()});
    EXPECT_EQ(r->Poll(kStart + 250), Resumer::Trying);
    EXPECT_EQ(r->Tries(), 1);
    ASSERT_EQ(link.connects.size(), 1u);
    EXPECT_EQ(link.connects[0].first, "game.example");
    EXPECT_EQ(link.connects[0].second, 8078);
    EXPECT_EQ(link.lines,
              (std::vector<std::string>{
                  "hello ext=1 client=native",
                  "resume token=tok compat=alpha item=0,0,0 npc=0,0,0 spell=0,0,0 class=0,0,0 map=7,1,2,3"}));

    // The same attempt goes on: no second dial while its transport lives.
    link.Queue({TextEvent("resume-result ok account=bob character=12")});
    EXPECT_EQ(r->Poll(kStart + 300), Resumer::Resumed);
    EXPECT_EQ(link.made, 1);
    EXPECT_EQ(r->Account(), "bob");
    EXPECT_EQ(r->Character(), 12);
    // The connection is kept for the game socket.
    auto kept = r->TakeTransport();
    EXPECT_NE(kept, nullptr);
    // Taking the transport moves its ownership to the caller, so the resumer must hand it over
    // still open.
    EXPECT_EQ(link.closes, 0);
}

// One server answer and what it must lead to. The retry delay counts from the poll that read the
// answer, not from the start.
struct ResultCase {
    const char* name;
    std::uint64_t at;  // when the result arrives, after the start
    const char* line;
    int state;
    const char* reason;
    const char* account;
    int character;
    std::uint64_t nextTryAfter;  // 0: no retry expected
};

TEST_F(ResumerTest, ResultLinesEndOrRetryTheAttempt) {
    // An ok needs a character key as well, but its value may be unreadable and then counts as 0.
    // Only in_use and unavailable lead to another try; other reasons are final. The retry delay
    // grows once 10 s have passed since the start: an answer at 9999 is tried again at 9999 + 250
    // = 10249, one at 10000 at 10000 + 1000 = 11000.
    const ResultCase cases[] = {
        {"ok", 300, "resume-result ok account=ann character=3", Resumer::Resumed, "", "ann", 3, 0},
        {"ok_keys_in_any_order", 300, "resume-result character=4 account=ann ok", Resumer::Resumed, "", "ann", 4, 0},
        {"character_not_a_number_reads_0", 300, "resume-result ok account=ann character=12abc", Resumer::Resumed, "",
         "ann", 0, 0},
        {"ok_without_character", 300, "resume-result ok account=ann", Resumer::Failed, "bad_message", "", 0, 0},
        {"character_without_ok", 300, "resume-result account=ann character=3", Resumer::Failed, "bad_message", "", 0,
         0},
        {"empty_result", 300, "resume-result", Resumer::Failed, "bad_message", "", 0, 0},
        {"final_reason", 300, "resume-result reason=expired", Resumer::Failed, "expired", "", 0, 0},
        {"in_use_retries_fast", 300, "resume-result reason=in_use", Resumer::Trying, "in_use", "", 0, 250},
        {"unavailable_retries_fast", 300, "resume-result reason=unavailable", Resumer::Trying, "unavailable", "", 0,
         250},
        {"in_use_after_10_s_retries_slowly", 10000, "resume-result reason=in_use", Resumer::Trying, "in_use", "", 0,
         1000},
        {"in_use_just_before_10_s", 9999, "resume-result reason=in_use", Resumer::Trying, "in_use", "", 0, 250},
    };
    for (const auto& c : cases) {
        // Clears the counters and the queue for the next row. The previous row's resumer is gone
        // by now, since it lives only for one turn of the loop.
        link = ScriptedLink{};
        auto r = Make();
        link.Queue({ConnectedEvent()});
        ASSERT_EQ(r->Poll(kStart + 250), Resumer::Trying) << c.name;
        // The hello before the result must be passed over, and the ok after it must not be read:
        // otherwise a failed or retried row would end as Resumed with account z.
        link.Queue(
            {TextEvent("hello compat=x"), TextEvent(c.line), TextEvent("resume-result ok account=z character=9")});
        EXPECT_EQ(r->Poll(kStart + c.at), c.state) << c.name;
        EXPECT_EQ(r->Reason(), c.reason) << c.name;
        EXPECT_EQ(r->Account(), c.account) << c.name;
        EXPECT_EQ(r->Character(), c.character) << c.name;
        // A resumed attempt keeps its transport for the game socket, so only the other outcomes
        // must have closed and deleted it.
        if (c.state != Resumer::Resumed) {
            EXPECT_EQ(link.alive, 0) << c.name << ": the attempt's transport is closed and deleted";
            EXPECT_EQ(link.closes, 1) << c.name;
        }
        if (c.nextTryAfter != 0) {
            EXPECT_EQ(r->NextTry(), kStart + c.at + c.nextTryAfter) << c.name;
            // One millisecond before the due time nothing is dialled; the poll at the due time
            // makes the second transport.
            EXPECT_EQ(r->Poll(kStart + c.at + c.nextTryAfter - 1), Resumer::Trying) << c.name;
            EXPECT_EQ(link.made, 1) << c.name;
            EXPECT_EQ(r->Poll(kStart + c.at + c.nextTryAfter), Resumer::Trying) << c.name;
            EXPECT_EQ(link.made, 2) << c.name;
            EXPECT_EQ(r->Tries(), 2) << c.name;
        }
    }
}

TEST_F(ResumerTest, LostConnectionsAreDialledAgain) {
    auto r = Make();
    link.Queue({ErrorEvent(10061)});
    EXPECT_EQ(r->Poll(kStart + 250), Resumer::Trying);
    EXPECT_EQ(link.alive, 0);
    // The error was read at 250, so the next try is due at 250 + 250 = 500 after the start.
    EXPECT_EQ(r->NextTry(), kStart + 500);

    // Connected, then closed before any answer; events after the close are not read.
    link.Queue({ConnectedEvent(), ClosedEvent(1006), TextEvent("resume-result ok account=a character=1")});
    EXPECT_EQ(r->Poll(kStart + 500), Resumer::Trying);
    EXPECT_EQ(r->Tries(), 2);
    EXPECT_EQ(link.alive, 0);
    EXPECT_EQ(r->NextTry(), kStart + 750);

    // Data events mean nothing to the resumer.
    morvane::net::TransportEvent data;
    data.kind = morvane::net::TransportEvent::Data;
    data.bytes = "resume-result ok account=a character=1";
    link.Queue({data});
    EXPECT_EQ(r->Poll(kStart + 750), Resumer::Trying);
    // The same text as a data event is no result: the attempt neither succeeds nor ends, and its
    // transport stays open.
    EXPECT_EQ(link.alive, 1);
}

TEST_F(ResumerTest, WindowEndsTheSeriesEvenMidAttempt) {
    auto r = Make(30);
    link.Queue({});  // dialled, still connecting
    EXPECT_EQ(r->Poll(kStart + 250), Resumer::Trying);
    EXPECT_EQ(r->Poll(kStart + 29999), Resumer::Trying);
    EXPECT_EQ(link.alive, 1);
    // The 30 s window runs from the start of the series and not from the dial at 250, so it ends
    // at 30000 rather than 30250. The attempt still under way is closed with it.
    EXPECT_EQ(r->Poll(kStart + 30000), Resumer::Failed);
    EXPECT_EQ(r->Reason(), "timeout");
    EXPECT_EQ(link.alive, 0);
    EXPECT_EQ(link.closes, 1);
    // A final state stays, whatever arrives later.
    link.Queue({TextEvent("resume-result ok account=a character=1")});
    EXPECT_EQ(r->Poll(kStart + 30001), Resumer::Failed);
    EXPECT_EQ(link.made, 1);
}

// Covers a factory that returns null and an empty factory. Both fail for good at the first due
// time, unlike an unavailable sent by the server, which is tried again.
TEST_F(ResumerTest, NoTransportFailsAsUnavailable) {
    Resumer r([] { return std::unique_ptr<morvane::net::Transport>(); }, "h", 1, "native", Grant{"c", "t", 30},
              Loaded{}, kStart);
    EXPECT_EQ(r.Poll(kStart + 250), Resumer::Failed);
    EXPECT_EQ(r.Reason(), "unavailable");
    // The try is counted even though no transport came of it.
    EXPECT_EQ(r.Tries(), 1);

    Resumer none({}, "h", 1, "native", Grant{"c", "t", 30}, Loaded{}, kStart);
    EXPECT_EQ(none.Poll(kStart + 250), Resumer::Failed);
    EXPECT_EQ(none.Reason(), "unavailable");
}

TEST_F(ResumerTest, DeletingTheResumerClosesItsAttempt) {
    auto r = Make();
    // No event is queued, so the attempt is still connecting when the resumer is deleted.
    EXPECT_EQ(r->Poll(kStart + 250), Resumer::Trying);
    EXPECT_EQ(link.alive, 1);
    r.reset();
    EXPECT_EQ(link.alive, 0);
    EXPECT_EQ(link.closes, 1);
}

}  // namespace
