// The message board: the posts the open and body replies bring, reading,
// writing and deleting through the router's buttons, the rows and the
// scroll bar, the drag, and closing by every path.

#include "windows/MsgBoardController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "tests/support/BoardForm.h"

namespace {

using morvane::test::BoardForm;
using morvane::test::FF;
using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;

// The number leads each request the tests below expect, written with N2 there but with N1 in the
// open reply.
constexpr int kBoard = 3;

// Post ids travel as number texts.
std::string IdText(int id) { return N2(id); }

// The count is passed apart from the posts, so a test can announce more or fewer than follow.
// Board and count go in front through N1, one byte each, with no separator after them.
std::string OpenReply(int board, int count, const std::vector<std::string>& posts) {
    std::string payload = N1(board) + N1(count);
    for (const std::string& p : posts) payload += p;
    return payload;
}

// Opens the board through its reply, as the server would, and then works it with presses at fixed
// offsets from the window's corner.
struct BoardRun : BoardForm {
    // The board opened with n posts "subject k" by "writer k", ids 100 + k.
    void OpenWith(int n, int board = kBoard) {
        std::vector<std::string> posts;
        for (int k = 0; k < n; ++k)
            posts.push_back(IdText(100 + k) + FF + "writer" + std::to_string(k) + FF + "subject " + std::to_string(k) +
                            FF);
        // The result of Sent() is dropped on purpose: the call empties the record of outgoing
        // frames, so a later Sent() in the test holds just what the test itself caused.
        Receive(43, 13, OpenReply(board, n, posts));
        Sent();
    }
    std::vector<std::string> Subjects() {
        std::vector<std::string> out;
        for (const Msg& m : Board().posts) out.push_back(m.subject.str());
        return out;
    }
    // Lands five pixels into a row when the rows start at 47 and are 16 high. The row is counted
    // on the screen, so it equals the post's index just while the list is at its top.
    void PressRow(int row) { PressBoard(100, 52 + 16 * row); }
    // One button serves all three modes: it starts a post from the list, sends it while writing
    // and deletes the post while reading.
    void PressAction() { PressBoard(300, 265); }
    void PressClose() { PressBoard(400, 265); }
};

// The count is an upper bound and the payload's end is another: 200 announced with two present
// gives two, and 1 announced with two present gives one. A post cut before its subject ends is
// left out whole.
TEST(MsgBoard, TheOpenReplyLoadsWhatCameAndNoMoreThanTheCountSays) {
    struct Row {
        const char* name;
        std::string payload;
        int wantBoard;
        std::vector<std::string> wantSubjects;
    };
    const std::string a = IdText(7) + FF + "ann" + FF + "hello" + FF;
    const std::string b = IdText(8) + FF + "bob" + FF + "world" + FF;
    const Row rows[] = {
        {"two posts in order", OpenReply(4, 2, {a, b}), 4, {"hello", "world"}},
        {"a count of none", OpenReply(4, 0, {a}), 4, {}},
        {"a count below the posts", OpenReply(4, 1, {a, b}), 4, {"hello"}},
        {"a count far above the posts", OpenReply(4, 200, {a, b}), 4, {"hello", "world"}},
        {"a post cut after its author", OpenReply(4, 2, {a}) + IdText(8) + FF + "bob", 4, {"hello"}},
        {"one byte keeps the board", N1(4), 6, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BoardRun s;
        // The old board number and a stale post tell kept state from replaced state. With a
        // payload of one byte the number stays 6, yet the stale post is gone and the window still
        // opens.
        s.Board().boardId = 6;
        s.Board().posts.emplace_back(1, "old", "stale");
        s.Receive(43, 13, r.payload);
        EXPECT_EQ(s.Board().open, 1);
        EXPECT_EQ(s.Board().boardId, r.wantBoard);
        EXPECT_EQ(s.Subjects(), r.wantSubjects);
        EXPECT_TRUE(s.StatusHas(273));
        EXPECT_EQ(s.Box(13), nullptr);
    }
    // The table compares subjects alone, so the id and the author of the second post are checked
    // here; they would be off if the first post's fields were split wrongly.
    BoardRun s;
    s.Receive(43, 13, OpenReply(4, 2, {a, b}));
    EXPECT_EQ(s.Board().posts[1].id, 8);
    EXPECT_EQ(s.Board().posts[1].author.str(), "bob");
}

// The body does not come with the list. The first reading asks for it by post id, and the reply is
// matched to its post by that id and kept there, so a second reading needs no request.
TEST(MsgBoard, ReadingAPostAsksForItsBodyOnceAndTheBodyReplyFillsTheView) {
    BoardRun s;
    s.OpenWith(3);
    s.PressRow(1);
    EXPECT_EQ(s.Board().mode, MsgBoardController::kReading);
    EXPECT_EQ(s.Board().openPostId, 101);
    std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 43);
    EXPECT_EQ(sent[0].action, 9);
    // The row pressed was 1, but the request names the post by its id, 101, behind the board
    // number.
    EXPECT_EQ(sent[0].payload, N2(kBoard) + N2(101));
    ASSERT_NE(s.Box(20), nullptr);
    EXPECT_EQ(s.Box(20)->text.str(), "subject 1");
    EXPECT_EQ(s.Box(21)->text.str(), s.Text(274)) << "the placeholder until the body comes";
    EXPECT_EQ(s.Box(20)->editable, 0);

    // The unknown id must leave the view alone even though a post is open and waiting for its
    // body.
    s.Receive(43, 8, N2(555) + "nobody's");
    EXPECT_EQ(s.Box(21)->text.str(), s.Text(274)) << "a body of no post changes nothing";
    s.Receive(43, 8, N2(101) + "the body");
    EXPECT_EQ(s.Board().posts[1].body.str(), "the body");
    EXPECT_EQ(s.Box(21)->text.str(), "the body");
    EXPECT_EQ(s.Board().shownBody.str(), "the body");

    // Back to the list and in again: the body is known, nothing is asked.
    s.PressClose();
    EXPECT_EQ(s.Board().mode, MsgBoardController::kList);
    EXPECT_EQ(s.Box(20), nullptr);
    EXPECT_TRUE(s.Boxes().IsFocused(11));
    s.PressRow(1);
    // The record was last emptied right after the first request, so this covers the body replies,
    // the way back to the list and the second opening together.
    EXPECT_TRUE(s.Sent().empty());
    EXPECT_EQ(s.Box(21)->text.str(), "the body");
}

// Twenty posts lie behind twelve drawn rows, so a thirteenth row would find post 112 if the press
// were not bounded. The twelfth row's press is at 225, and (225 - 47) / 16 gives 11, hence id 111.
TEST(MsgBoard, OnlyTheDrawnRowsOpenPosts) {
    struct Row {
        const char* name;
        int dx, dy;
        int wantPost;  // -1: still the list
    };
    const Row rows[] = {
        {"the first row", 100, 50, 100},
        {"the twelfth row", 100, 47 + 16 * 11 + 2, 111},
        {"the title bar", 100, 5, -1},
        {"below the last drawn row", 100, 47 + 16 * 12 + 2, -1},
        {"the subject column right of the press band", 300, 50, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BoardRun s;
        s.OpenWith(20);
        s.PressBoard(r.dx, r.dy);
        EXPECT_EQ(s.Board().mode == MsgBoardController::kReading ? s.Board().openPostId : -1, r.wantPost);
    }
}

// The wanted post count is the two loaded posts, plus the own ones, less a deleted one. On board 9
// the button does nothing and gives no notice, while two own posts bring a message box.
TEST(MsgBoard, TheActionButtonByMode) {
    struct Row {
        const char* name;
        int board;
        int ownPosts;  // posts by "own" already on the board
        int admin;
        bool read;  // the button is pressed while reading post 0
        int wantMode;
        const char* wantBox;  // the message box's title, "" for none
        int wantPosts;
    };
    const Row rows[] = {
        {"a new post", kBoard, 1, 0, false, MsgBoardController::kWriting, "", 3},
        {"two own posts already", kBoard, 2, 0, false, MsgBoardController::kList, "title 105", 4},
        {"the top players board", 9, 0, 0, false, MsgBoardController::kList, "", 2},
        {"reading without admin rights", kBoard, 0, 0, true, MsgBoardController::kReading, "", 2},
        {"an admin deletes what is read", kBoard, 0, 1, true, MsgBoardController::kList, "", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BoardRun s;
        s.OpenWith(2, r.board);
        // These are signed "Own", while a post the player sends is signed "own"; the limit of two
        // has to count them in spite of the capital.
        for (int k = 0; k < r.ownPosts; ++k) s.Board().posts.emplace_back(200 + k, "Own", "mine");
        s.form->Client->SetAdminLevel(r.admin);
        if (r.read) {
            // With a body in place the row press has nothing to ask for, and the reading view
            // opens with its text at once.
            s.Board().posts[0].body = "known";
            s.PressRow(0);
        }
        s.Sent();
        s.PressAction();
        EXPECT_EQ(s.Board().mode, r.wantMode);
        EXPECT_EQ(s.Game().messageBoxOpen, *r.wantBox != 0);
        if (*r.wantBox != 0) {
            EXPECT_EQ(s.Game().messageTitle.str(), r.wantBox);
        }
        EXPECT_EQ(s.Board().PostCount(), r.wantPosts);
    }
}

// The list drops the post without waiting for an answer, and the view closes with it. The request
// must carry the id taken before the removal, since the row numbers shift afterwards.
TEST(MsgBoard, AnAdminDeletesByThePostsIdAndTheListLosesItAtOnce) {
    BoardRun s;
    s.OpenWith(3);
    s.form->Client->SetAdminLevel(1);
    s.PressRow(2);
    // Post 102 has no body yet, so opening it sent a request; that frame is cleared away to leave
    // the deletion alone in the record.
    s.Sent();
    s.PressAction();
    const std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 43);
    EXPECT_EQ(sent[0].action, 4);
    EXPECT_EQ(sent[0].payload, N2(kBoard) + N2(102));
    EXPECT_EQ(s.Subjects(), (std::vector<std::string>{"subject 0", "subject 1"}));
    EXPECT_EQ(s.Box(20), nullptr);
}

// The subject is cut to 32 characters and the body to 1200, and the same cut body is kept in the
// local post. A missing text brings a notice, sends nothing and leaves the writing view open.
TEST(MsgBoard, SendingCutsTheTextsAndPutsTheLocalPostOnTop) {
    struct Row {
        const char* name;
        std::string subject, body;
        const char* wantBox;  // "" when the post goes out
    };
    const Row rows[] = {
        {"no subject", "", "a body", "title 103"},
        {"no body", "a subject", "", "title 104"},
        {"long texts", std::string(40, 's'), std::string(1500, 'b'), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BoardRun s;
        s.OpenWith(2);
        s.PressAction();
        ASSERT_EQ(s.Board().mode, MsgBoardController::kWriting);
        EXPECT_EQ(s.Board().shownAuthor.str(), s.Text(275));
        s.Boxes().SetText(20, r.subject.c_str());
        s.Boxes().SetText(21, r.body.c_str());
        s.Sent();
        s.PressAction();
        const std::vector<Frame> sent = s.Sent();
        if (*r.wantBox != 0) {
            EXPECT_EQ(s.Game().messageTitle.str(), r.wantBox);
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(s.Board().mode, MsgBoardController::kWriting) << "the view stays";
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].family, 43);
        EXPECT_EQ(sent[0].action, 6);
        // A separator stands between the board number and the subject, and each text is closed by
        // one as well.
        EXPECT_EQ(sent[0].payload, N2(kBoard) + FF + std::string(32, 's') + FF + std::string(1200, 'b') + FF);
        ASSERT_EQ(s.Board().PostCount(), 3);
        const Msg& top = s.Board().posts[0];
        // The server has not given the post an id at this point, so it carries a local one, which
        // reading uses like the others.
        EXPECT_EQ(top.id, 50001);
        EXPECT_EQ(top.author.str(), "own");
        EXPECT_EQ(top.body.str(), std::string(1200, 'b'));
        EXPECT_EQ(s.Board().mode, MsgBoardController::kList);
        EXPECT_EQ(s.Box(21), nullptr);
        // The local post opens with its body, asking nothing.
        s.PressRow(0);
        EXPECT_TRUE(s.Sent().empty());
        EXPECT_EQ(s.Board().openPostId, 50001);
    }
}

// With 20 posts and 12 rows the top line runs from 0 to 8, and the thumb's 152 pixels are shared
// over those 8 steps. Arrow and wheel set the thumb from the line; a drag sets the line from the
// thumb.
TEST(MsgBoard, TheListScrollsByArrowWheelAndThumb) {
    BoardRun s;
    s.OpenWith(20);
    s.PressBoard(455, 235);  // the down arrow
    EXPECT_EQ(s.Board().GetTopLine(), 1);
    EXPECT_EQ(s.Board().GetScrollThumbOffset(), 19) << "1 / 8 of 152";
    for (int k = 0; k < 10; ++k) s.Mouse().HandleWheel(Mouser::kWheelDown);
    EXPECT_EQ(s.Board().GetTopLine(), 8) << "stops at posts - 12";
    EXPECT_EQ(s.Board().GetScrollThumbOffset(), 152);
    s.Mouse().HandleWheel(Mouser::kWheelUp);
    EXPECT_EQ(s.Board().GetTopLine(), 7);
    // The thumb, dragged to its middle.
    const int thumbY = s.Board().y + 58 + s.Board().GetScrollThumbOffset() + 2;
    s.Mouse().SetPosition(s.Board().x + 455, thumbY);
    s.Mouse().HandleMouseDown(s.Board().x + 455, thumbY, Mouser::kLeftButton);
    s.Move(s.Board().x + 455, s.Board().y + 58 + 76 + 2);
    EXPECT_EQ(s.Board().GetScrollThumbOffset(), 76);
    EXPECT_EQ(s.Board().GetTopLine(), 4);
    s.Mouse().HandleMouseUp();
    EXPECT_EQ(s.Board().thumbDragging, 0);
}

TEST(MsgBoard, OnlyAPressInsideDragsAndTheBoxesMoveWithTheWindow) {
    BoardRun s;
    s.OpenWith(1);
    s.Board().posts[0].body = "known";
    s.PressRow(0);
    // A press far outside is handed over by the router, but drags nothing.
    s.Mouse().SetPosition(620, 470);
    s.Mouse().HandleMouseDown(620, 470, Mouser::kLeftButton);
    EXPECT_EQ(s.Board().drag.dragging, 0);
    s.Mouse().HandleMouseUp();
    s.Mouse().SetPosition(s.Board().x + 300, s.Board().y + 5);
    s.Mouse().HandleMouseDown(s.Board().x + 300, s.Board().y + 5, Mouser::kLeftButton);
    EXPECT_EQ(s.Board().drag.dragging, 1);
    // The grip is 300 right of the corner and 5 below it, so the pointer asks for a move of 300
    // and 95. The window is held at 146 and 19 instead, and the boxes have to follow the held
    // place, not the pointer.
    s.Move(s.Board().x + 600, s.Board().y + 100);
    EXPECT_EQ(s.Board().x, 146);
    EXPECT_EQ(s.Board().y, 19);
    EXPECT_EQ(s.Box(20)->left, 146 + 144);
    EXPECT_EQ(s.Box(21)->top, 19 + 74);
    s.Mouse().HandleMouseUp();
}

TEST(MsgBoard, EveryCloseGivesBackTheBoxesItTook) {
    BoardRun s;
    // The amount box brings field 13, which the board hides when it opens and has to show again
    // when it closes.
    s.Game().OpenAmountBox(8, 5, 2, 0);
    s.OpenWith(2);
    ASSERT_EQ(s.Box(13)->visible, 0);
    // Escape while writing goes back to the list; a second closes the board.
    s.PressAction();
    s.Flow().CloseTopWindow();
    EXPECT_EQ(s.Board().open, 1);
    EXPECT_EQ(s.Box(20), nullptr);
    s.Flow().CloseTopWindow();
    EXPECT_EQ(s.Board().open, 0);
    EXPECT_EQ(s.Box(13)->visible, 1) << "Escape shows the amount field again";
    // Logout puts the window at its place for the next login, two pixels
    // right of where it first stood.
    s.OpenWith(2);
    // Moved away from its place first, so that the position after the logout shows a reset.
    s.Board().x = 120;
    s.Board().y = 18;
    s.Panels().Logout();
    EXPECT_EQ(s.Board().open, 0);
    EXPECT_EQ(s.Board().x, 79);
    EXPECT_EQ(s.Board().y, 16);
}

// An open message box locks the fields below it. On closing, they must get back the state the mode
// calls for: simply unlocking them would let a read post be typed over.
TEST(MsgBoard, AMessageBoxOverThePostViewGivesItsBoxesBackAsTheModeWants) {
    struct Row {
        const char* name;
        bool writing;  // else a post is read
        bool escape;   // else the box's close button
        int wantEditable;
    };
    const Row rows[] = {
        {"writing, the button", true, false, 1},
        {"writing, Escape", true, true, 1},
        {"reading, the button", false, false, 0},
        {"reading, Escape", false, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BoardRun s;
        s.OpenWith(1);
        s.Board().posts[0].body = "known";
        // The notice comes from the board itself in one case and from outside in the other, so
        // both ways of opening a message box are covered.
        if (r.writing) {
            s.PressAction();
            s.PressAction();  // nothing typed: a notice
        } else {
            s.PressRow(0);
            s.Game().ShowMessageBox(1, 0, "a title", "a text");
        }
        ASSERT_EQ(s.Game().messageBoxOpen, 1);
        // A real test just for writing, as the fields of a read post are locked already.
        EXPECT_EQ(s.Box(20)->editable, 0);
        if (r.escape) {
            s.Flow().CloseTopWindow();
        } else {
            s.Press(s.Game().messageBoxLeft + 220, s.Game().messageBoxTop + 95);
        }
        ASSERT_EQ(s.Game().messageBoxOpen, 0);
        EXPECT_EQ(s.Box(20)->editable, r.wantEditable);
        EXPECT_EQ(s.Box(21)->editable, r.wantEditable);
    }
}

}  // namespace
