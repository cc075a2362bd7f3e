// The friend and ignore window: presses on its rows and buttons, the add
// box, its scroll bar and drag, and what closing it gives back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "tests/support/BoardForm.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::test::BoardForm;

std::vector<std::string> Names(const std::vector<System::AnsiString>& list) {
    std::vector<std::string> names;
    for (const System::AnsiString& n : list) names.push_back(n.str());
    return names;
}

// Adds to the board form a way to open the friends window with known lists. The names are put
// straight into the lists, so neither a file nor the rules for valid names play a part.
struct Window : BoardForm {
    void OpenFriends(std::vector<const char*> names, int page = 0) {
        for (const char* n : names) Social().friends.names.emplace_back(n);
        Social().ignored.names.emplace_back("Mallory");
        Social().OpenWindow();
        // Set after the opening, so the wanted page holds whatever OpenWindow leaves here. Page 0
        // shows the friends and page 1 the ignored names.
        Social().listMode = page;
    }
    // Rows are 16 pixels apart and the press for row 0 lands at height 52, so row 5 is pressed at
    // 132. The coordinates count from the window's corner.
    void PressRow(int row, int button) { PressSocial(100, 52 + 16 * row, button); }
};

// Button 0 is the left one and 1 the right one. A left press starts a whisper, but only on the
// friends page; a right press removes the name from whichever list is shown. The list not shown
// must stay as it was, which is why each row states both.
TEST(SocialWindow, RowPressesByPageAndButton) {
    struct Row {
        const char* name;
        int page, row, button;
        std::vector<std::string> wantFriends, wantIgnored;
        const char* wantChat;
    };
    const std::vector<std::string> all = {"alice", "bobby", "carol"};
    const Row rows[] = {
        {"left on a friend whispers", 0, 1, 0, all, {"Mallory"}, "!bobby "},
        {"right on a friend removes", 0, 1, 1, {"alice", "carol"}, {"Mallory"}, ""},
        {"right on an ignored name removes it", 1, 0, 1, all, {}, ""},
        {"left on an ignored name does nothing", 1, 0, 0, all, {"Mallory"}, ""},
        {"a row past the list does nothing", 0, 5, 1, all, {"Mallory"}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window s;
        s.OpenFriends({"alice", "bobby", "carol"}, r.page);
        s.PressRow(r.row, r.button);
        EXPECT_EQ(Names(s.Social().friends.names), r.wantFriends);
        EXPECT_EQ(Names(s.Social().ignored.names), r.wantIgnored);
        // Box 11 is the chat line. A whisper only prepares it with the mark, the name and a space,
        // so the player can type on.
        EXPECT_EQ(s.Boxes().GetText(11).str(), r.wantChat);
    }
}

// Fourteen names on twelve rows give a highest offset of 2, where the thumb has its full travel of
// 152. The removal must use the offset to find the name and only then reset it.
TEST(SocialWindow, RemovingAFriendScrollsBackToTheTop) {
    Window s;
    std::vector<const char*> names;
    static const std::vector<std::string> many = {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg",
                                                  "hhhh", "iiii", "jjjj", "kkkk", "llll", "mmmm", "nnnn"};
    // The pointers are borrowed from the strings in many, which must stay unchanged until
    // OpenFriends has made its own copies.
    for (const std::string& n : many) names.push_back(n.c_str());
    s.OpenFriends(names);
    s.PressSocial(260, 235, 0);  // the down arrow
    s.PressSocial(260, 235, 0);
    EXPECT_EQ(s.Social().GetScrollOffset(), 2);
    EXPECT_EQ(s.Social().GetScrollbarPosition(), 152);
    s.PressSocial(260, 235, 0);
    EXPECT_EQ(s.Social().GetScrollOffset(), 2) << "no further than names - 12";
    // With an offset of 2 the first row shows cccc, so that name goes and bbbb keeps index 1. Had
    // the offset been ignored, aaaa would have gone and cccc would now stand there.
    s.PressRow(0, 1);
    EXPECT_EQ(s.Social().friends.names.size(), 13u);
    EXPECT_EQ(s.Social().friends.names[1].str(), "bbbb") << "the name on the row, counted from the top row";
    // An offset of 1 would still be valid for 13 names; the list returns to the top all the same.
    EXPECT_EQ(s.Social().GetScrollOffset(), 0);
    EXPECT_EQ(s.Social().GetScrollbarPosition(), 0);
}

// The same box serves both pages. Its action number equals the page it was opened from, and that
// number and the prompt tell the two uses apart.
TEST(SocialWindow, TheAddBoxPutsAValidNameOnTheShownList) {
    struct Row {
        const char* name;
        int page;
        const char* typed;
        int wantPrompt;
        std::vector<std::string> wantFriends, wantIgnored;
    };
    // The two bad names fail at different places: three characters are turned down by the box,
    // which stays open, while thirteen pass the box, which closes, and are then refused by the
    // list.
    const Row rows[] = {
        {"a friend", 0, "Zoe1", 157, {"alice", "Zoe1"}, {"Mallory"}},
        {"an ignored name", 1, "Trent", 156, {"alice"}, {"Mallory", "Trent"}},
        {"three characters are too few", 0, "Zoe", 157, {"alice"}, {"Mallory"}},
        {"thirteen are more than the file keeps", 0, "abcdefghijklm", 157, {"alice"}, {"Mallory"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window s;
        s.OpenFriends({"alice"}, r.page);
        s.PressSocial(90, 265);
        ASSERT_EQ(s.Game().inputBoxOpen, 1);
        EXPECT_EQ(s.Game().inputAction, r.page);
        EXPECT_EQ(s.Game().inputPrompt.str(), s.Text(r.wantPrompt));
        // The text is set before the press on the box's OK button, whose place is counted from the
        // corner of the box.
        s.Boxes().SetText(GameController::kInputEdit, r.typed);
        s.Press(s.Game().inputBoxLeft + 80, s.Game().inputBoxTop + 115);
        // Three characters or fewer are refused and the box stays for another.
        EXPECT_EQ(s.Game().inputBoxOpen, std::string(r.typed).size() <= 3 ? 1 : 0);
        // Both lists are compared in full, so a name that landed on the wrong one would show as
        // well.
        EXPECT_EQ(Names(s.Social().friends.names), r.wantFriends);
        EXPECT_EQ(Names(s.Social().ignored.names), r.wantIgnored);
    }
}

// The first press is outside the window and must not grab it. The second takes hold 100 pixels
// from the left edge and 5 from the top, so a pointer at 0, 400 asks for a corner at -100, 395;
// the window stops at 10, 19.
TEST(SocialWindow, DragsOnlyFromInsideAndStopsAtItsLimits) {
    Window s;
    s.OpenFriends({"alice"});
    s.Mouse().SetPosition(20, 20);
    s.Mouse().HandleMouseDown(20, 20, 0);
    EXPECT_EQ(s.Social().drag.dragging, 0);
    s.Mouse().HandleMouseUp();
    s.Mouse().SetPosition(s.Social().x + 100, s.Social().y + 5);
    s.Mouse().HandleMouseDown(s.Social().x + 100, s.Social().y + 5, 0);
    s.Move(0, 400);
    EXPECT_EQ(s.Social().x, 10);
    EXPECT_EQ(s.Social().y, 19);
    s.Mouse().HandleMouseUp();
    EXPECT_EQ(s.Social().drag.dragging, 0);
}

// The board and the friends window affect the same edit boxes, so closing the friends window must
// ask what the board is doing: boxes 20 and 21 take typing while a post is written and do not
// while one is read. The close button and Escape have to end in the same state.
TEST(SocialWindow, ClosingGivesTheBoardsBoxesTheStateTheBoardWants) {
    struct Row {
        const char* name;
        bool writing;  // else the board shows a post
        bool escape;   // else the close button
        int wantEditable;
    };
    const Row rows[] = {
        {"over a post being read, by the button", false, false, 0},
        {"over a post being read, by Escape", false, true, 0},
        {"over a post being written, by the button", true, false, 1},
        {"over a post being written, by Escape", true, true, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window s;
        // Brings up the amount field, box 13, before the board covers it, so that the end of the
        // test can see it come back.
        s.Game().OpenAmountBox(8, 5, 2, 0);
        // The literal is cut before ann because a hex escape takes in every hex digit that
        // follows; joined up, the a would become part of the FF escape.
        s.Receive(43, 13,
                  "\x04\x02" + std::string("\x02\x01\xFF"
                                           "ann\xFFhi\xFF"));
        MsgBoardController& board = s.Board();
        // The body is filled in by hand, as the one packet received above is all the test
        // delivers.
        board.posts[0].body = "known";
        if (r.writing) {
            s.PressBoard(300, 265);
        } else {
            s.PressBoard(100, 52);
        }
        // The friends window over the board, as a test may put it; the
        // router keeps the two apart.
        s.OpenFriends({"alice"});
        // Holds for all four rows, including those where the board was being written on, so a
        // later 1 can only come from the closing.
        EXPECT_EQ(s.Box(20)->editable, 0);
        if (r.escape) {
            s.Flow().CloseTopWindow();
        } else {
            s.PressSocial(180, 265);
        }
        EXPECT_EQ(s.Social().open, 0);
        EXPECT_EQ(s.Box(20)->editable, r.wantEditable);
        EXPECT_EQ(s.Box(21)->editable, r.wantEditable);
        EXPECT_EQ(s.Box(13)->visible, 0) << "the board still covers the amount field";
        // Closing the friends window was not enough to show the amount field; it returns only when
        // the board itself is gone.
        board.CloseWhole();
        EXPECT_EQ(s.Box(13)->visible, 1);
    }
}

}  // namespace
