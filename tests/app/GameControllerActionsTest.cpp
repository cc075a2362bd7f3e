/*
 * Drives GameController's player actions (walking, attacking, sitting, emotes, spells, ghost walk)
 * and its timed steps on a game screen, then checks the requests sent, the flags on the own
 * character and the status line. The own character stands at 10,10 facing direction 3, so 11,10 is
 * the cell ahead and is where obstacles are put. Reading the requests through Sent or Pairs also
 * empties them, so a check covers what was sent since the last reading. Many actions start a delay
 * that refuses the next one, so a test that acts twice clears the delay by hand or starts a fresh
 * InGame.
 */
#include "app/GameController.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValue.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/RequestHarness.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::PubFileWriter;

// Id of a second player placed on the cell ahead. It has to differ from InGame::kOwn, or the entry
// would count as the own character.
constexpr int kOther = 7;

using InGame = morvane::test::GameScreenForm;

// The player carries item 2, the key to lock 4. The data set outlives every
// form that points at it.
void HoldKey(InGame& g) {
    // Built by the lambda on the first call and never deleted, so later calls hand the same set to
    // other forms.
    static ItemValues* const keys = [] {
        const PubFileWriter w = PubFileWriter::Items();
        // Records take their ids by position from 1, so Gold is item 1 and Key is item 2, the id
        // put into the inventory below. The key's kSpecValue 4 is the lock number that the tests
        // give to AddDoor.
        const std::vector<System::AnsiString> parts = {System::AnsiString(
            w.Part(1, 1, 2,
                   {w.Record({"Gold"}), w.Record({"Key"}, {{ItemValue::kType, ItemValue::kKey}, {ItemValue::kSpecValue, 4}})}))};
        auto* set = new ItemValues(System::AnsiString("./"), 0);
        set->Load(&parts);
        return set;
    }();
    g.form->ItemValues = keys;
    g.Panels().inventory->AddItem(2, 1, 0);
}

// Each row runs on a fresh screen, so no delay, open panel or changed facing carries over into the
// next one.
TEST(GameControllerWalk, EachCellAnswersWithItsOwnRequestOrNone) {
    struct Row {
        const char* name;
        // Prepares the map or the player before the step; null leaves the starting state as it is.
        std::function<void(InGame&)> setUp;
        int direction;
        // Written as family/action, with a space between requests when there are several; empty
        // means that nothing may be sent.
        std::string pairs;    // what is sent
        bool moved;           // the own character starts a walk or a jump
        bool walkingBlocked;  // the walking keys are held back afterwards
        // A text number, optionally followed by a space and the words that come after that text.
        std::string status;   // the status line's text, when one is shown
    };
    // Direction 3 is the starting facing, so those rows act on 11,10 at once. The first row uses
    // direction 0 and therefore only turns.
    const std::vector<Row> rows = {
        {"a new direction only turns", nullptr, 0, "7/8", false, false, ""},
        {"a free cell is stepped onto", nullptr, 3, "6/8", true, false, ""},
        {"a wall stops the step and uses nothing", [](InGame& g) { g.Wall(11, 10); }, 3, "", false, false, ""},
        {"a door without a key opens", [](InGame& g) { g.Object(11, 10, 7), g.Map().AddDoor(11, 10, 0); }, 3, "34/13",
         false, false, ""},
        {"a locked door without its key is refused", [](InGame& g) { g.Object(11, 10, 7), g.Map().AddDoor(11, 10, 4); },
         3, "", false, false, "115"},
        {"a locked door with its key held opens",
         [](InGame& g) {
             // The last AddDoor argument is the lock: 0 needs no key, while 4 needs the key that
             // HoldKey provides.
             g.Object(11, 10, 7), g.Map().AddDoor(11, 10, 4);
             HoldKey(g);
         },
         3, "34/13", false, false, ""},
        {"a chest is opened", [](InGame& g) { g.Object(11, 10, 8); }, 3, "33/13", false, true, ""},
        {"a locker is opened", [](InGame& g) { g.Object(11, 10, 15); }, 3, "37/13", false, true, ""},
        {"a board is opened", [](InGame& g) { g.Object(11, 10, 21); }, 3, "43/13", false, true, ""},
        {"a jukebox is opened", [](InGame& g) { g.Object(11, 10, 27); }, 3, "21/13", false, true, ""},
        {"a chair sat on from its side", [](InGame& g) { g.Object(11, 10, 1); }, 3, "8/1", false, true, ""},
        {"a chair of the wrong side blocks walking only", [](InGame& g) { g.Object(11, 10, 2); }, 3, "", false, false,
         ""},
        {"a warp above the level is refused",
         [](InGame& g) {
             // This warp asks for level 5. Level 4 is refused with the 5 shown in the status line,
             // and the next row shows that exactly 5 is enough.
             g.Map().AddWarp(11, 10, 2, 5, 1, 1);
             g.Panels().status->level = 4;
         },
         3, "", false, false, "29 - LVL 5"},
        {"a warp at the level is walked onto",
         [](InGame& g) {
             g.Map().AddWarp(11, 10, 2, 5, 1, 1);
             g.Panels().status->level = 5;
         },
         3, "6/8", true, false, ""},
        {"the map's right edge stops the step", [](InGame& g) { g.Map().SetCenterX(30); }, 3, "", false, false, ""},
        {"an NPC on the cell stops the step", [](InGame& g) { g.form->Npcs->AddNpc(1, 1, 1, "npc", 11, 10, 0); }, 3, "",
         false, false, ""},
        {"ghost walking goes through walls", [](InGame& g) { g.Wall(11, 10), g.Game().SetGhostWalk(1); }, 3, "6/17",
         true, false, ""},
        {"the spot cell cannot be entered while its countdown runs",
         [](InGame& g) {
             // Both the running countdown and the matching cell are set, since the refusal
             // concerns that one cell during the countdown.
             g.Game().spotCountdown = 50;
             g.Game().spotX = 11, g.Game().spotY = 10;
         },
         3, "", false, false, ""},
        {"a sitting player does not walk", [](InGame& g) { g.Own().seatedOnFloor = true; }, 3, "", false, false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InGame g;
        // Calling an empty std::function throws, so rows without a preparation are skipped here.
        if (r.setUp) r.setUp(g);
        // Starts above 0 so that the reset is visible. Even a refused step, such as one into a
        // wall, has to bring it back to 0.
        g.Game().idleTimer = 9;
        g.Game().Walk(r.direction);
        EXPECT_EQ(g.Pairs(), r.pairs);
        // Either flag counts as movement, so a row does not tell a walk from a jump.
        EXPECT_EQ(g.Own().walkRequested || g.Own().jumpRequested, r.moved);
        EXPECT_EQ(g.Flow().IsWalkingBlocked(), r.walkingBlocked);
        EXPECT_EQ(g.Game().idleTimer, 0);
        // A row without a status text makes no claim about the status line; it is not checked to
        // be empty.
        if (r.status.empty()) continue;
        // The cut keeps the space with the tail: "29 - LVL 5" becomes text 29 and " - LVL 5",
        // while "115" has no tail.
        const std::size_t space = r.status.find(' ');
        EXPECT_TRUE(
            g.StatusHas(std::stoi(r.status.substr(0, space)), space == std::string::npos ? "" : r.status.substr(space)))
            << g.Status();
    }
}

// The first Walk differs from the facing and sends only the new direction; the same call repeated
// after the block is lifted becomes a step.
TEST(GameControllerWalk, ATurnThenAStepSendTheFacingThenTheTargetCell) {
    InGame g;
    g.Game().Walk(0);
    std::vector<Frame> sent = g.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, N1(0));
    EXPECT_EQ(g.Own().direction, 0);
    g.Game().Walk(0);  // blocked briefly by the turn
    EXPECT_TRUE(g.Sent().empty());
    g.Unblock();
    g.Game().Walk(0);
    sent = g.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].action, 8);
    // The payload starts with the direction and ends with x and y of the target cell. What lies
    // between is not compared.
    EXPECT_EQ(sent[0].payload.front(), N1(0)[0]);
    EXPECT_EQ(sent[0].payload.substr(sent[0].payload.size() - 2), N1(10) + N1(11));  // the cell stepped onto
    EXPECT_EQ(g.Own().targetY, 11);
}

// The first attempt has no key and opens a message box, which also switches off text input.
TEST(GameControllerWalk, ALockedDoorTellsTheKeyAndTheUseDelayStopsRepeats) {
    InGame g;
    g.Object(11, 10, 7);
    g.Map().AddDoor(11, 10, 4);
    g.Game().Walk(3);
    EXPECT_EQ(g.Game().messageBoxOpen, 1);
    EXPECT_EQ(g.Game().messageText.str(), g.form->StringContainer->GetDialogText(44, true).str());
    EXPECT_EQ(g.form->Edits->inputEnabled, 0);
    g.Game().messageBoxOpen = 0;
    HoldKey(g);
    g.Game().Walk(3);  // the tile-use delay still runs
    EXPECT_EQ(g.Pairs(), "");
    // Nothing but this delay changes between the refused Walk and the accepted one, which shows
    // that the delay alone held the door shut.
    g.Flow().tileUseDelay = 0;
    g.Game().Walk(3);
    EXPECT_EQ(g.Pairs(), "34/13");
}

// One Walk and one Tick make a step of pushing. The notice has to appear in the fifth step and the
// 6/16 request in the 44th; the loop stops there, with 50 as a limit should it never come.
TEST(GameControllerWalk, HoldingAgainstAPlayerPushesThroughInTheFortyFourthStep) {
    InGame g;
    g.form->Players->list.emplace_back(kOther, "other", 11, 10, 0, 0, 0, 0);
    const std::string notice = g.Text(279);
    int noticeStep = 0, throughStep = 0;
    for (int step = 1; step <= 50 && throughStep == 0; ++step) {
        g.Game().Walk(3);
        g.Game().Tick();
        // Keeps the first step only, because the notice may stay in the status line for later
        // steps.
        if (noticeStep == 0 && g.Status().find(notice) != std::string::npos) noticeStep = step;
        for (const Frame& f : g.Sent())
            if (f.family == 6 && f.action == 16) throughStep = step;
    }
    EXPECT_EQ(noticeStep, 5);
    EXPECT_EQ(throughStep, 44);
    EXPECT_TRUE(g.Own().walkRequested);

    // A step without a push starts the count again.
    InGame h;
    h.form->Players->list.emplace_back(kOther, "other", 11, 10, 0, 0, 0, 0);
    // Thirty steps are past the notice but short of the 44th, so the player has not gone through
    // yet. The single Tick after the loop has no Walk before it and must clear the counter.
    for (int step = 0; step < 30; ++step) {
        h.Game().Walk(3);
        h.Game().Tick();
    }
    h.Game().Tick();
    EXPECT_EQ(h.Game().pushCounter, 0);
}

// Attacking in direction 0 while facing 3 sends the facing before the swing and costs one point of
// stamina.
TEST(GameControllerAttack, RefusalsAndTheFacingGoFirst) {
    InGame g;
    g.Panels().status->stamina = 10;
    g.Game().Attack(0, 0);
    EXPECT_EQ(g.Pairs(), "7/8 11/10");
    EXPECT_EQ(g.Panels().status->stamina, 9);
    EXPECT_TRUE(g.Own().attackRequested);

    // Lowered by hand before each further swing, as otherwise the next check would see the flag
    // left by the previous one.
    g.Own().attackRequested = false;
    g.Game().AttackForward(1);  // shown only
    EXPECT_EQ(g.Pairs(), "");
    EXPECT_TRUE(g.Own().attackRequested);

    g.Own().attackRequested = false;
    // Puts the count just below its limit: the next swing is still sent, the one after it is
    // refused and sets no flag, and walking brings the count back to 0.
    g.Game().attackCounter = 10001;
    g.Game().AttackForward(0);  // the 10002nd swing
    EXPECT_EQ(g.Pairs(), "11/10");
    g.Own().attackRequested = false;
    g.Game().AttackForward(0);
    EXPECT_EQ(g.Pairs(), "");
    EXPECT_FALSE(g.Own().attackRequested);
    g.Game().Walk(0);  // a turn is not a step
    g.Unblock();
    g.Game().Walk(0);
    EXPECT_EQ(g.Game().attackCounter, 0);
}

// The quiver goes into the slot named kShield. Without it the shot sends nothing and shows text
// 425.
TEST(GameControllerAttack, ABowWantsArrowsInTheBackSlot) {
    InGame g;
    const PubFileWriter items = PubFileWriter::Items();
    const std::vector<System::AnsiString> parts = {
        System::AnsiString(items.Part(1, 1, 2,
                                      {items.Record({"Bow"}, {{ItemValue::kType, 10}, {ItemValue::kSubType, 5}}),
                                       items.Record({"Quiver"}, {{ItemValue::kType, 11}, {ItemValue::kSubType, 2}})}))};
    ItemValues data(System::AnsiString("./"), 0);
    data.Load(&parts);
    g.form->ItemValues = &data;
    // Points into the panel's own array of worn item ids, so the writes below equip the player
    // directly. Id 1 is the Bow and id 2 the Quiver, by their order in the records.
    int* worn = g.Flow().paperdoll->ownEquipment;
    worn[PaperdollController::kWeapon] = 1;
    g.Game().AttackForward(0);
    EXPECT_EQ(g.Pairs(), "");
    EXPECT_TRUE(g.StatusHas(425));
    worn[PaperdollController::kShield] = 2;
    g.Game().AttackForward(0);
    EXPECT_EQ(g.Pairs(), "11/10");
    // data is declared after g and so is destroyed first; clearing the pointer keeps the form from
    // holding a dead one while it is torn down.
    g.form->ItemValues = nullptr;
}

// A new screen is used for each situation, because the first sit leaves its delay running.
TEST(GameControllerSit, FloorAndChairTakeTheirDelaysAndRefusals) {
    InGame g;
    EXPECT_FALSE(g.Game().ToggleSit(0, 0));
    EXPECT_EQ(g.Pairs(), "41/1");
    EXPECT_TRUE(g.Flow().IsSitDelayed());
    g.Game().ToggleSit(0, 0);  // the sit delay runs
    EXPECT_EQ(g.Pairs(), "");

    InGame h;
    // Standing up from the floor sends the same 41/1 pair as sitting down.
    h.Own().seatedOnFloor = true;
    h.Game().StandUp();
    EXPECT_EQ(h.Pairs(), "41/1");

    InGame c;
    c.Object(11, 10, 1);
    c.form->Players->list.emplace_back(kOther, "other", 11, 10, 0, 0, 0, 0);
    c.Game().SitOnChair(11, 10);  // someone sits there
    EXPECT_EQ(c.Pairs(), "");
    // The other player was added last, so this frees the chair and leaves the own character in the
    // list.
    c.form->Players->list.pop_back();
    c.Game().SitOnChair(11, 10);
    std::vector<Frame> sent = c.Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Sitting down sends 1 and then the chair's x and y; standing up, checked below, sends just 2,
    // without the cell.
    EXPECT_EQ(sent[0].payload, N1(1) + N1(11) + N1(10));
    c.Own().seatedOnChair = true;
    // The sit above left both a sit delay and a walking block, and they are lifted so that the
    // next request can go out.
    c.Flow().sitDelayed = 0;
    c.Unblock();
    c.Game().SitOnChair(0, 0);
    sent = c.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, N1(2));
}

// The countdown starts at 130 when a tile of spec 31 is near the given cell, here one cell away.
// The connection ends with 30 left, after 130 - 30 = 100 steps.
TEST(GameControllerTick, TheSpotCountdownWarnsAndEndsTheConnectionOnlyOnTheSpot) {
    InGame g;
    g.Map().SetTileSpec(10, 11, 31);
    g.Game().StartSpotCountdown(10, 10);
    ASSERT_EQ(g.Game().spotCountdown, 130);
    int warnings = 0;
    for (int step = 0; step < 100 && g.form->client->GetActive(); ++step) {
        // Emptied before each step so that a warning still on display is not counted twice.
        g.Panels().statusText = "";
        g.Game().Tick();
        if (g.StatusHas(317)) ++warnings;
    }
    EXPECT_EQ(warnings, 5);
    EXPECT_FALSE(g.form->client->GetActive());
    EXPECT_EQ(g.Game().spotCountdown, 30);

    InGame off;
    off.Map().SetTileSpec(10, 10, 31);
    off.Game().StartSpotCountdown(10, 10);
    off.Own().x = 9;  // stepped off
    // Runs the whole 130 steps, well past the point where the first case lost its connection.
    for (int step = 0; step < 130; ++step) off.Game().Tick();
    EXPECT_TRUE(off.form->client->GetActive());

    InGame away;
    away.Game().StartSpotCountdown(10, 10);  // no spot tile near
    EXPECT_EQ(away.Game().spotCountdown, 0);
}

TEST(GameControllerTick, IdleEmotesAndTheIdleLogoutWarnings) {
    InGame g(morvane::test::Settings{{"IDLEDISCONNECT", "1"}});
    // The timer is set just short of each threshold so that one Tick crosses it: 2499 sends 9/21,
    // 14999 shows text 296, 15029 shows 297, and 17499 ends with the timer back at 0.
    g.Game().idleTimer = 2499;
    g.Game().Tick();
    EXPECT_EQ(g.Pairs(), "9/21");
    g.Game().idleTimer = 14999;
    g.Game().Tick();
    EXPECT_TRUE(g.StatusHas(296));
    g.Game().idleTimer = 15029;
    g.Game().Tick();
    EXPECT_TRUE(g.StatusHas(297));
    g.Game().idleTimer = 17499;
    g.Game().Tick();
    EXPECT_EQ(g.Game().idleTimer, 0);

    // Outside the game screen the step does nothing.
    g.Flow().SetScreenMode(AnimationController::kMenus);
    g.Game().Tick();
    EXPECT_EQ(g.Game().idleTimer, 0);
}

TEST(GameControllerEmote, TheDelayAndABusyPlayerRefuse) {
    InGame g;
    g.Game().PlayEmote(3);
    EXPECT_EQ(g.Sent().front().payload, N1(3));
    EXPECT_TRUE(g.Own().emoteRequested);
    // Cleared so that the second refusal comes from the delay and not from an emote still pending.
    g.Own().emoteRequested = false;
    g.Game().PlayEmote(3);  // the emote delay runs
    EXPECT_EQ(g.Pairs(), "");
}

TEST(GameControllerSpell, AnUndirectedCastGoesTheFacingWay) {
    InGame g;
    g.Game().CastUntargetedSpell(12);
    const std::vector<Frame> sent = g.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 12);
    EXPECT_EQ(sent[0].action, 30);
    // One character for the facing, 3, then two for the spell id. The rest of the payload is not
    // compared.
    EXPECT_EQ(sent[0].payload.substr(0, 3), N1(3) + N2(12));
}

TEST(GameController, GhostWalkIsForAdministratorsAboveLevelTwo) {
    InGame g;
    g.form->Client->SetAdminLevel(2);
    // The refusal returns 2 and leaves ghostWalk at 0; level 3 then passes.
    EXPECT_EQ(g.Game().ToggleGhostWalk(), 2);
    EXPECT_EQ(g.Game().ghostWalk, 0);
    g.form->Client->SetAdminLevel(3);
    g.Game().ToggleGhostWalk();
    EXPECT_EQ(g.Game().ghostWalk, 1);
}

// A staff character's walk through walls ends with its login: the next
// account on the same client walks into walls as anyone does.
TEST(GameController, GhostWalkEndsAtLogout) {
    InGame g;
    g.form->Client->SetAdminLevel(3);
    g.Game().ToggleGhostWalk();
    g.Panels().Logout();

    // Rebuilds a logged-in state by hand. Client holds the admin level while client is the
    // connection, two separate members, and the own character has to be listed again under kOwn
    // before Own is used.
    g.form->Client->SetAdminLevel(0);
    g.form->client->SetActive(true);
    g.Flow().SetScreenMode(AnimationController::kGame);
    g.form->Players->list.emplace_back(InGame::kOwn, "own", 10, 10, 0, 0, 0, 0);
    // Facing the wall already makes the Walk below a step rather than a turn, which would send a
    // request of its own.
    g.Own().direction = 3;
    g.Wall(11, 10);
    // Drops whatever was sent up to here, so that Pairs below shows the last Walk alone.
    g.Sent();
    g.Game().Walk(3);
    EXPECT_EQ(g.Pairs(), "") << "neither the no-wall walk nor any other";
    EXPECT_FALSE(g.Own().walkRequested);
}

TEST(GameController, ExperienceForALevelHoldsAtTheLargestTotal) {
    // The totals fit 133.1 times the level cubed, cut to a whole number: level 2 gives 1064.8, so
    // 1064. Level 253 would give 2155458268, more than an int holds, so it and higher levels stay
    // at INT_MAX. Levels of 0 and below give 0.
    const struct {
        int level;
        int total;
    } rows[] = {{-1, 0}, {0, 0}, {1, 133}, {2, 1064}, {252, 2130000364}, {253, INT_MAX}, {65535, INT_MAX}};
    for (const auto& r : rows) EXPECT_EQ(GameController::GetExperienceForLevel(r.level), r.total) << r.level;
}

}  // namespace
