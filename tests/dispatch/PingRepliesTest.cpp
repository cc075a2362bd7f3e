// The ping reply: the statistics window's ping by its id, the ping
// command's line, timed on the steady clock so that midnight changes
// nothing.

#include <gtest/gtest.h>

#include <string>

#include "interface/ChatController.h"
#include "interface/StatusController.h"
#include "runtime/system/DateTime.h"
#include "runtime/system/SteadyClock.h"
#include "tests/dispatch/DispatchForm.h"
#include "windows/StatController.h"

namespace {

using morvane::test::DispatchForm;
using morvane::test::N2;

long long clockNs = 0;
long long TestClock() { return clockNs; }

// The wall clock at 00:00:00.050 on 2 March, 100 ms after the ping command
// at 23:59:59.950 on 1 March; the steady clock moved on by as much.
struct PingForm : DispatchForm {
    PingForm() {
        Flow().SetScreenMode(AnimationController::kGame);
        System::SetSteadyClock(&TestClock);
        Sysutils::SetLocalClock([](int& y, int& mo, int& d, int& h, int& mi, int& s, int& ms) {
            y = 2026, mo = 3, d = 2, h = 0, mi = 0, s = 0, ms = 50;
        });
        StatusController& status = *Panels().status;
        status.pingStart = Sysutils::EncodeDate(2026, 3, 1) + Sysutils::EncodeTime(23, 59, 59, 950);
        status.pingStartSteady = 7'000'000'000LL;
        clockNs = status.pingStartSteady + 100'000'000LL;
    }
    ~PingForm() {
        System::SetSteadyClock(nullptr);
        Sysutils::SetLocalClock(nullptr);
    }
    ChatController& Chat() { return *Panels().chat; }
    StatController& Stat() { return *Flow().stat; }
};

TEST(PingReplies, TheWindowsPingGoesToItAndAnyOtherAnswersThePingCommand) {
    struct Row {
        const char* name;
        std::string payload;
        bool ownLine;
    };
    const Row rows[] = {
        {"the window's id", N2(7), false},
        {"the command's id", N2(2), true},
        {"one byte", "\x05", true},
        {"three bytes", N2(7) + "x", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PingForm f;
        f.Stat().pingId = 7;
        f.Stat().pingPending = 1;
        f.Stat().pingStart = clockNs - 40'000'000LL;
        f.Send(35, 241, r.payload);
        ASSERT_EQ(f.Chat().added.size(), r.ownLine ? 1u : 0u);
        EXPECT_EQ(f.Stat().roundTrip, r.ownLine ? -1 : 40);
        if (!r.ownLine) continue;
        const ChatController::AddedLine& line = f.Chat().added.front();
        EXPECT_EQ(line.tab, ChatController::kLocalTab);
        EXPECT_EQ(line.icon, 7);
        EXPECT_EQ(line.sender.str(), "Ping");
        // Mended: by the milliseconds of the day, this ping came out negative.
        EXPECT_EQ(line.text.str(), "The server answered in 100  ms.") << "a ping across midnight";
        EXPECT_TRUE(line.quiet);
    }
}

}  // namespace
