// What the create handler's wiring makes of the protocol client, the sound
// controller and the runtime's hooks: requests leave on the form's socket,
// and every callback through which these layers reach the game lands on the
// form's own objects. The bare forms build only the members a path reaches;
// the started ones run the real create handler, as the program does, so that
// a callback the handler leaves unset or at a stand-in shows here.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/CreditsController.h"
#include "app/DrawRate.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/ReconnectDriver.h"
#include "audio/SfxController.h"
#include "data/FileController.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValues.h"
#include "dispatch/PacketProcessor.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "net/resume/Session.h"
#include "runtime/legacy/Hooks.h"
#include "runtime/legacy/ResumeHook.h"
#include "runtime/legacy/Scheduler.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/RequestHarness.h"
#include "tests/support/WaveWriter.h"
#include "windows/CaptchaController.h"
#include "windows/GuildController.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Players.h"

namespace {

using morvane::net::TransportEvent;
using morvane::test::HeadlessForm;
using morvane::test::RecordingTransport;
using morvane::test::RequestHarness;
using morvane::test::Settings;
using StartUp = HeadlessForm::StartUp;
using Text = System::AnsiString;

// The form's socket connected, with the keys of an accepted connection.
void Connect(HeadlessForm& f) {
    // client is the socket component, Client the protocol object over it.
    f->client->SetActive(true);
    f->Client->sendMultiple = RequestHarness::kMultiple;
}

// The request goes out through the global MainForm but is read from this form's own link, so the
// test also shows that the global points at the form just built.
TEST(MainFormWiring, ARequestLeavesOnTheFormsSocket) {
    HeadlessForm f;
    f.With<Client>();
    Connect(f);
    MainForm->Client->Requests().SendUseItem(7);
    const morvane::test::Frame frame = RequestHarness::Read(f.Link().sent);
    EXPECT_EQ(frame.action, 10);
    EXPECT_EQ(frame.family, 14);
    EXPECT_EQ(frame.payload, morvane::test::N2(7));
}

// A refusal has two sides: the status line tells the player, and no bytes go out. Checking the
// empty link as well catches a client that shows the message but sends the request anyway.
TEST(MainFormWiring, ARefusedPickupShowsOnTheStatusLine) {
    HeadlessForm f;
    f.With<Client>().With<AnimationController>().With<StringContainer>();
    Connect(f);
    // The form lends the client no ground items, so every pickup is refused.
    MainForm->Client->Requests().SendPickupItem(2);
    EXPECT_EQ(f->AnimationController->panelOwner->statusKind, 4);
    EXPECT_TRUE(f.Link().sent.empty());
}

TEST(MainFormWiring, AConnectionLostInGameStopsTypingAndRedraws) {
    HeadlessForm f;
    f.With<Client>().With<AnimationController>().With<Edits>().With<StringContainer>();
    Connect(f);
    // The screen mode has to be set before the connection closes, because the loss is reported on
    // the screen that is showing. The last check looks for the message box of the game, not the
    // one of the menus.
    f->AnimationController->SetScreenMode(AnimationController::kGame);
    f->Client->accepted = 1;
    f->Edits->inputEnabled = 1;
    // The link hands over queued batches of events when it is polled. Nothing happens to the
    // client until DispatchPending fetches this one, so the state set up above is complete when
    // the loss arrives.
    f.Link().polls.push_back({RecordingTransport::Event(TransportEvent::Closed)});
    f->client->DispatchPending();
    EXPECT_EQ(f->Client->disconnectCount, 1);
    EXPECT_EQ(f->Edits->inputEnabled, 0);
    EXPECT_EQ(f->viewportRedraw, 1);
    EXPECT_TRUE(f->AnimationController->game->messageBoxOpen);
}

// ---------------------------------------------------------------------------
// The form as the program starts it.

struct StartedForm;

// Each row puts a value into the game's own object and reads it back through
// the callback, or calls the callback and finds its effect on the object.
struct WiringRow {
    const char* name;
    // The forward declaration above is enough here, because the signature only needs a reference.
    // The lambdas that use the members are written after the fixture is complete.
    std::function<void(StartedForm&)> check;
};

// Sound on, so that the sound controller's buffers and surroundings work.
struct StartedForm : ::testing::Test {
    // These accessors follow the form's pointers anew on each call, so a row sees the objects the
    // form holds at that moment. The pointers must be set, which the create handler has done
    // before a test body starts.
    TMainForm& Form() { return f.Form(); }
    MenuController& Menu() { return *Form().AnimationController->menu; }
    InterfaceController& Panels() { return *Form().AnimationController->panelOwner; }
    GameController& Game() { return *Form().AnimationController->game; }
    RequestContext& Requests() { return Form().Client->Requests().Context(); }
    ConnectionScreens& Screens() { return Form().Client->Screens(); }

    // The rows run in order on one form, and what one row leaves behind is there for the next.
    // Some depend on that, such as the ground item row, which needs the item record loaded
    // earlier, so rows cannot be moved freely. An ASSERT that fails inside a row leaves only that
    // row's lambda; the following rows still run.
    void Run(const std::vector<WiringRow>& rows) {
        for (const WiringRow& row : rows) {
            SCOPED_TRACE(row.name);
            row.check(*this);
        }
    }
    // A dialog text the form's own text container answers.
    void GiveDialogText(int n, const char* title, const char* body) {
        // The texts go into the message set that is current at the time of the call. Number 61 is
        // stored under dialog.61.title and dialog.61.body, replacing what was there; the callbacks
        // later choose between the two with their bool argument.
        auto& texts = Form().StringContainer->messages[Form().StringContainer->current];
        texts["dialog." + std::to_string(n) + ".title"] = title;
        texts["dialog." + std::to_string(n) + ".body"] = body;
    }
    // A second of silence under a game path, so that a buffer keeps it playing.
    static void WriteSound(const Text& gamePath) {
        // 22050 samples at 22050 per second make exactly one second in one channel.
        const auto wave = morvane::test::WaveWriter::Pcm16(22050, 1, std::vector<int16_t>(22050, 0));
        // A failed ASSERT here returns from WriteSound only. The calling test goes on and then
        // fails at its buffer counts, so this message is the one to read first.
        ASSERT_TRUE(morvane::test::FileBytes::Write(morvane::test::FileBytes::HostPath(gamePath.view()),
                                                    std::string(wave.begin(), wave.end())));
    }
    // Counts the effect buffers 2 to 7 that have been created. Buffer 1 is left out because the
    // ambient loop plays on it and is checked separately.
    int EffectBuffersCreated() {
        int n = 0;
        for (TDx_SoundBuffer* b : {Form().SoundBuffer2, Form().SoundBuffer3, Form().SoundBuffer4, Form().SoundBuffer5,
                                   Form().SoundBuffer6, Form().SoundBuffer7})
            n += b->Created ? 1 : 0;
        return n;
    }

    // The StartUp argument picks the form that runs the real create handler. The fixture is built
    // anew for each test, so nothing set in one test reaches another, unlike the rows within a
    // test.
    HeadlessForm f{Settings{{"Sound", "100"}}, StartUp{}};
};

// This only proves that each callback holds something. One bound to the wrong object, or to a
// function that does nothing, would still pass, which is why the tests below check the effects row
// by row. A new callback in either structure needs its own entry here, because the table is
// written by hand.
TEST_F(StartedForm, EveryCallbackOfTheRequestsAndTheConnectionScreensIsSet) {
    const RequestContext& r = Requests();
    const ConnectionScreens& s = Screens();
    const std::pair<const char*, bool> kSet[] = {
        {"keepLoginName", bool(r.keepLoginName)},
        {"confirmedCharacterId", bool(r.confirmedCharacterId)},
        {"selectReplyNumber", bool(r.selectReplyNumber)},
        {"isMapNeeded", bool(r.isMapNeeded)},
        {"isItemFileNeeded", bool(r.isItemFileNeeded)},
        {"isNpcFileNeeded", bool(r.isNpcFileNeeded)},
        {"isSkillFileNeeded", bool(r.isSkillFileNeeded)},
        {"isClassFileNeeded", bool(r.isClassFileNeeded)},
        {"mapNumber", bool(r.mapNumber)},
        {"partCounter", bool(r.partCounter)},
        {"reloadDataSets", bool(r.reloadDataSets)},
        {"goldDropWarning", bool(r.goldDropWarning)},
        {"clearGoldDropWarning", bool(r.clearGoldDropWarning)},
        {"characterLevel", bool(r.characterLevel)},
        {"playSound", bool(r.playSound)},
        {"dialogText", bool(r.dialogText)},
        {"showGameMessage", bool(r.showGameMessage)},
        {"requestViewportRedraw", bool(r.requestViewportRedraw)},
        {"groundItemId", bool(r.groundItemId)},
        {"reserveGroundPickup", bool(r.reserveGroundPickup)},
        {"interfaceText", bool(r.interfaceText)},
        {"showStatusMessage", bool(r.showStatusMessage)},
        {"refreshQuestMarkers", bool(r.refreshQuestMarkers)},
        {"setGuildNpc", bool(r.setGuildNpc)},
        {"screens.screenMode", bool(s.screenMode)},
        {"screens.dialogText", bool(s.dialogText)},
        {"screens.clearInputFlag", bool(s.clearInputFlag)},
        {"screens.showMenuMessage", bool(s.showMenuMessage)},
        {"screens.showGameMessage", bool(s.showGameMessage)},
        {"screens.showPendingScreen", bool(s.showPendingScreen)},
        {"screens.clearPendingScreens", bool(s.clearPendingScreens)},
        {"screens.leaveEnteringGame", bool(s.leaveEnteringGame)},
        {"screens.returnToMainMenu", bool(s.returnToMainMenu)},
        {"screens.rememberLogin", bool(s.rememberLogin)},
        {"screens.closeMenuWindows", bool(s.closeMenuWindows)},
        {"screens.closeCaptcha", bool(s.closeCaptcha)},
        {"screens.resetQuestMarkers", bool(s.resetQuestMarkers)},
        {"screens.requestViewportRedraw", bool(s.requestViewportRedraw)},
        {"screens.playClientSound", bool(s.playClientSound)},
        {"screens.reconnectInstead", bool(s.reconnectInstead)},
    };
    // EXPECT instead of ASSERT lets the loop finish, so one run names all the callbacks that are
    // unset.
    for (const auto& [name, set] : kSet) EXPECT_TRUE(set) << name;
}

TEST_F(StartedForm, TheRequestsReadAndChangeTheGamesOwnObjects) {
    using R = StartedForm;
    Run({
        {"the login name is kept by the menus",
         [](R& t) {
             t.Requests().keepLoginName("Ashlan");
             EXPECT_EQ(t.Menu().accountNameToRemember, "Ashlan");
         }},
        {"the ids the dispatcher stored in the menus",
         [](R& t) {
             // The two ids differ, so a callback that read the other's field would give 5 for 77
             // or the reverse.
             t.Menu().pendingCharacterId = 77;
             t.Menu().entryId = 5;
             EXPECT_EQ(t.Requests().confirmedCharacterId(), 77);
             EXPECT_EQ(t.Requests().selectReplyNumber(), 5);
         }},
        {"the menus' download flags, each its own",
         [](R& t) {
             // Two flags are set first and the item flag between them is left clear. If two
             // callbacks shared a flag or were crossed, one of the next three checks would show
             // it; setting all five at once would hide it.
             t.Menu().SetMapNeeded(1);
             t.Menu().SetNpcFileNeeded(1);
             EXPECT_TRUE(t.Requests().isMapNeeded());
             EXPECT_FALSE(t.Requests().isItemFileNeeded());
             EXPECT_TRUE(t.Requests().isNpcFileNeeded());
             t.Menu().SetItemFileNeeded(1);
             t.Menu().SetSkillFileNeeded(1);
             t.Menu().SetClassFileNeeded(1);
             EXPECT_TRUE(t.Requests().isItemFileNeeded());
             EXPECT_TRUE(t.Requests().isSkillFileNeeded());
             EXPECT_TRUE(t.Requests().isClassFileNeeded());
         }},
        {"the map number is the map controller's",
         [](R& t) {
             t.Form().MapController->targetMapId = 12;
             EXPECT_EQ(t.Requests().mapNumber(), 12);
         }},
        {"the part counters are the data sets'",
         [](R& t) {
             // Each data set gets its own value, so a mix-up of kinds cannot pass. Kind 2 has to
             // give the item count 3, kind 3 the NPC count 4, kind 4 the skill count 5 and kind 5
             // the class count 6, which is kind + 1 in each case.
             t.Form().ItemValues->download.expectedPart = 3;
             t.Form().NpcValues->download.expectedPart = 4;
             t.Form().SkillValues->download.expectedPart = 5;
             t.Form().ClassValues->download.expectedPart = 6;
             for (int kind = 2; kind <= 5; ++kind) EXPECT_EQ(t.Requests().partCounter(kind), kind + 1) << kind;
         }},
        {"the reload reads the form's data sets from their files",
         [](R& t) {
             // The file has to be in place before the reload, which reads from disk. It holds a
             // single record, so a count of 1 shows that the form's own item set was filled from
             // it. The record stays loaded for the ground item row further down.
             const morvane::test::PubFileWriter items = morvane::test::PubFileWriter::Items();
             t.f.Folder().MakeFolder("pub");
             items.WritePart("pub/dat", 1, items.Part(1, 2, 1, {items.Record({"Gold"})}));
             t.Requests().reloadDataSets();
             EXPECT_EQ(t.Form().ItemValues->Count(), 1);
         }},
        {"the gold-drop warning is the panel owner's flag, the level the status panel's",
         [](R& t) {
             // The flag is set directly and cleared through the callback, then read both ways.
             // That shows the reading and the clearing callback work on the same flag of the panel
             // owner.
             t.Panels().goldDropConfirm = 1;
             t.Panels().status->level = 17;
             EXPECT_TRUE(t.Requests().goldDropWarning());
             EXPECT_EQ(t.Requests().characterLevel(), 17);
             t.Requests().clearGoldDropWarning();
             EXPECT_EQ(t.Panels().goldDropConfirm, 0);
             EXPECT_FALSE(t.Requests().goldDropWarning());
         }},
        {"texts are the form's text container's",
         [](R& t) {
             t.GiveDialogText(61, "Gold", "Drop it all?");
             // Interface texts use a different key from dialog texts: number 64 is looked up as
             // ui.64 and has no title or body.
             t.Form().StringContainer->messages[t.Form().StringContainer->current]["ui.64"] = "No room";
             EXPECT_EQ(t.Requests().dialogText(61, false), "Gold");
             EXPECT_EQ(t.Requests().dialogText(61, true), "Drop it all?");
             EXPECT_EQ(t.Requests().interfaceText(64), "No room");
         }},
        {"the message box is the game controller's",
         [](R& t) {
             t.Requests().showGameMessage(1, 0, "Title", "Body");
             EXPECT_TRUE(t.Game().messageBoxOpen);
             EXPECT_EQ(t.Game().messageTitle, "Title");
             // The box is closed by hand, so the rows that follow do not run with a message still
             // open.
             t.Game().messageBoxOpen = 0;
         }},
        {"the status line is the panel owner's",
         [](R& t) {
             t.Requests().showStatusMessage(4, "Too heavy");
             EXPECT_EQ(t.Panels().statusKind, 4);
             // The check asks only that the message is contained in the line, so other text around
             // it does not fail the row.
             EXPECT_NE(t.Panels().statusText.str().find("Too heavy"), std::string::npos);
         }},
        {"the redraw flag is the form's",
         [](R& t) {
             // The flag is cleared first because starting up or an earlier row may have set it;
             // otherwise the check could pass without the callback doing anything.
             t.Form().viewportRedraw = 0;
             t.Requests().requestViewportRedraw();
             EXPECT_EQ(t.Form().viewportRedraw, 1);
         }},
        {"ground items are the form's, the reservation the inventory's",
         [](R& t) {
             // The first number is the key by which the item on the ground is looked up, the
             // second its item id: asking for 40001 has to give 3.
             t.Form().MapItems->AddItem(40001, 3, 10, 11, 1);
             EXPECT_EQ(t.Requests().groundItemId(40001), 3);
             // Gold, whose record the reload above brought.
             EXPECT_TRUE(t.Requests().reserveGroundPickup(40001, 1));
             EXPECT_TRUE(t.Panels().inventory->reservation.has_value());
         }},
        {"the quest dialogue refreshes the client's markers",
         [](R& t) {
             QuestNpcMarkers& markers = t.Form().Client->questMarkers;
             // One time is taken and used for all the checks. With a fresh clock reading each
             // time, the poll could fall due because time had passed, and the last check would no
             // longer prove that the refresh caused it.
             const auto now = QuestNpcMarkers::Clock::now();
             markers.Start();
             ASSERT_TRUE(markers.ShouldPoll(now));
             // The markers' reply with no entries.
             ASSERT_TRUE(markers.AcceptReply(Text(std::string("\x04\x02\x01\xFE", 4)), now));
             // The reply has to settle the poll first. Only from this state does the change back
             // to true show that the refresh reached these markers.
             ASSERT_FALSE(markers.ShouldPoll(now));
             t.Requests().refreshQuestMarkers();
             EXPECT_TRUE(markers.ShouldPoll(now));
         }},
        {"the guild window keeps the NPC",
         [](R& t) {
             t.Requests().setGuildNpc(6);
             EXPECT_EQ(t.Form().AnimationController->guild->npcIndex, 6);
         }},
    });
}

TEST_F(StartedForm, TheConnectionScreensAreTheMenusAndTheGamesOwn) {
    using R = StartedForm;
    Run({
        {"the screen mode is the flow's",
         [](R& t) {
             // Both modes are tried, since a callback that returned a constant would match one of
             // them.
             t.Form().AnimationController->SetScreenMode(AnimationController::kGame);
             EXPECT_EQ(t.Screens().screenMode(), AnimationController::kGame);
             t.Form().AnimationController->SetScreenMode(AnimationController::kMenus);
             EXPECT_EQ(t.Screens().screenMode(), AnimationController::kMenus);
         }},
        {"the texts are the form's text container's",
         [](R& t) {
             // A number other than the 61 of the test above is used, on a form of its own, so the
             // text can only come from what is stored here.
             t.GiveDialogText(35, "Lost", "The connection went.");
             EXPECT_EQ(t.Screens().dialogText(35, false), "Lost");
             EXPECT_EQ(t.Screens().dialogText(35, true), "The connection went.");
         }},
        {"typing stops in the form's edit boxes",
         [](R& t) {
             t.Form().Edits->inputEnabled = 1;
             t.Screens().clearInputFlag();
             EXPECT_EQ(t.Form().Edits->inputEnabled, 0);
         }},
        {"the menus' message box",
         [](R& t) {
             t.Screens().showMenuMessage("Refused", "Try later");
             EXPECT_EQ(t.Menu().messageBoxOpen, 1);
             EXPECT_EQ(t.Menu().messageBoxTitle, "Refused");
             t.Menu().messageBoxOpen = 0;
         }},
        {"the game's message box logs out when closed",
         [](R& t) {
             t.Screens().showGameMessage("Lost", "Gone");
             EXPECT_TRUE(t.Game().messageBoxOpen);
             // The action is what sets this box apart from an ordinary message: after a lost
             // connection, closing it has to log the player out.
             EXPECT_EQ(t.Game().messageAction, MessageBoxActions::kLogoutOnClose);
             t.Game().messageBoxOpen = 0;
         }},
        {"the screens that waited are the menus'",
         [](R& t) {
             // The two callbacks treat the same flags differently. Showing a waiting screen uses
             // up the flag that asked for it, here the reconnect one, while clearing drops all
             // three without showing anything. The flags are therefore set again before the second
             // call.
             t.Menu().reconnectPending = 1;
             t.Screens().showPendingScreen();
             EXPECT_EQ(t.Menu().reconnectPending, 0);
             t.Menu().loginPending = t.Menu().accountCreationPending = t.Menu().reconnectPending = 1;
             t.Screens().clearPendingScreens();
             EXPECT_EQ(t.Menu().loginPending + t.Menu().accountCreationPending + t.Menu().reconnectPending, 0);
         }},
        {"entering the game is left in the menus",
         [](R& t) {
             // Leaving has to undo two things, the entering state and the loading box. If the box
             // stayed open, the player would be back in the menus with it still showing.
             t.Menu().SetEnteringGame(1);
             t.Menu().loadingBoxOpen = 1;
             t.Screens().leaveEnteringGame();
             EXPECT_FALSE(t.Menu().IsEnteringGame());
             EXPECT_EQ(t.Menu().loadingBoxOpen, 0);
         }},
        {"back to the main menu",
         [](R& t) {
             // The sub state is moved to 4 first, so that the 1 found afterwards comes from the
             // callback and not from the state the form started in.
             t.Form().AnimationController->SetSubState(4);
             t.Screens().returnToMainMenu();
             EXPECT_EQ(t.Form().AnimationController->GetSubState(), 1);
         }},
        {"the typed login is remembered",
         [](R& t) {
             t.Menu().padAccountName = "walker";
             t.Menu().padText = "pw";
             t.Screens().rememberLogin();
             EXPECT_EQ(t.Menu().rememberedAccountName, "walker");
             EXPECT_EQ(t.Menu().rememberedPassword, "pw");
             // The tick value is stored along with the name and password. Only its being above 0
             // is checked, because the exact value depends on when the test runs.
             EXPECT_GT(t.Menu().rememberedLoginTicks, 0);
         }},
        {"the menus' windows and the captcha close",
         [](R& t) {
             t.Menu().formWindowOpen = t.Menu().textWindowOpen = 1;
             t.Screens().closeMenuWindows();
             EXPECT_EQ(t.Menu().formWindowOpen + t.Menu().textWindowOpen, 0);
             // The captcha is opened for real first, since a window that had never been opened
             // would also read as closed.
             t.Form().AnimationController->captcha->Open(3, "ABCDE", 10);
             t.Screens().closeCaptcha();
             EXPECT_EQ(t.Form().AnimationController->captcha->open, 0);
         }},
        {"the client's quest markers stop",
         [](R& t) {
             QuestNpcMarkers& markers = t.Form().Client->questMarkers;
             // Started markers are due for a poll at once, as the quest dialogue row of the test
             // above shows. The false after the reset therefore means that they were stopped, not
             // that they had never been running.
             markers.Start();
             t.Screens().resetQuestMarkers();
             EXPECT_FALSE(markers.ShouldPoll(QuestNpcMarkers::Clock::now()));
         }},
        {"the redraw flag is the form's",
         [](R& t) {
             t.Form().viewportRedraw = 0;
             t.Screens().requestViewportRedraw();
             EXPECT_EQ(t.Form().viewportRedraw, 1);
         }},
        {"a lost connection asks the form's reconnect driver",
         [](R& t) {
             // No session was granted: the driver declines.
             EXPECT_FALSE(t.Screens().reconnectInstead());
             // A false answer alone could also come from a callback with no driver behind it, so
             // the driver itself has to exist as well.
             EXPECT_NE(t.Form().reconnectDriver, nullptr);
         }},
    });
}

TEST_F(StartedForm, SoundsPlayOnTheFormsBuffersAndAreMeasuredFromTheOwnCharacter) {
    TMainForm& form = Form();
    // Both files have to exist before the first play call. The numbers 3 and 2 are the ones passed
    // to the calls below.
    WriteSound(FileController::GetClientSoundPath(3));
    WriteSound(FileController::GetAmbientSoundPath(2));

    Requests().playSound(3);
    EXPECT_EQ(EffectBuffersCreated(), 1) << "the requests' sound";
    Screens().playClientSound(3);
    // The first sound lasts a second and is still playing, so the second call takes another buffer
    // and the count rises from 1 to 2. With a shorter sound the first buffer might be free again
    // and the count would stay the same.
    EXPECT_EQ(EffectBuffersCreated(), 2) << "the connection's sound";
    form.minimized = 1;
    form.SfxController->PlaySfx(3);
    // The count would be 3 if the sound had started, so an unchanged 2 shows that the controller
    // reads the form's minimized flag. The flag is reset afterwards, because the checks below need
    // sound again.
    EXPECT_EQ(EffectBuffersCreated(), 2) << "nothing starts while the window is minimised";
    form.minimized = 0;

    // The same call is made twice with only the screen mode changed in between, so the mode alone
    // accounts for the different results.
    form.SfxController->PlayAmbientSound(2, 1, 0);
    EXPECT_FALSE(form.SoundBuffer1->Created) << "no loop outside the game";
    form.AnimationController->SetScreenMode(AnimationController::kGame);
    form.SfxController->PlayAmbientSound(2, 1, 0);
    EXPECT_TRUE(form.SoundBuffer1->Created) << "the loop plays on the form's first buffer";

    // The own character stands at (30, 40); another one far off.
    form.Client->SetPlayerId(5);
    // The own character is put second on purpose. Measured from the first entry at (2, 3), the
    // cell (30, 40) would give 28 + 37 = 65 steps instead of 0, so a controller that took the
    // first player instead of id 5 would fail.
    form.Players->list.emplace_back(9, "Far", 2, 3, 0, 0, 0, 0);
    form.Players->list.emplace_back(5, "Own", 30, 40, 0, 0, 0, 0);
    EXPECT_EQ(form.SfxController->GetDistanceVolume(30, 40), 0);
    // The volume falls by 200 for each step, counted along both axes: 3 + 2 = 5 steps give -1000.
    // The next check has 30 + 40 = 70 steps and gives -14000, so the value is not cut off at that
    // distance.
    EXPECT_EQ(form.SfxController->GetDistanceVolume(33, 38), -1000);
    EXPECT_EQ(form.SfxController->GetDistanceVolume(0, 0), -200 * 70);
}

TEST_F(StartedForm, StoppingTheMusicForgetsTheMapsSong) {
    MapController& map = *Form().MapController;
    // Both values start away from 0, so the zeros read afterwards must come from StopMusic
    // reaching the form's map controller.
    map.musicId = 9;
    map.musicMode = 4;
    Form().SfxController->StopMusic();
    EXPECT_EQ(map.GetMusicId(), 0);
    EXPECT_EQ(map.GetMusicMode(), 0);
}

TEST_F(StartedForm, TheRuntimesHooksTheDispatcherAndTheMarkerPollAreTheGames) {
    TMainForm& form = Form();
    // The application's own events.
    Forms::Application.OnMinimize(nullptr);
    EXPECT_EQ(form.minimized, 1);
    Forms::Application.OnRestore(nullptr);
    EXPECT_EQ(form.minimized, 0);
    Forms::Application.OnActivate(nullptr);
    EXPECT_EQ(form.active, 1);
    Forms::Application.OnDeactivate(nullptr);
    EXPECT_EQ(form.active, 0);

    // The 6 ms logic timer runs the form's tick, and the drawing timer runs.
    morvane::legacy::Scheduler::Timer* logic = morvane::legacy::Scheduler::Instance().Find(form.mmTimerId);
    // The timer is looked up by the id the form keeps, and the pointer is used on the next lines,
    // so a missing timer has to end the test here.
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->interval, 6);
    const int ticks = form.tickCount;
    // Calling the callback by hand instead of waiting for the scheduler makes the result exact:
    // one call, one more tick.
    logic->callback();
    EXPECT_EQ(form.tickCount, ticks + 1);
    EXPECT_TRUE(form.Timer1->GetEnabled());

    // The drawing pass's interpolation runs around the idle handler, and the
    // session-resume state is the main loop's hook.
    const auto& before = morvane::legacy::Hooks::Instance().BeforeIdle();
    ASSERT_FALSE(before.empty());
    // target returns null when the stored callable is not a plain function pointer, for example a
    // lambda, so this has to hold before the pointer is read. Only the first hook is examined,
    // which means that interpolation must stay at the front of the list.
    ASSERT_NE(before.front().target<void (*)()>(), nullptr);
    EXPECT_EQ(*before.front().target<void (*)()>(), &morvane::drawrate::BeforeIdle);
    const morvane::net::resume::Session& session = morvane::net::resume::Session::Instance();
    EXPECT_EQ(morvane::legacy::CurrentResumeHook(), &session);

    // A frame on the form's socket reaches the game's dispatcher: the
    // connection ping is answered.
    Connect(f);
    // The value has to equal the first argument of EncryptPacket below; with different ones the
    // client would not get the ping's bytes back.
    form.Client->receiveMultiple = 4;
    EXPECT_FALSE(form.Client->PacketHandOff);
    // The body is encrypted first and the two-byte length is put in front afterwards, unencrypted
    // and counting only the encrypted body. The receiver needs the length before it can tell where
    // the packet ends.
    const Text body = Client::EncryptPacket(4, Text(std::string("\x08\x01", 2) + morvane::test::N2(7) + "\x02"));
    f.Link().polls.push_back(
        {RecordingTransport::Event(TransportEvent::Data, (Client::EncodeNumber(body.Length(), 2) + body).str())});
    form.client->DispatchPending();
    ASSERT_FALSE(f.Link().sent.empty()) << "the ping was answered";
    EXPECT_EQ(RequestHarness::Read(f.Link().sent).family, 1);
    // Without this, the answer to the ping would still be in the link, and the check below for a
    // sent frame would pass even if no poll went out.
    f.Link().sent.clear();

    // In game, the game step polls the client's quest markers.
    form.AnimationController->SetScreenMode(AnimationController::kGame);
    form.Client->questMarkers.Start();
    // Twenty calls stand for 20 * 6 = 120 ms of the logic timer, run without waiting. Both the
    // game mode and the started markers have to be in place first.
    for (int t = 0; t < 20; ++t) form.HandleMMTimerEvent();
    ASSERT_FALSE(f.Link().sent.empty());
    const morvane::test::Frame poll = RequestHarness::Read(f.Link().sent);
    EXPECT_EQ(poll.family, 50);
    EXPECT_EQ(poll.action, 18);
}

}  // namespace
