/*
 * Drives the marker poller through hand-made times, so no test waits on a real clock. Start opens
 * polling, ShouldPoll both answers and books a request when it returns true, and AcceptReply takes
 * a reply only while such a request is outstanding. The order of the calls is therefore part of
 * each scenario. Replies are built byte by byte with NumberCodec, and KindOf reads back what was
 * kept.
 */
#include "world/QuestNpcMarkers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/NumberCodec.h"

using morvane::pub::NumberCodec;

namespace {

using Clock = QuestNpcMarkers::Clock;
using std::chrono::milliseconds;

// An hour past the clock's epoch, so no instant used here equals a default-constructed time_point.
const Clock::time_point t0 = Clock::time_point() + std::chrono::hours(1);

Clock::time_point At(int ms) { return t0 + milliseconds(ms); }

// The marker reply: family 3, action 1, a 2-byte count, then key (2) and kind (1) per entry.
std::string Reply(const std::vector<std::pair<int, int>>& entries) {
    std::string out = NumberCodec::EncodeNumber(3, 1) + NumberCodec::EncodeNumber(1, 1);
    // The count is that of the entries given, not of distinct keys: {7,1}, {9,2}, {7,2} is sent as
    // 3.
    out += NumberCodec::EncodeNumber(static_cast<unsigned>(entries.size()), 2);
    for (const auto& [key, kind] : entries)
        out += NumberCodec::EncodeNumber(static_cast<unsigned>(key), 2) +
               NumberCodec::EncodeNumber(static_cast<unsigned>(kind), 1);
    return out;
}

int KindOf(const QuestNpcMarkers& markers, int key) {
    int kind = -1;
    return markers.Get(key, kind) ? kind : -1;
}

TEST(QuestNpcMarkers, PollsEveryThreeSecondsAndStopsAfterAMissedReply) {
    QuestNpcMarkers markers;
    EXPECT_FALSE(markers.ShouldPoll(At(0))) << "no polling before the game is entered";
    markers.Start();
    EXPECT_TRUE(markers.ShouldPoll(At(0)));
    EXPECT_FALSE(markers.ShouldPoll(At(1000))) << "a reply is awaited";
    ASSERT_TRUE(markers.AcceptReply(Reply({{7, 1}, {9, 2}, {7, 2}}), At(2000)));
    EXPECT_EQ(KindOf(markers, 7), 2) << "a key given twice keeps its last kind";
    EXPECT_EQ(KindOf(markers, 9), 2);
    EXPECT_EQ(KindOf(markers, 8), -1);
    // The interval runs from the request at 0, not from the reply at 2000.
    EXPECT_FALSE(markers.ShouldPoll(At(2999)));
    EXPECT_TRUE(markers.ShouldPoll(At(3000))) << "three seconds after the last request";
    // The second request went out at 3000, so 10999 is 7999 ms into the wait and 11000 is exactly
    // 8000.
    EXPECT_FALSE(markers.ShouldPoll(At(10999)));
    EXPECT_FALSE(markers.ShouldPoll(At(11000))) << "the deadline passes";
    EXPECT_EQ(KindOf(markers, 7), -1) << "the markers go with a missed reply";
    EXPECT_FALSE(markers.ShouldPoll(At(60000))) << "stopped";
    markers.RefreshAfterDialogue();
    EXPECT_FALSE(markers.ShouldPoll(At(60000))) << "a dialogue restarts only polling that had markers";
}

TEST(QuestNpcMarkers, ADialogueAsksAgainAtTheNextStepAndResetStops) {
    QuestNpcMarkers markers;
    markers.Start();
    ASSERT_TRUE(markers.ShouldPoll(At(0)));
    ASSERT_TRUE(markers.AcceptReply(Reply({{5, 1}}), At(100)));
    markers.RefreshAfterDialogue();
    // Only 200 ms after the last request: the dialogue overrides the three-second interval.
    EXPECT_TRUE(markers.ShouldPoll(At(200)));
    markers.Reset();
    EXPECT_EQ(KindOf(markers, 5), -1);
    EXPECT_FALSE(markers.ShouldPoll(At(100000)));
    EXPECT_FALSE(markers.AcceptReply(Reply({{5, 1}}), At(100000))) << "no reply is awaited";
}

TEST(QuestNpcMarkers, MalformedOrLateRepliesChangeNothing) {
    const struct {
        const char* name;
        std::string reply;
        int atMs;
    } cases[] = {
        {"too_short", Reply({}).substr(0, 3), 100},
        {"other_family", NumberCodec::EncodeNumber(4, 1) + Reply({{5, 1}}).substr(1), 100},
        {"other_action", Reply({{5, 1}}).substr(0, 1) + NumberCodec::EncodeNumber(2, 1) + Reply({{5, 1}}).substr(2),
         100},
        {"count_longer_than_payload", Reply({{5, 1}}).substr(0, 6), 100},
        {"trailing_byte", Reply({{5, 1}}) + "\x02", 100},
        {"zero_byte", Reply({{5, 1}}).substr(0, 4) + std::string("\x06\x00\x02", 3), 100},
        {"key_zero", Reply({{0, 1}}), 100},
        {"kind_three", Reply({{5, 3}}), 100},
        {"after_the_deadline", Reply({{5, 1}}), 8000},
    };
    for (const auto& c : cases) {
        QuestNpcMarkers markers;
        markers.Start();
        ASSERT_TRUE(markers.ShouldPoll(At(0))) << c.name;
        // At 8000 ms the deadline itself already counts as late.
        EXPECT_FALSE(markers.AcceptReply(c.reply, At(c.atMs))) << c.name;
        EXPECT_EQ(KindOf(markers, 5), -1) << c.name;
        // A refused reply must not use up the request, so a good one at 200 still gets in. The
        // late case is left out, as 200 would step back in time.
        if (c.atMs < 8000) {
            EXPECT_TRUE(markers.AcceptReply(Reply({{5, 1}}), At(200))) << c.name << ": the poll stays outstanding";
        }
    }
}

}  // namespace
