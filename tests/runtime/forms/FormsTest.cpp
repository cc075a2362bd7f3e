/*
 * Drives forms, timers, the screen, the mouse, exception routing and message dialogs without a
 * real window system. A fake host stands in for the platform: it answers dialogs and keeps the
 * boxes shown for the tests to inspect. The application and the scheduler are global and outlive a
 * test, so the fixture resets them around each one. Timers take their time from the numbers passed
 * to RunDue, not from a clock.
 */
#include "runtime/forms/TForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/forms/MessageDlg.h"
#include "runtime/forms/TApplication.h"
#include "runtime/forms/TApplicationEvents.h"
#include "runtime/forms/TMouse.h"
#include "runtime/forms/TScreen.h"
#include "runtime/forms/TTimer.h"
#include "runtime/legacy/Scheduler.h"
#include "tests/support/FakeHost.h"

namespace {

using morvane::legacy::Scheduler;
using morvane::test::FakeHost;

class FormsTest : public ::testing::Test {
protected:
    // A handler left by another test could refer to locals that are gone. The title is set because
    // message boxes show it and are checked for it.
    void SetUp() override {
        Scheduler::Instance().Reset();
        auto& app = Forms::Application;
        app.MainForm = nullptr;
        app.Terminated = false;
        app.OnException = nullptr;
        app.SetTitle("Tavrin");
    }
    void TearDown() override {
        // Two tests register a form that is a local of the test body, so by now the pointer refers
        // to an object that is gone.
        Forms::Application.MainForm = nullptr;
        Forms::Application.Terminated = false;
        Scheduler::Instance().Reset();
    }
    FakeHost host;
};

TEST_F(FormsTest, GeometryOnTheEmulatedScreen) {
    Forms::TForm form(nullptr);
    form.Width = 300;
    form.Height = 200;
    form.Position = Forms::poScreenCenter;
    // On the 640 by 500 screen, left is (640 - 300) / 2 = 170 and top is (500 - 200) / 2 = 150.
    // Adding the size gives the other two edges, 470 and 350.
    EXPECT_EQ(form.GetBoundsRect(), (Windows::TRect{170, 150, 470, 350}));
    form.Width = 400;
    // Centring stays in force when the size changes: (640 - 400) / 2 = 120.
    EXPECT_EQ(form.Left, 120);
    form.SetClientHeight(480);  // bordered: a 20-pixel caption on top
    EXPECT_EQ(form.Height, 500);
    EXPECT_EQ(form.ClientHeight, 480);
    EXPECT_EQ(form.Top, 0);
    form.BorderStyle = Forms::bsNone;
    form.ClientHeight = 480;
    EXPECT_EQ(form.Height, 480);
    EXPECT_EQ(form.GetClientHeight(), 480);
    form.Width = 705;  // wider than the screen: truncated towards zero
    // (640 - 705) / 2 is -32.5, and rounding down would give -33.
    EXPECT_EQ(form.Left, -32);
    // Right and bottom lie just past the form, so the width is 11 - 1 = 10 and the height 22 - 2 =
    // 20. The explicit place also replaces the centring.
    form.BoundsRect = Windows::TRect{1, 2, 11, 22};
    EXPECT_EQ(form.Left + form.Top + form.Width + form.Height, 1 + 2 + 10 + 20);
}

TEST_F(FormsTest, ScreenAndMouseAreEmulated) {
    EXPECT_EQ(Forms::Screen.GetWidth(), 640);
    EXPECT_EQ(Forms::Screen.GetHeight(), 500);
    Forms::Screen.Cursor = 5;
    EXPECT_EQ(Forms::Screen.Cursor, 5);
    EXPECT_EQ(SetCursorPos(300, 250), 1);
    EXPECT_EQ(Windows::TPoint(Controls::Mouse.CursorPos), (Windows::TPoint{300, 250}));
    Controls::Mouse.CursorPos = Windows::TPoint{1, 2};
    EXPECT_EQ(Controls::TMouse::GetCursorPos(), (Windows::TPoint{1, 2}));
}

TEST_F(FormsTest, ComponentsAreDestroyedLastFirstAndOnlyOnce) {
    std::vector<int> order;
    // Logs its number before calling into the form, so 3 comes ahead of 2 and 1 although those die
    // inside the destructor of 3. The form has to take a component off its list before deleting
    // it, or this nested call would delete the same one twice.
    struct Probe : Classes::TComponent {
        Probe(std::vector<int>& order, int n) : TComponent(nullptr), order_(order), n_(n) {}
        ~Probe() override {
            order_.push_back(n_);
            // A component that tears down a sibling of its own accord.
            if (sibling) sibling->DestroyComponents();
        }
        std::vector<int>& order_;
        int n_;
        Forms::TForm* sibling = nullptr;
    };
    {
        Forms::TForm form(nullptr);
        form.InsertComponent(new Probe(order, 1));
        form.InsertComponent(new Probe(order, 2));
        auto* third = new Probe(order, 3);
        third->sibling = &form;
        form.InsertComponent(third);
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

TEST_F(FormsTest, CloseAsksTheFormAndEndsOnlyTheMainForm) {
    Forms::TForm other(nullptr);
    Forms::TForm main(nullptr);
    // The first form handed to FormLoaded becomes the main form, so the other one can close
    // without ending the application.
    Forms::Application.FormLoaded(&main);
    int asked = 0;
    other.OnClose = [&](System::TObject*, Forms::TCloseAction&) { ++asked; };
    other.Close();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Forms::Application.Terminated);
    main.OnClose = [](System::TObject*, Forms::TCloseAction& action) { action = Forms::caNone; };
    main.Close();
    EXPECT_FALSE(Forms::Application.Terminated);
    main.OnClose = nullptr;
    main.Close();
    EXPECT_TRUE(Forms::Application.Terminated);
}

TEST_F(FormsTest, FormLoadedRunsCreateThenAfterCreateAndKeepsTheFirstMainForm) {
    std::vector<std::string> log;
    struct Loaded : Forms::TForm {
        explicit Loaded(std::vector<std::string>& log) : TForm(nullptr), log_(log) {}
        void MorvaneAfterCreate() override { log_.push_back("after create"); }
        std::vector<std::string>& log_;
    };
    Loaded first(log), second(log);
    // MainForm is still null while OnCreate runs, so a handler cannot rely on it. The second form
    // has no OnCreate and adds just one entry to the log.
    first.OnCreate = [&](System::TObject* sender) {
        EXPECT_EQ(sender, &first);
        EXPECT_EQ(Forms::Application.MainForm, nullptr);
        log.push_back("create");
    };
    Forms::Application.FormLoaded(&first);
    Forms::Application.FormLoaded(&second);
    EXPECT_EQ(log, (std::vector<std::string>{"create", "after create", "after create"}));
    EXPECT_EQ(Forms::Application.MainForm, &first);
}

TEST_F(FormsTest, TimerIsScheduledOnlyWhenItsSettingsChange) {
    auto& s = Scheduler::Instance();
    int fired = 0;
    Extctrls::TTimer timer(nullptr);
    timer.OnTimer = [&](System::TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++fired;
    };
    EXPECT_EQ(timer.SchedulerId(), 0u) << "defaults are never scheduled";
    timer.Enabled = true;
    EXPECT_EQ(timer.SchedulerId(), 0u) << "unchanged value";
    timer.Interval = 10;
    const uint32_t id = timer.SchedulerId();
    ASSERT_NE(id, 0u);
    // This first run only starts the timer. Its 10 ms are stretched to a tick of 1/64 second, so
    // it falls due at 15.625 and the run at 16 is the first to fire it.
    s.RunDue(0);
    EXPECT_EQ(s.Find(id)->period, 15.625) << "no multimedia timer";
    s.RunDue(16);
    EXPECT_EQ(fired, 1);
    // A multimedia entry makes the ticks finer, and the next RunDue applies that to the window
    // timer already running. The new period is 11 steps of 1000 / 1024 ms, the first multiple not
    // below 10.
    s.Add(Scheduler::Kind::Multimedia, 6, {});
    s.RunDue(32);
    EXPECT_EQ(s.Find(id)->period, 10.7421875) << "with a multimedia timer";
    // An interval of zero takes the timer out of the scheduler and clears its id. A later nonzero
    // interval schedules it again, so the id has to be read afresh.
    timer.Interval = 0;
    EXPECT_EQ(s.Find(id), nullptr);
    EXPECT_EQ(timer.SchedulerId(), 0u);
    timer.Interval = 20;
    const uint32_t again = timer.SchedulerId();
    {
        Extctrls::TTimer gone(nullptr);
        gone.Interval = 5;
        EXPECT_TRUE(s.Has(Scheduler::Kind::Window));
    }
    EXPECT_NE(s.Find(again), nullptr);
    EXPECT_EQ(s.Count(), 2u) << "the destroyed timer left the scheduler";
}

TEST_F(FormsTest, ExceptionsGoToTheEventComponentsFirst) {
    struct Row {
        const char* name;
        bool componentHandler;
        bool applicationHandler;
        const char* reached;
    };
    const Row rows[] = {
        {"component handler", true, true, "component"},
        {"application handler", false, true, "application"},
        {"shown", false, false, "shown"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string reached;
        // Both components exist in all rows, so one without a handler must be passed over, not
        // taken to have dealt with the exception.
        Appevnts::TApplicationEvents withHandler(nullptr), without(nullptr);
        if (row.componentHandler)
            withHandler.OnException = [&](System::TObject*, Sysutils::Exception*) { reached = "component"; };
        if (row.applicationHandler)
            Forms::Application.OnException = [&](System::TObject*, Sysutils::Exception*) { reached = "application"; };
        else
            Forms::Application.OnException = nullptr;
        Sysutils::Exception e("List index out of bounds (3)");
        // The host keeps its boxes from row to row, so only growth shows that this call opened
        // one. A box opened on top of a handler would overwrite its mark and fail the row.
        const size_t boxes = host.Boxes().size();
        Forms::HandleException(&Forms::Application, &e);
        if (host.Boxes().size() > boxes) {
            reached = "shown";
            EXPECT_EQ(host.Boxes().back().title, "Tavrin");
            EXPECT_EQ(host.Boxes().back().text, "List index out of bounds (3)");
        }
        EXPECT_EQ(reached, row.reached);
    }
    {
        // The destructor has to unregister the component, or the next exception would call a
        // handler in a dead object.
        Appevnts::TApplicationEvents gone(nullptr);
        gone.OnException = [](System::TObject*, Sysutils::Exception*) { ADD_FAILURE() << "destroyed"; };
    }
    Forms::Application.OnException = nullptr;
    Sysutils::Exception e("later");
    Forms::HandleException(&Forms::Application, &e);
    EXPECT_EQ(host.Boxes().back().text, "later");
}

TEST_F(FormsTest, MessageDialogButtonsDefaultsAndAnswers) {
    using namespace Dialogs;
    struct Row {
        const char* name;
        TMsgDlgButtons buttons;
        int answer;  // what the host answers; -2 for its default
        std::vector<std::string> captions;
        int defaultPosition;
        int escapePosition;
        int result;
    };
    // Captions come in the dialog's own order, and positions count within that list, with -1 for
    // no such button. The answer is a position too: in the second row 1 picks No, which returns 7.
    // In the fifth row 7 is past the end, so the default at position 1, Retry, gives 4.
    const Row rows[] = {
        {"yes and no, default taken", Button(mbYes) | Button(mbNo), -2, {"Yes", "No"}, 0, 1, 6},
        {"yes and no, escape", Button(mbNo) | Button(mbYes), 1, {"Yes", "No"}, 0, 1, 7},
        {"abort and ignore: neither default is there",
         Button(mbAbort) | Button(mbIgnore),
         -2,
         {"Abort", "Ignore"},
         0,
         -1,
         3},
        {"ok and cancel", Button(mbOK) | Button(mbCancel), 1, {"OK", "Cancel"}, 0, 1, 2},
        {"an answer outside the list gives the default",
         Button(mbRetry) | Button(mbCancel),
         7,
         {"Cancel", "Retry"},
         1,
         0,
         4},
        {"the last three",
         Button(mbAll) | Button(mbNoToAll) | Button(mbYesToAll),
         2,
         {"All", "No to All", "Yes to All"},
         0,
         -1,
         10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host.AnswerWith(row.answer);
        EXPECT_EQ(MessageDlg("Leave?", mtConfirmation, row.buttons, 0), row.result);
        const auto& box = host.Boxes().back();
        EXPECT_EQ(box.title, "Tavrin");
        EXPECT_EQ(box.text, "Leave?");
        EXPECT_EQ(box.buttons, row.captions);
        EXPECT_EQ(box.defaultButton, row.defaultPosition);
        EXPECT_EQ(box.escapeButton, row.escapePosition);
    }
    EXPECT_EQ(MessageDlg("Note", mtInformation, 0, 0), 2) << "no buttons: shown, answers 2";
    EXPECT_TRUE(host.Boxes().back().buttons.empty());
}

}  // namespace
