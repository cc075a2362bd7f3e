/*
 * Checks what mouse presses and hovers do on the pre-game screens: which request goes out, which
 * screen or message box follows and which highlight flag is set. The tests build a MenuScreen,
 * choose its sub state, send pointer events through it and then read the recorded requests and the
 * menu's own fields. Accept has to come before a press that should send something, because without
 * it the login button starts a connection instead. Reading the requests also empties the record,
 * so a second read covers only what was sent after the first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/CreditsController.h"
#include "input/MenuArea.h"
#include "input/MenuPointer.h"
#include "runtime/forms/TApplication.h"
#include "tests/input/MenuScreenFixture.h"

namespace {

using morvane::test::MenuScreen;
using P = MenuPointer;

// Login, select, delete, confirm delete, create request.
const std::string kLogin = "4.1", kSelect = "5.1", kDelete = "3.9", kConfirmDelete = "3.4", kCreateAsk = "3.1";

// One press and its expected outcome. setUp may be null when the sub state alone is enough, and an
// empty requests string means that nothing may be sent.
struct PressRow {
    const char* name;
    int subState;
    std::function<void(MenuScreen&)> setUp;
    int x, y, button;
    std::string requests;  // family.action of each, in order
    int subStateAfter;
    std::string box;  // the menu message box afterwards, "" closed
};

// FillSlot turns slot n into player id 999990 + n, so Ayla is 999991 with character id 41 and Brom
// is 999992 with 42. Slot 3 differs from a filled slot by its draw group, 2 instead of 0.
void OnCharacterSelect(MenuScreen& s) {
    s.FillSlot(1, "Ayla", 41);
    s.FillSlot(2, "Brom", 42);
    s.f->Players->SetDrawGroup(999993, 2);  // slot 3 empty
}

// Box 1 takes the account name and box 2 the password. The screen is opened first because opening
// it creates those boxes.
void TypedLogin(MenuScreen& s) {
    s.mouse().OpenLoginScreen();
    s.Type(1, "Ayla");
    s.Type(2, "Secret1");
}

// The kind passed here decides what the box's buttons do; the title and text are fillers.
void QuestionBox(MenuScreen& s) { s.menu().ShowMessageBox(MenuController::kQuestionBox, "t", "x"); }

// The message box's OK and second button sit at (182, 114) and (89, 114)
// from its corner, at (175, 166) until dragged.
constexpr int kBoxOkX = 175 + 200, kBoxSecondX = 175 + 100, kBoxButtonY = 166 + 120;

// Runs each row on a fresh screen and compares three results: the requests sent, the sub state and
// the message box. Rows that expect no request matter as much as the others, since they pin down
// the conditions that hold a button back.
TEST(MenuPointerTest, PressesRouteToTheirButtons) {
    const PressRow rows[] = {
        {"slot 2's play button enters the game", 5, OnCharacterSelect, 500, 230, 0, kSelect, 5, ""},
        {"an empty slot's play button does nothing", 5, OnCharacterSelect, 500, 350, 0, "", 5, ""},
        {"a slot the list never filled does nothing", 5, nullptr, 500, 100, 0, "", 5, ""},
        {"a busy request holds the play button", 5,
         [](MenuScreen& s) {
             OnCharacterSelect(s);
             // Any count above zero would do here; the play test below shows that a successful
             // press leaves 10.
             s.menu().slotClickDelay = 3;
         },
         500, 100, 0, "", 5, ""},
        {"the first delete press asks", 5, OnCharacterSelect, 500, 130, 0, "", 5,
         "title 108 / Character 'Ayla' body 108"},
        {"the second delete press on the same slot sends", 5,
         [](MenuScreen& s) {
             OnCharacterSelect(s);
             // Slot 1 is already waiting for confirmation, so the press on its delete button sends
             // at once and opens no box.
             s.menu().deleteConfirmSlot = 1;
         },
         500, 130, 0, kDelete, 5, ""},
        {"a delete press on another slot asks again", 5,
         [](MenuScreen& s) {
             OnCharacterSelect(s);
             // The confirmation belongs to slot 2 while the press lands on slot 1, so it doesn't
             // count and the question names Ayla.
             s.menu().deleteConfirmSlot = 2;
         },
         500, 130, 0, "", 5, "title 108 / Character 'Ayla' body 108"},
        {"create character asks the server", 5, OnCharacterSelect, 400, 430, 0, kCreateAsk, 5, ""},
        {"the entering-game box holds every screen button", 5,
         [](MenuScreen& s) {
             OnCharacterSelect(s);
             s.menu().loadingBoxOpen = 1;
         },
         500, 230, 0, "", 5, ""},
        {"typed login OK logs in", 4, TypedLogin, 400, 425, 0, kLogin, 4, ""},
        {"typed login OK with an empty password does nothing", 4,
         [](MenuScreen& s) {
             TypedLogin(s);
             // Overwrites the password that TypedLogin entered, leaving the name filled, so the
             // empty password alone stops the login.
             s.Type(2, "");
         },
         400, 410, 0, "", 4, ""},
        {"a login already sent is not sent again", 4,
         [](MenuScreen& s) {
             TypedLogin(s);
             // Opening the login screen through its button sets this to 1; at 0 the OK button
             // sends nothing.
             s.menu().loginAllowed = 0;
         },
         400, 410, 0, "", 4, ""},
        {"the message box over the login screen takes the press", 4,
         [](MenuScreen& s) {
             TypedLogin(s);
             // The press at (400, 410) would hit the typed OK button if no box were open. It also
             // misses the box's own buttons, so the box stays up.
             s.menu().ShowMessageBox(1, "t", "x");
         },
         400, 410, 0, "", 4, "t / x"},
        {"typed login Cancel goes back", 4, TypedLogin, 500, 400, 0, "", 1, ""},
        {"the question box's second button confirms the deletion", 5, QuestionBox, kBoxSecondX, kBoxButtonY, 0,
         kConfirmDelete, 5, ""},
        {"the question box's OK only closes it", 5, QuestionBox, kBoxOkX, kBoxButtonY, 0, "", 5, ""},
        {"a kind 4 box's OK leaves the recovery screen", 9,
         [](MenuScreen& s) { s.menu().ShowMessageBox(MenuController::kRecoverEndBox, "t", "x"); }, kBoxOkX, kBoxButtonY,
         0, "", 1, ""},
        {"a kind 4 box's OK elsewhere stays", 4,
         [](MenuScreen& s) { s.menu().ShowMessageBox(MenuController::kRecoverEndBox, "t", "x"); }, kBoxOkX, kBoxButtonY,
         0, "", 4, ""},
        {"y 399 is the credits only", 1, nullptr, 100, 399, 0, "", 2, ""},
        {"a right press still works the main buttons", 1, nullptr, 100, 370, 1, "", 2, ""},
        {"the main buttons are not on character select", 5, nullptr, 100, 370, 0, "", 5, ""},
    };
    for (const PressRow& r : rows) {
        SCOPED_TRACE(r.name);
        MenuScreen s;
        s.Accept();
        // The sub state is set before setUp runs, so a row's own changes come last and are what
        // the press meets.
        s.flow().SetSubState(r.subState);
        if (r.setUp) r.setUp(s);
        // Drops whatever the preparation sent, so the comparison sees only requests caused by the
        // press.
        s.f.Link().sent.clear();
        s.Press(r.x, r.y, r.button);
        EXPECT_EQ(s.Pairs(), r.requests);
        EXPECT_EQ(s.flow().GetSubState(), r.subStateAfter);
        EXPECT_EQ(s.Box(), r.box);
    }
}

// Closing the text window or the message box must set inputEnabled back to 1, or the edit boxes
// would stay locked.
TEST(MenuPointerTest, ClosingTheWindowsLetsThePlayerType) {
    MenuScreen s;
    s.flow().SetSubState(P::kRecovery);
    s.menu().textWindowOpen = 1;
    s.boxes().inputEnabled = 0;
    s.Press(140 + 150, 110 + 200);  // the text window's close button
    EXPECT_EQ(s.menu().textWindowOpen, 0);
    EXPECT_EQ(s.boxes().inputEnabled, 1);

    P::Notice(12);
    EXPECT_EQ(s.Box(), "title 12 / body 12");
    EXPECT_EQ(s.boxes().inputEnabled, 0);
    // Notice opens a box of its own kind. The kind is swapped while the box is open so that its OK
    // runs the reset screen's branch.
    s.menu().messageBoxKind = MenuController::kResetScreenBox;
    s.Press(kBoxOkX, kBoxButtonY);
    EXPECT_EQ(s.Box(), "");
    EXPECT_EQ(s.menu().recoverStep, 1) << "the reset screen's wait begins";
    EXPECT_EQ(s.boxes().inputEnabled, 1);
}

// The payload must carry the character id stored for the slot, 42 for slot 2, and not the slot
// number or the player id 999992.
TEST(MenuPointerTest, PlayAndDeleteSendTheSlotsCharacter) {
    MenuScreen s;
    s.Accept();
    s.flow().SetSubState(P::kCharacterSelect);
    OnCharacterSelect(s);
    s.Press(500, 230);
    auto sent = s.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, morvane::test::N4(42) + "MVT-OG-PUB-RELOAD");
    EXPECT_EQ(s.f->WinRegister->characterName.str(), "Brom");
    EXPECT_EQ(s.menu().slotClickDelay, 10);

    // The play press left a delay of 10. It is cleared, and slot 2 marked as already asked, so
    // that one delete press is enough to send.
    s.menu().slotClickDelay = 0;
    s.menu().deleteConfirmSlot = 2;
    s.Press(500, 250);
    sent = s.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, morvane::test::N4(42));
}

// PlaySlot is called directly, without a pointer position, and must obey the same limits as the
// button. The first valid call sends and starts the delay, so the call for slot 2 right after it
// sends nothing.
TEST(MenuPointerTest, TheSlotKeysSelectLikeThePlayButton) {
    MenuScreen s;
    s.Accept();
    s.flow().SetSubState(P::kCharacterSelect);
    OnCharacterSelect(s);
    P::PlaySlot(3);
    EXPECT_EQ(s.Pairs(), "") << "an empty slot";
    P::PlaySlot(1);
    P::PlaySlot(2);
    EXPECT_EQ(s.Pairs(), kSelect) << "the second waits for the first";
}

// The left edge is x 594 and the last row is y 30. The right edge slants: the last x is y + 593 on
// the tested rows 17 and 30, giving 610 and 623, but row 16 ends at 607, two short of that line.
TEST(MenuPointerTest, TheCornerButtonFollowsItsDiagonal) {
    const struct {
        int x, y;
        bool on;
    } rows[] = {
        {594, 10, false}, {594, 11, false}, {593, 16, false}, {594, 16, true}, {607, 16, true},  {608, 16, false},
        {594, 17, true},  {610, 17, true},  {611, 17, false}, {623, 30, true}, {624, 30, false}, {600, 31, false},
    };
    for (const auto& r : rows) EXPECT_EQ(IsOnCornerButton(r.x, r.y), r.on) << r.x << "," << r.y;

    MenuScreen s;
    s.Accept();
    s.flow().SetSubState(P::kCharacterSelect);
    // An open entering-game box holds the screen's buttons, so it is closed explicitly before the
    // corner is pressed.
    s.menu().loadingBoxOpen = 0;
    s.Press(600, 20);
    EXPECT_FALSE(s.f->client->GetActive()) << "the corner leaves the connection";
}

TEST(MenuPointerTest, TurningASlotWrapsAfterFourDirections) {
    MenuScreen s;
    s.flow().SetSubState(P::kCharacterSelect);
    OnCharacterSelect(s);
    // Slot 2 starts at direction 0, and four presses on its preview give 1, 2, 3 and then 0 again.
    for (int expected : {1, 2, 3, 0}) {
        s.Press(400, 200);
        EXPECT_EQ(s.f->Players->GetDirection(999992), expected);
    }
    EXPECT_EQ(s.f->Players->GetDirection(999991), 0) << "only the pressed slot turns";
}

// The rectangle is left, top, right, bottom. Left belongs to it while right and bottom don't, so x
// 100 answers and x 200 doesn't.
TEST(MenuPointerTest, TheCommunityLinkAnswersTheLeftButtonInsideItsRectangle) {
    const struct {
        const char* name;
        int x, y, button;
        size_t urls;
    } rows[] = {
        {"inside", 150, 460, 0, 1},
        {"left edge included", 100, 460, 0, 1},
        {"right edge excluded", 200, 460, 0, 0},
        {"bottom excluded", 150, 470, 0, 0},
        {"right button", 150, 460, 1, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        MenuScreen s;
        int rect[4] = {100, 456, 200, 470};
        std::copy(std::begin(rect), std::end(rect), s.f->linkRect);
        s.Press(r.x, r.y, r.button);
        EXPECT_EQ(s.f.Host().Urls().size(), r.urls);
    }
}

// The exit button begins at y 400, one pixel below the last credits row checked in the press
// table. The press must both end the loop and close the connection.
TEST(MenuPointerTest, TheExitButtonEndsTheLoop) {
    MenuScreen s;
    s.Accept();
    s.Press(100, 400);
    EXPECT_TRUE(Forms::Application.Terminated);
    EXPECT_FALSE(s.f->client->GetActive());
    EXPECT_EQ(s.flow().GetSubState(), P::kMainMenu) << "the same press opens nothing else";
}

// The setting given to the fixture chooses between two typed boxes and a single account box for
// the letter pad. The second half leaves out Accept, so the press must connect first and remember
// that a screen is waiting.
TEST(MenuPointerTest, TheLoginButtonOpensTheScreenOrConnectsFirst) {
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "on-screen keys");
        MenuScreen s(typed);
        s.Accept();
        s.Press(100, 330);
        EXPECT_EQ(s.flow().GetSubState(), typed ? P::kTypedLogin : P::kPadAccount);
        EXPECT_EQ(s.menu().loginAllowed, 1);
        EXPECT_EQ(s.boxes().GetCount(), typed ? 2 : 1);
        // The edit boxes are read through a cursor, so MoveFirst has to precede MoveNext to reach
        // the password box.
        s.boxes().MoveFirst();
        EXPECT_EQ(s.boxes().GetCurrentEdit().top, typed ? 308 : 353);
        if (typed) {
            s.boxes().MoveNext();
            const Edit password = s.boxes().GetCurrentEdit();
            EXPECT_EQ(password.left, 402);
            EXPECT_EQ(password.top, 339);
            EXPECT_EQ(password.password, 1);
            EXPECT_EQ(password.allowSpaces, 0);
            EXPECT_EQ(password.maxLength, 16);
        }
    }

    MenuScreen s;
    s.Press(100, 330);
    EXPECT_EQ(s.flow().GetSubState(), P::kMainMenu) << "the screen waits for the connection";
    EXPECT_EQ(s.menu().loginPending, 1);
    EXPECT_EQ(s.f.Link().connects.size(), 1u);
    s.Press(100, 330);
    EXPECT_EQ(s.f.Link().connects.size(), 1u) << "a pending connection is not started again";

    // The acceptance opens the screen that waited, the same two boxes.
    s.f->Client->accepted = 1;
    // Called by hand once accepted is set. It opens the waiting screen and clears loginPending, so
    // the screen isn't opened a second time.
    s.mouse().ShowPendingScreen();
    EXPECT_EQ(s.flow().GetSubState(), P::kTypedLogin);
    EXPECT_EQ(s.menu().loginPending, 0);
    EXPECT_EQ(s.boxes().GetCount(), 2);
}

// Follows the letter pad from account name to password to the sent login. Letters can't be clicked
// on the pad; the arrow buttons move the cursor, and a press on the letters brings up a notice.
TEST(MenuPointerTest, TheLetterPadScreens) {
    MenuScreen s(false);
    s.Accept();
    s.mouse().OpenLoginScreen();
    // The remembered name matches the typed "ayla" despite its case, and the tick count is still
    // above zero. Together they bring the password back, after which the count is 0.
    s.menu().rememberedAccountName = "AYLA";
    s.menu().rememberedPassword = "kept";
    s.menu().rememberedLoginTicks = 100;
    s.Type(1, "ayla");
    s.Press(400, 400);  // OK
    EXPECT_EQ(s.flow().GetSubState(), P::kPadPassword);
    EXPECT_EQ(s.menu().padAccountName.str(), "Ayla");
    EXPECT_EQ(s.menu().padText.str(), "kept") << "a dropped login's password comes back";
    EXPECT_EQ(s.menu().rememberedLoginTicks, 0);
    EXPECT_GE(s.menu().padColumn, 1);
    EXPECT_LE(s.menu().padColumn, 4);

    // Arrows move the cursor within the grid.
    s.menu().padRow = 0;
    // Row 0 and column 5 form the top right corner, so up and right must change nothing and only
    // the press on down moves the cursor, to row 1.
    s.menu().padColumn = 5;
    s.Press(470, 340);  // up: already at the top
    s.Press(495, 360);  // right: already at the edge
    s.Press(470, 360);  // down
    EXPECT_EQ(s.menu().padRow, 1);
    EXPECT_EQ(s.menu().padColumn, 5);
    EXPECT_EQ(s.menu().padBlink, 5);

    s.Press(300, 250);  // the letters themselves
    EXPECT_EQ(s.Box(), "text 41 / text 384");
    EXPECT_EQ(s.menu().messageBoxIcon, 1);
    EXPECT_EQ(s.boxes().inputEnabled, 0);
    // Closed by hand so that the box doesn't take the next press, which is meant for OK.
    s.menu().messageBoxOpen = 0;

    s.menu().padText = "KePt";
    s.Press(400, 400);
    const auto sent = s.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pair, kLogin);
    // Both fields go out in lower case, "KePt" as "kept", and each ends with the byte 0xFF.
    EXPECT_EQ(sent[0].payload,
              "ayla\xFF"
              "kept\xFF");
    // The accepted login saves the name it sent when the remember box is ticked.
    EXPECT_EQ(s.menu().accountNameToRemember, "ayla");
}

// The typed screen keeps the name's case, "Ayla", unlike the letter pad, which stores "ayla".
TEST(MenuPointerTest, ATypedLoginKeepsTheNameTheRememberBoxSaves) {
    MenuScreen s;
    s.Accept();
    TypedLogin(s);
    s.Press(400, 400);
    ASSERT_EQ(s.Requests().size(), 1u);
    EXPECT_EQ(s.menu().accountNameToRemember, "Ayla");
}

// The value is compared with its state before the first press, because the starting value isn't
// fixed here. One more toggle would bring the old value back, which is how a wrongly accepted
// press shows.
TEST(MenuPointerTest, TheRememberBoxSavesAndEndsThePress) {
    MenuScreen s;
    s.Accept();
    s.mouse().OpenLoginScreen();
    const int before = s.menu().rememberAccount;
    s.Press(306, 373);
    EXPECT_NE(s.menu().rememberAccount, before);
    EXPECT_EQ(s.Box(), "");
    s.Press(454, 373);     // right edge excluded
    s.Press(306, 373, 1);  // left button only
    EXPECT_NE(s.menu().rememberAccount, before);
}

// Each row names the flag that must be set or clear at one point. Highlight and press areas can
// differ: at (400, 425) the typed OK button still logs in, as the press table shows, but no longer
// lights up.
TEST(MenuPointerTest, HoverSetsOneFlagPerButton) {
    const struct {
        const char* name;
        int subState;
        int x, y;
        std::function<bool(const MenuController&)> flag;
    } rows[] = {
        {"create account", 1, 100, 282, [](const MenuController& m) { return m.mainButtonHover[0] == 1; }},
        {"login, not create account, at its top", 1, 100, 322,
         [](const MenuController& m) { return m.mainButtonHover[1] == 1 && m.mainButtonHover[0] == 0; }},
        {"no main button between two", 1, 100, 320,
         [](const MenuController& m) { return m.mainButtonHover[0] + m.mainButtonHover[1] == 0; }},
        {"exit", 2, 100, 438, [](const MenuController& m) { return m.mainButtonHover[3] == 1; }},
        {"typed OK's highlight stops at 423", 4, 400, 425,
         [](const MenuController& m) { return m.confirmButtonHover[0] == 0; }},
        {"typed OK", 4, 400, 423, [](const MenuController& m) { return m.confirmButtonHover[0] == 1; }},
        {"cancel", 4, 500, 400, [](const MenuController& m) { return m.confirmButtonHover[1] == 1; }},
        {"slot 3's delete", 5, 500, 380, [](const MenuController& m) { return m.selectButtonHover[7] == 1; }},
        {"change password", 5, 500, 430, [](const MenuController& m) { return m.selectButtonHover[0] == 1; }},
        {"corner", 5, 600, 20, [](const MenuController& m) { return m.cornerButtonHover == 1; }},
        {"pad down key", 8, 470, 360, [](const MenuController& m) { return m.padKeyHover[1] == 1; }},
        {"pad left key", 8, 450, 360, [](const MenuController& m) { return m.padKeyHover[2] == 1; }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        MenuScreen s;
        s.flow().SetSubState(r.subState);
        s.Hover(r.x, r.y);
        EXPECT_TRUE(r.flag(s.menu()));
    }

    // An open box keeps the screens under it still.
    MenuScreen s;
    // The point (100, 282) lights the create account button in the first row, so a flag of 0 here
    // is due to the box. The box's own OK must still react.
    s.menu().ShowMessageBox(1, "t", "x");
    s.Hover(100, 282);
    EXPECT_EQ(s.menu().mainButtonHover[0], 0);
    s.Hover(kBoxOkX, kBoxButtonY);
    EXPECT_EQ(s.menu().messageBoxButtonHover[0], 1);
}

}  // namespace
