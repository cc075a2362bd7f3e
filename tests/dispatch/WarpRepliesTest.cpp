// Warps, the map changed in place, and the refreshes of the nearby world:
// what each packet leaves in the world collections and the map's warp
// state, what it sends, and cut packets that must leave the world alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InterfaceController.h"
#include "dispatch/PacketProcessor.h"
#include "interface/BossBar.h"
#include "interface/BossBars.h"
#include "interface/ChatController.h"
#include "runtime/ProjectValues.h"
#include "interface/SpellController.h"
#include "tests/dispatch/CombatForm.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "windows/ShopController.h"
#include "windows/TradeController.h"
#include "world/MapController.h"

namespace {

using morvane::test::Bytes;
using morvane::test::CombatForm;
using morvane::test::FF;
using morvane::test::Frame;
using morvane::test::ItemRecord;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::Nearby;
using morvane::test::NpcRecord;
using morvane::test::PlayerRow;
using morvane::test::WorldForm;

constexpr unsigned kOwnId = 31;

// The own player id is set before any packet arrives, because the view is centred on the own
// player's row among the entities a packet brings. Game mode is set for the same reason of order.
struct WarpForm : WorldForm {
    WarpForm() {
        form.With<MapController>();
        Flow().SetScreenMode(AnimationController::kGame);
        Connection().SetPlayerId(kOwnId);
    }
    MapController& Map() { return *form->MapController; }
    ChatController& Chat() { return *Panels().chat; }
    // Someone, something and an NPC already on the map.
    void Populate() {
        // The old world is player 7, NPC index 4 and ground item 90. The arrivals use 31, 5 and
        // 95, so a check on one id tells whether old things went and new ones came.
        PlayerRow old{.id = 7, .x = 2, .y = 2};
        Parse(Nearby(1, {{"Old", old.Record()}}, NpcRecord(4, 1, 3, 3, 0), ItemRecord(90, 1, 5, 5, 1)));
        // Protected drops live in a list of their own and are not part of the ground count: with
        // item 90 and this drop present, GetCount is 1.
        MapItems::MapItem drop;
        drop.uid = 91;
        drop.protectionTimer = 84;
        drop.owner = 7;
        Ground().protectedDrops.push_back(drop);
    }
    // Keeps just the 19/2 frames out of everything sent so far. Reading does not use frames up, so
    // a second call sees the same answers again.
    std::vector<Frame> WarpAnswers() {
        std::vector<Frame> answers;
        for (const Frame& frame : Sent())
            if (frame.family == 19 && frame.action == 2) answers.push_back(frame);
        return answers;
    }
};

// The entities a warp or refresh brings: the own player and a new NPC and
// item.
std::string Arrivals() {
    // The own row stands at 40, 41, far from the old entities, so the map's centre moving there
    // shows that this row was recognised as the own player.
    PlayerRow own{.id = kOwnId, .x = 40, .y = 41};
    return Nearby(1, {{"Me", own.Record()}}, NpcRecord(5, 1, 42, 41, 1), ItemRecord(95, 12, 40, 42, 3));
}

TEST(WarpReplies, RefreshReplacesTheWorldButKeepsProtectedDrops) {
    WarpForm f;
    f.Populate();
    f.Send(25, 3, Arrivals());
    EXPECT_FALSE(f.World().HasPlayer(7));
    EXPECT_TRUE(f.World().HasPlayer(kOwnId));
    // -1 is the answer for an NPC index that is no longer present, while index 5 gives the new
    // NPC's id 1.
    EXPECT_EQ(f.NpcList().GetNpcId(4), -1);
    EXPECT_EQ(f.NpcList().GetNpcId(5), 1);
    ASSERT_EQ(f.Ground().GetCount(), 1);
    EXPECT_EQ(f.Ground().GetItem(0).uid, 95);
    ASSERT_EQ(f.Ground().protectedDrops.size(), 1u);
    EXPECT_EQ(f.Map().centerX, 40);
    EXPECT_EQ(f.Map().centerY, 41);
}

// Unlike 25/3, this packet merges: players 7 and 31, NPCs 4 and 5 and items 90 and 95 all stand
// side by side afterwards.
TEST(WarpReplies, NearbyRefreshOnlyAdds) {
    WarpForm f;
    f.Populate();
    f.Send(29, 3, Arrivals());
    EXPECT_TRUE(f.World().HasPlayer(7));
    EXPECT_TRUE(f.World().HasPlayer(kOwnId));
    EXPECT_EQ(f.NpcList().GetCount(), 2);
    EXPECT_EQ(f.Ground().GetCount(), 2);
    // A count of 0 and nothing after it adds nothing and changes nothing.
    f.Send(29, 3, N1(0) + FF);
    EXPECT_EQ(f.World().GetCount(), 2);
}

TEST(WarpReplies, ACutPacketLeavesTheWorldAsItWas) {
    struct Row {
        const char* name;
        int family, action;
        std::string payload;
    };
    // Each payload ends before the count that opens the entity list, or earlier. The third has one
    // byte of a two-byte map id, so not even the target map can be read.
    const std::vector<Row> rows = {
        {"refresh without its count", 25, 3, ""},
        {"same-map arrival without its count", 19, 5, N1(1)},
        {"other-map arrival cut in its map id", 19, 5, N1(2) + Bytes({8})},
        {"other-map arrival without its count", 19, 5, N1(2) + N2(7) + N1(2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WarpForm f;
        f.Populate();
        // The warp is made to look under way, so the frozen check below can tell a dropped arrival
        // from a finished one.
        f.Map().warpInProgress = 1;
        f.Map().frozen = 1;
        testing::internal::CaptureStderr();
        f.Send(row.family, row.action, row.payload);
        const std::string err = testing::internal::GetCapturedStderr();
        // The whole of stderr is compared, so exactly one line may be written. For the last row it
        // reads "19/5 (4 bytes)": one byte of kind, two of map id, one of arrival.
        EXPECT_EQ(err, "Morvane: dropped malformed packet " + std::to_string(row.family) + "/" +
                           std::to_string(row.action) + " (" + std::to_string(row.payload.size()) + " bytes)\n");
        EXPECT_TRUE(f.World().HasPlayer(7));
        EXPECT_EQ(f.NpcList().GetNpcId(4), 1);
        EXPECT_EQ(f.Ground().GetCount(), 1);
        // A dropped arrival must not thaw the map, as the client would go on playing in a world
        // that was never replaced. Ending such a warp is left to the warp watch.
        EXPECT_EQ(f.Map().frozen, 1);
    }
}

// A warp done that names no kind is of none: the world stays, the warp ends.
TEST(WarpReplies, AnEmptyWarpDoneOnlyEndsTheWarp) {
    WarpForm f;
    f.Populate();
    f.Map().warpInProgress = 1;
    f.Map().frozen = 1;
    // Starts the countdown so that the check for 0 or less proves it was stopped and not merely
    // never set.
    f.Map().StartWarpTimeout();
    f.Send(19, 5, "");
    EXPECT_TRUE(f.World().HasPlayer(7));
    EXPECT_EQ(f.Ground().GetCount(), 1);
    EXPECT_EQ(f.Map().frozen, 0);
    EXPECT_LE(f.Map().warpTimeout, 0);
}

// Kinds 1 and 2 both replace the players, but only kind 2 clears ground items, protected drops and
// boss bars. Any kind, known or not, ends the warp itself.
TEST(WarpReplies, WarpDoneByKind) {
    struct Row {
        const char* name;
        std::string head;
        bool worldReplaced;
        bool itemsCleared;
        int effect;
    };
    // The kind is a number: byte 02 is the same map, 03 another one.
    const std::vector<Row> rows = {
        {"same map", N1(1), true, false, 0},
        {"other map, arriving with the effect", N1(2) + N2(7) + N1(2), true, true, 3},
        {"other map, arrival 1 plays nothing", N1(2) + N2(7) + N1(1), true, true, 0},
        {"another kind only ends the warp", N1(3), false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WarpForm f;
        f.Populate();
        f.Map().warpInProgress = 1;
        f.Map().frozen = 1;
        f.Map().StartWarpTimeout();
        // Puts a bar on screen that belongs to the old map; it should outlast a warp within the
        // map and vanish on leaving it.
        f.Flow().bossBars->ShowHealth(1, 2, 50, 0);
        testing::internal::CaptureStderr();  // map 7 has no file here
        // The arrivals follow the head in every row, including kind 3, where they must go unread:
        // the own player is then not added.
        f.Send(19, 5, row.head + Arrivals());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(f.World().HasPlayer(7), !row.worldReplaced);
        EXPECT_EQ(f.World().HasPlayer(kOwnId), row.worldReplaced);
        // Item 90 survives a same-map warp although player 7 does not. The full refresh 25/3
        // differs here, for it clears the ground items as well.
        EXPECT_EQ(f.Ground().HasItem(90), !row.itemsCleared);
        EXPECT_EQ(f.Ground().protectedDrops.empty(), row.itemsCleared);
        EXPECT_EQ(f.Flow().bossBars->bars[0]->visible != 0, !row.itemsCleared);
        const Players::Player own = f.World().GetPlayerById(kOwnId);
        EXPECT_EQ(own.effectStarting, row.effect != 0);
        if (row.effect != 0) {
            // Arrival value 2 starts effect 3, while arrival 1 starts none. The effect number is
            // compared only when one is expected.
            EXPECT_EQ(own.effect, row.effect);
        }
        EXPECT_EQ(f.Map().frozen, 0);
        EXPECT_LE(f.Map().warpTimeout, 0);
        EXPECT_EQ(f.Map().arrivalCountdown, 1);
        // An answer belongs to the request 19/1; completing a warp sends no 19/2.
        EXPECT_TRUE(f.WarpAnswers().empty());
    }
}

TEST(WarpReplies, ArrivingOnAnotherMapAnnouncesItsNameAndAnArena) {
    struct Row {
        const char* name;
        unsigned to;
        int type;
        std::vector<int> texts;  // interface texts of the system lines, in order
    };
    const std::vector<Row> rows = {
        {"a new map gives its name", 7, 0, {32}},
        {"the same map id gives no name line", 3, 0, {}},
        {"an arena map says so after the name", 7, 3, {32, 426}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WarpForm f;
        // No file for the map: loading it keeps the name and type already
        // there, standing in for those of the map arrived on.
        f.Map().mapId = 3;
        f.Map().name = "Harbour";
        f.Map().mapType = row.type;
        testing::internal::CaptureStderr();
        // The old map id is 3, so a warp to 7 gives the name line and a warp to 3 does not. Both
        // go out as kind 2, which shows that the ids are compared and not the kind.
        f.Send(19, 5, N1(2) + N2(row.to) + N1(1) + Arrivals());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(f.Map().GetMapId(), static_cast<int>(row.to));
        ASSERT_EQ(f.Chat().added.size(), row.texts.size());
        for (std::size_t i = 0; i < row.texts.size(); ++i) {
            // Text 32 is a prefix with the map's name behind it, giving "... Harbour"; text 426
            // stands alone.
            const std::string expected = row.texts[i] == 32 ? f.Text(32) + " Harbour" : f.Text(row.texts[i]);
            EXPECT_EQ(f.Chat().added[i].text.str(), expected);
            EXPECT_EQ(f.Chat().added[i].tab, ChatController::kSystemTab);
        }
    }
}

// The answer repeats map id and warp id and leaves out the kind byte: 5 and 7 go back as 6, FE, 8,
// FE, the same bytes N2 makes of them.
TEST(WarpReplies, AWarpRequestClosesTheWindowsAndIsAnsweredForAMapAboveZero) {
    struct Row {
        const char* name;
        std::string payload;
        std::string answer;  // empty: none is sent
    };
    const std::vector<Row> rows = {
        {"same map 5, warp 7", N1(1) + N2(5) + N2(7), Bytes({6, 0xFE, 8, 0xFE})},
        {"map id 0 is not answered", N1(1) + N2(0) + N2(7), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WarpForm f;
        f.Flow().trade->open = 1;
        f.Flow().shop->open = 1;
        f.Send(19, 1, row.payload);
        // The windows close in both rows, so closing them does not depend on whether an answer is
        // sent.
        EXPECT_EQ(f.Flow().trade->open, 0);
        EXPECT_EQ(f.Flow().shop->open, 0);
        const std::vector<Frame> answers = f.WarpAnswers();
        if (row.answer.empty()) {
            EXPECT_TRUE(answers.empty());
        } else {
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].payload, row.answer);
        }
    }
}

// A cast begun before the warp would go out on the map arrived on.
TEST(WarpReplies, AWarpRequestCancelsAPendingCast) {
    CombatForm f;
    SpellController& spells = *f.Panels().spells;
    spells.BeginCast(CombatForm::kHeal, 3, -1, false);
    // Without this the test could pass on a cast that never started.
    ASSERT_TRUE(spells.IsCasting());
    f.Send(19, 1, N1(1) + N2(5) + N2(7));
    EXPECT_FALSE(spells.IsCasting());
    // Ticks on after the warp request, since a cast merely hidden from IsCasting could still send
    // its family 12 frame later.
    for (int step = 0; step < 20; ++step) spells.Tick();
    for (const Frame& frame : f.Sent()) EXPECT_NE(frame.family, 12) << "no cast went out";
}

TEST(WarpReplies, AWarpThatNeverArrivesIsGivenUpAndALaterOneWorks) {
    WarpForm f;
    f.Send(19, 1, N1(1) + N2(5) + N2(7));
    ASSERT_EQ(f.Map().warpInProgress, 1);
    // Time moves only through Advance and the watch looks only when Check is called. One
    // millisecond short of the limit the warp is still pending; at the limit itself it is given
    // up.
    f.form.Host().Advance(morvane::values::kWarpStallMs - 1);
    f.form->Client->dispatcher->warpWatch.Check();
    EXPECT_EQ(f.Map().warpInProgress, 1);
    testing::internal::CaptureStderr();
    f.form.Host().Advance(1);
    f.form->Client->dispatcher->warpWatch.Check();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Morvane: "), std::string::npos);
    EXPECT_EQ(f.Map().warpInProgress, 0);
    EXPECT_EQ(f.Map().frozen, 0);
    EXPECT_FALSE(f.Map().IsLoading());
    EXPECT_EQ(f.Panels().statusText.str(), "[ " + f.Text(40) + " ] " + morvane::values::kWarpStallStatus);

    // The next warp is answered and completes as any other.
    f.Send(19, 1, N1(1) + N2(5) + N2(8));
    ASSERT_EQ(f.WarpAnswers().size(), 2u);
    // The answer names warp 8, not the 7 of the abandoned warp, so nothing of the first request is
    // left over.
    EXPECT_EQ(f.WarpAnswers()[1].payload, N2(5) + N2(8));
    f.Send(19, 5, N1(1) + Arrivals());
    EXPECT_EQ(f.Map().frozen, 0);
    EXPECT_TRUE(f.World().HasPlayer(kOwnId));
    f.form.Host().Advance(morvane::values::kWarpStallMs);
    // A full wait after the arrival, the watch must have let go; otherwise it would report a stall
    // for a warp that is already complete.
    f.form->Client->dispatcher->warpWatch.Check();
    EXPECT_FALSE(f.form->Client->dispatcher->warpWatch.watching);
}

}  // namespace

namespace {

TEST(WarpReplies, TheWarpsWaitStartsOverWhenItsMapFileIsIn) {
    WarpForm f;
    f.Send(19, 1, N1(1) + N2(5) + N2(7));
    WarpWatch& watch = f.form->Client->dispatcher->warpWatch;
    // The map file is fetched for longer than a warp may wait: that wait is
    // the download watch's.
    f.Map().mapDownloading = 1;
    f.form.Host().Advance(morvane::values::kWarpStallMs + 10000);
    // This check, made while the map is still downloading, moves the start of the wait to the
    // present. From here the warp has a whole kWarpStallMs again, however long the download took.
    watch.Check();
    EXPECT_EQ(f.Map().warpInProgress, 1);
    f.Map().mapDownloading = 0;
    f.form.Host().Advance(morvane::values::kWarpStallMs - 1);
    watch.Check();
    EXPECT_EQ(f.Map().warpInProgress, 1);
    testing::internal::CaptureStderr();
    // The last millisecond of the fresh wait: the limit is counted from the check during the
    // download, not from the warp request.
    f.form.Host().Advance(1);
    watch.Check();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.Map().warpInProgress, 0);
}

}  // namespace

namespace {

TEST(WarpReplies, AWarpToMapZeroIsNotAnsweredAndDoesNotFreezeTheClientForGood) {
    WarpForm f;
    // With no answer sent, no arrival can be expected to thaw the map, so the watch is what ends
    // the freeze here.
    f.Send(19, 1, N1(1) + N2(0) + N2(7));
    EXPECT_TRUE(f.WarpAnswers().empty());
    testing::internal::CaptureStderr();
    f.form.Host().Advance(morvane::values::kWarpStallMs);
    f.form->Client->dispatcher->warpWatch.Check();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.Map().frozen, 0);
    EXPECT_FALSE(f.Map().IsLoading());
    // Giving up is a local matter: it sends no late answer for map 0 either.
    EXPECT_TRUE(f.WarpAnswers().empty());
}

}  // namespace
