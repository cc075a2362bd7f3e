// The replies to the pre-game menus: payloads built with the number code,
// checked against the menu state, the edit boxes, the connection's session
// values and what goes back to the server.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "interface/Edit.h"
#include "interface/Edits.h"
#include "runtime/ProjectValues.h"
#include "tests/dispatch/DispatchForm.h"

namespace {

using morvane::test::Bytes;
using morvane::test::DispatchForm;
using morvane::test::FF;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;

// Edit box ids. The ids below ten can also be written as single digits, which the `emptied`
// strings of the account reply table rely on.
constexpr int kAccount = 1, kPassword = 2, kPasswordForm = 5, kEmail = 10, kName = 12, kCode = 22;

// Edit boxes with text, as a screen leaves them before its request.
void FillBoxes(DispatchForm& f) {
    // Six boxes are made, so a count of 6 after a reply means that none was removed. Each one
    // holds text, so a box the reply emptied can be told from one it left alone.
    for (int id : {kAccount, kPassword, kPasswordForm, kEmail, kName, kCode}) {
        f.Boxes().AddEdit(id, 2, 0, 0, 100, 20);
        f.Boxes().SetText(id, "typed");
    }
}

TEST(AccountReplies, PingMovesTheSequenceAndAnswersK) {
    DispatchForm f;
    f.Send(1, 8, N2(300) + N1(7));
    // The expected value comes from PingSequenceStart and not from a literal. The test therefore
    // pins which number goes to which argument and that the result is stored, but not the formula
    // itself.
    EXPECT_EQ(f.Connection().sequenceStart, morvane::values::PingSequenceStart(300, 7));
    const auto sent = f.Sent();
    // A fatal check, because sent[0] below would read past the end of an empty result.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 1);
    EXPECT_EQ(sent[0].action, 240);
    EXPECT_EQ(sent[0].payload, "k");
}

TEST(AccountReplies, FormSettingsAreReadSignedAndClamped) {
    DispatchForm f;
    // The wait arrives in seconds and is kept in milliseconds, between 10000 and 600000. 40000
    // read as a signed 16-bit number is -25536, so it ends at the lower limit; 300 becomes 300000;
    // 601 would be 601000 and is cut to 600000.
    const struct {
        const char* name;
        int wait;
        int confirm;
        int expectedMs;
    } waits[] = {
        {"above_32767_counts_negative", 40000, 0, 10000},
        {"in_range", 300, 1, 300000},
        {"above_ten_minutes", 601, 0, 600000},
    };
    // One form takes all the rows, so the confirm mode goes off, on and off again. A reply that
    // could only switch it on would fail at the last row.
    for (const auto& c : waits) {
        f.Send(2, 220, N2(static_cast<unsigned>(c.wait)) + N1(static_cast<unsigned>(c.confirm)));
        EXPECT_EQ(f.Flow().replyTimeout, c.expectedMs) << c.name;
        EXPECT_EQ(f.Flow().IsAccountConfirmMode(), c.confirm != 0) << c.name;
    }
    // The name length is held between 12 and 14: 20 is cut to 14, 5 is raised to 12 and 13 stays
    // as sent. The two counts before it are stored unchanged.
    const struct {
        int skins, hair, length, expectedLength;
    } logins[] = {{6, 30, 20, 14}, {4, 20, 5, 12}, {3, 9, 13, 13}};
    for (const auto& c : logins) {
        f.Send(4, 220,
               N2(static_cast<unsigned>(c.skins)) + N2(static_cast<unsigned>(c.hair)) +
                   N1(static_cast<unsigned>(c.length)));
        EXPECT_EQ(f.Menu().allowedSkinCount, c.skins);
        EXPECT_EQ(f.Menu().hairStyleCount, c.hair);
        EXPECT_EQ(f.Flow().maxCharacterNameLength, c.expectedLength) << c.length;
    }
}

TEST(AccountReplies, SignupCodeReplyShowsItsBoxAndReopensTheForm) {
    // Code 1 is the accepted signup and 0 has its own box. Codes from 2 up share "Too Busy", with
    // 2 and 40 standing for the near and the far end of that range.
    const struct {
        const char* name;
        int code;
        const char* title;  // empty: no box
        bool formReopened;
    } cases[] = {
        {"accepted", 1, "", false},
        {"too_many", 0, "Too many Signups", true},
        {"busy", 2, "Too Busy", true},
        {"busy_any_higher", 40, "Too Busy", true},
    };
    for (const auto& c : cases) {
        DispatchForm f;
        FillBoxes(f);
        // The box starts open and the two flags start at 0, so a reply that left them alone would
        // fail: "accepted" has to close the box, and the other codes have to turn the input back
        // on.
        f.Menu().messageBoxOpen = 1;
        f.Menu().accountStepFlag = 0;
        f.Boxes().inputEnabled = 0;
        f.Send(2, 2, N2(static_cast<unsigned>(c.code)));
        // An empty title stands for "no box", so the same string decides both whether a box is
        // expected and what it says.
        EXPECT_EQ(f.Menu().messageBoxOpen, *c.title != '\0') << c.name;
        if (*c.title != '\0') {
            EXPECT_EQ(f.Menu().messageBoxTitle.str(), c.title) << c.name;
        }
        // Either the form may send again or the activation step is armed.
        EXPECT_EQ(f.Menu().accountStepFlag, 1) << c.name;
        EXPECT_EQ(f.Boxes().inputEnabled, c.formReopened ? 1 : 0) << c.name;
        EXPECT_EQ(f.Boxes().IsFocused(kEmail), c.formReopened) << c.name;
    }
}

TEST(AccountReplies, AccountReplyCodesDriveTheForms) {
    // `emptied` lists box ids as digits: "15" means boxes 1 and 5. A `boxesLeft` of 0 means the
    // reply closed the form. Only "created" leaves sub state 6, for 1; the silent codes change
    // nothing but the running progress.
    const struct {
        const char* name;
        int code;
        int dialog;  // the box's dialog text; 0 none
        int accountStepFlag;
        int boxesLeft;  // edit boxes after the reply
        const char* emptied;
        int subState;
    } cases[] = {
        {"name_taken", 1, 24, 1, 6, "1", 6},
        {"name_refused", 2, 25, 1, 6, "1", 6},
        {"created", 3, 26, 0, 0, "", 1},
        {"silent_4", 4, 0, 0, 6, "", 6},
        {"password_refused", 5, 27, 0, 6, "15", 6},
        {"password_changed", 6, 28, 0, 0, "", 6},
        {"closing", 7, 0, 0, 0, "", 6},
        {"silent_9", 9, 0, 0, 6, "", 6},
    };
    for (const auto& c : cases) {
        DispatchForm f;
        FillBoxes(f);
        f.Menu().accountStepFlag = 0;
        f.Flow().SetSubState(6);
        // The progress is started before each reply, so the 0 expected afterwards shows that the
        // reply stopped it, even for the codes that open no box.
        f.Flow().StartAccountProgress();
        f.Send(2, 3, N2(static_cast<unsigned>(c.code)));
        EXPECT_EQ(f.Flow().accountProgressActive, 0) << c.name;
        EXPECT_EQ(f.Menu().messageBoxOpen, c.dialog != 0) << c.name;
        if (c.dialog != 0) {
            EXPECT_EQ(f.Menu().messageBoxKind, 1) << c.name;
            // Dialog gives the title of a numbered dialog text with false and its body with true.
            EXPECT_EQ(f.Menu().messageBoxTitle.str(), f.Dialog(c.dialog, false)) << c.name;
            EXPECT_EQ(f.Menu().messageBoxText.str(), f.Dialog(c.dialog, true)) << c.name;
        }
        EXPECT_EQ(f.Menu().accountStepFlag, c.accountStepFlag) << c.name;
        EXPECT_EQ(f.Boxes().GetCount(), c.boxesLeft) << c.name;
        // Each character is turned back into a box id by taking off '0', which works only for ids
        // of one digit. An empty string skips the loop, as it must for the rows whose boxes are
        // gone.
        for (const char* id = c.emptied; *id != '\0'; ++id) {
            EXPECT_EQ(f.Boxes().GetText(*id - '0').str(), "") << c.name << " edit " << *id;
        }
        EXPECT_EQ(f.Flow().GetSubState(), c.subState) << c.name;
        // Code 7 alone sets this mark; the other rows check that it stays 0.
        EXPECT_EQ(f.Connection().loginRefusal1, c.code == 7 ? 1 : 0) << c.name;
    }
}

TEST(AccountReplies, WrongPinLetsTheCodeBeSentAgainAtOnce) {
    DispatchForm f;
    FillBoxes(f);
    // The step starts at 1 so that the 2 expected below is a change made by the reply. The code
    // box has to exist already, since the reply gives it the focus.
    f.Menu().activationStep = 1;
    f.Send(2, 3, N2(8));
    EXPECT_EQ(f.Menu().messageBoxTitle.str(), "Wrong PIN");
    EXPECT_EQ(f.Menu().activationStep, 2);
    EXPECT_EQ(f.Menu().accountStepFlag, 1);
    EXPECT_TRUE(f.Boxes().IsFocused(kCode));
}

TEST(AccountReplies, AnAcceptedAccountStepNeedsTheRightChallengeAnswer) {
    // A number such as 500, above the small result codes, is taken as the session id. A null title
    // means the title of dialog 29. The refused row carries a third byte like the confirm row, so
    // a short payload cannot be the reason for its refusal.
    const struct {
        const char* name;
        bool rightAnswer;
        bool confirmMode;
        std::string rest;
        bool accepted;
        const char* title;  // of the progress box
    } cases[] = {
        {"wrong_answer", false, false, N1(9), false, ""},
        {"right_answer", true, false, "", true, nullptr},
        {"right_answer_confirm_mode", true, true, N1(9), true, "Account Validation"},
    };
    for (const auto& c : cases) {
        DispatchForm f;
        f.AnswerChallenge(c.rightAnswer);
        f.Flow().SetAccountConfirmMode(c.confirmMode ? 1 : 0);
        // 3 is a start value the replies never send. It must survive a two-byte reply and give way
        // to 9 when the third byte is there.
        f.Connection().SetSequenceStart(3);
        f.Send(2, 3, N2(500) + c.rest);
        EXPECT_EQ(f.Connection().GetSessionId(), c.accepted ? 500 : 0) << c.name;
        EXPECT_EQ(f.Flow().accountProgressActive, c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(f.Menu().messageBoxOpen, c.accepted) << c.name;
        // A refused reply opens no box, so the title and kind below have nothing to be compared
        // with.
        if (!c.accepted) continue;
        EXPECT_EQ(f.Menu().messageBoxKind, 2) << c.name;
        EXPECT_EQ(f.Menu().messageBoxTitle.str(), c.title != nullptr ? c.title : f.Dialog(29, false)) << c.name;
        // The sequence start comes only with a third byte.
        EXPECT_EQ(f.Connection().sequenceStart, c.rest.empty() ? 3 : 9) << c.name;
    }
}

TEST(AccountReplies, CharacterRepliesRefuseCloseOrOpenTheForm) {
    // A refused name (1 and 4) keeps the form, its boxes and the preview player so that another
    // name can be tried. The finished actions (2, 3 and 5) take all three away.
    const struct {
        const char* name;
        int code;
        int dialog;
        bool formOpenAfter;
        int boxesLeft;
    } cases[] = {
        {"name_taken", 1, 31, true, 6},   {"created", 2, 32, false, 0}, {"created_3", 3, 32, false, 0},
        {"name_refused", 4, 33, true, 6}, {"deleted", 5, 34, false, 0},
    };
    for (const auto& c : cases) {
        DispatchForm f;
        FillBoxes(f);
        f.Menu().formWindowOpen = 1;
        f.Menu().createCharacterReady = 0;
        // The preview player has to be there before the reply; otherwise its absence after a
        // finished action would prove nothing.
        f.form->Players->AddPreviewPlayer(0, 0);
        f.Send(3, 3, N2(static_cast<unsigned>(c.code)));
        EXPECT_EQ(f.Menu().messageBoxTitle.str(), f.Dialog(c.dialog, false)) << c.name;
        EXPECT_EQ(f.Menu().formWindowOpen, c.formOpenAfter ? 1 : 0) << c.name;
        EXPECT_EQ(f.Boxes().GetCount(), c.boxesLeft) << c.name;
        EXPECT_EQ(f.form->Players->HasPlayer(kPreviewPlayerId), c.formOpenAfter) << c.name;
        if (c.formOpenAfter) {
            // Only the rows that keep the form still have a name box to look at. It is emptied,
            // and the ready flag, set to 0 above, is back at 1 so the form can be sent again.
            EXPECT_EQ(f.Boxes().GetText(kName).str(), "") << c.name;
            EXPECT_EQ(f.Menu().createCharacterReady, 1) << c.name;
        }
    }
}

TEST(AccountReplies, ASessionCodeOpensTheCreateCharacterForm) {
    DispatchForm f;
    FillBoxes(f);
    // The last byte sets the longest character name to 13. It has to arrive before the form opens
    // for the name box to get that limit.
    f.Send(4, 220, N2(4) + N2(20) + N1(13));
    f.Send(3, 3, N2(700));
    EXPECT_EQ(f.Connection().GetSessionId(), 700);
    EXPECT_EQ(f.Menu().formWindowOpen, 1);
    EXPECT_EQ(f.Menu().formKind, MenuController::kCreateCharacterForm);
    EXPECT_TRUE(f.form->Players->HasPlayer(kPreviewPlayerId));
    EXPECT_EQ(f.form->Players->GetX(kPreviewPlayerId), f.Menu().formWindowX + 385);
    // The six boxes of the earlier screen are gone and the name box is the only one left.
    ASSERT_EQ(f.Boxes().GetCount(), 1);
    EXPECT_TRUE(f.Boxes().IsFocused(kName));
    // The typing goes to the focused box. Seventeen letters are typed and 13 stay, the length sent
    // above.
    f.Boxes().TypeText("abcdefghijklmnopq");
    EXPECT_EQ(f.Boxes().GetTextLength(kName), 13);
    EXPECT_EQ(f.Boxes().inputEnabled, 1);
}

TEST(AccountReplies, DeletionQuestionNamesTheCharacterAndNeedsFourBytes) {
    DispatchForm f;
    f.form->Players->AddCharacterSlots();
    // The id is given to the middle slot, so the name in the question can only be found by looking
    // for the character id and not by taking the first slot.
    f.form->Players->SetCharacterId(999992, 4321);
    f.form->Players->SetName(999992, "Mira");
    // Three bytes are too few. The reply is dropped whole: no question opens, and the session id
    // 60 is not stored although its two bytes are complete.
    f.Send(3, 8, N2(60) + N1(1));
    EXPECT_EQ(f.Menu().messageBoxOpen, 0);
    EXPECT_EQ(f.Connection().GetSessionId(), 0);
    f.Send(3, 8, N2(60) + N4(4321));
    EXPECT_EQ(f.Connection().GetSessionId(), 60);
    EXPECT_EQ(f.Menu().pendingCharacterId, 4321);
    EXPECT_EQ(f.Menu().messageBoxKind, MenuController::kQuestionBox);
    EXPECT_EQ(f.Menu().messageBoxText.str(), "Character 'Mira' " + f.Dialog(30, true));
}

TEST(AccountReplies, FailedLoginsReturnToTheMainMenuAtTheirLimit) {
    // Each code has its own limit. With code 2 the first two refusals stay in sub state 6 and the
    // third goes to 1; with code 1 it is the fourth.
    const struct {
        int code;
        int limit;
        int dialog;
    } cases[] = {{1, 4, 21}, {2, 3, 22}};
    for (const auto& c : cases) {
        // The form is made once per code and not once per attempt, because the count of failures
        // has to carry over from one reply to the next and start at zero for the next code.
        DispatchForm f;
        f.Flow().SetSubState(6);
        for (int attempt = 1; attempt <= c.limit; ++attempt) {
            FillBoxes(f);
            f.Send(4, 3, N2(static_cast<unsigned>(c.code)));
            EXPECT_EQ(f.Menu().messageBoxTitle.str(), f.Dialog(c.dialog, false));
            // Login is allowed again after each failure, including the last one, which also leaves
            // the screen.
            EXPECT_EQ(f.Menu().loginAllowed, 1);
            EXPECT_EQ(f.Flow().GetSubState(), attempt < c.limit ? 6 : 1) << c.code << " attempt " << attempt;
        }
    }
}

TEST(AccountReplies, AFailedLoginOnTheLetterPadStartsTheAccountNameAgain) {
    DispatchForm f;
    // From sub state 8 a failure goes back to 7 and not to the main menu, and it is not counted:
    // failedLogins stays 0.
    f.Flow().SetSubState(8);
    f.Menu().padAccountName = "someone";
    f.Menu().padText = "secret";
    f.Send(4, 3, N2(1));
    EXPECT_EQ(f.Flow().GetSubState(), 7);
    EXPECT_EQ(f.Connection().failedLogins, 0);
    EXPECT_EQ(f.Menu().padAccountName.str(), "");
    EXPECT_EQ(f.Menu().padText.str(), "");
    // No boxes were added in this test, so the one found here was opened by the reply.
    ASSERT_EQ(f.Boxes().GetCount(), 1);
    EXPECT_TRUE(f.Boxes().IsFocused(kAccount));
    // The box the login screen's own layout opens: a name of letters and spaces.
    const Edit* name = std::as_const(f.Boxes()).Find(kAccount);
    // A fatal check, because the pointer is read in the next two lines.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->charFilter, 5);
    EXPECT_EQ(name->allowSpaces, 1);
}

TEST(AccountReplies, RefusedLoginsSetTheirCloseMarkAndEmptyTheBoxes) {
    const struct {
        const char* name;
        int code;
        // A pointer to a member lets each row name the flag its code sets. nullptr is for the
        // codes that have no flag here, and their rows skip that check.
        unsigned char Client::*mark;
    } cases[] = {
        {"banned", 4, &Client::banned},
        {"refused_6", 6, &Client::loginRefusal2},
        {"lookups", 7, &Client::loginRefusal3},
        {"busy", 8, &Client::loginRefusal4},
        {"other", 9, nullptr},
        {"refused_5", 5, nullptr},
    };
    for (const auto& c : cases) {
        DispatchForm f;
        FillBoxes(f);
        // Set to 1 so that the 0 expected below shows the reply taking the permission away.
        f.Menu().loginAllowed = 1;
        f.Send(4, 3, N2(static_cast<unsigned>(c.code)));
        if (c.mark != nullptr) {
            EXPECT_EQ(f.Connection().*(c.mark), 1) << c.name;
        }
        EXPECT_EQ(f.Boxes().GetText(kAccount).str(), "") << c.name;
        EXPECT_EQ(f.Boxes().GetText(kPassword).str(), "") << c.name;
        EXPECT_TRUE(f.Boxes().IsFocused(kPassword)) << c.name;
        EXPECT_EQ(f.Menu().loginAllowed, 0) << c.name;
        // Code 5 is the only one of these that opens a message box.
        EXPECT_EQ(f.Menu().messageBoxOpen, c.code == 5) << c.name;
    }
}

TEST(AccountReplies, AnAcceptedLoginOpensTheSelectionScreen) {
    DispatchForm f;
    f.AnswerChallenge(true);
    FillBoxes(f);
    // The remembered name waits in the menu until the login is accepted. The reply then moves it
    // to the settings as the automatic account name and empties the waiting copy.
    f.Menu().rememberAccount = 1;
    f.Menu().accountNameToRemember = "walker";
    f.Menu().deleteConfirmSlot = 2;
    // Two bytes: no character list follows.
    f.Send(4, 3, N2(3));
    EXPECT_EQ(f.Flow().GetSubState(), 5);
    EXPECT_EQ(f.Boxes().GetCount(), 0);
    EXPECT_EQ(f.Menu().accountNameToRemember.str(), "");
    EXPECT_EQ(f.Menu().deleteConfirmSlot, 0);
    EXPECT_EQ(f.Menu().loginAllowed, 1);
    // The three selection slots exist even without a list, all in draw group 2, which is the
    // hidden one.
    for (int slot = 999991; slot <= 999993; ++slot) EXPECT_EQ(f.form->Players->GetDrawGroup(slot), 2);
    EXPECT_EQ(f.form.Settings().GetAutoAccountName().str(), "walker");
}

TEST(AccountReplies, AnAcceptedLoginWithAWrongChallengeAnswerDoesNothing) {
    DispatchForm f;
    f.AnswerChallenge(false);
    f.Flow().SetSubState(6);
    // The payload is an accepted login with an empty list, so the wrong challenge answer is all
    // that can stop it. Slot 999991 missing shows that the slots were not even created.
    f.Send(4, 3, N2(3) + N1(0));
    EXPECT_EQ(f.Flow().GetSubState(), 6);
    EXPECT_FALSE(f.form->Players->HasPlayer(999991));
}

TEST(AccountReplies, RecoveryRepliesShowTheirBoxes) {
    // `family_action` holds the action number; the family is 4 for all rows. In
    // "accepted_with_address" the address is what stands between the two separators, and the "x"
    // after the second one is not shown. Codes 4 and 9 give the same box, and a raw zero byte
    // opens none, unlike the coded number 0.
    const struct {
        const char* name;
        int family_action;
        std::string payload;
        int kind;  // 0: no box
        const char* title;
        const char* text;
    } cases[] = {
        {"not_found", 6, N2(0), 4, "Account not found", "Sorry, Account walker does not exist in the database."},
        {"accepted", 6, N2(1), 5, "Account recover",
         "Recover request accepted. You will receive the recovery email shortly."},
        {"accepted_with_address", 6, N2(2) + FF + "a@b.c" + FF + "x", 5, "Account recover",
         "Recover request accepted. Check a@b.c in a few minutes."},
        {"lookups", 6, N2(3), 4, "Too many attempts",
         "Too many account lookups from this connection. Please wait a few minutes."},
        {"disabled_4", 6, N2(4), 4, "Recover Disabled",
         "Sorry, the recover system is currently disabled. Please try again later."},
        {"busy", 6, N2(5), 4, "Too Busy", "Sorry, the recover system is currently too busy. Please try again later."},
        {"mails", 6, N2(6), 4, "Too many attempts",
         "Too many requests have been sent to this email, Please try again tomorrow."},
        {"disabled_9", 6, N2(9), 4, "Recover Disabled",
         "Sorry, the recover system is currently disabled. Please try again later."},
        {"zero_byte_code", 6, Bytes({0, 254}), 0, "", ""},
        {"wrong_code", 2, N2(0), 4, "Wrong code",
         "Sorry, the code you entered is invalid. Please try a new attempt later."},
        {"code_other", 2, N2(2), 0, "", ""},
        {"password_set", 5, N2(1), 4, "Recovery Complete",
         "Congratulations, use the new password to login your account."},
        {"password_failed", 5, N2(0), 4, "Recovery Failed",
         "An unexpected error occured during recovery. Please try again later."},
        {"password_other", 5, N2(3), 0, "", ""},
    };
    for (const auto& c : cases) {
        DispatchForm f;
        // Mixed case on purpose: the "not found" text has to show the name in small letters.
        f.Flow().accountTexts[0] = "WaLkEr";
        f.Send(4, c.family_action, c.payload);
        EXPECT_EQ(f.Menu().messageBoxOpen, c.kind != 0) << c.name;
        // Without a box the kind, title and text have no expected values.
        if (c.kind == 0) continue;
        EXPECT_EQ(f.Menu().messageBoxKind, c.kind) << c.name;
        EXPECT_EQ(f.Menu().messageBoxTitle.str(), c.title) << c.name;
        EXPECT_EQ(f.Menu().messageBoxText.str(), c.text) << c.name;
    }
}

TEST(AccountReplies, RecoveryAccountStepKeepsTheTypedName) {
    DispatchForm f;
    FillBoxes(f);
    // A name other than the "typed" of the other boxes, so the check below finds exactly this
    // text, neither emptied nor replaced.
    f.Boxes().SetText(kAccount, "walker");
    f.Send(4, 9, N2(1));
    EXPECT_EQ(f.Boxes().GetText(kAccount).str(), "walker");
}

}  // namespace
