// The quest list: its lines from the quest and history replies, the toggle
// to the history, the cancel marks with their question, and scrolling kept
// across a refresh.

#include "windows/QuestController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "interface/Edits.h"
#include "tests/support/QuestForm.h"
#include "windows/MsgBoardController.h"

namespace {

using morvane::test::FF;
using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::QuestForm;

// Three numbers of two bytes each make the six-byte info; a test adds a cancel id by appending
// another N2 behind it.
std::string Info(int kind, int current, int total) {
    return N2(static_cast<unsigned>(kind)) + N2(static_cast<unsigned>(current)) + N2(static_cast<unsigned>(total));
}
// Each of the three fields is closed by a separator, the last one too. The reader depends on that:
// an info without its closing separator is not used.
std::string Quest(const std::string& name, const std::string& step, const std::string& info) {
    return name + FF + step + FF + info + FF;
}
// The quest list reply: code 1 and two bytes not read, then the records.
std::string ListReply(const std::string& records) { return N1(1) + N1(1) + N1(1) + records; }

// Copies the list into plain strings so that a whole column is compared at once, its length and
// order included.
std::vector<std::string> Column(const Classes::TStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i).str());
    return out;
}

// Names sort without regard to case, so "A" comes before "b" although "b" arrived first, and the
// record with an empty name is dropped. The other columns have to move along with the names, or a
// line would show another quest's progress.
TEST(QuestController, TheListIsSortedWithItsProgressKindsAndCancelMarks) {
    QuestForm s;
    s.Send(50, 18,
           ListReply(Quest("b", "Find the key", Info(9, 2, 5) + N2(70)) + Quest("A", "Talk", Info(5, 0, 0)) +
                     Quest("c", "Run", Info(3, 0, 4)) + Quest("", "dropped", Info(1, 1, 1)) +
                     Quest("d", "Fight", Info(10, 1, 1) + N2(0))));
    const QuestController& q = s.Quests();
    ASSERT_EQ(q.open, 1);
    EXPECT_EQ(q.title.str(), "Own's text 406");
    EXPECT_EQ(Column(q.names), (std::vector<std::string>{"A", "b", "c", "d"}));
    EXPECT_EQ(Column(q.steps), (std::vector<std::string>{"Talk", "Find the key", "Run", "Fight"}));
    EXPECT_EQ(Column(q.progress), (std::vector<std::string>{"n/a", "2 / 5", "0 / 4", "1 / 1"}));
    EXPECT_EQ(Column(q.kinds), (std::vector<std::string>{"0", "2", "1", "3"}));
    EXPECT_FALSE(q.CanCancelLine(0)) << "a six-byte info has no cancel id";
    EXPECT_TRUE(q.CanCancelLine(1));
    EXPECT_EQ(q.targets[1].cancelId, 70);
    EXPECT_FALSE(q.CanCancelLine(3)) << "a cancel id of 0";
    // Four lines remain, so index 4 is past the end and has to be answered with false, not read.
    EXPECT_FALSE(q.CanCancelLine(4));
}

// In the three-byte info the kind takes two bytes and the single byte left is the current count,
// 4; the total has no bytes and reads as 0, giving "4 / 0". A total of 0 alone therefore does not
// make "n/a".
TEST(QuestController, CutAndShortRecordsNeitherOverreadNorInventProgress) {
    struct Row {
        const char* name;
        std::string records;
        std::vector<std::string> wantNames;
        std::vector<std::string> wantProgress;
    };
    const Row rows[] = {
        {"the last info without its separator shows n/a",
         Quest("a", "s", Info(1, 2, 3)) + "b" + FF + "t" + FF + Info(1, 2, 3),
         {"a", "b"},
         {"2 / 3", "n/a"}},
        {"an info of two bytes reads no counts", Quest("a", "s", N2(1)), {"a"}, {"n/a"}},
        {"an info of three bytes reads what is there", Quest("a", "s", N2(1) + N1(4)), {"a"}, {"4 / 0"}},
        {"a name alone", "lonely", {"lonely"}, {"n/a"}},
        {"nothing after the three bytes", "", {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QuestForm s;
        s.Send(50, 18, ListReply(r.records));
        EXPECT_EQ(s.Quests().open, 1);
        EXPECT_EQ(Column(s.Quests().names), r.wantNames);
        EXPECT_EQ(Column(s.Quests().progress), r.wantProgress);
        // The cancel targets are looked up by line number, so even a record without a usable info
        // needs its entry.
        EXPECT_EQ(s.Quests().targets.size(), r.wantNames.size());
    }
}

// Code 2 at the front marks a history reply and code 1 a quest list, both under 50/18. The list
// opens the window; a history is taken just while it is open.
TEST(QuestController, TheToggleAsksForTheHistoryOncePerOpening) {
    QuestForm s;
    s.Send(50, 18, N1(2) + N1(1) + N1(1) + "early" + FF);
    s.Send(50, 18, ListReply(Quest("a", "s", Info(1, 1, 2))));
    QuestController& q = s.Quests();
    EXPECT_TRUE(q.historyLines.Count() == 0) << "a history while the window is closed is ignored";
    s.Sent();
    s.Press(q.x + 300, q.y + 260);
    EXPECT_EQ(s.Pairs(), "50/18");
    EXPECT_EQ(q.mode, QuestController::kHistoryMode);
    EXPECT_EQ(q.title.str(), "Own's text 408");
    // An empty history line is kept, unlike a quest without a name, and the last line counts
    // without a closing separator.
    s.Send(50, 18, N1(2) + N1(1) + N1(1) + "Old war" + FF + FF + "Rats");
    EXPECT_EQ(Column(q.historyLines), (std::vector<std::string>{"Old war", "", "Rats"}));
    s.Press(q.x + 300, q.y + 260);
    EXPECT_EQ(q.mode, QuestController::kQuestsMode);
    EXPECT_EQ(q.title.str(), "Own's text 406");
    EXPECT_EQ(s.Pairs(), "") << "asked once";
    s.Press(q.x + 400, q.y + 260);
    EXPECT_EQ(q.open, 0);
    // The list under 50/4 refreshes an open window but does not open a closed one, so "z" must not
    // replace "a".
    s.Send(50, 4, ListReply(Quest("z", "s", Info(1, 1, 2))));
    EXPECT_EQ(Column(q.names), (std::vector<std::string>{"a"})) << "a refresh of a closed window is ignored";
}

// The mark sends nothing by itself. It stores the cancel id and puts the question; Yes then sends
// the stored id and clears it, so the answer does not depend on the line still being where it was.
TEST(QuestController, ACancelMarkAsksAndYesSendsTheCancel) {
    QuestForm s;
    s.Send(50, 18, ListReply(Quest("Rats", "Kill them", Info(1, 1, 5) + N2(70)) + Quest("Wolves", "s", Info(1, 1, 5))));
    QuestController& q = s.Quests();
    s.Press(q.x + 435, q.y + 50 + 16);  // the second line cannot be given up
    EXPECT_EQ(s.Game().messageBoxOpen, 0);
    EXPECT_EQ(q.pendingCancel, 0);
    s.Press(q.x + 435, q.y + 50);
    ASSERT_EQ(s.Game().messageBoxOpen, 1);
    EXPECT_EQ(s.Game().messageAction, QuestController::kCancelAction);
    EXPECT_EQ(s.Game().messageTitle.str(), "Cancel quest?");
    EXPECT_EQ(s.Game().messageText.str(), "Cancel Rats? Your progress on this quest will be lost.");
    EXPECT_EQ(q.pendingCancel, 70);
    s.Sent();
    // This spot is the Yes button, placed from the message box's own corner and not from the quest
    // window's.
    s.Press(s.Game().messageBoxLeft + 100, s.Game().messageBoxTop + 90);
    const std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 50);
    EXPECT_EQ(sent[0].action, 4);
    EXPECT_EQ(sent[0].payload, N2(70));
    EXPECT_EQ(q.pendingCancel, 0);
}

// Twenty quests allow top lines up to 8, so 5 survives the refresh with its thumb at 5 * 152 / 8 =
// 95. Fifteen allow no more than 3, so the line is pulled back and the thumb stands at its end,
// 152.
TEST(QuestController, ARefreshKeepsAValidTopLineAndClampsAnother) {
    QuestForm s;
    std::string twenty;
    for (char c = 'a'; c < 'a' + 20; ++c) twenty += Quest(std::string(1, c), "s", Info(1, 1, 2));
    s.Send(50, 18, ListReply(twenty));
    QuestController& q = s.Quests();
    for (int i = 0; i < 5; ++i) s.Press(q.x + 455, q.y + 235);
    EXPECT_EQ(q.GetTopLine(), 5);
    s.Send(50, 4, ListReply(twenty));
    EXPECT_EQ(q.GetTopLine(), 5);
    EXPECT_EQ(q.GetScrollThumbOffset(), 5 * 152 / 8);
    std::string fifteen;
    for (char c = 'a'; c < 'a' + 15; ++c) fifteen += Quest(std::string(1, c), "s", Info(1, 1, 2));
    s.Send(50, 4, ListReply(fifteen));
    EXPECT_EQ(q.GetTopLine(), 3);
    EXPECT_EQ(q.GetScrollThumbOffset(), 152);
    // The lines under the pointer may have changed with the refresh, so no row stays marked as
    // hovered.
    EXPECT_EQ(q.hoveredRow, -1);
}

TEST(QuestController, OpeningTakesAPostBeingWrittenAwayWithItsBoxes) {
    QuestForm s;
    MsgBoardController& board = *s.Flow().msgBoard;
    board.Open(0);
    // Builds the writing view by hand, without the board's replies and presses: the field and the
    // mode must both be set for the state to match a post being written.
    board.CreatePostEdits();
    board.mode = MsgBoardController::kWriting;
    const Edits& boxes = *s.form->Edits;
    ASSERT_NE(boxes.Find(MsgBoardController::kBodyEdit), nullptr);
    // A reply without records is enough: the window opens empty and still has to put the board
    // away.
    s.Send(50, 18, ListReply(""));
    EXPECT_EQ(s.Quests().open, 1);
    EXPECT_EQ(board.open, 0);
    EXPECT_EQ(board.mode, MsgBoardController::kList);
    EXPECT_EQ(boxes.Find(MsgBoardController::kBodyEdit), nullptr) << "no box left to type into";
}

}  // namespace
