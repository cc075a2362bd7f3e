/*
 * Drives the main loop pass by pass against a fake host that supplies the clock and the scripted
 * events. A pass runs due timers, hands events to the main form, then serves sockets, message
 * hooks and the idle step; it also presents a changed display and sleeps or waits. Tests script
 * events, run passes and then inspect logs, key state, pending events and what the host recorded.
 * The runtime objects are global, so they are reset around each test. Two tests call
 * Application.Run instead, and these script a close to make it return.
 */
#include "runtime/forms/MainLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/forms/TApplication.h"
#include "runtime/forms/TApplicationEvents.h"
#include "runtime/forms/TForm.h"
#include "runtime/forms/TMouse.h"
#include "runtime/legacy/Display.h"
#include "runtime/legacy/Hooks.h"
#include "runtime/legacy/Keyboard.h"
#include "runtime/legacy/LiveSocket.h"
#include "runtime/legacy/ResumeHook.h"
#include "runtime/legacy/Scheduler.h"
#include "tests/support/FakeHost.h"

namespace {

using morvane::host::Event;
using morvane::host::EventType;
using morvane::legacy::Display;
using morvane::legacy::Hooks;
using morvane::legacy::Keyboard;
using morvane::legacy::Scheduler;
using morvane::test::FakeHost;

// The two key codes have different readers: dik indexes the keyboard state, as in Down(30), while
// virtualKey is what OnKeyDown receives. The time is when the event happened, which can be earlier
// than the poll that delivers it.
Event Make(EventType type, uint64_t timeMs, int dik = 0, int virtualKey = 0) {
    Event e;
    e.type = type;
    e.timeMs = timeMs;
    e.dik = dik;
    e.virtualKey = virtualKey;
    return e;
}

Event Mouse(EventType type, uint64_t timeMs, int x, int y) {
    Event e = Make(type, timeMs);
    e.x = x;
    e.y = y;
    return e;
}

// Hooks and handlers set by a test refer to its locals, so they have to go before another test
// runs a pass. The application's handlers are cleared ahead of SetActiveState so that a change of
// state finds none of them to call.
void ResetRuntime() {
    Scheduler::Instance().Reset();
    Display::Instance().Reset();
    Keyboard::Instance().Reset();
    Hooks::Instance().Reset();
    morvane::legacy::SetResumeHook(nullptr);
    Forms::TApplication& app = Forms::Application;
    app.OnIdle = nullptr;
    app.OnActivate = app.OnDeactivate = app.OnMinimize = app.OnRestore = nullptr;
    app.OnException = nullptr;
    app.MainForm = nullptr;
    app.Terminated = false;
    app.SetActiveState(true);
    app.SetTitle("");
}

// Constructing one is enough to have the loop serve it; the tests do no registering. The log
// belongs to the test and must outlive the socket.
class RecordingSocket : public morvane::legacy::LiveSocket {
public:
    explicit RecordingSocket(std::vector<std::string>& log) : log_(log) {}
    void DispatchPending() override { log_.push_back("socket"); }

private:
    std::vector<std::string>& log_;
};

class FakeResume : public morvane::legacy::ResumeHook {
public:
    bool Reconnecting() const override { return reconnecting; }
    void RunPass() override { ++passes; }
    bool reconnecting = false;
    int passes = 0;
};

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRuntime();
        loop = std::make_unique<Forms::MainLoop>(Forms::Application);
        form = new Forms::TForm(&Forms::Application);
        form->SetBorderStyle(Forms::bsNone);
        form->SetWidth(640);
        form->SetHeight(480);
        Forms::Application.FormLoaded(form);
    }
    void TearDown() override {
        // Finish comes first, while MainForm still points at the form; ResetRuntime clears that
        // pointer.
        loop->Finish();
        ResetRuntime();
    }

    // A 6 ms multimedia timer that records whether key 30 was down at each tick.
    void StartLogicTimer() {
        Scheduler::Instance().Add(Scheduler::Kind::Multimedia, 6,
                                  [this] { seenDown.push_back(Keyboard::Instance().Down(30)); });
        loop->RunPass();  // first seen at 0: the first tick is due at 6
    }

    // Starts a table row from a fresh application, form and clock.
    void Fresh() {
        // The fake host is not rebuilt, so its clock must be set back by hand, and the calls it
        // has recorded carry over from row to row.
        TearDown();
        SetUp();
        host.SetNow(0);
        seenDown.clear();
    }

    void PassesUntilNothingPending() {
        // Nothing here sets the clock: it moves on as the loop runs, which brings the tick that
        // held events wait for. The limit of 20 turns an endless hold into a failed check instead
        // of a hang.
        for (int i = 0; i < 20 && !loop->Pending().empty(); ++i) loop->RunPass();
    }

    FakeHost host;
    std::unique_ptr<Forms::MainLoop> loop;
    Forms::TForm* form = nullptr;
    std::vector<bool> seenDown;
};

TEST_F(MainLoopTest, OnePassRunsItsStepsInOrder) {
    std::vector<std::string> log;
    Scheduler::Instance().Add(Scheduler::Kind::Window, 10, [&] { log.push_back("timer"); });
    loop->RunPass();  // the timer is first seen: due at 15.625
    form->OnMouseMove = [&](System::TObject*, Classes::TShiftState, int, int) { log.push_back("move"); };
    RecordingSocket socket(log);
    Hooks::Instance().AddMessageHook([&] { log.push_back("message"); });
    FakeResume resume;
    morvane::legacy::SetResumeHook(&resume);
    Hooks::Instance().AddIdleHooks([&] { log.push_back("before idle"); }, [&] { log.push_back("after idle"); });
    Forms::Application.OnIdle = [&](System::TObject*, bool&) { log.push_back("idle"); };
    // A new primary buffer counts as a change, so the next pass presents once. The earlier pass
    // had no buffer to show.
    Display::Instance().SetPrimary(std::make_shared<morvane::gfx::PixelBuffer>(640, 480, morvane::gfx::kFormatXrgb32),
                                   false);

    // At 20 the timer due at 15.625 and the move stamped 18 are both waiting, so the log shows
    // that timers run before input.
    host.SetNow(20);
    host.Script(Mouse(EventType::MouseMove, 18, 5, 6));
    loop->RunPass();

    EXPECT_EQ(log,
              (std::vector<std::string>{"timer", "move", "socket", "message", "before idle", "idle", "after idle"}));
    // The hook was set after the first pass and so counts one, even with no reconnection under
    // way. The pass and sleep counts below take in both passes.
    EXPECT_EQ(resume.passes, 1);
    EXPECT_EQ(host.Presents(), 1);
    EXPECT_EQ(host.Timing().passes, 2u);
    EXPECT_EQ(host.Sleeps(), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(Controls::TMouse::GetCursorPos(), (Windows::TPoint{5, 6}));
}

TEST_F(MainLoopTest, ASocketClosedByAnotherIsNotCalledAfterItsEnd) {
    std::vector<std::string> log;
    auto second = std::make_unique<RecordingSocket>(log);
    // Destroys the other socket from inside its own dispatch, through the owning unique_ptr, so
    // the test can see that it happened.
    struct Closer : morvane::legacy::LiveSocket {
        std::unique_ptr<RecordingSocket>* victim;
        void DispatchPending() override { victim->reset(); }
    };
    Closer closer;
    closer.victim = &second;
    // The closer was made after `second`, so move `second` behind it.
    second = std::make_unique<RecordingSocket>(log);
    // Sockets are served in the order they were made, so the closer goes first and the loop has to
    // notice that the next one is gone. The other way round, the log would hold an entry.
    loop->RunPass();
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(MainLoopTest, KeyPressedAndReleasedInOnePollIsSeenDownByATick) {
    struct Row {
        const char* name;
        uint64_t pollAt;
        size_t pendingAfterFirstPass;
    };
    // The press is stamped 7, after the tick at 6, so the next tick must see the key down before
    // the release is applied. At 13 that tick is due and runs between the two events, leaving
    // nothing pending. At 10 it is not, so the release stays behind as the one pending event.
    const Row rows[] = {
        {"next tick already due: fired early in the same pass", 13, 0},
        {"next tick not due yet: the release waits for a later pass", 10, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        StartLogicTimer();
        host.SetNow(row.pollAt);
        host.Script(Make(EventType::KeyDown, 7, 30, 'A'));
        host.Script(Make(EventType::KeyUp, 7, 30, 'A'));
        loop->RunPass();
        EXPECT_EQ(loop->Pending().size(), row.pendingAfterFirstPass);
        PassesUntilNothingPending();
        EXPECT_TRUE(loop->Pending().empty());
        EXPECT_FALSE(Keyboard::Instance().Down(30));
        // The tick at 6 ran before the press; a later one saw the key down.
        ASSERT_GE(seenDown.size(), 2u);
        EXPECT_FALSE(seenDown[0]);
        EXPECT_TRUE(seenDown[1]);
    }
}

TEST_F(MainLoopTest, WithoutAMultimediaTimerKeysAreNeverHeld) {
    int keyDowns = 0;
    form->OnKeyDown = [&](System::TObject*, uint16_t& key, Classes::TShiftState) {
        EXPECT_EQ(key, 'A');
        ++keyDowns;
    };
    // No multimedia timer samples the key state, so down, up and down can all be applied in one
    // pass. The handler hears both presses, and the last event leaves the key down.
    host.Script(Make(EventType::KeyDown, 0, 30, 'A'));
    host.Script(Make(EventType::KeyUp, 0, 30, 'A'));
    host.Script(Make(EventType::KeyDown, 0, 30, 'A'));
    loop->RunPass();
    EXPECT_TRUE(loop->Pending().empty());
    EXPECT_EQ(keyDowns, 2);
    EXPECT_TRUE(Keyboard::Instance().Down(30));
}

TEST_F(MainLoopTest, ModifiersDoNotHoldTheNextKeyButASingleHeldKeyDoes) {
    StartLogicTimer();
    host.SetNow(10);
    host.Script(Make(EventType::KeyDown, 7, 42));       // left Shift
    host.Script(Make(EventType::KeyDown, 7, 30, 'A'));  // not held for Shift
    host.Script(Make(EventType::KeyDown, 7, 48, 'B'));  // waits: A left one key held
    // Shift holds nothing back, so A follows at once. A is an ordinary key that no tick has seen
    // yet, so B stops there; the later passes bring the tick and let it through.
    loop->RunPass();
    EXPECT_TRUE(Keyboard::Instance().Down(42));
    EXPECT_TRUE(Keyboard::Instance().Down(30));
    EXPECT_FALSE(Keyboard::Instance().Down(48));
    ASSERT_EQ(loop->Pending().size(), 1u);
    EXPECT_EQ(loop->Pending()[0].dik, 48);
    PassesUntilNothingPending();
    EXPECT_TRUE(Keyboard::Instance().Down(48));
}

TEST_F(MainLoopTest, DuringAReconnectionThePlayersInputIsDroppedButNotTheWindows) {
    FakeResume resume;
    resume.reconnecting = true;
    morvane::legacy::SetResumeHook(&resume);
    Keyboard::Instance().Apply(Make(EventType::KeyDown, 0, 30));
    Keyboard::Instance().Apply(Make(EventType::KeyDown, 32));
    std::vector<std::string> log;
    form->OnKeyDown = [&](System::TObject*, uint16_t&, Classes::TShiftState) { log.push_back("key"); };
    form->OnMouseDown = [&](System::TObject*, Controls::TMouseButton, Classes::TShiftState, int, int) {
        log.push_back("click");
    };
    form->OnMouseMove = [&](System::TObject*, Classes::TShiftState, int, int) { log.push_back("move"); };
    form->OnMouseWheelUp = [&](System::TObject*, Classes::TShiftState, Windows::TPoint&, bool&) {
        log.push_back("wheel");
    };
    // Activation is heard through an events component and minimising through the application's own
    // handlers, so both routes must stay open during a reconnection.
    Appevnts::TApplicationEvents events(nullptr);
    events.OnDeactivate = [&](System::TObject*) { log.push_back("deactivate"); };
    events.OnActivate = [&](System::TObject*) { log.push_back("activate"); };
    Forms::Application.OnMinimize = [&](System::TObject*) { log.push_back("minimize"); };
    Forms::Application.OnRestore = [&](System::TObject*) { log.push_back("restore"); };
    Event wheel = Mouse(EventType::Wheel, 0, 3, 3);
    wheel.wheel = 1;
    host.Script(Make(EventType::KeyUp, 0, 30, 'A'));
    host.Script(Make(EventType::KeyDown, 0, 31, 'S'));
    host.Script(Mouse(EventType::MouseMove, 0, 1, 1));
    host.Script(Mouse(EventType::MouseDown, 0, 1, 1));
    host.Script(wheel);
    host.Script(Make(EventType::Deactivate, 0));
    host.Script(Make(EventType::Minimize, 0));
    host.Script(Make(EventType::Restore, 0));
    host.Script(Make(EventType::Activate, 0));
    loop->RunPass();
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "minimize", "restore", "activate"}));
    EXPECT_FALSE(Keyboard::Instance().Down(30)) << "released";
    EXPECT_FALSE(Keyboard::Instance().Down(31)) << "the press was dropped";
    EXPECT_FALSE(Keyboard::Instance().Down(32)) << "the lost focus let go of every key";
    EXPECT_TRUE(Forms::Application.GetActive());
}

TEST(ApplicationRun, TheWindowClosesDuringAReconnection) {
    ResetRuntime();
    FakeHost host;
    // A loop that never sees the close would run on for good; the hook
    // gives up after a while so that the test fails instead.
    struct Resume : morvane::legacy::ResumeHook {
        bool Reconnecting() const override { return true; }
        void RunPass() override {
            // Terminate makes Run return, and gaveUp tells that exit from a real close.
            if (++passes == 10000) {
                gaveUp = true;
                Forms::Application.Terminate();
            }
        }
        int passes = 0;
        bool gaveUp = false;
    } resume;
    morvane::legacy::SetResumeHook(&resume);
    auto* form = new Forms::TForm(&Forms::Application);
    int closes = 0;
    form->OnClose = [&](System::TObject*, Forms::TCloseAction&) { ++closes; };
    Forms::Application.FormLoaded(form);
    // The press at 10 is input to be dropped, while the close at 30 still has to get through to
    // the form.
    host.Script(Mouse(EventType::MouseDown, 10, 5, 5));
    host.Script(Make(EventType::Close, 30));
    Forms::Application.Run();
    EXPECT_FALSE(resume.gaveUp);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Forms::Application.MainForm, nullptr) << "the loop ended and destroyed the form";
    // The resume hook still points at a local of this test, so it has to be cleared before
    // returning.
    ResetRuntime();
}

TEST_F(MainLoopTest, AFrameworkExceptionEndsOnlyItsHandler) {
    std::vector<std::string> got;
    Appevnts::TApplicationEvents events(nullptr);
    events.OnException = [&](System::TObject* sender, Sysutils::Exception* e) {
        EXPECT_EQ(sender, &Forms::Application);
        got.push_back(e->Message.str());
    };
    int moves = 0, hooks = 0;
    form->OnKeyDown = [](System::TObject*, uint16_t&, Classes::TShiftState) {
        throw Sysutils::Exception("key failed");
    };
    form->OnMouseDown = [](System::TObject*, Controls::TMouseButton, Classes::TShiftState, int, int) {
        throw Sysutils::EConvertError("click failed");
    };
    form->OnMouseMove = [&](System::TObject*, Classes::TShiftState, int, int) { ++moves; };
    Hooks::Instance().AddMouseButtonHook([&] { ++hooks; });
    // All four events arrive in one poll. A handler that throws ends only its own event, so both
    // moves are counted, one after each failure.
    host.Script(Make(EventType::KeyDown, 0, 30, 'A'));
    host.Script(Mouse(EventType::MouseMove, 0, 1, 1));
    host.Script(Mouse(EventType::MouseDown, 0, 1, 1));
    host.Script(Mouse(EventType::MouseMove, 0, 2, 2));
    loop->RunPass();
    EXPECT_EQ(got, (std::vector<std::string>{"key failed", "click failed"}));
    EXPECT_EQ(moves, 2) << "the events after a failed handler are still delivered";
    EXPECT_EQ(hooks, 0) << "a failed press skips its mouse-button hooks";
    EXPECT_TRUE(Keyboard::Instance().Down(30)) << "the key state changed before the handler ran";
}

TEST_F(MainLoopTest, AnyOtherExceptionIsReportedAndLeavesTheLoop) {
    form->OnKeyDown = [](System::TObject*, uint16_t&, Classes::TShiftState) {
        throw std::runtime_error("disk on fire");
    };
    host.Script(Make(EventType::KeyDown, 0, 30, 'A'));
    // The capture has to start before the pass, because the report is written before the exception
    // reaches the test. A runtime_error is not a framework exception, so OnException does not
    // absorb it.
    testing::internal::CaptureStderr();
    EXPECT_THROW(loop->RunPass(), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "morvane: uncaught disk on fire\n");
}

TEST_F(MainLoopTest, CloseEndsTheLoopUnlessTheFormRefuses) {
    struct Row {
        const char* name;
        Forms::TCloseAction action;
        bool terminated;
    };
    // The action starts as caHide, so a handler that leaves it alone lets the close through. Of
    // these three only caNone keeps the application running; the move scripted after the close is
    // then delivered and the pass ends in its usual sleep.
    const Row rows[] = {
        {"refused with caNone", Forms::caNone, false},
        {"hide", Forms::caHide, true},
        {"free", Forms::caFree, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        const size_t sleeps = host.Sleeps().size();
        int moves = 0;
        form->OnClose = [&](System::TObject* sender, Forms::TCloseAction& action) {
            EXPECT_EQ(sender, form);
            EXPECT_EQ(action, Forms::caHide);
            action = row.action;
        };
        form->OnMouseMove = [&](System::TObject*, Classes::TShiftState, int, int) { ++moves; };
        host.Script(Make(EventType::Close, 0));
        host.Script(Mouse(EventType::MouseMove, 0, 1, 1));
        loop->RunPass();
        EXPECT_EQ(Forms::Application.Terminated, row.terminated);
        EXPECT_EQ(moves, row.terminated ? 0 : 1) << "the pass ends at the close";
        EXPECT_EQ(host.Sleeps().size() - sleeps, row.terminated ? 0u : 1u);
    }
}

TEST_F(MainLoopTest, PresentsTheFormsClientAreaOfAChangedDisplay) {
    auto primary = std::make_shared<morvane::gfx::PixelBuffer>(640, 500, morvane::gfx::kFormatXrgb32);
    // A bordered form 500 high has a 20-pixel caption, so its client area is rows 20 to 500 of the
    // buffer. The rectangle checked below holds edges, not a size: 500 - 20 = 480 rows.
    form->SetBorderStyle(Forms::bsSizeable);
    form->SetHeight(500);
    Display::Instance().SetPrimary(primary, false);
    loop->RunPass();
    EXPECT_EQ(host.Presents(), 1);
    EXPECT_EQ(host.LastRect(), (morvane::gfx::Rect{0, 20, 640, 500}));
    loop->RunPass();
    EXPECT_EQ(host.Presents(), 1) << "nothing changed";
    // Setting the same buffer again still counts as a change, and full screen drops the caption
    // offset.
    Display::Instance().SetPrimary(primary, true);
    loop->RunPass();
    EXPECT_EQ(host.LastRect(), (morvane::gfx::Rect{0, 0, 640, 500})) << "full screen shows the whole buffer";
}

TEST_F(MainLoopTest, AHostThatWakesForMessagesWaitsUntilTheNextTimer) {
    host.SetWakesForMessages(true);
    const uint32_t id = Scheduler::Instance().Add(Scheduler::Kind::Window, 10, {});
    // The wait is rounded up to 16, since one of 15 would end before the timer is due.
    loop->RunPass();  // at 0: due at 15.625
    Scheduler::Instance().Remove(id);
    loop->RunPass();  // nothing due: the longest wait
    EXPECT_EQ(host.Waits(), (std::vector<uint32_t>{16, 100}));
    EXPECT_TRUE(host.Sleeps().empty());
}

TEST(ApplicationRun, ShowsRunsAndDestroysTheMainForm) {
    ResetRuntime();
    FakeHost host;
    // Reports its destruction through a reference to a flag that outlives it, which shows that the
    // form's components went with the form.
    struct Probe : Classes::TComponent {
        explicit Probe(bool& gone) : TComponent(nullptr), gone_(gone) {}
        ~Probe() override { gone_ = true; }
        bool& gone_;
    };
    bool componentGone = false;
    std::vector<std::string> log;
    auto* form = new Forms::TForm(&Forms::Application);
    form->InsertComponent(new Probe(componentGone));
    form->OnShow = [&](System::TObject*) { log.push_back("show"); };
    form->OnDestroy = [&](System::TObject* sender) {
        EXPECT_EQ(sender, form);
        EXPECT_EQ(Forms::Application.MainForm, nullptr);
        log.push_back("destroy");
    };
    Forms::Application.FormLoaded(form);
    // Nothing in the test sets the clock, so the loop itself has to carry it to 30 before the
    // close arrives. The check on NowMs confirms that Run did not return early.
    host.Script(Make(EventType::Close, 30));
    Forms::Application.Run();
    EXPECT_EQ(log, (std::vector<std::string>{"show", "destroy"}));
    EXPECT_TRUE(componentGone);
    EXPECT_GE(host.NowMs(), 30u);
    ResetRuntime();
}

}  // namespace
