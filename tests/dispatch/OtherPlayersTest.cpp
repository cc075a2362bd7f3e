// Other players as the server moves and poses them: what each packet asks of
// the player list, what it sends back for players the client lacks, and the
// cut or out-of-range packets that must change nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "world/MapController.h"

namespace {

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
constexpr unsigned kOtherId = 7;

// In game, with the own player at (20, 20), player 7 at (10, 10) and NPC 4.
struct MovesForm : WorldForm {
    // The players and the NPC come in through the same kind of packet the client gets, after the
    // own id is set, so they count as known when a test sends its own packet.
    MovesForm() {
        form.With<MapController>();
        Flow().SetScreenMode(AnimationController::kGame);
        Connection().SetPlayerId(kOwnId);
        PlayerRow own{.id = kOwnId, .x = 20, .y = 20};
        PlayerRow other{.id = kOtherId, .x = 10, .y = 10};
        Parse(Nearby(2, {{"Me", own.Record()}, {"Ann", other.Record()}}, NpcRecord(4, 1, 3, 3, 0), ""));
    }
    // Gives one cell a kind. Cells without an entry are the plain cells of the tables below. The
    // casts match the 16-bit values a tile object is built from.
    void Tile(int x, int y, int kind) {
        form->MapController->tileObjects.emplace_back(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                                                      static_cast<std::uint16_t>(kind));
    }
    // Returns a copy, so take it after the packet under test; one taken earlier would not show the
    // change.
    Players::Player Other() { return World().GetPlayerById(kOtherId); }
    // Keeps the frames with action 1 of one family: 27 asks for a single player, 29 for the
    // players and NPCs missing from a nearby check.
    std::vector<Frame> SentTo(int family) {
        std::vector<Frame> frames;
        for (const Frame& frame : Sent())
            if (frame.family == family && frame.action == 1) frames.push_back(frame);
        return frames;
    }
};

TEST(OtherPlayers, AStepWalksJumpsOrSplashesByTheCellsKinds) {
    struct Row {
        const char* name;
        int fromKind, toKind;  // -1: a plain cell
        std::string payload;
        bool walk, jump, splash;
    };
    // The id, direction 3 and the new cell (11, 10), one to the right of where player 7 stands.
    // The whole step is five bytes, so the row cut to four has lost its y.
    const std::string step = N2(kOtherId) + N1(3) + N1(11) + N1(10);
    // Kind 28 turns the step into a jump from either side, whether it is the cell left or the cell
    // entered. Kind 29 keeps the walk and adds the splash. Directions run from 0 to 3, so 4 is
    // refused. Numbers are sent as their value plus one, so a zero byte means -1, a column before
    // the map.
    const std::vector<Row> rows = {
        {"plain step", -1, -1, step, true, false, false},
        {"onto a jump cell", -1, 28, step, false, true, false},
        {"off a jump cell", 28, -1, step, false, true, false},
        {"into water", -1, 29, step, true, false, true},
        {"cut before the cell", -1, -1, step.substr(0, 4), false, false, false},
        {"a fifth direction", -1, -1, N2(kOtherId) + N1(4) + N1(11) + N1(10), false, false, false},
        {"a cell before the map's first", -1, -1, N2(kOtherId) + N1(3) + std::string(1, '\0') + N1(10), false, false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MovesForm f;
        // The player stands at (10, 10) and steps to (11, 10), so these two cells are the ones
        // whose kind can matter.
        if (row.fromKind >= 0) f.Tile(10, 10, row.fromKind);
        if (row.toKind >= 0) f.Tile(11, 10, row.toKind);
        f.Send(6, 8, row.payload);
        const Players::Player p = f.Other();
        EXPECT_EQ(p.walkRequested, row.walk);
        EXPECT_EQ(p.jumpRequested, row.jump);
        // The effect number counts only while the effect is starting, so both are tested together.
        EXPECT_EQ(p.effectStarting && p.effect == 8, row.splash);
        if (row.walk || row.jump) {
            EXPECT_EQ(p.targetX, 11);
            EXPECT_EQ(p.targetDirection, 3);
        }
        // Player 7 is known, so even a refused step asks for nobody.
        EXPECT_TRUE(f.SentTo(27).empty());
    }
}

TEST(OtherPlayers, StepsAndTurnsOfUnknownPlayersAskForThemAndCloseTheirMenu) {
    // The menu and the request come before a step's cell and facing are
    // looked at, so a step refused for them still does both.
    struct Row {
        const char* name;
        int id;
        std::string rest;  // after the id
        bool asked;
    };
    // Player 8 is absent from the form and player 7 is present. The refused step of player 7 shows
    // that the menu closes for known players too, while the request depends on the player being
    // missing.
    const Row rows[] = {
        {"an unknown player's step", 8, N1(0) + N1(5) + N1(5), true},
        {"an unknown player's step in a fifth direction", 8, N1(4) + N1(5) + N1(5), true},
        {"an unknown player's step cut before its cell", 8, N1(0), true},
        {"a known player's refused step", kOtherId, N1(4) + N1(5) + N1(5), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MovesForm f;
        f.Flow().game->playerMenuOpen = 1;
        // The open menu belongs to the player who moves.
        f.Flow().game->playerMenuPlayer = row.id;
        f.Send(6, 8, N2(static_cast<unsigned>(row.id)) + row.rest);
        EXPECT_EQ(f.Flow().game->playerMenuOpen, 0);
        const std::vector<Frame> asked = f.SentTo(27);
        ASSERT_EQ(asked.size(), row.asked ? 1u : 0u);
        if (row.asked) {
            EXPECT_EQ(asked[0].payload, N2(8));
        }
    }

    MovesForm f;
    // Player 9 is unknown: the turn cannot be applied, but it still sends the request.
    f.Send(7, 8, N2(9) + N1(1));
    f.Send(7, 8, N2(kOtherId) + N1(2));
    f.Send(7, 8, N2(kOtherId) + N1(6));  // no such facing: dropped
    const std::vector<Frame> asked = f.SentTo(27);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].payload, N2(9));
    // The facing stays at 2 from the accepted turn, so the later facing of 6 changed nothing.
    EXPECT_EQ(f.World().GetDirection(kOtherId), 2);
}

TEST(OtherPlayers, TheNearbyCheckAsksForEachMissingPlayerAndNpc) {
    struct Row {
        const char* name;
        std::string payload;
        std::string request;  // empty: nothing is sent
        int items;
    };
    // The payload has three parts: player ids of two bytes, NPC indexes of one byte and item
    // records. The answer lists the missing ones in the same form, and its separator stays when no
    // player is missing, as in the row with one unknown NPC. A leftover byte or a partial record
    // is dropped without losing the whole entries before it.
    const std::vector<Row> rows = {
        {"all empty", FF + FF, "", 0},
        {"everyone known, a new item", N2(kOtherId) + FF + N1(4) + FF + ItemRecord(90, 1, 5, 5, 1), "", 1},
        {"one unknown NPC", N2(kOwnId) + FF + N1(4) + N1(6) + FF, FF + N1(6), 0},
        {"a stray fifth byte", N2(kOtherId) + N2(8) + "x" + FF + FF, N2(8) + FF, 0},
        {"repeats asked as often as listed", N2(8) + N2(8) + N2(9) + FF + N1(6) + N1(6) + FF,
         N2(8) + N2(8) + N2(9) + FF + N1(6) + N1(6), 0},
        {"a partial item record", FF + FF + ItemRecord(90, 1, 5, 5, 1) + "12345678", "", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MovesForm f;
        f.Send(6, 3, row.payload);
        const std::vector<Frame> asked = f.SentTo(29);
        // When nothing is missing no frame goes out at all, not even one holding just the
        // separator.
        if (row.request.empty()) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].payload, row.request);
        }
        EXPECT_EQ(f.Ground().GetCount(), row.items);
    }
}

TEST(OtherPlayers, ANearbyCheckLeavesAKnownItemAsItWas) {
    MovesForm f;
    f.Send(6, 3, FF + FF + ItemRecord(90, 1, 5, 5, 1));
    // The same item uid, 90, with another id, cell and amount. It is matched by uid alone, so the
    // first record stays and no second item appears.
    f.Send(6, 3, FF + FF + ItemRecord(90, 2, 6, 6, 9));
    ASSERT_EQ(f.Ground().GetCount(), 1);
    EXPECT_EQ(f.Ground().GetItem(0).itemId, 1);
}

TEST(OtherPlayers, ChairsAndTheFloorSeatTheOwnPlayerOrAnother) {
    struct Row {
        const char* name;
        int family, action;
        std::string payload;
        unsigned id;
        bool chair, floor, standUp, splash;
    };
    // A sit is the id, the cell (12, 13) and a facing; a stand-up ends after the cell. The cut
    // rows drop the last byte of each, and then nothing may change.
    const std::string sit = N2(kOtherId) + N1(12) + N1(13) + N1(1);
    const std::string stand = N2(kOtherId) + N1(12) + N1(13);
    // The packets meant for the own player carry 0 as id, yet player 31 is the one who moves: the
    // family and action choose the player there, not the id. The packets for others do use it.
    const std::vector<Row> rows = {
        {"own chair sit", 8, 3, N2(0) + N1(12) + N1(13) + N1(1), kOwnId, true, false, false, false},
        {"other chair sit", 8, 8, sit, kOtherId, true, false, false, false},
        {"own chair stand", 8, 14, N2(0) + N1(12) + N1(13), kOwnId, false, false, true, false},
        {"other chair stand", 8, 4, stand, kOtherId, false, false, true, false},
        {"other floor sit in water", 41, 8, sit, kOtherId, false, true, false, true},
        {"own floor sit in water", 41, 3, N2(0) + N1(12) + N1(13) + N1(1), kOwnId, false, true, false, true},
        {"other floor stand", 41, 4, stand, kOtherId, false, false, true, false},
        {"own floor stand", 41, 14, N2(0) + N1(12) + N1(13), kOwnId, false, false, true, false},
        {"a sit cut before its facing", 8, 8, sit.substr(0, 4), kOtherId, false, false, false, false},
        {"a stand-up cut before its cell", 41, 4, stand.substr(0, 3), kOtherId, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MovesForm f;
        // Water lies under both starting cells and not under the target cell (12, 13). A floor sit
        // splashes from where the player is, while chair sits and stand-ups on the same cells stay
        // dry.
        f.Tile(10, 10, 29);
        f.Tile(20, 20, 29);
        f.Send(row.family, row.action, row.payload);
        const Players::Player p = f.World().GetPlayerById(static_cast<int>(row.id));
        EXPECT_EQ(p.chairSitRequested, row.chair);
        EXPECT_EQ(p.floorSitRequested, row.floor);
        EXPECT_EQ(p.standUpRequested, row.standUp);
        EXPECT_EQ(p.effectStarting && p.effect == 8, row.splash);
        // The target is compared only where a request was made, since a refused packet leaves it
        // without meaning.
        if (row.chair || row.floor || row.standUp) {
            EXPECT_EQ(p.targetX, 12);
            EXPECT_EQ(p.targetY, 13);
        }
        // Only the own player's chair sits and stand-ups move the view with them.
        EXPECT_EQ(p.centreAfterMove, row.id == kOwnId && (row.chair || row.standUp));
    }
}

TEST(OtherPlayers, EmotesOneToFourteenPlay) {
    struct Row {
        unsigned emote;
        bool plays;
    };
    // Both ends of the range and the first value outside each end.
    const Row rows[] = {{1, true}, {14, true}, {15, false}, {0, false}};
    for (const Row& row : rows) {
        // A new form for each row, so an emote still playing from the row before cannot pass for
        // this one.
        MovesForm f;
        f.Send(9, 8, N2(kOtherId) + N1(row.emote));
        EXPECT_EQ(f.World().IsEmoting(kOtherId), row.plays) << row.emote;
    }
    MovesForm f;
    f.Send(9, 8, N2(kOtherId));  // cut before the emote
    EXPECT_FALSE(f.World().IsEmoting(kOtherId));
}

TEST(OtherPlayers, FreezeAndUnfreezeTheOwnPlayersActionsAndGameSoundsNeedTheirByte) {
    MovesForm f;
    // Two actions of one family switch the block on and off, and neither needs a payload.
    f.Send(6, 14, "");
    EXPECT_TRUE(f.form->MapController->IsActionBlocked());
    f.Send(6, 13, "");
    EXPECT_FALSE(f.form->MapController->IsActionBlocked());
    // The sound packet is sent without and with its byte; both calls have only to return, as no
    // state is compared.
    f.Send(40, 8, "");
    f.Send(40, 8, N1(3));
}

}  // namespace
