/*
 * Drives the account, activation, recovery, change-password and create-character forms as a player
 * would, by clicks at screen coordinates and text typed into numbered edit boxes. The form checks
 * put a MenuScreen on an accepted connection, bring up a form by a click or by setting the
 * sub-state, fill its boxes and press the confirm button. Results are read back as strings: Box()
 * for the message shown and Pairs() for the requests sent, where empty means none. Table rows
 * build a new MenuScreen, so no text, message or request carries over to the next row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "input/AccountForms.h"
#include "input/MenuPointer.h"
#include "tests/input/MenuScreenFixture.h"

namespace {

using morvane::test::MenuScreen;
using P = MenuPointer;

// Requests as Pairs() spells them, two numbers joined by a dot. The tables compare the whole
// string, so an extra request from the same click fails the row too.
const std::string kNameCheck = "2.1", kAccountCreate = "2.6", kChangePassword = "2.5", kCharacterCreate = "3.6";
const std::string kResetAsk = "4.6", kResetCode = "4.2", kReset = "4.5";

// The password abcdef lacks both a capital and a digit, and kUpperRule is what shows; abcdeF has
// its capital and gets kDigitRule.
const std::string kUpperRule = "title 5 / At least 1 uppercase character ( A,B etc..) is required in your new password";
const std::string kDigitRule = "title 5 / At least 1 number or token ( 1,2,#,$ etc..) is required in your new password";

// The account-creation screen, opened on an accepted connection, its text
// window closed.
void OpenAccountScreen(MenuScreen& s) {
    // Accept comes before the click: without a connection the click just marks the account
    // creation as pending and the sub-state stays on the main menu.
    s.Accept();
    s.Press(100, 300);  // create account
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // whatever screen is up.
    ASSERT_EQ(s.flow().GetSubState(), P::kCreateAccount);
    // The screen opens with the text window up and typing disabled, so both are set by hand to get
    // at the form itself.
    s.menu().textWindowOpen = 0;
    s.boxes().inputEnabled = 1;
}

// One filled-in form and its outcome. passwordsEmptied is true when both password boxes must end
// up blank; false is met as soon as one of them still holds text.
struct AccountRow {
    const char* name;
    const char *account, *password, *again, *email;
    std::string box;       // the message afterwards
    std::string requests;  // what went out
    bool passwordsEmptied;
};

TEST(AccountFormsTest, TheAccountChecksReportTheFirstProblem) {
    // Rows with two problems pin which message wins. The name "Ayl" with the password abcdeF ends
    // on the digit rule, not on title 6, and " Ayla " ends on the text about the first space, not
    // the last. The name "aaab" is long enough but has just two different letters, which is a
    // separate message from the short name.
    const AccountRow rows[] = {
        {"a sound form asks for the name", "Ayla", "Secret1", "Secret1", "a@b.cd", "", kNameCheck, false},
        {"a missing field", "Ayla", "Secret1", "Secret1", "", "title 10 / body 10", "", false},
        {"a short name", "Ayl", "Secret1", "Secret1", "a@b.cd", "title 6 / body 6", "", false},
        {"few different letters", "aaab", "Secret1", "Secret1", "a@b.cd", "title 7 / body 7", "", false},
        {"a trailing space", "Ayla ", "Secret1", "Secret1", "a@b.cd",
         "title 6 / Please remove the last spacebar token from your accountname and try again.", "", false},
        {"a leading space replaces the trailing one", " Ayla ", "Secret1", "Secret1", "a@b.cd",
         "title 6 / Please remove the first spacebar token from your accountname and try again.", "", false},
        {"passwords that differ say so, not that the box is short", "Ayla", "Secret1", "Secret2", "a@b.cd",
         "title 3 / body 3", "", true},
        {"six different lower-case letters", "Ayla", "abcdef", "abcdef", "a@b.cd", kUpperRule, "", true},
        {"the password rule speaks even after a name problem", "Ayl", "abcdeF", "abcdeF", "a@b.cd", kDigitRule, "",
         true},
        {"a mail address without a dot", "Ayla", "Secret1", "Secret1", "a@bcd", "title 9 / body 9", "", false},
    };
    for (const AccountRow& r : rows) {
        SCOPED_TRACE(r.name);
        MenuScreen s;
        OpenAccountScreen(s);
        s.Type(1, r.account);
        s.Type(3, r.password);
        s.Type(4, r.again);
        // Boxes 8 and 9 get filler because no row is about them; the missing-field row leaves box
        // 10 blank instead.
        s.Type(8, "field one");
        s.Type(9, "field two");
        s.Type(10, r.email);
        s.Press(400, 430);  // create
        EXPECT_EQ(s.Box(), r.box);
        EXPECT_EQ(s.Pairs(), r.requests);
        EXPECT_EQ(s.Text(3).empty() && s.Text(4).empty(), r.passwordsEmptied);
        EXPECT_EQ(s.boxes().inputEnabled, 0) << "typing waits for the box, or for the server";
        // The flag ends at 0 once the name check has gone out and at 1 when a message stopped the
        // form.
        EXPECT_EQ(s.menu().accountStepFlag, r.requests.empty() ? 1 : 0);
    }
}

TEST(AccountFormsTest, TheAccountScreenOpensUnderItsTextWindow) {
    {
        MenuScreen s;
        OpenAccountScreen(s);
        // Six matches the ids the account checks type into: 1, 3, 4, 8, 9 and 10.
        EXPECT_EQ(s.boxes().GetCount(), 6);
        EXPECT_TRUE(s.boxes().IsFocused(1));
        // The button writes into the mail box, 10, although box 1 has the focus.
        s.Press(590, 370);  // "@"
        EXPECT_EQ(s.Text(10), "@");
        s.Press(500, 430);  // cancel
        EXPECT_EQ(s.flow().GetSubState(), P::kMainMenu);
        EXPECT_EQ(s.boxes().GetCount(), 0);
        EXPECT_EQ(s.boxes().inputEnabled, 1);
    }
    // No Accept() here, so the click has to be remembered until a connection is there.
    MenuScreen pending;
    pending.Press(100, 300);
    EXPECT_EQ(pending.menu().accountCreationPending, 1) << "no connection yet: it is opened first";
    EXPECT_EQ(pending.flow().GetSubState(), P::kMainMenu);
    // Setting accepted stands in for the connection coming up; ShowPendingScreen then opens the
    // screen without a second click, this time with its text window still open.
    pending.f->Client->accepted = 1;
    pending.mouse().ShowPendingScreen();
    EXPECT_EQ(pending.flow().GetSubState(), P::kCreateAccount);
    EXPECT_EQ(pending.menu().textWindowOpen, 1);
    EXPECT_EQ(pending.boxes().inputEnabled, 0);
}

TEST(AccountFormsTest, TheActivationCodeNeedsSevenCharacters) {
    // Length decides, not digits: seven letters are sent, six bring up the message. At step 1 the
    // same seven letters neither send nor show anything, so the step is checked as well as the
    // code.
    const struct {
        const char* code;
        int step;
        std::string box, requests;
    } rows[] = {
        {"ABCDEFG", 2, "", kAccountCreate},
        {"ABCDEF", 2, "Wrong PIN / Please enter the 7-digit code you received in your email.", ""},
        {"ABCDEFG", 1, "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        MenuScreen s;
        s.Accept();
        s.flow().SetSubState(P::kActivation);
        s.menu().activationStep = static_cast<unsigned char>(r.step);
        s.menu().accountStepFlag = 1;
        // The sub-state is set directly rather than reached by clicks, so the test adds the code
        // box itself.
        s.boxes().AddEdit(22, 2, 358, 200, 100, 20);
        s.Type(22, r.code);
        s.Press(400, 430);
        EXPECT_EQ(s.Box(), r.box);
        EXPECT_EQ(s.Pairs(), r.requests);
    }
}

TEST(AccountFormsTest, TheRecoverySteps) {
    // One button serves all the steps, and recoverStep picks which box is read and which request
    // goes out: box 1 for step 0, box 22 for step 2, boxes 3 and 4 for step 3. The fill function
    // exists because the rows type into different boxes.
    const struct {
        const char* name;
        int step;
        std::function<void(MenuScreen&)> fill;
        std::string box, requests;
    } rows[] = {
        {"step 0 sends the name", 0, [](MenuScreen& s) { s.Type(1, "Ayla"); }, "", kResetAsk},
        {"step 0 with a short name", 0, [](MenuScreen& s) { s.Type(1, "Ayl"); }, "title 6 / body 6", ""},
        {"step 1 only sounds", 1, [](MenuScreen& s) { s.Type(1, "Ayla"); }, "", ""},
        {"step 2 sends the code", 2, [](MenuScreen& s) { s.Type(22, "ABCDEFG"); }, "", kResetCode},
        {"step 3 sends the new password", 3,
         [](MenuScreen& s) {
             s.Type(3, "Secret1");
             s.Type(4, "Secret1");
         },
         "", kReset},
        {"step 3 with passwords that differ", 3,
         [](MenuScreen& s) {
             s.Type(3, "Secret1");
             s.Type(4, "Secret2");
         },
         "title 3 / body 3", ""},
        {"step 3 with a weak password", 3,
         [](MenuScreen& s) {
             s.Type(3, "abcdef");
             s.Type(4, "abcdef");
         },
         kUpperRule, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        MenuScreen s;
        s.Accept();
        s.flow().SetSubState(P::kRecovery);
        s.menu().recoverStep = static_cast<unsigned char>(r.step);
        // All four boxes exist at all steps, so a fill function can type into its own and the
        // others stay blank.
        for (int id : {1, 3, 4, 22}) s.boxes().AddEdit(id, 2, 0, 0, 10, 10);
        r.fill(s);
        s.Press(400, 430);
        EXPECT_EQ(s.Box(), r.box);
        EXPECT_EQ(s.Pairs(), r.requests);
    }
}

// Character select with a form window open at its starting place (100, 112).
constexpr int kFx = 100, kFy = 112;

TEST(AccountFormsTest, TheChangePasswordForm) {
    const struct {
        const char* name;
        const char *fresh, *again;
        std::string box, requests;
    } rows[] = {
        {"a sound change", "Secret2", "Secret2", "", kChangePassword},
        {"passwords that differ say so, not that the box is short", "Secret2", "Secret3", "title 3 / body 3", ""},
        {"a password without a digit", "Secretx", "Secretx", kDigitRule, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        MenuScreen s;
        s.Accept();
        s.flow().SetSubState(P::kCharacterSelect);
        // On the account screen the same point is the cancel button; the sub-state decides what a
        // click there means.
        s.Press(500, 430);  // change password
        ASSERT_EQ(s.menu().formWindowOpen, 1);
        ASSERT_EQ(s.menu().formKind, MenuController::kChangePasswordForm);
        s.Type(1, "Ayla");
        s.Type(5, "Secret1");
        s.Type(6, r.fresh);
        s.Type(7, r.again);
        s.Press(kFx + 250, kFy + 230);
        EXPECT_EQ(s.Box(), r.box);
        EXPECT_EQ(s.Pairs(), r.requests);
        // A refused change blanks both new passwords, so the player types the pair again.
        if (!r.box.empty()) {
            EXPECT_TRUE(s.Text(6).empty() && s.Text(7).empty());
        }
    }
}

// The create-character form as the server's reply opens it.
void OpenCreateCharacter(MenuScreen& s) {
    // Plays the part of the reply by hand: the preview player and the name box are put in place,
    // then the form window is opened over them.
    s.Accept();
    s.flow().SetSubState(P::kCharacterSelect);
    // 485 is kFx + 385, the distance from the form's left edge that the preview keeps when the
    // form is dragged.
    s.f->Players->AddPreviewPlayer(485, 206);
    s.boxes().AddEdit(12, 2, kFx + 113, kFy + 38, 100, 20);
    s.menu().OpenFormWindow(MenuController::kCreateCharacterForm);
}

TEST(AccountFormsTest, TheCreateCharacterFormChecksNameAndSkin) {
    // Skin 3 passes and skin 4 is refused with the same good name, so the skin alone decides
    // there. A short name gets a message, while an empty one ends the click with neither message
    // nor request.
    const struct {
        const char* name;
        const char* character;
        int skin;
        std::string box, requests;
    } rows[] = {
        {"a sound character", "Brom", 3, "", kCharacterCreate},
        {"a short name", "Bro", 3, "title 2 / body 2", ""},
        {"a locked skin", "Brom", 4,
         "Skin Lock / The selected skin is not supported on this server, please pick another one.", ""},
        {"no name", "", 0, "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        MenuScreen s;
        OpenCreateCharacter(s);
        s.Type(12, r.character);
        s.menu().skinChoice = static_cast<int16_t>(r.skin);
        s.Press(kFx + 100, kFy + 230);
        EXPECT_EQ(s.Box(), r.box);
        EXPECT_EQ(s.Pairs(), r.requests);
    }
}

TEST(AccountFormsTest, TheAppearanceControlsChangeThePreview) {
    MenuScreen s;
    OpenCreateCharacter(s);
    MenuController& m = s.menu();
    Players& players = *s.f->Players;
    const int preview = AccountForms::kPreviewId;

    // The button toggles, so three clicks give 1, 0, 1, and the preview player changes along with
    // the stored choice.
    for (int expected : {1, 0, 1}) {
        s.Press(kFx + 40, kFy + 40);  // gender
        EXPECT_EQ(m.genderChoice, expected);
        EXPECT_EQ(players.GetGender(preview), expected);
    }
    // Skin buttons stand 22 apart and count from zero, so number 5 is at 37 + 110 = 147 from the
    // form's left edge; the hair colours use the same spacing from 56.
    s.Press(kFx + 37 + 22 * 5, kFy + 90);  // skin 5
    EXPECT_EQ(players.GetSkin(preview), 5);
    s.Press(kFx + 56 + 22 * 9, kFy + 170);  // colour 9
    EXPECT_EQ(players.GetHairColor(preview), 9);

    // The pages end at (20 - 1) / 8 = 2; there only buttons 0 to 3 choose.
    for (int i = 0; i < 3; ++i) s.Press(kFx + 300, kFy + 140);
    // The third click stays on page 2 instead of going round to page 0.
    EXPECT_EQ(m.hairStylePage, 2);
    // A style is page * 8 + button + 1. Button 4 gives 16 + 4 + 1 = 21, which leaves the choice at
    // 1, and button 3 gives 20, the last style.
    s.Press(kFx + 50 + 31 * 4, kFy + 140);
    EXPECT_EQ(m.hairStyleChoice, 1) << "style 21 does not exist";
    s.Press(kFx + 50 + 31 * 3, kFy + 140);
    EXPECT_EQ(m.hairStyleChoice, 20);
    EXPECT_EQ(players.GetHairStyle(preview), 20);

    // Reset hair overlaps the turn area, and does not turn.
    s.Press(kFx + 435, kFy + 50);
    EXPECT_EQ(m.hairStyleChoice, 0);
    EXPECT_EQ(players.GetDirection(preview), 0);
    // A click elsewhere in the turn area does turn the preview, which gives the unchanged
    // direction above its meaning.
    s.Press(kFx + 400, kFy + 150);
    EXPECT_EQ(players.GetDirection(preview), 1);

    // This is the reset-hair spot pressed above, and genderToggleHover is the field that lights
    // for it. Moving on to the page arrow must clear it again.
    s.Hover(kFx + 435, kFy + 50);
    EXPECT_EQ(m.genderToggleHover, 1);
    s.Hover(kFx + 300, kFy + 140);
    EXPECT_EQ(m.hairPageArrowHover[1], 1);
    EXPECT_EQ(m.genderToggleHover, 0);

    // Cancel also removes the preview player, not just the window.
    s.Press(kFx + 200, kFy + 230);  // cancel
    EXPECT_EQ(m.formWindowOpen, 0);
    EXPECT_FALSE(players.HasPlayer(preview));
}

TEST(AccountFormsTest, TheBoxesFollowADraggedForm) {
    MenuScreen s;
    OpenCreateCharacter(s);
    s.menu().formWindowX = 50;
    s.menu().formWindowY = 60;
    // Writing the position moves nothing by itself; the next pointer move carries the boxes and
    // the preview along, here to 163, 98 and 435.
    s.Hover(0, 0);
    s.boxes().MoveFirst();
    EXPECT_EQ(s.boxes().GetCurrentEdit().left, 50 + 113);
    EXPECT_EQ(s.boxes().GetCurrentEdit().top, 60 + 38);
    EXPECT_EQ(s.f->Players->GetX(AccountForms::kPreviewId), 50 + 385);
}

TEST(AccountFormsTest, AccountScreenHover) {
    MenuScreen s;
    s.flow().SetSubState(P::kActivation);
    s.Hover(478, 430);
    EXPECT_EQ(s.menu().stepButtonHover[0], 1) << "the highlight reaches past the press rectangle";
    s.Hover(500, 430);
    EXPECT_EQ(s.menu().stepButtonHover[0], 0);
    EXPECT_EQ(s.menu().stepButtonHover[1], 1);
    // The same place on screen lights a different field on each sub-state: stepButtonHover for
    // activation, accountButtonHover for account creation.
    s.flow().SetSubState(P::kCreateAccount);
    s.Hover(400, 430);
    EXPECT_EQ(s.menu().accountButtonHover[0], 1);
}

}  // namespace
