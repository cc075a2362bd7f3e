#include <gtest/gtest.h>

#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "data/Config.h"
#include "data/ScreenModes.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "runtime/classes/TStringList.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "world/MapController.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::RequestHarness;

// The game screen with the boxes' fields, a chat line and a live link.
struct Screen {
    Screen() {
        f.With<Config>().With<StringContainer>().With<AnimationController>().With<Edits>().With<Client>();
        f.With<MapController>().With<Mouser>();
        f->AnimationController->SetScreenMode(ScreenModes::kGame);
        f->client->SetActive(true);
        f->Client->sendMultiple = RequestHarness::kMultiple;
        f->Edits->AddEdit(GameController::kChatEdit, 3, 10, 400, 100, 14);
        f->Edits->AddEdit(GameController::kBoardSubjectEdit, 3, 0, 0, 10, 10);
    }
    GameController& game() { return *f->AnimationController->game; }
    Edits& edits() { return *f->Edits; }
    const Edit* box(int id) { return static_cast<const Edits&>(edits()).Find(id); }
    // A press where the pointer stands, as the host delivers them.
    void Press(int x, int y, int button = Mouser::kLeftButton) {
        f->Mouser->SetPosition(x, y);
        f->Mouser->HandleMouseDown(x, y, button);
    }
    // The one request sent, as (family, action); (0, 0) when none.
    std::pair<int, int> Sent() {
        const std::string& wire = f.Link().sent;
        if (wire.empty()) return {0, 0};
        const morvane::test::Frame frame = RequestHarness::Read(wire);
        return {frame.family, frame.action};
    }
    HeadlessForm f;
};

TEST(MouserBoxes, MessageBoxButtonsCloseConfirmOrMiss) {
    struct Row {
        const char* name;
        int type, kind;
        int dx, dy;  // from the box's corner
        bool open;   // afterwards
        std::pair<int, int> sent;
    };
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
        s.game().OpenInputBox(0, "Friend?", 0, 12);
        s.game().ShowMessageBox(r.type, r.kind, "Title", "Text");
        s.edits().inputEnabled = 0;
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

TEST(MouserBoxes, LeavingTheGameLogsOutAndTooMuchWeightRefusesATrade) {
    Screen s;
    s.game().ShowMessageBox(3, 2, "Leave?", "Really?");
    s.Press(s.game().messageBoxLeft + 100, s.game().messageBoxTop + 90);
    EXPECT_EQ(s.game().messageBoxOpen, 0);
    EXPECT_EQ(s.f->AnimationController->GetScreenMode(), ScreenModes::kMenus);

    Screen t;
    StatusController& status = *t.f->AnimationController->panelOwner->status;
    status.weight = status.maxWeight = 50;
    t.game().ShowMessageBox(3, 7, "Trade?", "With Ada?");
    t.Press(t.game().messageBoxLeft + 100, t.game().messageBoxTop + 90);
    EXPECT_EQ(t.Sent(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(t.game().messageBoxOpen, 1) << "the refusal takes its place";
    EXPECT_EQ(t.game().messageAction, 0);
    EXPECT_EQ(t.f->AnimationController->panelOwner->statusKind, 3);
    status.weight = 49;
    t.game().ShowMessageBox(3, 7, "Trade?", "With Ada?");
    t.Press(t.game().messageBoxLeft + 100, t.game().messageBoxTop + 90);
    EXPECT_EQ(t.game().messageBoxOpen, 0);
    EXPECT_NE(t.Sent(), (std::pair<int, int>{0, 0}));
}

TEST(MouserBoxes, SwitchingSoundOnAgainReplacesTheDeviceLists) {
    Screen s;
    s.f->soundDescriptions = new Classes::TStringList;
    s.f->soundDescriptions->Add("old device");
    s.game().ShowMessageBox(3, 5, "Sound?", "Switch it on?");
    s.Press(s.game().messageBoxLeft + 100, s.game().messageBoxTop + 90);
    EXPECT_EQ(s.game().messageBoxOpen, 0);
    ASSERT_NE(s.f->soundDescriptions, nullptr);
    for (int i = 0; i < s.f->soundDescriptions->Count(); ++i)
        EXPECT_NE(s.f->soundDescriptions->Get(i).str(), "old device");
    EXPECT_EQ(s.f->Config->GetSoundVolume(), 100);
    // Released as the form's destroy handler releases it, before the form goes.
    if (s.f->Dx_Sound1->Created) s.f->Dx_Sound1->Destroy();
}

TEST(MouserBoxes, SwitchingSoundOrMusicOnSaysWhenTheSettingCannotBeSaved) {
    for (int action : {5, 6}) {
        SCOPED_TRACE(action);
        Screen s;
        s.f.Folder().MakeFolder("config/setup.ini.tmp");  // the writer cannot put its file there
        s.game().ShowMessageBox(3, action, "Switch on?", "Switch it on?");
        s.Press(s.game().messageBoxLeft + 100, s.game().messageBoxTop + 90);
        EXPECT_EQ(s.game().messageBoxOpen, 0);
        const std::string status = s.f->AnimationController->panelOwner->GetStatusMessage().str();
        EXPECT_NE(status.find("Could not save config/setup.ini"), std::string::npos) << status;
        if (s.f->Dx_Sound1->Created) s.f->Dx_Sound1->Destroy();
    }
}

TEST(MouserBoxes, TheWeddingOfferAsksForThePartnersName) {
    Screen s;
    s.game().ShowLargeMessageBox(3, 4, "Wedding", "Will you?");
    s.Press(s.game().largeBoxLeft + 100, s.game().largeBoxTop + 150);
    EXPECT_EQ(s.game().largeBoxOpen, 0);
    EXPECT_EQ(s.game().inputBoxOpen, 1);
    EXPECT_EQ(s.game().inputAction, 6);
    ASSERT_NE(s.box(GameController::kInputEdit), nullptr);
    EXPECT_EQ(s.box(GameController::kInputEdit)->maxLength, 14);
    EXPECT_EQ(s.box(GameController::kInputEdit)->charFilter, 5);
}

TEST(MouserBoxes, InputBoxAndFormSendTheirTextsAndCancelCloses) {
    {
        Screen s;
        s.game().OpenInputBox(10, "Your question", 0, 60);
        s.edits().SetText(GameController::kInputEdit, "help me");
        s.Press(s.game().inputBoxLeft + 41, s.game().inputBoxTop + 103);
        EXPECT_EQ(s.Sent(), (std::pair<int, int>{48, 20}));
        EXPECT_EQ(s.game().inputBoxOpen, 0);
        EXPECT_EQ(s.box(GameController::kInputEdit), nullptr);
        EXPECT_EQ(s.game().messageBoxOpen, 1) << "the notice follows";
    }
    {
        Screen s;
        s.game().OpenInputBox(10, "Your question", 0, 60);
        s.Press(s.game().inputBoxLeft + 222, s.game().inputBoxTop + 129);
        EXPECT_EQ(s.Sent(), (std::pair<int, int>{0, 0}));
        EXPECT_EQ(s.game().inputBoxOpen, 0);
        EXPECT_EQ(s.edits().focusedId, GameController::kChatEdit);
    }
    {
        // A form of two rows has its buttons 69 pixels higher.
        Screen s;
        s.game().OpenInputForm(5, 2, 0, 20, "Report", "Who and why");
        s.edits().SetText(14, "Villain");
        s.edits().SetText(15, "cheats");
        const int x = s.game().inputFormLeft, y = s.game().inputFormTop;
        s.Press(x + 73, y + 194);
        EXPECT_EQ(s.game().inputFormOpen, 1) << "where a full form's button would be";
        s.Press(x + 73, y + 194 - 69);
        const morvane::test::Frame frame = RequestHarness::Read(s.f.Link().sent);
        EXPECT_EQ(frame.family, 48);
        EXPECT_EQ(frame.action, 21);
        EXPECT_EQ(frame.payload, "Villain" + morvane::test::FF + "cheats");
        EXPECT_EQ(s.game().inputFormOpen, 0);
    }
}

TEST(MouserBoxes, TheAmountBoxSendsItsNumberOrWaitsForOne) {
    struct Row {
        const char* name;
        int kind;
        const char* field;
        int dx, dy;
        bool open;
        std::pair<int, int> sent;
    };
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
        EXPECT_EQ(s.box(GameController::kAmountEdit) != nullptr, r.open);
        EXPECT_EQ(s.Sent(), r.sent);
    }
}

TEST(MouserBoxes, TheExitButtonAsksAndTheStatusWidgetTurns) {
    Screen s;
    s.Press(600, 340);
    EXPECT_EQ(s.game().messageBoxOpen, 1);
    EXPECT_EQ(s.game().messageType, 3);
    EXPECT_EQ(s.game().messageAction, 2);
    EXPECT_EQ(s.edits().inputEnabled, 0);

    Screen t;
    t.f->Config->SetStatusWidget(3);
    t.Press(550, 460, Mouser::kLeftButton);
    EXPECT_EQ(t.f->Config->GetStatusWidget(), 3) << "only another button turns it";
    t.Press(550, 460, Mouser::kOtherButton);
    EXPECT_EQ(t.f->Config->GetStatusWidget(), 0);
}

}  // namespace
