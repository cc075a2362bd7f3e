/*
 * Presses simulated mouse buttons over the dialog boxes of a headless game screen and checks what
 * happens to the box, the fields and the link. A test builds a screen, opens a box through the
 * game controller, types into its fields through the edits, presses at an offset from the box's
 * corner and then reads flags and the sent frame. The corner is taken from the controller after
 * the box is opened, so the offsets hold wherever the box stands. Flags that a press is expected
 * to raise are set to 0 by hand in between. Most tests run a table of rows on a fresh screen per
 * row, so no sent bytes or open boxes carry over.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "data/Config.h"
#include "data/ScreenModes.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "runtime/classes/TStringList.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/StatController.h"
#include "world/MapController.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::RequestHarness;

// The game screen with the boxes' fields, a chat line and a live link.
struct Screen {
    // The screen mode is set after the modules are added, because it is set through the
    // AnimationController added just before. The two fields added last serve as witnesses: focus
    // returns to the chat line after a cancel, and the board subject shows whether fields are
    // editable again.
    Screen() {
        f.With<Config>().With<StringContainer>().With<AnimationController>().With<Edits>().With<Client>();
        f.With<MapController>().With<Mouser>();
        f->AnimationController->SetScreenMode(ScreenModes::kGame);
        f->client->SetActive(true);
        // The client sends with the harness's own multiple, so that RequestHarness::Read can take
        // the recorded bytes apart again.
        f->Client->sendMultiple = RequestHarness::kMultiple;
        f->Edits->AddEdit(GameController::kChatEdit, 3, 10, 400, 100, 14);
        f->Edits->AddEdit(GameController::kBoardSubjectEdit, 3, 0, 0, 10, 10);
    }
    GameController& game() { return *f->AnimationController->game; }
    Edits& edits() { return *f->Edits; }
    // The cast picks the const Find. A null result is meaningful here: several tests expect it
    // once a box has closed and its field has gone with it. Where a test goes on to dereference
    // the result, the field has to exist.
    const Edit* box(int id) { return static_cast<const Edits&>(edits()).Find(id); }
    // A press where the pointer stands, as the host delivers them.
    void Press(int x, int y, int button = Mouser::kLeftButton) {
        // The stored pointer position is moved before the press is delivered, so the position held
        // by the mouser and the coordinates passed to it agree.
        f->Mouser->SetPosition(x, y);
        f->Mouser->HandleMouseDown(x, y, button);
    }
    // The one request sent, as (family, action); (0, 0) when none.
    std::pair<int, int> Sent() {
        const std::string& wire = f.Link().sent;
        // An empty wire holds no frame to read, so it is answered here. The tables use the pair
        // {0, 0} as their way of saying that nothing may go out.
        if (wire.empty()) return {0, 0};
        const morvane::test::Frame frame = RequestHarness::Read(wire);
        return {frame.family, frame.action};
    }
    HeadlessForm f;
};

// Opens a message box over an input box and presses once per row. The rows vary the box type, the
// kind and the offset, so they cover the button edges as well as the choice of request.
TEST(MouserBoxes, MessageBoxButtonsCloseConfirmOrMiss) {
    struct Row {
        const char* name;
        int type, kind;
        int dx, dy;  // from the box's corner
        bool open;   // afterwards
        std::pair<int, int> sent;
    };
    // The rows pin the edges of the buttons: in a box of type 3 the right one takes (184, 83) and
    // still (272, 109), while the left one takes x = 90 and no longer x = 89. Kinds 25 and 4 are
    // confirmed with the same button but send 37/11 and 24/2, so the kind chooses the request.
    const Row rows[] = {
        {"a press on neither button", 3, 25, 50, 50, true, {0, 0}},
        {"the right button closes only", 3, 25, 184, 83, false, {0, 0}},
        {"the right button's last pixel", 3, 25, 272, 109, false, {0, 0}},
        {"the left button confirms", 3, 25, 90, 109, false, {37, 11}},
        {"the left button's edge misses", 3, 25, 89, 90, true, {0, 0}},
        {"an information box confirms nothing", 1, 0, 178, 83, true, {0, 0}},
        {"accepting a party invitation", 3, 4, 100, 90, false, {24, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        // Opened first so that there is a field for the message box to hide. The visibility check
        // below dereferences kInputEdit and needs it to exist in every row.
        s.game().OpenInputBox(0, "Friend?", 0, 12);
        s.game().ShowMessageBox(r.type, r.kind, "Title", "Text");
        // Forced to 0 so that a 1 after the press can only come from the press. In the rows where
        // the box stays open it has to remain 0.
        s.edits().inputEnabled = 0;
        // Read after the box is shown, since the offsets count from its corner. For the row that
        // confirms, the press lands at (x + 90, y + 109).
        const int x = s.game().messageBoxLeft, y = s.game().messageBoxTop;
        s.Press(x + r.dx, y + r.dy);
        EXPECT_EQ(s.game().messageBoxOpen, r.open ? 1 : 0);
        EXPECT_EQ(s.Sent(), r.sent);
        // A closed box gives the fields beneath it back, whatever its kind.
        EXPECT_EQ(s.box(GameController::kInputEdit)->visible, r.open ? 0 : 1);
        EXPECT_EQ(s.box(GameController::kBoardSubjectEdit)->editable, r.open ? 0 : 1);
        EXPECT_EQ(s.edits().inputEnabled, r.open ? 0 : 1);
        EXPECT_EQ(s.game().inputBoxOpen, 1) << "the input box beneath stays";
    }
}

// Confirms two kinds whose effect is more than a plain request: kind 2 changes the screen mode,
// and kind 7 first compares the carried weight with its limit.
TEST(MouserBoxes, LeavingTheGameLogsOutAndTooMuchWeightRefusesATrade) {
    Screen s;
    s.game().ShowMessageBox(3, 2, "Leave?", "Really?");
    // The offset (100, 90) is used for the confirming button from here on. It lies to the right of
    // the button's edge at x = 90.
    s.Press(s.game().messageBoxLeft + 100, s.game().messageBoxTop + 90);
    EXPECT_EQ(s.game().messageBoxOpen, 0);
    EXPECT_EQ(s.f->AnimationController->GetScreenMode(), ScreenModes::kMenus);

    Screen t;
    StatusController& status = *t.f->AnimationController->panelOwner->status;
    // Carrying exactly the limit, 50 of 50, is already too much for a trade. The second half of
    // the test sets 49, one below, and the request goes out.
    status.weight = status.maxWeight = 50;
    t.game().ShowMessageBox(3, 7, "Trade?", "With Ada?");
    t.Press(t.game().messageBoxLeft + 100, t.game().messageBoxTop + 90);
    EXPECT_EQ(t.Sent(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(t.game().messageBoxOpen, 1) << "the refusal takes its place";
    // Both the question and the refusal are message boxes, so the open flag alone cannot tell them
    // apart. The action went from 7 to 0, which shows that the refusal is the one standing there.
    EXPECT_EQ(t.game().messageAction, 0);
    EXPECT_EQ(t.f->AnimationController->panelOwner->statusKind, 3);
    status.weight = 49;
    // The question has to be shown again, because the refusal has replaced it and its action is no
    // longer 7.
    t.game().ShowMessageBox(3, 7, "Trade?", "With Ada?");
    t.Press(t.game().messageBoxLeft + 100, t.game().messageBoxTop + 90);
    EXPECT_EQ(t.game().messageBoxOpen, 0);
    // The wire was empty after the refused attempt, so whatever is read now was sent by this
    // second press.
    EXPECT_NE(t.Sent(), (std::pair<int, int>{0, 0}));
}

TEST(MouserBoxes, SwitchingSoundOnAgainReplacesTheDeviceLists) {
    Screen s;
    // The form is given a list before the press, so the test covers switching on again and not
    // just the first time. The single entry is a marker that must not survive.
    s.f->soundDescriptions = new Classes::TStringList;
    s.f->soundDescriptions->Add("old device");
    s.game().ShowMessageBox(3, 5, "Sound?", "Switch it on?");
    s.Press(s.game().messageBoxLeft + 100, s.game().messageBoxTop + 90);
    EXPECT_EQ(s.game().messageBoxOpen, 0);
    ASSERT_NE(s.f->soundDescriptions, nullptr);
    // The loop also passes for an empty list, so the test does not depend on the machine having a
    // sound device. What counts is that a list exists and the marker is gone.
    for (int i = 0; i < s.f->soundDescriptions->Count(); ++i)
        EXPECT_NE(s.f->soundDescriptions->Get(i).str(), "old device");
    EXPECT_EQ(s.f->Config->GetSoundVolume(), 100);
    // Released as the form's destroy handler releases it, before the form goes.
    if (s.f->Dx_Sound1->Created) s.f->Dx_Sound1->Destroy();
}

// Covers kinds 5 and 6, sound and music, when writing the settings fails. The confirmation still
// closes its box, and the failure is told on the status line instead of stopping the press.
TEST(MouserBoxes, SwitchingSoundOrMusicOnSaysWhenTheSettingCannotBeSaved) {
    for (int action : {5, 6}) {
        SCOPED_TRACE(action);
        Screen s;
        s.f.Folder().MakeFolder("config/setup.ini.tmp");  // the writer cannot put its file there
        s.game().ShowMessageBox(3, action, "Switch on?", "Switch it on?");
        s.Press(s.game().messageBoxLeft + 100, s.game().messageBoxTop + 90);
        EXPECT_EQ(s.game().messageBoxOpen, 0);
        const std::string status = s.f->AnimationController->panelOwner->GetStatusMessage().str();
        // Searched for as a part of the message, so other text around it does not matter. The
        // whole status is printed if the search fails.
        EXPECT_NE(status.find("Could not save config/setup.ini"), std::string::npos) << status;
        if (s.f->Dx_Sound1->Created) s.f->Dx_Sound1->Destroy();
    }
}

// Confirming a large box can lead to a further box instead of a request: kind 4 closes the large
// one and opens an input box with action 6, limited to 14 characters and with character filter 5.
TEST(MouserBoxes, TheWeddingOfferAsksForThePartnersName) {
    Screen s;
    s.game().ShowLargeMessageBox(3, 4, "Wedding", "Will you?");
    s.Press(s.game().largeBoxLeft + 100, s.game().largeBoxTop + 150);
    EXPECT_EQ(s.game().largeBoxOpen, 0);
    EXPECT_EQ(s.game().inputBoxOpen, 1);
    EXPECT_EQ(s.game().inputAction, 6);
    // ASSERT and not EXPECT, because the two checks after it dereference the field and would crash
    // on null.
    ASSERT_NE(s.box(GameController::kInputEdit), nullptr);
    EXPECT_EQ(s.box(GameController::kInputEdit)->maxLength, 14);
    EXPECT_EQ(s.box(GameController::kInputEdit)->charFilter, 5);
}

// Each block has its own screen and covers one way of finishing a box with text fields: sending,
// cancelling, sending together with a remembered item, and sending a form of two rows.
TEST(MouserBoxes, InputBoxAndFormSendTheirTextsAndCancelCloses) {
    {
        Screen s;
        s.game().OpenInputBox(10, "Your question", 0, 60);
        s.edits().SetText(GameController::kInputEdit, "help me");
        // The offset (41, 103) is on the sending button of an input box. The press sends the text,
        // closes the box and takes the field away with it.
        s.Press(s.game().inputBoxLeft + 41, s.game().inputBoxTop + 103);
        EXPECT_EQ(s.Sent(), (std::pair<int, int>{48, 20}));
        EXPECT_EQ(s.game().inputBoxOpen, 0);
        EXPECT_EQ(s.box(GameController::kInputEdit), nullptr);
        EXPECT_EQ(s.game().messageBoxOpen, 1) << "the notice follows";
    }
    {
        Screen s;
        s.game().OpenInputBox(10, "Your question", 0, 60);
        // The offset (222, 129) is on the cancel button. Nothing is sent, and the keyboard focus
        // goes back to the chat line that the screen's constructor added.
        s.Press(s.game().inputBoxLeft + 222, s.game().inputBoxTop + 129);
        EXPECT_EQ(s.Sent(), (std::pair<int, int>{0, 0}));
        EXPECT_EQ(s.game().inputBoxOpen, 0);
        EXPECT_EQ(s.edits().focusedId, GameController::kChatEdit);
    }
    {
        // The title goes out for the title item that opened the box.
        Screen s;
        // Set by hand in place of the inventory click that would normally remember the item. The
        // number 7 has to turn up again at the front of the payload.
        s.f->AnimationController->panelOwner->inventory->rememberedItem = 7;
        s.game().OpenInputBox(12, "Congratulations, by which title do you want to be known?", 1, 12);
        s.edits().SetText(GameController::kInputEdit, "Hero");
        s.Press(s.game().inputBoxLeft + 41, s.game().inputBoxTop + 103);
        const morvane::test::Frame frame = RequestHarness::Read(s.f.Link().sent);
        EXPECT_EQ(std::make_pair(frame.family, frame.action), std::make_pair(14, 21));
        // The item number comes first, then the separator, then the typed title. The text has to
        // be last, because its length is written nowhere.
        EXPECT_EQ(frame.payload, morvane::test::N2(7) + morvane::test::FF + "Hero");
        EXPECT_EQ(s.game().inputBoxOpen, 0);
    }
    {
        // A form of two rows has its buttons 69 pixels higher.
        Screen s;
        s.game().OpenInputForm(5, 2, 0, 20, "Report", "Who and why");
        // The form's rows are the fields 14 and 15, filled from the top. Their order here is their
        // order in the payload.
        s.edits().SetText(14, "Villain");
        s.edits().SetText(15, "cheats");
        const int x = s.game().inputFormLeft, y = s.game().inputFormTop;
        s.Press(x + 73, y + 194);
        EXPECT_EQ(s.game().inputFormOpen, 1) << "where a full form's button would be";
        // The first press at y + 194 has to miss on this shorter form, which the open flag above
        // proves. The second one lands at y + 125 and sends.
        s.Press(x + 73, y + 194 - 69);
        const morvane::test::Frame frame = RequestHarness::Read(s.f.Link().sent);
        EXPECT_EQ(frame.family, 48);
        EXPECT_EQ(frame.action, 21);
        // The rows are joined with one separator between them and none after the last.
        EXPECT_EQ(frame.payload, "Villain" + morvane::test::FF + "cheats");
        EXPECT_EQ(s.game().inputFormOpen, 0);
    }
}

// Opens the amount box for a map tile and presses with different texts in its field. An empty
// field keeps the box open on the confirming button, while cancel closes it without looking at the
// field.
TEST(MouserBoxes, TheAmountBoxSendsItsNumberOrWaitsForOne) {
    struct Row {
        const char* name;
        int kind;
        const char* field;
        int dx, dy;
        bool open;
        std::pair<int, int> sent;
    };
    // Kinds 1 and 2 share the box and its buttons but send 14/24 and 14/25. The offsets (148, 151)
    // and (100, 130) both confirm, while (241, 151) cancels and (10, 10) is on no button.
    const Row rows[] = {
        {"an empty field does nothing", 1, "", 60, 125, true, {0, 0}},
        {"dropping three", 1, "3", 148, 151, false, {14, 24}},
        {"junking two", 2, "2", 100, 130, false, {14, 25}},
        {"cancel always closes", 1, "", 241, 151, false, {0, 0}},
        {"a press beside the buttons", 1, "3", 10, 10, true, {0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        s.game().OpenAmountBoxAtTile(r.kind, 10, 7, 0, 12, 13);
        s.edits().SetText(GameController::kAmountEdit, r.field);
        s.Press(s.game().amountBoxLeft + r.dx, s.game().amountBoxTop + r.dy);
        EXPECT_EQ(s.game().amountBoxOpen, r.open ? 1 : 0);
        // The number field lives exactly as long as the box, so its presence is compared with the
        // expected open state in every row.
        EXPECT_EQ(s.box(GameController::kAmountEdit) != nullptr, r.open);
        EXPECT_EQ(s.Sent(), r.sent);
    }
}

// The confirm buttons of boxes whose windows hold what they would send: each
// box closes as every other does and nothing goes out, until the window is
// there to give the request its dialog and its choice.
// The inventory's boxes: an item used only once asked, and the destroying
// of a stack's one item, go out for the item the inventory remembered.
TEST(MouserBoxes, TheItemBoxesSendTheRememberedItemsRequest) {
    struct Row {
        const char* name;
        int kind;
        std::pair<int, int> sent;
        std::string payload;
    };
    // Both rows carry item 7. Using it sends just the item number, while junking also sends the
    // amount, here 1, in the wider number form.
    const Row rows[] = {
        {"using an item that asks", 15, {14, 10}, morvane::test::N2(7)},
        {"junking one item", 26, {14, 25}, morvane::test::N2(7) + morvane::test::N3(1)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        GameController& g = s.game();
        s.f->AnimationController->panelOwner->inventory->rememberedItem = 7;
        g.ShowMessageBox(3, r.kind, "Title", "Text");
        s.Press(g.messageBoxLeft + 100, g.messageBoxTop + 90);
        EXPECT_EQ(g.messageBoxOpen, 0);
        // ASSERT ends the test at the wrong request, since the payload read afterwards would mean
        // nothing then.
        ASSERT_EQ(s.Sent(), r.sent);
        EXPECT_EQ(RequestHarness::Read(s.f.Link().sent).payload, r.payload);
    }
}

TEST(MouserBoxes, KindsWaitingForTheirWindowsCloseAlikeAndSendNothing) {
    // Selects how a row's box is opened and where its confirming button is. Both switches below
    // have to agree on it.
    enum class Box { kMessage, kLarge, kInput, kForm, kAmount };
    struct Row {
        const char* name;
        Box box;
        int kind;
    };
    const Row rows[] = {
        {"agreeing to a trade", Box::kMessage, 8},
        {"cancelling a quest", Box::kMessage, 28},
        {"offering items in a trade", Box::kAmount, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        GameController& g = s.game();
        // Points at the open flag of the row's own box inside the controller, so the checks after
        // the press can be the same for all the boxes.
        unsigned char* open = nullptr;
        switch (r.box) {
            case Box::kMessage:
            case Box::kLarge:
                // A box beneath, whose field the box hides while it shows.
                g.OpenInputBox(0, "Friend?", 0, 12);
                if (r.box == Box::kMessage) {
                    g.ShowMessageBox(3, r.kind, "Title", "Text");
                    open = &g.messageBoxOpen;
                } else {
                    g.ShowLargeMessageBox(3, r.kind, "Title", "Text");
                    open = &g.largeBoxOpen;
                }
                break;
            case Box::kInput:
                g.OpenInputBox(r.kind, "Name?", 0, 20);
                s.edits().SetText(GameController::kInputEdit, "Somebody");
                open = &g.inputBoxOpen;
                break;
            case Box::kForm:
                g.OpenInputForm(r.kind, 2, 0, 20, "Guild", "Rows");
                s.edits().SetText(14, "Ada");
                s.edits().SetText(15, "3");
                open = &g.inputFormOpen;
                break;
            case Box::kAmount:
                g.OpenAmountBox(r.kind, 10, 7, 0);
                s.edits().SetText(GameController::kAmountEdit, "3");
                open = &g.amountBoxOpen;
                break;
        }
        // Both flags are cleared between opening and pressing, which is why the two steps are
        // separate switches. Had they been cleared before the box opened, opening it might have
        // changed them and the checks below would prove less.
        s.edits().inputEnabled = 0;
        s.f->viewportRedraw = 0;
        switch (r.box) {
            case Box::kMessage: s.Press(g.messageBoxLeft + 100, g.messageBoxTop + 90); break;
            case Box::kLarge: s.Press(g.largeBoxLeft + 100, g.largeBoxTop + 150); break;
            case Box::kInput: s.Press(g.inputBoxLeft + 50, g.inputBoxTop + 110); break;
            // Two rows: the buttons stand 69 pixels above a full form's.
            case Box::kForm: s.Press(g.inputFormLeft + 80, g.inputFormTop + 194 - 69 + 5); break;
            case Box::kAmount: s.Press(g.amountBoxLeft + 70, g.amountBoxTop + 130); break;
        }
        EXPECT_EQ(*open, 0);
        EXPECT_EQ(s.edits().inputEnabled, 1) << "typing is on again";
        EXPECT_EQ(s.f->viewportRedraw, 1);
        EXPECT_EQ(s.Sent(), (std::pair<int, int>{0, 0}));
        // For the amount box this is a check of its own: no message box may have been raised by
        // the press. For a message box it repeats the check of its own flag.
        EXPECT_EQ(g.messageBoxOpen, 0) << "no refusal in its place";
        // The fields checked here were set up just for the message and large boxes, which open an
        // input box beneath themselves first.
        if (r.box == Box::kMessage || r.box == Box::kLarge) {
            // The restore step: the fields beneath are given back.
            EXPECT_EQ(s.box(GameController::kInputEdit)->visible, 1);
            EXPECT_EQ(s.box(GameController::kBoardSubjectEdit)->editable, 1);
        }
        if (r.box == Box::kInput) {
            EXPECT_EQ(s.box(GameController::kInputEdit), nullptr);
        }
        if (r.box == Box::kAmount) {
            EXPECT_EQ(s.box(GameController::kAmountEdit), nullptr);
        }
    }
}

// A name of four letters or more goes on the list and the status line says
// so; a shorter one is refused with notice 2 and the box stays for another.
TEST(MouserBoxes, TheFriendAndIgnoreBoxesTakeNamesOfFourLettersOrMore) {
    struct Row {
        const char* name;
        int kind;
        const char* typed;
        bool added;
        const char* status;
    };
    // Four letters is the limit from both sides: "alan" is taken and "ada" is not. The typed names
    // are lower case and the status line shows them with a capital, followed by the text for the
    // list.
    const Row rows[] = {
        {"a friend", 0, "alan", true, "Alan text 155"},
        {"a friend of three letters", 0, "ada", false, ""},
        {"an ignored name", 1, "bert", true, "Bert text 20"},
        {"an ignored name of three letters", 1, "bob", false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The fuller game screen is used here instead of Screen, because the checks need the
        // social lists and the text of the status line.
        morvane::test::GameScreenForm s;
        s.form.With<Mouser>();
        GameController& g = s.Game();
        SocialController& social = *s.Flow().social;
        g.OpenInputBox(r.kind, "Name?", 4, 14);
        s.form->Edits->SetText(GameController::kInputEdit, r.typed);
        s.form->Mouser->SetPosition(g.inputBoxLeft + 41, g.inputBoxTop + 103);
        s.form->Mouser->HandleMouseDown(g.inputBoxLeft + 41, g.inputBoxTop + 103, Mouser::kLeftButton);
        // Kind 0 is looked up among the friends and kind 1 among the ignored. In the refused rows
        // the same lookup proves that the short name was not added.
        EXPECT_EQ(r.kind == 0 ? social.IsFriend(r.typed) : social.IsIgnored(r.typed), r.added);
        EXPECT_EQ(g.inputBoxOpen, r.added ? 0 : 1);
        if (r.added) {
            EXPECT_NE(s.Status().find(r.status), std::string::npos) << s.Status();
            EXPECT_EQ(s.Panels().statusKind, 2);
            EXPECT_EQ(g.messageBoxOpen, 0);
        } else {
            // On a refusal two boxes are open at once: the notice and, as checked above, the input
            // box beneath it, which keeps waiting for a longer name.
            EXPECT_EQ(g.messageBoxOpen, 1);
            EXPECT_EQ(g.messageTitle.str(), "title 2");
        }
    }
}

// Confirming a purchase asks again; a refusal takes the confirmation's place
// and nothing is bought.
TEST(MouserBoxes, APurchaseRefusedForGoldOrWeightShowsItsBoxInstead) {
    struct Row {
        const char* name;
        int gold, weight;
        const char* title;  // of the box afterwards; "" when none
        std::string pairs;
    };
    // Three pieces at 10 each cost 30. With 29 gold the purchase is refused and with exactly 30 it
    // goes through. The heavy row has gold enough but already carries 50 of 50.
    const Row rows[] = {
        {"too little gold", 29, 0, "title 56", ""},
        {"too heavy", 100, 50, "text 40", ""},
        {"bought", 30, 0, "", "13/11"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        morvane::test::GameScreenForm s;
        s.form.With<Mouser>();
        StatusController& status = *s.Panels().status;
        status.gold = r.gold;
        status.weight = r.weight;
        status.maxWeight = 50;
        ShopController& shop = *s.Flow().shop;
        // The selection is written straight into the shop, as its own dialog would leave it. The
        // confirmation box itself carries just the action, so the amount and price are taken from
        // here.
        shop.selectedItem = 2;
        shop.selectedAmount = 3;
        shop.selectedPrice = 10;
        GameController& g = s.Game();
        g.ShowMessageBox(3, ShopController::kBuyConfirmAction, "Buy?", "Three for 30?");
        // Called for its effect and not its result: it takes away whatever was sent up to here, so
        // that the pairs below belong to the press.
        s.Sent();
        s.form->Mouser->SetPosition(g.messageBoxLeft + 100, g.messageBoxTop + 90);
        s.form->Mouser->HandleMouseDown(g.messageBoxLeft + 100, g.messageBoxTop + 90, Mouser::kLeftButton);
        EXPECT_EQ(s.Pairs(), r.pairs);
        EXPECT_EQ(g.messageBoxOpen, *r.title != 0 ? 1 : 0);
        if (*r.title != 0) {
            EXPECT_EQ(g.messageTitle.str(), r.title);
            // The buy action is gone along with the question, which tells the refusal box from the
            // confirmation it replaced.
            EXPECT_EQ(g.messageAction, 0);
        }
    }
}

// A rank that is missing or not a number is told by notice 10 and the form
// stays for the player to put right; reading it regardless used to raise
// out of the click.
TEST(MouserBoxes, TheGuildRankFormRefusesAMissingOrUnreadableRank) {
    struct Row {
        const char* name;
        const char* member;
        const char* rank;
        bool refused;
    };
    // "3x" is refused, so the whole text has to be a number and not just its beginning. "0" is
    // accepted, so zero must not be mistaken for a failed reading.
    const Row rows[] = {
        {"no member", "", "3", true},       {"no rank", "Ada", "", true},  {"a word for a rank", "Ada", "high", true},
        {"a number and more", "Ada", "3x", true}, {"a rank", "Ada", "3", false}, {"rank 0, the lowest", "Ada", "0", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        GameController& g = s.game();
        g.OpenInputForm(4, 2, 0, 20, "Rank", "Member and rank");
        s.edits().SetText(14, r.member);
        s.edits().SetText(15, r.rank);
        // The press lands 80 to the right and 130 below the corner: 194 for a full form, less 69
        // for a form of two rows, plus 5 to stand inside the button.
        s.Press(g.inputFormLeft + 80, g.inputFormTop + 194 - 69 + 5);
        EXPECT_EQ(g.inputFormOpen, r.refused ? 1 : 0);
        EXPECT_EQ(g.messageBoxOpen, r.refused ? 1 : 0) << "notice 10";
        EXPECT_EQ(s.Sent(), r.refused ? (std::pair<int, int>{0, 0}) : (std::pair<int, int>{39, 29}));
    }
}

// The guild window's kinds send their requests on the confirming button;
// the boxes the guild's answers open stay for the next step where it says.
TEST(MouserBoxes, GuildKindsSendTheirRequests) {
    enum class Box { kMessage, kLarge, kInput, kForm };
    struct Row {
        const char* name;
        Box box;
        int kind;
        std::pair<int, int> want;
        bool staysOpen;
    };
    // The kind means something only together with its box: kind 2 sends 39/2 from the large box,
    // 39/21 from the input box and 39/8 from the form. The description and the rank names both
    // send 39/5, and just the rank names leave their box open.
    const Row rows[] = {
        {"leaving the guild", Box::kMessage, 12, {39, 4}, false},
        {"confirming a new guild", Box::kMessage, 13, {39, 6}, false},
        {"disbanding the guild", Box::kMessage, 14, {39, 25}, false},
        {"a guild invitation", Box::kLarge, 2, {39, 2}, false},
        {"a request to join the guild", Box::kLarge, 3, {39, 10}, false},
        {"guild information", Box::kInput, 2, {39, 21}, false},
        {"the guild's description", Box::kInput, 3, {39, 5}, false},
        {"removing a guild member", Box::kInput, 4, {39, 28}, false},
        {"a guild's member list", Box::kInput, 5, {39, 20}, false},
        {"joining a guild", Box::kForm, 2, {39, 8}, false},
        {"the guild's rank names", Box::kForm, 3, {39, 5}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        GameController& g = s.game();
        unsigned char* open = nullptr;
        // Opening and pressing can share one switch here, as no flag has to be cleared between the
        // two.
        switch (r.box) {
            case Box::kMessage:
                g.ShowMessageBox(3, r.kind, "Title", "Text");
                open = &g.messageBoxOpen;
                s.Press(g.messageBoxLeft + 100, g.messageBoxTop + 90);
                break;
            case Box::kLarge:
                g.ShowLargeMessageBox(3, r.kind, "Title", "Text");
                open = &g.largeBoxOpen;
                s.Press(g.largeBoxLeft + 100, g.largeBoxTop + 150);
                break;
            case Box::kInput:
                g.OpenInputBox(r.kind, "Name?", 0, 20);
                s.edits().SetText(GameController::kInputEdit, "Somebody");
                open = &g.inputBoxOpen;
                s.Press(g.inputBoxLeft + 50, g.inputBoxTop + 110);
                break;
            case Box::kForm:
                g.OpenInputForm(r.kind, 2, 0, 20, "Guild", "Rows");
                s.edits().SetText(14, "Ada");
                s.edits().SetText(15, "3");
                open = &g.inputFormOpen;
                s.Press(g.inputFormLeft + 80, g.inputFormTop + 194 - 69 + 5);
                break;
        }
        EXPECT_EQ(s.Sent(), r.want);
        EXPECT_EQ(*open, r.staysOpen ? 1 : 0);
        EXPECT_EQ(g.messageBoxOpen, 0) << "no refusal";
    }
}

// The status panel asks how many stat points to spend when it has more than
// one; the box's OK spends them on the stat it was opened for.
TEST(MouserBoxes, TheStatPointsBoxTrainsTheStat) {
    struct Row {
        const char* name;
        const char* field;
        bool sent;
    };
    // Five points are available, so 1 and 3 are sent and 9 is not. The box closes in all three
    // rows, unlike the amount box with an empty field, which waits for a number.
    const Row rows[] = {{"one point", "1", true}, {"three points", "3", true}, {"more than there are", "9", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        s.f->AnimationController->panelOwner->status->statPoints = 5;
        s.game().OpenAmountBox(12, 5, 0, 2);
        s.edits().SetText(GameController::kAmountEdit, r.field);
        s.Press(s.game().amountBoxLeft + 70, s.game().amountBoxTop + 130);
        EXPECT_EQ(s.game().amountBoxOpen, 0);
        EXPECT_EQ(s.Sent() != (std::pair<int, int>{0, 0}), r.sent);
    }
}

// Presses with no box open, on fixed places of the game screen: the exit button, the status widget
// and the bars along the top edge.
TEST(MouserBoxes, TheExitButtonAsksAndTheStatusWidgetTurns) {
    Screen s;
    s.Press(600, 340);
    EXPECT_EQ(s.game().messageBoxOpen, 1);
    EXPECT_EQ(s.game().messageType, 3);
    // Action 2 is the one that leaves the game once confirmed, as an earlier test shows. The
    // button itself only asks, and typing is off while the question stands.
    EXPECT_EQ(s.game().messageAction, 2);
    EXPECT_EQ(s.edits().inputEnabled, 0);

    Screen t;
    t.f->Config->SetStatusWidget(3);
    t.Press(550, 460, Mouser::kLeftButton);
    EXPECT_EQ(t.f->Config->GetStatusWidget(), 3) << "only another button turns it";
    // From 3 the next state is 0, so the widget's states wrap around. The left press before it had
    // to leave the 3 alone, or this step would start from the wrong state.
    t.Press(550, 460, Mouser::kOtherButton);
    EXPECT_EQ(t.f->Config->GetStatusWidget(), 0);

    // The statistics button on the bars along the top edge.
    Screen u;
    // The miss comes first, while the panel is known to be closed. The hit at (60, 5) then has to
    // be what opens it.
    u.Press(300, 12);
    EXPECT_EQ(u.f->AnimationController->stat->open, 0) << "the strip under the bars is the map view's";
    u.Press(60, 5);
    EXPECT_EQ(u.f->AnimationController->stat->open, 1);
}

}  // namespace
