// The statistics window: one ping an opening, its ids and its answer, the
// rows it shows, and its drag and close button through the router.

#include "windows/StatController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/StatusController.h"
#include "runtime/system/SteadyClock.h"
#include "tests/support/ShopForm.h"

namespace {

using morvane::test::Frame;
using morvane::test::N2;
using morvane::test::ShopForm;

// Time in nanoseconds, moved only by the tests. It is not reset between them, which does no harm
// because the tests depend on differences alone.
long long clockNs = 1'000'000'000LL;
long long TestClock() { return clockNs; }

// The test clock is in place for exactly as long as the form lives, so tests outside this fixture
// do not run on a clock that stands still.
struct StatForm : ShopForm {
    StatForm() { System::SetSteadyClock(&TestClock); }
    ~StatForm() { System::SetSteadyClock(nullptr); }
    StatController& Stat() { return *Flow().stat; }
    // Every ping sent so far; the form hands each frame over once.
    std::vector<std::string> Pings() {
        // Sent empties what it returns, so the pings found are gathered in the member and each
        // call gives the full history from the form's start.
        for (const Frame& f : Sent())
            if (f.family == 35 && f.action == 240) pings.push_back(f.payload);
        return pings;
    }
    std::vector<std::string> pings;
};

// pingId holds the last id used. Set to 64007, it makes the next ping 64008, the highest id, and
// the one after that starts over at 3, the same id the first ping had.
TEST(StatController, EachOpeningSendsOnePingWhoseIdsWrapFrom64008To3) {
    StatForm s;
    s.Stat().Open();
    s.Stat().Open();
    EXPECT_EQ(s.Pings(), (std::vector<std::string>{N2(3)})) << "open already: no new ping";
    EXPECT_EQ(s.Stat().open, 1);
    s.Stat().Close();
    // Closing gives up the wait, so an answer still on its way has no ping to belong to.
    EXPECT_EQ(s.Stat().pingPending, 0);
    s.Stat().pingId = 64007;
    s.Stat().Open();
    s.Stat().Close();
    s.Stat().Open();
    EXPECT_EQ(s.Pings(), (std::vector<std::string>{N2(3), N2(64008), N2(3)}));
}

// The limit of five seconds is included: 5,000,000,000 ns is kept as 5000 ms and one more
// nanosecond is refused. Parts of a millisecond are cut off, not rounded, so 42.9 ms gives 42. The
// value -1 means that no time is known.
TEST(StatController, OnlyTheAnswerToThePendingPingInTimeIsKept) {
    struct Row {
        const char* name;
        int id;
        long long afterNs;
        int roundTrip;
    };
    const Row rows[] = {
        {"in time", 3, 42'900'000LL, 42},
        {"five seconds exactly", 3, 5'000'000'000LL, 5000},
        {"too late", 3, 5'000'000'001LL, -1},
        {"another id", 4, 10'000'000LL, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        StatForm s;
        s.Stat().Open();
        clockNs += r.afterNs;
        s.Stat().HandlePingReply(r.id);
        EXPECT_EQ(s.Stat().roundTrip, r.roundTrip);
        // In the row with another id, ping 3 has had no answer yet, so the repeat below would not
        // be a second one.
        if (r.id != 3) continue;
        const int kept = s.Stat().roundTrip;
        // One millisecond is added so that an answer wrongly taken twice would show, as 43 in
        // place of 42 in the first row.
        clockNs += 1'000'000LL;
        s.Stat().HandlePingReply(3);
        EXPECT_EQ(s.Stat().roundTrip, kept) << "one answer a ping";
    }
}

// Rows are read by number, with the session's length passed in. A figure that cannot be worked out
// yet shows dashes: a rate over 0 seconds, which would divide by zero, a source never recorded or
// a ping not answered.
TEST(StatController, RowsShowTheSessionFiguresAndDashesWhileUnknown) {
    StatForm s;
    StatusController& status = *s.Panels().status;
    status.sessionTotal = 1000;
    status.experienceToNext = 250;
    status.bestGain = 40;
    status.lastGain = 7;
    const auto value = [&](int row, long long seconds) { return s.Stat().GetRow(row, status, seconds).value.str(); };
    EXPECT_EQ(value(0, 1800), "250");
    // The row gives a rate for the hour: 1000 * 3600 / 1800 = 2000.
    EXPECT_EQ(value(2, 1800), "2000") << "1000 in half an hour";
    EXPECT_EQ(value(2, 0), "--");
    EXPECT_EQ(value(3, 1800), "--") << "no source recorded";
    status.RecordExperienceSource(1, 30);
    EXPECT_NE(value(3, 1800), "--");
    EXPECT_EQ(value(6, 1800), "40");
    EXPECT_EQ(value(8, 1800), "--");
    s.Stat().roundTrip = 12;
    EXPECT_EQ(value(8, 1800), "12 ms");
    EXPECT_EQ(s.Stat().GetRow(8, status, 1).label.str(), "Ping");
    // A TDateTime counts days with the time as a fraction, so date and time can be added. From
    // 23:50 to 00:20 the next day is 30 minutes, 1800 seconds; comparing the times of day alone
    // would give a negative span.
    const System::TDateTime start = Sysutils::EncodeDate(2026, 3, 1) + Sysutils::EncodeTime(23, 50, 0, 0);
    EXPECT_EQ(
        StatController::SessionSeconds(start, Sysutils::EncodeDate(2026, 3, 2) + Sysutils::EncodeTime(0, 20, 0, 0)),
        1800)
        << "across midnight";
}

TEST(StatController, TheWindowDragsInsideItsBoundsAndItsCloseButtonClosesIt) {
    StatForm s;
    s.Stat().Open();
    const int x = s.Stat().left + 50, y = s.Stat().top + 50;
    s.Mouse().SetPosition(x, y);
    s.Mouse().HandleMouseDown(x, y, Mouser::kLeftButton);
    // Far past the limits on both axes, so the window must stop at its largest left and top.
    s.Mouse().SetPosition(x + 1000, y + 1000);
    s.Mouse().HandleMove();
    EXPECT_EQ(s.Stat().left, 346);
    EXPECT_EQ(s.Stat().top, 59);
    s.Mouse().HandleMouseUp();
    // Worked out only now, because the drag has moved the window and its button with it.
    const int cx = s.Stat().left + 100, cy = s.Stat().top + 220;
    s.Mouse().SetPosition(cx, cy);
    s.Mouse().HandleMove();
    EXPECT_EQ(s.Stat().closeHover, 1);
    s.Mouse().HandleMouseDown(cx, cy, Mouser::kLeftButton);
    s.Mouse().HandleMouseUp();
    EXPECT_EQ(s.Stat().open, 0);
}

}  // namespace
