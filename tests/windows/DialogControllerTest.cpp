// The quest dialog: its pages and answer rows as the dialog reply fills
// them, the answer and accept requests, the quest list toggle, scrolling and
// the wrap of its lines.

#include "windows/DialogController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/QuestForm.h"

namespace {

using morvane::test::FF;
using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::QuestForm;

constexpr int kNpc = 7;
// Three different values, so that a payload with two fields exchanged cannot match the expected
// one.
constexpr int kA = 11, kB = 22, kSession = 33;

// The header's fields come back in another order in the requests: here kA, quest, session, kB; in
// LinkPayload session, kB, quest, kA. The title count is only a number and is not tied to the
// titles that follow, which lets a test send a count of 0.
std::string Header(int titles, int quest, int session = kSession) {
    return N1(static_cast<unsigned>(titles)) + N2(kA) + N2(static_cast<unsigned>(quest)) +
           N2(static_cast<unsigned>(session)) + N2(kB) + FF;
}
std::string Title(int quest, const std::string& name) { return N2(static_cast<unsigned>(quest)) + name + FF; }
// A page and a link are told apart by their leading number, 1 or 2; titles have none and rest on
// the header's count. FF ends each of these records.
std::string Page(const std::string& text) { return N2(1) + text + FF; }
std::string Link(int id, const std::string& text) { return N2(2) + N2(static_cast<unsigned>(id)) + text + FF; }

// One quest's dialog with the given pages and answers (link ids 40, 41, ...).
std::string Dialog(int quest, const std::vector<std::string>& pages, int answers) {
    // The order is part of the format: header, titles, then the page and link records.
    std::string out = Header(1, quest) + Title(quest, "The lost ring");
    for (const std::string& p : pages) out += Page(p);
    for (int k = 0; k < answers; ++k) out += Link(40 + k, "Answer " + std::to_string(k));
    return out;
}

// The closing 2 marks an answer, and the link id follows it. An accept request has the same four
// leading fields but ends in 1 and 0.
std::string LinkPayload(int quest, int link, int session = kSession) {
    return N2(static_cast<unsigned>(session)) + N2(kB) + N2(static_cast<unsigned>(quest)) + N2(kA) + N1(2) +
           N1(static_cast<unsigned>(link));
}

struct Opened : QuestForm {
    // The reply does not carry the NPC's index, so it is set on the dialog first; the request for
    // another quest has to send it back.
    explicit Opened(const std::string& reply) {
        Dialog().npcIndex = kNpc;
        Send(50, 34, reply);
    }
};

TEST(DialogController, AnAnswerRowSendsThatAnswersOwnLink) {
    struct Row {
        const char* name;
        std::string page;
        int answers;
        int pressedRow;  // visible row
        int wantLink;    // 0: nothing sent, the window stays
    };
    // The pressed row counts every shown line. "Hello there" takes row 0 and the spacer row 1, so
    // answers 0 to 2 are rows 2 to 4 with links 40 to 42. The two-line page moves the spacer to
    // row 2 and answer 0 to row 3, while its own * line stays at row 1 and must send nothing.
    const Row rows[] = {
        {"a one-line page: the spacer, then answer 0", "Hello there", 3, 2, 40},
        {"the last answer", "Hello there", 3, 4, 42},
        {"a page line of its own is no answer", "Hello there", 3, 0, 0},
        {"the spacer is no answer", "Hello there", 3, 1, 0},
        // The page's own link line takes no answer's row: answer 0 keeps its link.
        {"a * line in the page text", "Choose well\n*Or not at all", 2, 3, 40},
        {"the page's * line cannot be picked", "Choose well\n*Or not at all", 2, 1, 0},
        {"answer 1 after a * line", "Choose well\n*Or not at all", 2, 4, 41},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Opened s(Dialog(5, {r.page}, r.answers));
        ASSERT_EQ(s.Dialog().open, 1);
        // Sent() hands over the frames and empties the record, so this call discards what opening
        // produced and the next one sees only the press.
        s.Sent();
        s.PressDialogRow(r.pressedRow);
        const std::vector<Frame> sent = s.Sent();
        // A press that hits no answer has to leave the window open as well as send nothing; an
        // answer closes it.
        if (r.wantLink == 0) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(s.Dialog().open, 1);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].family, 50);
        EXPECT_EQ(sent[0].action, 2);
        EXPECT_EQ(sent[0].payload, LinkPayload(5, r.wantLink));
        EXPECT_EQ(s.Dialog().open, 0);
    }
}

// Both lists hold ten, and the surplus has to be dropped from the end. Quests 5 to 15 are offered
// and 14 is the last one kept; links 40 to 51 are offered and 49 is the last one kept.
TEST(DialogController, HoldsTenAnswersAndTenQuestsAndDropsTheRest) {
    std::string reply = Header(11, 5);
    for (int q = 0; q < 11; ++q) reply += Title(5 + q, "Quest " + std::to_string(q));
    reply += Page("Many words");
    for (int k = 0; k < 12; ++k) reply += Link(40 + k, "Answer " + std::to_string(k));
    Opened s(reply);
    DialogController& d = s.Dialog();
    ASSERT_EQ(d.open, 1);
    EXPECT_EQ(d.questList.Count(), 10);
    EXPECT_EQ(d.questIds[9], 14);
    EXPECT_EQ(d.answers.Count(), 10);
    EXPECT_EQ(d.textLines.Count(), 12) << "the page, the spacer and ten answers";
    // Down to the last answer, which sends the tenth link.
    for (int i = 0; i < 10; ++i) s.form->Mouser->HandleWheel(Mouser::kWheelDown);
    // Ten wheel steps are more than the text allows. Of twelve lines six are visible, so the top
    // line stops at 12 - 6 = 6 and the thumb stands at the end of its travel, 52.
    EXPECT_EQ(d.GetTopLine(), 6);
    EXPECT_EQ(d.GetScrollThumbOffset(), 52);
    s.Sent();
    s.PressDialogRow(5);
    const std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, LinkPayload(5, 49));
}

TEST(DialogController, ButtonsPageBackAndForthAndAcceptTheLastPage) {
    Opened s(Dialog(5, {"First page", "Second page"}, 2));
    DialogController& d = s.Dialog();
    EXPECT_EQ(d.leftState, DialogController::kFirstPageLeft);
    EXPECT_EQ(d.rightState, DialogController::kNextRight);
    EXPECT_EQ(d.textLines.Count(), 1) << "no answers before the last page";
    EXPECT_EQ(d.title.str(), "The lost ring");
    s.PressRight();
    EXPECT_EQ(d.pageIndex, 1);
    EXPECT_EQ(d.leftState, DialogController::kBackLeft);
    EXPECT_EQ(d.rightState, DialogController::kAcceptRight);
    EXPECT_EQ(d.textLines.Count(), 4);
    EXPECT_EQ(d.answerRows[0], 2);
    s.PressLeft();
    EXPECT_EQ(d.pageIndex, 0);
    EXPECT_EQ(d.answerRows[0], -1) << "going back takes the answers away";
    EXPECT_EQ(d.textLines.Count(), 1);
    s.PressRight();
    EXPECT_EQ(d.answerRows[1], 3) << "and forward brings them again";
    s.Sent();
    s.PressRight();
    const std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Accepting sends the same session and quest fields as an answer, then 1 and 0 in place of 2
    // and a link id.
    EXPECT_EQ(sent[0].payload, N2(kSession) + N2(kB) + N2(5) + N2(kA) + N1(1) + N1(0));
    EXPECT_EQ(d.open, 0);

    // A single page is both the first and the last: the right button accepts at once and the left
    // one closes, without a request.
    Opened one(Dialog(5, {"Only page"}, 1));
    EXPECT_EQ(one.Dialog().rightState, DialogController::kAcceptRight);
    one.Sent();
    one.PressLeft();
    EXPECT_EQ(one.Dialog().open, 0) << "the left button closes on the first page";
    EXPECT_TRUE(one.Sent().empty());
}

TEST(DialogController, TheQuestListAsksForAnotherQuestUnderTheCooldown) {
    // The quest ids 5, 6 and 8 leave a gap, so a request that sent a row's position or counted on
    // from the first id would not match.
    const std::string reply =
        Header(3, 5) + Title(5, "First") + Title(6, "Second") + Title(8, "Third") + Page("Words of the first quest");
    Opened s(reply);
    DialogController& d = s.Dialog();
    ASSERT_EQ(d.moreQuests, 1);
    s.PressToggle();
    ASSERT_EQ(d.mode, DialogController::kQuestListMode);
    EXPECT_EQ(d.ShownCount(), 3);
    s.Sent();
    // Row 0 is quest 5, the one the header names. Its words are already here, so the pick only
    // changes the mode and asks for nothing.
    s.PressDialogRow(0);
    EXPECT_EQ(d.mode, DialogController::kDialogMode) << "the current quest returns to its words";
    EXPECT_TRUE(s.Sent().empty());
    s.PressToggle();
    s.PressDialogRow(2);
    std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 50);
    EXPECT_EQ(sent[0].action, 10);
    EXPECT_EQ(sent[0].payload, N2(kNpc) + N2(8));
    // The list is still shown after a pick, so a second row can be pressed right away. Only the
    // cooldown holds this request back, and the pick is dropped, not kept for later: the same row
    // has to be pressed again after the ticks.
    s.PressDialogRow(1);
    EXPECT_TRUE(s.Sent().empty()) << "a second pick waits for the cooldown";
    // Tick() is what runs the cooldown down; kCooldown calls are enough for the next pick to be
    // sent.
    for (int i = 0; i < DialogController::kCooldown; ++i) d.Tick();
    s.PressDialogRow(1);
    EXPECT_EQ(s.Sent().size(), 1u);
    // In the list the right button must not act as the accept button, although the only page of
    // this dialog would make it one in dialog mode.
    s.PressRight();
    EXPECT_EQ(d.open, 0) << "the right button closes the list";
    EXPECT_TRUE(s.Sent().empty());

    Opened single(Dialog(5, {"Words"}, 0));
    EXPECT_EQ(single.Dialog().moreQuests, 0);
    single.PressToggle();
    EXPECT_EQ(single.Dialog().mode, DialogController::kDialogMode) << "no toggle for one quest";
}

TEST(DialogController, ArrowsAndTheHeldArrowScrollSevenLines) {
    Opened s(Dialog(5, {"1\n2\n3\n4\n5\n6\n7"}, 0));
    DialogController& d = s.Dialog();
    // Seven lines against six visible rows leave a single step of scrolling, so one press on the
    // lower arrow takes the thumb from the top to its end at 52.
    ASSERT_EQ(d.ShownCount(), 7);
    s.Press(d.x + 258, d.y + 135);
    EXPECT_EQ(d.GetTopLine(), 1);
    EXPECT_EQ(d.GetScrollThumbOffset(), 52);
    s.Press(d.x + 258, d.y + 50);
    EXPECT_EQ(d.GetTopLine(), 0);

    // Held down over nine lines: one line on the press, none for four
    // steps, then one a step to the end of the text.
    Opened held(Dialog(5, {"1\n2\n3\n4\n5\n6\n7\n8\n9"}, 0));
    DialogController& h = held.Dialog();
    held.form->Mouser->SetPosition(h.x + 258, h.y + 135);
    held.form->Mouser->HandleMouseDown(h.x + 258, h.y + 135, Mouser::kLeftButton);
    std::vector<int> tops;
    for (int i = 0; i < 7; ++i) {
        h.Tick();
        tops.push_back(h.GetTopLine());
    }
    // Nine lines with six visible allow a top line of at most 3. The press has moved to 1 by the
    // first sample, ticks 2 to 4 leave it there, ticks 5 and 6 step to 2 and 3, and tick 7 finds
    // the end and stays.
    EXPECT_EQ(tops, (std::vector<int>{1, 1, 1, 1, 2, 3, 3}));
    held.form->Mouser->HandleMouseUp();
}

TEST(DialogController, WrapCutsAtSpacesAndCutsAnOverWideWord) {
    // Five pixels a character: 40 characters fill a line.
    const DialogController::TextWidth width = [](const System::AnsiString& s) { return 5 * s.Length(); };
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> want;
    };
    const std::string forty(40, 'w');
    // With 200 pixels to a line, 30 letters, a space and 20 letters break after the space, at 31
    // characters or 155 pixels. The space stays at the end of the upper line, and in every row the
    // wanted lines joined together give back the text. Without a space to break at, 90 letters are
    // cut into 40, 40 and 10.
    const Row rows[] = {
        {"a text that fits", "short words", {"short words"}},
        {"exactly the width is one line", forty, {forty}},
        {"broken after the last space that fits",
         std::string(30, 'a') + " " + std::string(20, 'b'),
         {std::string(30, 'a') + " ", std::string(20, 'b')}},
        {"a prefix of exactly the width is no candidate",
         std::string(39, 'a') + " b",
         {std::string(39, 'a') + " ", "b"}},
        {"a word wider than a line is cut inside", forty + "xyz", {forty, "xyz"}},
        {"a very long word keeps being cut",
         std::string(90, 'q'),
         {std::string(40, 'q'), std::string(40, 'q'), std::string(10, 'q')}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Classes::TStringList lines;
        DialogController::Wrap(System::AnsiString(r.text), width, lines);
        std::vector<std::string> got;
        for (int i = 0; i < lines.Count(); ++i) got.push_back(lines.Get(i).str());
        EXPECT_EQ(got, r.want);
    }
}

TEST(DialogController, TheReplyKeepsTitlesSessionsAndStopsAtAShortRecord) {
    struct Row {
        const char* name;
        std::string reply;
        bool wantOpen;
        int wantSession;
        int wantPages;
    };
    // The session id the client holds before each reply. A row that expects this value checks that
    // the reply left it alone.
    const int before = morvane::test::RequestHarness::kSessionId;
    const Row rows[] = {
        {"an ordinary dialog stores its session", Dialog(5, {"Words"}, 1), true, kSession, 1},
        {"quest 32765 keeps the session", Header(1, 32765) + Title(32765, "Old") + Page("Words"), true, before, 1},
        {"a two-character page is added and ends the records",
         Header(1, 5) + Title(5, "Q") + Page("ab") + Page("never read"), true, kSession, 1},
        {"no titles at all opens nothing", Header(0, 5) + Page("Words"), false, before, 0},
        {"the guild's housing page is not this window's", Header(1, 32767) + Title(1, "House") + Page("Rooms"), false,
         before, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new form for each row, since titles outlive a dialog. The row with a count of 0 opens
        // nothing only because this form has never held a title.
        QuestForm s;
        s.form->Client->SetSessionId(before);
        s.Send(50, 34, r.reply);
        EXPECT_EQ(s.Dialog().open, r.wantOpen ? 1 : 0);
        EXPECT_EQ(s.form->Client->GetSessionId(), r.wantSession);
        EXPECT_EQ(s.Dialog().pages.Count(), r.wantPages);
    }
    // The same count of 0 after a dialog with a title: now the old title is there to keep, and the
    // quest id of the new header is taken over.
    QuestForm s;
    s.Send(50, 34, Dialog(5, {"Words"}, 0));
    s.Send(50, 34, Header(0, 6) + Page("Next words"));
    EXPECT_EQ(s.Dialog().title.str(), "The lost ring") << "a count of 0 keeps the titles of the last dialog";
    EXPECT_EQ(s.Dialog().questId, 6);
}

}  // namespace
