/*
 * Checks walking by mouse click: a click searches up to twelve steps out from the own character,
 * and each game step of the follower then sends the next cell of the route as a walk or a jump. A
 * small world on a headless form supplies map, players, NPCs and client, and the tests set its
 * fields directly to build each case. A click has to come before the first follow step, and the
 * path delay it starts must be cleared before the next click. A second search written as a plain
 * scan gives the expected routes on random maps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "net/Client.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/PathFinder.h"
#include "world/Players.h"

namespace {

using morvane::test::HeadlessForm;
using Cells = std::vector<std::pair<int, int>>;

// The client and the first player record must both carry this id, or the finder would have no own
// character to start from.
constexpr int kOwn = 7;

// An open 250 x 250 map with the own character at (50, 50).
struct World {
    // The form is declared last in the struct but is still built before this body runs. Width and
    // height hold the last valid index, so 249 gives 250 columns and rows.
    World() {
        f.With<AnimationController>().With<MapController>().With<Players>().With<Npcs>().With<Client>();
        map().width = 249;
        map().height = 249;
        f->Client->SetPlayerId(kOwn);
        f->Players->list.emplace_back(kOwn, "Own", 50, 50, 0, 0, 0, 0);
    }
    MapController& map() { return *f->MapController; }
    PathFinder& finder() { return map().pathFinder; }
    // Relies on the constructor having entered the own character first; tests append others behind
    // it. Looking it up on each call avoids holding a reference across such an append.
    Players::Player& own() { return f->Players->list.front(); }
    // One row of the follower test fixes the time of day; setting the clock back here keeps that
    // time from reaching the next world.
    ~World() { Sysutils::SetLocalClock({}); }
    void Block(int x, int y) { map().wall[MapController::CellIndex(x, y)] = 1; }
    void AddNpc(int x, int y) {
        Npcs::Npc n;
        n.x = x;
        n.y = y;
        f->Npcs->list.push_back(n);
    }
    // A new click, as after the path delay has run out.
    bool Click(int x, int y) {
        // An accepted click starts the delay again, so without this a second click in the same
        // test would be refused before the search.
        f->AnimationController->pathDelayed = 0;
        return finder().FindPath(x, y);
    }
    Cells Route() {
        Cells cells;
        // The steps run from the first cell after the start to the target, so a route to a
        // neighbour has one entry and the start is not in it.
        for (int i = 0; i < finder().GetStepCount(); ++i) cells.push_back(finder().GetStep(i));
        return cells;
    }
    // One game step of the follower, with the rate limit and the scroll let
    // go and the walk landing on its cell, as the animation would make it.
    void Follow() {
        // A day has 8,640,000 hundredths of a second and 1 << 30 is far beyond that, so the last
        // action never looks as if it had just happened.
        f->Client->lastActionTime = 1 << 30;
        map().scrollStartRequested = 0;
        map().scrolling = 0;
        map().briefBlock = 0;
        // Cleared before the step, so that a flag found set afterwards was set by this call and
        // not by the one before.
        own().walkRequested = own().jumpRequested = false;
        finder().FollowPath();
        // The follower only requests the move. Without this landing the character would stand
        // still, the next cell of the route would no longer be its neighbour, and the route would
        // end.
        if (own().walkRequested || own().jumpRequested) {
            own().x = own().targetX;
            own().y = own().targetY;
        }
    }
    HeadlessForm f;
};

// Neighbours are entered right, down, left, up, and the cells of a layer are expanded newest
// first. For the target (51, 51) the start enters (51, 50) before (50, 51); the later one is
// expanded first, so the route goes down and then right.
TEST(PathFinderSearch, RoutesChooseAmongEquallyShortOnesByTheSearchOrder) {
    struct Row {
        const char* name;
        int tx, ty;
        Cells blocked;
        Cells route;  // empty: none found
    };
    // Column 51 is closed from y 48 to 52. The ways over y 47 and under y 53 both take eight
    // steps, so only the search order makes the upper one win.
    const Cells wall{{51, 48}, {51, 49}, {51, 50}, {51, 51}, {51, 52}};
    const Row rows[] = {
        {"one diagonal", 51, 51, {}, {{50, 51}, {51, 51}}},
        {"down and right", 53, 52, {}, {{51, 50}, {51, 51}, {52, 51}, {52, 52}, {53, 52}}},
        {"up and left", 48, 47, {}, {{49, 50}, {49, 49}, {48, 49}, {48, 48}, {48, 47}}},
        {"up and right", 52, 48, {}, {{50, 49}, {51, 49}, {51, 48}, {52, 48}}},
        {"a straight line", 55, 50, {}, {{51, 50}, {52, 50}, {53, 50}, {54, 50}, {55, 50}}},
        {"round a wall",
         52,
         50,
         wall,
         {{50, 49}, {50, 48}, {50, 47}, {51, 47}, {52, 47}, {52, 48}, {52, 49}, {52, 50}}},
        {"twelve steps",
         56,
         56,
         {},
         {{50, 51},
          {51, 51},
          {51, 52},
          {52, 52},
          {52, 53},
          {53, 53},
          {53, 54},
          {54, 54},
          {54, 55},
          {55, 55},
          {55, 56},
          {56, 56}}},
        {"thirteen steps", 57, 56, {}, {}},
        {"walled in", 60, 50, {{51, 50}, {49, 50}, {50, 51}, {50, 49}}, {}},
        {"players between do not count", 52, 50, {}, {{51, 50}, {52, 50}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World w;
        for (auto [x, y] : r.blocked) w.Block(x, y);
        // The extra player is tied to the row's name, so renaming the row would silently drop the
        // player. The search passes through the occupied cell; the follower is what stops at it.
        if (std::string(r.name) == "players between do not count")
            w.f->Players->list.emplace_back(8, "Other", 51, 50, 0, 0, 0, 0);
        const bool found = w.Click(r.tx, r.ty);
        EXPECT_EQ(found, !r.route.empty());
        EXPECT_EQ(w.finder().IsPathActive(), found);
        if (found) {
            EXPECT_EQ(w.Route(), r.route);
        }
        // Found or not, an accepted click shows the marker and starts the delay.
        EXPECT_TRUE(w.map().HasPathMarker());
        EXPECT_EQ(w.map().GetPathMarkerX(), r.tx);
        EXPECT_EQ(w.map().GetPathMarkerY(), r.ty);
        EXPECT_TRUE(w.f->AnimationController->IsPathDelayed());
        // The search nodes are working data and are gone after the click, whether or not a route
        // was copied out of them.
        EXPECT_TRUE(w.finder().nodes.empty());
    }
}

TEST(PathFinderSearch, RefusedClicksChangeNothing) {
    struct Row {
        const char* name;
        int tx, ty;
        void (*prepare)(World&);
    };
    const Row rows[] = {
        {"path delay runs", 52, 50, [](World& w) { w.f->AnimationController->StartPathDelay(2); }},
        {"blocked target", 52, 50, [](World& w) { w.Block(52, 50); }},
        {"player on the target", 52, 50,
         [](World& w) { w.f->Players->list.emplace_back(8, "Other", 52, 50, 0, 0, 0, 0); }},
        {"NPC on the target", 52, 50, [](World& w) { w.AddNpc(52, 50); }},
        {"negative x", -1, 50, [](World&) {}},
        {"negative y", 50, -1, [](World&) {}},
        {"x past the width", 61, 50, [](World& w) { w.map().width = 60; }},
        {"y past the height", 50, 61, [](World& w) { w.map().height = 60; }},
        {"casting", 52, 50, [](World& w) { w.own().casting = true; }},
        {"attacking", 52, 50, [](World& w) { w.own().attackRequested = true; }},
        {"on a chair", 52, 50, [](World& w) { w.own().seatedOnChair = true; }},
        {"on the floor", 52, 50, [](World& w) { w.own().floorSitRequested = true; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World w;
        // A live route comes first, so that a refusal that cleared or replaced it would show.
        ASSERT_TRUE(w.Click(55, 50));  // a route being followed
        const Cells before = w.Route();
        // The accepted click has set both the marker and the delay; they are cleared so that
        // either one found set later comes from the refused click.
        w.map().pathMarkerShown = 0;
        w.f->AnimationController->pathDelayed = 0;
        r.prepare(w);
        // Read after the row's preparation, because the first row starts the delay itself: it
        // stays true there and false in the others.
        const bool delayed = w.f->AnimationController->IsPathDelayed();
        EXPECT_FALSE(w.finder().FindPath(r.tx, r.ty));
        EXPECT_TRUE(w.finder().IsPathActive()) << "the route goes on";
        EXPECT_EQ(w.Route(), before);
        EXPECT_FALSE(w.map().HasPathMarker());
        EXPECT_EQ(w.f->AnimationController->IsPathDelayed(), delayed);
    }
}

TEST(PathFinderSearch, TheLastColumnIsATargetAndAFailedSearchEndsTheRoute) {
    World w;
    w.map().width = 55;
    w.own().x = 53;
    EXPECT_TRUE(w.Click(55, 50)) << "x equal to the width is on the map";
    EXPECT_EQ(w.Route(), (Cells{{54, 50}, {55, 50}}));
    // The character still stands at (53, 50), and 20 steps are past the limit of twelve. The click
    // is accepted all the same, so the old route ends and the marker moves.
    EXPECT_FALSE(w.Click(53, 70));  // 20 steps away
    EXPECT_FALSE(w.finder().IsPathActive());
    EXPECT_EQ(w.map().GetPathMarkerY(), 70);

    // The own character where the server put it, at the int limits.
    w.own().x = INT_MIN;
    w.own().y = INT_MAX;
    // INT_MIN - 1 and INT_MAX + 1 do not fit an int, so the neighbours of this start cannot be
    // formed by plain arithmetic. The click has to fail as a search without a route and still
    // place its marker.
    EXPECT_FALSE(w.Click(5, 5));
    EXPECT_EQ(w.map().GetPathMarkerX(), 5);
}

// The duplicate test as a plain backward scan over the last layers, and the
// search around it, written out apart from the finder's cell index.
Cells ScanSearch(World& w, int sx, int sy, int tx, int ty) {
    std::vector<PathNode> nodes;
    nodes.emplace_back(0, -1, sx, sy, 0);
    // While a layer is being filled, layerStart is the index of its first node, previous that of
    // the layer being expanded, and older that of the layer before it.
    int layerStart = 1, previous = 1, older = 1, nextId = 1;
    // The newest entry for a cell decides, and a cell that is entered but not yet expanded counts
    // as free. So (49, 49) enters the second layer twice, from (50, 49) and from (49, 50). Looking
    // back to older is enough, since a neighbour lies one layer nearer or one farther.
    auto taken = [&](int x, int y) {
        for (int i = static_cast<int>(nodes.size()) - 1; i >= older - 1 && i >= 0; --i)
            if (nodes[i].x == x && nodes[i].y == y) return nodes[i].expanded != 0;
        return false;
    };
    const MapController& map = *w.f->MapController;
    for (int layer = 1; layer <= 12; ++layer) {
        older = previous;
        previous = layerStart;
        layerStart = static_cast<int>(nodes.size());
        // Walks back through the last layer and stops at the first expanded node, which belongs to
        // the layer before. Nodes added meanwhile lie at layerStart or above and wait for the next
        // round.
        for (int i = layerStart - 1; i >= 0 && !nodes[i].expanded; --i) {
            nodes[i].expanded = 1;
            // Copied out before the inner loop, because emplace_back may move the vector's
            // storage.
            const int cx = nodes[i].x, cy = nodes[i].y, parent = nodes[i].id;
            const std::pair<int, int> next[] = {{cx + 1, cy}, {cx, cy + 1}, {cx - 1, cy}, {cx, cy - 1}};
            for (auto [x, y] : next) {
                if (x < 0 || y < 0 || x > map.width || y > map.height || map.IsBlocked(x, y) || taken(x, y)) continue;
                nodes.emplace_back(nextId, parent, x, y, layer);
                if (x == tx && y == ty) {
                    // A node in layer n is n steps from the start. Parents always stand before
                    // their children, so one pass backwards fills the route from its end; k
                    // reaches 0 before the start node would be written.
                    Cells route(static_cast<size_t>(layer));
                    int wanted = nextId, k = layer;
                    for (int j = static_cast<int>(nodes.size()) - 1; j >= 0 && k > 0; --j)
                        if (nodes[j].id == wanted) {
                            route[static_cast<size_t>(--k)] = {nodes[j].x, nodes[j].y};
                            wanted = nodes[j].parentId;
                        }
                    return route;
                }
                ++nextId;
            }
        }
    }
    return {};
}

TEST(PathFinderSearch, TheCellIndexAnswersAsTheScanOnRandomMaps) {
    // A fixed seed makes each run build the same maps, so a failing round can be repeated.
    std::mt19937 random(20261219);
    for (int round = 0; round < 10; ++round) {
        World w;
        // The square reaches twelve cells to each side of the start, as far as a route can go. The
        // start itself stays free.
        for (int x = 38; x <= 62; ++x)
            for (int y = 38; y <= 62; ++y)
                if ((x != 50 || y != 50) && random() % 4 == 0) w.Block(x, y);
        for (int click = 0; click < 30; ++click) {
            // Targets lie up to ten cells away on each axis, thus up to 20 steps, so the rounds
            // also cover clicks that find nothing.
            const int tx = 40 + static_cast<int>(random() % 21), ty = 40 + static_cast<int>(random() % 21);
            if (w.map().IsBlocked(tx, ty) || (tx == 50 && ty == 50)) continue;
            SCOPED_TRACE(testing::Message() << "round " << round << " to " << tx << "," << ty);
            const Cells expected = ScanSearch(w, 50, 50, tx, ty);
            EXPECT_EQ(w.Click(tx, ty), !expected.empty());
            if (!expected.empty()) {
                EXPECT_EQ(w.Route(), expected);
            }
        }
    }
}

TEST(PathFinderFollow, WalksTheRouteOneCellAGameStepAndEndsWithTheLastStep) {
    World w;
    // The form has two members that differ only in case: client, switched on here, and Client,
    // which holds the protocol state set on the next line.
    w.f->client->SetActive(true);
    w.f->Client->sendMultiple = morvane::test::RequestHarness::kMultiple;
    ASSERT_TRUE(w.Click(52, 50));
    w.Follow();
    EXPECT_EQ(w.map().GetScrollDirection(), 3);
    EXPECT_TRUE(w.finder().IsPathActive());
    const std::string first = w.f.Link().sent;
    const morvane::test::Frame frame = morvane::test::RequestHarness::Read(first);
    EXPECT_EQ(frame.family, 6);
    EXPECT_EQ(frame.action, 8);
    // The payload opens with the direction, 3 for a step to the right, and ends with the target
    // cell from offset 4 on; the three characters between are not checked.
    EXPECT_EQ(frame.payload.substr(0, 1), morvane::test::N1(3));
    EXPECT_EQ(frame.payload.substr(4), morvane::test::N1(51) + morvane::test::N1(50));
    w.Follow();
    EXPECT_FALSE(w.finder().IsPathActive()) << "cleared as the last walk goes out";
    EXPECT_EQ(w.own().x, 52);
    const size_t sent = w.f.Link().sent.size();
    w.Follow();
    EXPECT_EQ(w.f.Link().sent.size(), sent) << "nothing more without a route";
}

TEST(PathFinderFollow, HeldBackStepsWaitAndRefusedStepsEndTheRoute) {
    struct Row {
        const char* name;
        void (*prepare)(World&);
        bool active;  // after the game step
        bool walked;
    };
    // Rows that stay active without walking are held back and try the same cell later. Rows that
    // end inactive have met a cell that cannot be entered, or one that is no longer next to the
    // character.
    const Row rows[] = {
        {"the rate limit",
         [](World& w) {
             const int now = morvane::test::Centiseconds(12, 0, 0, 0);
             morvane::test::SetTimeOfDay(now);
             w.f->Client->lastActionTime = now - 10;
         },
         true, false},
        {"actions blocked", [](World& w) { w.map().FreezePlayer(); }, true, false},
        {"casting", [](World& w) { w.own().castRequested = true; }, true, false},
        {"scrolling", [](World& w) { w.map().scrolling = 1; }, true, false},
        {"a player on the step", [](World& w) { w.f->Players->list.emplace_back(8, "Other", 51, 50, 0, 0, 0, 0); },
         false, false},
        {"an NPC on the step", [](World& w) { w.AddNpc(51, 50); }, false, false},
        {"a wall put up since", [](World& w) { w.Block(51, 50); }, false, false},
        {"moved away by the server", [](World& w) { w.own().x = 40; }, false, false},
        {"a free step", [](World&) {}, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World w;
        ASSERT_TRUE(w.Click(53, 50));
        // Set before the row's preparation, so that the rate limit row can replace it with an
        // action ten hundredths of a second ago.
        w.f->Client->lastActionTime = 1 << 30;
        r.prepare(w);
        const std::string name(r.name);
        // The fixture's step lets the rate limit and the scroll go; these rows
        // hold them, so they take the step themselves.
        if (name == "the rate limit" || name == "scrolling") {
            w.finder().FollowPath();
        } else {
            w.Follow();
        }
        EXPECT_EQ(w.finder().IsPathActive(), r.active);
        EXPECT_EQ(w.own().walkRequested, r.walked);
        // Only a held step leaves the counter at 0; a step that was taken, or refused together
        // with the route, has moved it to 1.
        EXPECT_EQ(w.finder().currentStep, r.active && !r.walked ? 0 : 1) << "a held step is tried again";
    }
}

TEST(PathFinderFollow, AWarpAboveTheLevelStopsTheRouteWithAMessage) {
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        World w;
        w.f.With<StringContainer>();
        // The warp lies on the first step of the route and asks for level 10, so level 9 is one
        // short and level 10 just enough.
        w.map().AddWarp(51, 50, 2, 10, 5, 5);
        w.f->AnimationController->panelOwner->status->level = level;
        ASSERT_TRUE(w.Click(52, 50));
        w.Follow();
        if (level == 9) {
            EXPECT_FALSE(w.finder().IsPathActive());
            EXPECT_EQ(w.own().x, 50);
            EXPECT_EQ(w.f->AnimationController->panelOwner->statusKind, 3);
            const std::string text = w.f->AnimationController->panelOwner->statusText.str();
            // The tail compared is nine characters long, leaving the wording in front of the level
            // open.
            EXPECT_EQ(text.substr(text.size() - 9), " - LVL 10");
            // The fixture's step clears this block before following, so finding it set means the
            // refused warp has set it.
            EXPECT_TRUE(w.map().briefBlock);
        } else {
            EXPECT_TRUE(w.finder().IsPathActive());
            EXPECT_EQ(w.own().x, 51);
        }
    }
}

TEST(PathFinderFollow, JumpAndSparkTiles) {
    struct Row {
        const char* name;
        int standingKind, stepKind;
        bool jump, effect;
    };
    const Row rows[] = {
        {"plain", -1, -1, false, false},
        {"standing on a jump tile", 28, -1, true, false},
        {"stepping onto a jump tile", -1, 28, true, false},
        {"stepping onto a spark tile", -1, 29, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World w;
        // A kind of -1 leaves the cell as it is. The route runs straight down, so (50, 50) is the
        // cell being left and (50, 51) the one being entered.
        if (r.standingKind >= 0) w.map().SetTileSpec(50, 50, r.standingKind);
        if (r.stepKind >= 0) w.map().SetTileSpec(50, 51, r.stepKind);
        ASSERT_TRUE(w.Click(50, 52));
        w.own().walkRequested = w.own().jumpRequested = false;
        w.f->Client->lastActionTime = 1 << 30;
        // Called directly, not through the fixture's step, so that the character stays on its cell
        // and the request can be read just as the follower made it.
        w.finder().FollowPath();
        EXPECT_EQ(w.own().jumpRequested, r.jump);
        EXPECT_EQ(w.own().walkRequested, !r.jump);
        EXPECT_EQ(w.own().targetY, 51);
        EXPECT_EQ(w.own().effectStarting && w.own().effect == 8, r.effect);
    }
}

}  // namespace
