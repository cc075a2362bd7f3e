// The inn keeper's window, the law office and the report window: their
// menus and pages, the sleep request's cooldown, the citizenship questions
// and what their boxes send, and which of them gives way to which.

#include "windows/InnController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "dispatch/PacketProcessor.h"
#include "tests/support/ShopForm.h"
#include "windows/LawController.h"
#include "windows/ReportController.h"

namespace {

using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::ShopForm;

// Three different values, so fields in the wrong order would show in a payload. 412 does not fit
// in one byte.
constexpr int kInnDialog = 412, kSession = 77, kLawDialog = 95;

// Drives the three windows as a player and the server would: packets go in through the dispatcher,
// presses land at offsets from a window's corner, and the requests sent are read back as frames.
struct InnForm : ShopForm {
    InnForm() {
        // A fixed width per character, so that lines break where a test says.
        const auto width = [](const System::AnsiString& text) { return 6 * text.Length(); };
        // Set before a window is opened, so text added later is already measured at 6 pixels a
        // character.
        Inn().window.measure = width;
        Law().window.measure = width;
        Report().window.measure = width;
    }
    InnController& Inn() { return *Flow().inn; }
    LawController& Law() { return *Flow().law; }
    ReportController& Report() { return *Flow().report; }
    // Plays a packet from the server. DispatchPacket takes the action before the family, the
    // reverse of this helper.
    void Send(int family, int action, const std::string& payload) {
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
    // The payload is the dialog, the citizen flag, the session and then three questions, with 0xFF
    // before each. The first "\xFF" stands in a literal of its own because a hex escape takes
    // every hex digit after it, and would swallow the F of "Founder?".
    void OpenInn(int citizen = 0) {
        Send(49, 13,
             N3(kInnDialog) + N1(static_cast<unsigned>(citizen)) + N2(kSession) + "\xFF" + "Founder?\xFF" +
                 "River?\xFF" + "Law?");
    }
    void OpenLaw() { Send(47, 13, N3(kLawDialog)); }
    // Menu row k, text line k, Back and Close of a window at (x, y).
    void PressMenuRow(const PagedTextWindow& w, int k) { Press(w.x + 120, w.y + 60 + 37 * k); }
    void PressLine(const PagedTextWindow& w, int k) { Press(w.x + 120, w.y + 50 + 16 * k); }
    void PressBack(const PagedTextWindow& w) { Press(w.x + 60, w.y + 260); }
    // The text goes in before the press, because the press on OK is what reads it. The box's
    // corner is read from the game at the time of the press.
    void PressInputOk(const char* typed) {
        form->Edits->SetText(GameController::kInputEdit, typed);
        Press(Game().inputBoxLeft + 60, Game().inputBoxTop + 110);
    }
};

TEST(InnController, MenuRowsLeadToTheirPagesAndBackComesHome) {
    struct Row {
        const char* name;
        std::vector<int> rows;  // menu rows pressed in turn from page 0
        int wantPage;
        std::vector<std::string> wantLines;  // the text page's lines
        int wantBack;                        // the page Back then shows
    };
    // Row 0 of the first menu leads to page 1, whose rows 0 and 1 lead to text pages 6 and 7. Back
    // climbs one level only: from 6 or 7 to page 1, and from page 1 to page 0. A menu page has no
    // text lines, hence the empty list.
    const Row rows[] = {
        {"information menu", {0}, 1, {}, 0},
        {"becoming a citizen", {0, 0}, 6, {"text 387", "", "text 391", "", "text 392", "", "text 393", ""}, 1},
        {"giving the citizenship up", {0, 1}, 7, {"text 389", "", "text 394", "", "text 395", ""}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InnForm s;
        s.OpenInn();
        ASSERT_EQ(s.Inn().open, 1);
        for (int row : r.rows) s.PressMenuRow(s.Inn().window, row);
        EXPECT_EQ(s.Inn().window.page, r.wantPage);
        EXPECT_EQ(s.Inn().window.text.lines, std::vector<System::AnsiString>(r.wantLines.begin(), r.wantLines.end()));
        s.PressBack(s.Inn().window);
        EXPECT_EQ(s.Inn().window.page, r.wantBack);
        EXPECT_EQ(s.Inn().window.LineCount(), 0) << "Back clears the text";
        EXPECT_EQ(s.Inn().open, 1);
    }
}

TEST(InnController, TheSleepRowAsksOnceUntilItsCooldownEnds) {
    InnForm s;
    s.OpenInn();
    // Sent hands over the frames gathered so far and empties the list, so this call drops whatever
    // opening the window sent.
    s.Sent();
    s.PressMenuRow(s.Inn().window, 1);
    s.PressMenuRow(s.Inn().window, 1);
    std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u) << "a second press within 20 steps is dropped";
    EXPECT_EQ(sent[0].family, 49);
    EXPECT_EQ(sent[0].action, 1);
    EXPECT_EQ(sent[0].payload, N2(kSession) + N2(kInnDialog));

    // Of the 20 steps, 19 pass here and the press is still dropped. The next Tick is the
    // twentieth.
    for (int k = 0; k < 19; ++k) s.Inn().Tick();
    s.PressMenuRow(s.Inn().window, 1);
    EXPECT_TRUE(s.Sent().empty()) << "one step of the cooldown is left";
    s.Inn().Tick();
    s.Inn().Close();
    s.OpenInn();  // the cooldown outlives the close; Open starts it afresh
    s.PressMenuRow(s.Inn().window, 1);
    EXPECT_EQ(s.Sent().size(), 1u);
}

TEST(InnController, ThreeAnswersSendOneRequestAndAnEmptyOneEndsTheQuestions) {
    struct Row {
        const char* name;
        std::vector<const char*> typed;
        std::vector<std::string> wantTitles;  // the box's title before each answer
        bool wantSent;
    };
    // The session is asked one box at a time. Each title is the question from the open packet with
    // its number in front, and a non-empty answer brings the next box. With "Aldric" and then an
    // empty text, the third question is not asked and the first answer is thrown away.
    const Row rows[] = {
        {"three answers", {"Aldric", "Morrow", "Clerk"}, {"1. Founder?", "2. River?", "3. Law?"}, true},
        {"an empty second answer", {"Aldric", ""}, {"1. Founder?", "2. River?"}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InnForm s;
        s.OpenInn();
        s.PressMenuRow(s.Inn().window, 0);
        s.PressMenuRow(s.Inn().window, 0);
        s.Sent();
        s.PressLine(s.Inn().window, 0);  // no `*` line: row 0 is the marked one
        // The box has to be open again before each answer, so a question that fails to follow
        // stops the test here.
        for (std::size_t k = 0; k < r.typed.size(); ++k) {
            ASSERT_EQ(s.Game().inputBoxOpen, 1);
            EXPECT_EQ(s.Game().inputAction, InnController::kCitizenshipInput);
            EXPECT_EQ(s.Game().inputPrompt.str(), r.wantTitles[k]);
            s.PressInputOk(r.typed[k]);
        }
        EXPECT_EQ(s.Game().inputBoxOpen, 0);
        const std::vector<Frame> sent = s.Sent();
        if (!r.wantSent) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, 3);
        // Every field is parted by 0xFF, with none after the last answer. The literals are split
        // after each "\xFF" because the A of "Aldric" and the C of "Clerk" are hex digits too.
        EXPECT_EQ(sent[0].payload,
                  N2(kSession) + "\xFF" + N2(kInnDialog) + "\xFF" + "Aldric\xFF" + "Morrow\xFF" + "Clerk");
    }
}

TEST(InnController, ACitizenGetsABoxAndGivingUpSendsAndShowsTheFirstPage) {
    {
        InnForm s;
        // The citizen flag does not change the menus: page 6 is reached as before, and only its
        // marked line behaves differently.
        s.OpenInn(1);
        s.PressMenuRow(s.Inn().window, 0);
        s.PressMenuRow(s.Inn().window, 0);
        s.PressLine(s.Inn().window, 0);
        EXPECT_EQ(s.Game().inputBoxOpen, 0) << "no questions for a citizen";
        EXPECT_EQ(s.Game().messageBoxOpen, 1);
        EXPECT_EQ(s.Game().messageText.str(), "text 404");
    }
    {
        InnForm s;
        s.OpenInn();
        s.PressMenuRow(s.Inn().window, 0);
        s.PressMenuRow(s.Inn().window, 1);
        s.Sent();
        s.PressLine(s.Inn().window, 0);
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, 4);
        // Giving up carries the dialog alone, without the session that the sleep and citizenship
        // requests put first. It is sent at once, with no box in between.
        EXPECT_EQ(sent[0].payload, N2(kInnDialog));
        EXPECT_EQ(s.Inn().window.page, PagedTextWindow::kFirstMenu);
    }
}

TEST(InnController, TheInnClosesTheLawOfficeButNotTheOtherWayRound) {
    InnForm s;
    s.OpenLaw();
    s.OpenInn();
    EXPECT_EQ(s.Law().open, 0);
    // The law office is opened a second time while the inn is still open, so both orders are
    // covered by one form.
    s.OpenLaw();
    EXPECT_EQ(s.Inn().open, 1);
    EXPECT_EQ(s.Law().open, 1);
}

TEST(LawController, TheMarkedRowsAskForANameAndALongOneIsSent) {
    struct Row {
        const char* name;
        int menuRow;  // on page 1
        const char* typed;
        int wantOption;  // 0: nothing sent
    };
    // The two services differ in the page they show, the prompt and the option number sent. The
    // rows show that three letters are too few and seven are enough; they do not fix the limit in
    // between.
    const Row rows[] = {
        {"first service", 0, "Brannoc", 1},
        {"second service", 1, "Brannoc", 2},
        {"a name of three letters", 0, "Bob", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InnForm s;
        s.OpenLaw();
        s.PressMenuRow(s.Law().window, 0);
        s.PressMenuRow(s.Law().window, r.menuRow);
        EXPECT_EQ(s.Law().window.page, r.menuRow == 0 ? 6 : 7);
        s.PressLine(s.Law().window, 0);
        ASSERT_EQ(s.Game().inputBoxOpen, 1);
        EXPECT_EQ(s.Game().inputPrompt.str(), r.menuRow == 0 ? "text 333" : "text 334");
        // Empties the list so that only frames caused by OK are counted.
        s.Sent();
        s.PressInputOk(r.typed);
        EXPECT_EQ(s.Game().inputBoxOpen, 0);
        const std::vector<Frame> sent = s.Sent();
        if (r.wantOption == 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].family, 47);
        EXPECT_EQ(sent[0].action, 1);
        // Only the leading option number and the presence of the name are checked, which leaves
        // the rest of the payload free to change.
        EXPECT_EQ(sent[0].payload.substr(0, 1), N1(static_cast<unsigned>(r.wantOption)));
        EXPECT_NE(sent[0].payload.find("Brannoc"), std::string::npos);
    }
}

TEST(LawController, TheWindowScrollsItsTextAndIsDraggedOnlyInsideTheMapView) {
    InnForm s;
    s.OpenLaw();
    LawController& law = s.Law();
    // Goes straight to a text page instead of through the menu, so the page holds just the lines
    // added here.
    law.window.page = PagedTextWindow::kFirstTextPage;
    // Thirteen lines are one more than the window shows: the top line can reach 1 and no further.
    // That single step takes the thumb to the end of its travel, at 152.
    for (int k = 0; k < 13; ++k) law.AddText("line", false);
    law.ScrollDown();
    EXPECT_EQ(law.GetTopLine(), 1);
    EXPECT_EQ(law.GetScrollThumbOffset(), 152);
    law.ScrollDown();
    EXPECT_EQ(law.GetTopLine(), 1) << "the last line is shown";

    s.Mouse().SetPosition(law.window.x + 5, law.window.y + 5);
    s.Mouse().HandleMouseDown(law.window.x + 5, law.window.y + 5, Mouser::kLeftButton);
    // The pointer goes far past the lower right limit, so the window stops at (346, 19) instead of
    // following it.
    law.MouseMove(600, 300);
    EXPECT_EQ(law.window.x, 346);
    EXPECT_EQ(law.window.y, 19);
    // Ends the drag before the close, so the reopened window is not still following the pointer.
    s.Mouse().HandleMouseUp();
    law.Close();
    s.OpenLaw();
    EXPECT_EQ(law.window.x, 346) << "a moved window reopens where it was left";
}

TEST(ReportController, ItsThreeMarkedRowsOpenTheLinkTheFormAndTheQuestionBox) {
    InnForm s;
    ReportController& report = s.Report();
    report.Open("Help");
    report.AddText("*Our pages", "", false);
    report.AddText("*Report a player", "", false);
    report.AddText("*Ask the staff", "", false);
    report.AddText("*A fourth link", "", false);
    // Each text takes one row here, so the row numbers match the order of adding. The fourth text
    // starts with `*` as well but gets no mark.
    EXPECT_EQ(report.window.text.markedRows, (std::vector<int>{0, 1, 2})) << "only three rows are marked";
    EXPECT_EQ(ReportController::Address().str(), "https://www.morvane.game/help");

    s.PressLine(report.window, 0);
    EXPECT_EQ(s.Game().inputFormOpen, 0);
    s.PressLine(report.window, 1);
    EXPECT_EQ(s.Game().inputFormOpen, 1);
    EXPECT_EQ(s.Game().formAction, ReportController::kReportForm);
    EXPECT_EQ(s.Game().inputFormRows, 2);
    s.Game().CloseInputForm();
    s.PressLine(report.window, 2);
    EXPECT_EQ(s.Game().inputBoxOpen, 1);
    EXPECT_EQ(s.Game().inputAction, ReportController::kQuestionInput);
    // Without this close the box from the third row would still be open, and the last check could
    // not tell whether the fourth row opened it.
    s.Game().CloseInputBox();
    s.PressLine(report.window, 3);
    EXPECT_EQ(s.Game().inputBoxOpen, 0) << "the fourth row is not marked";

    s.Press(report.window.x + 100, report.window.y + 260);
    EXPECT_EQ(report.open, 0);
}

}  // namespace
