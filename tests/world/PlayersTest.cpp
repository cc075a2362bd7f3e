// The world players: who stands where, how long they stay out of view, and
// what each game step does to their walks, attacks, casts, emotes, seats and
// the timers over their heads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "world/MagicMapper.h"
#include "world/Players.h"

namespace {

// Drives the Players list one Animate call at a time and checks what each step leaves in the
// records. A start call files a request, a later Animate turns it into a running animation once
// the needed sheet part is ready, and further steps advance its frame or timer until it ends.
// Other tests cover screen offsets, cell lookups, removal of players out of view, and hovering.
// Tests with a single animated player use this id.
constexpr int kId = 7;

// A player whose sheets are all composed, so every animation starts at once.
void AddReady(Players& players, int id, int x, int y) {
    // In this long argument list the last two values matter to the tests below: the one before
    // last adds the player hidden when it is 1, and the last one picks an arrival effect, with 0
    // used where none is wanted.
    players.AddPlayer(id, "Ann", "", 0, x, y, 0, 0, "   ", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0);
    // A new player's parts would otherwise hold back its animations until they are composed, and
    // no step here composes them, so they are marked ready by hand.
    for (Players::Player& p : players.list)
        if (p.id == id)
            for (bool& ready : p.partReady) ready = true;
}

// Hands out the list's own element, so writes through it take effect, unlike writes to a
// GetPlayerById copy. Seat changes reorder the list and removals shrink it, so fetch the record
// again after such calls instead of keeping the reference.
Players::Player& Record(Players& players, int id) {
    for (Players::Player& p : players.list)
        if (p.id == id) return p;
    // An unknown id fails the test at once, where GetPlayerById would quietly give a default
    // record.
    throw std::logic_error("no such player");
}

TEST(PlayersTimeline, EachAnimationShowsItsFramesStepByStepAndEnds) {
    struct Row {
        const char* name;
        std::function<void(Players&)> start;
        std::function<int(const Players::Player&)> frame;
        std::function<bool(const Players::Player&)> running;
        std::vector<int> frames;  // on steps 1, 2, ...; the step after the last ends it
    };
    // The frame column is whatever counter the animation uses. Walk, jump, attack and cast count
    // up from 0, the emote counts from 1 to 7, and dying and hiding count down from 8. For hiding,
    // "running" means not yet invisible, since the player disappears only when the timer has run
    // out.
    const Row rows[] = {
        {"walk",
         [](Players& p) { p.StartWalk(kId, 11, 10, 3); },
         [](const auto& r) { return r.walkFrame.frames; },
         [](const auto& r) { return r.walking; },
         {0, 1, 2, 3}},
        {"jump",
         [](Players& p) { p.StartJump(kId, 11, 10, 3); },
         [](const auto& r) { return r.jumpFrame; },
         [](const auto& r) { return r.jumping; },
         {0, 1, 2, 3}},
        {"attack",
         [](Players& p) { p.StartAttack(kId, 2, 0); },
         [](const auto& r) { return r.attackFrame; },
         [](const auto& r) { return r.attacking; },
         {0, 1, 2, 3}},
        {"cast",
         [](Players& p) { p.StartSpellCast(kId, 2); },
         [](const auto& r) { return r.castFrame; },
         [](const auto& r) { return r.casting; },
         {0, 1, 2, 3}},
        {"emote",
         [](Players& p) { p.StartEmote(kId, 4); },
         [](const auto& r) { return r.emoteStep; },
         [](const auto& r) { return r.emoting; },
         {1, 2, 3, 4, 5, 6, 7}},
        {"dying",
         [](Players& p) { p.KillPlayer(kId); },
         [](const auto& r) { return r.deathTimer; },
         [](const auto& r) { return r.deathTimer > 0; },
         {8, 7, 6, 5, 4, 3, 2, 1}},
        {"hiding",
         [](Players& p) { p.HidePlayer(kId); },
         [](const auto& r) { return r.hideTimer; },
         [](const auto& r) { return !r.invisible; },
         {8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Row& row : rows) {
        // A fresh list for each row keeps one animation from delaying or replacing the next.
        Players players(0);
        AddReady(players, kId, 10, 10);
        row.start(players);
        for (size_t step = 0; step < row.frames.size(); ++step) {
            players.Animate();
            const Players::Player& p = Record(players, kId);
            EXPECT_TRUE(row.running(p)) << row.name << " step " << step + 1;
            EXPECT_EQ(row.frame(p), row.frames[step]) << row.name << " step " << step + 1;
        }
        // One step more than the frames listed: a walk shows 0 to 3 on steps 1 to 4 and is over on
        // step 5. Record would throw if the player were gone, so this also shows that a finished
        // death leaves the player in the list.
        players.Animate();
        EXPECT_FALSE(row.running(Record(players, kId))) << row.name << " after its last frame";
    }
}

TEST(PlayersTimeline, MovesWaitForTheirSheetPartAndTakeTheCellWhenTheyStart) {
    Players players(0);
    AddReady(players, kId, 10, 10);
    Players::Player& p = Record(players, kId);
    // The walk waits on this one part; all the others are ready.
    p.partReady[5] = false;
    p.textLabelShown = p.textLabelBlinks = true;
    players.StartWalk(kId, 10, 11, 0);
    EXPECT_FALSE(p.textLabelShown);  // a blinking label goes with the move
    players.Animate();
    // A walk that is still waiting does not count as walking and the old cell is kept, so cell
    // lookups find the player at (10, 10) until the walk really starts.
    EXPECT_FALSE(players.IsWalking(kId));
    EXPECT_EQ(players.GetY(kId), 10);
    Record(players, kId).partReady[5] = true;
    players.Animate();
    EXPECT_TRUE(players.IsWalking(kId));
    EXPECT_EQ(players.GetY(kId), 11);
    EXPECT_TRUE(Record(players, kId).walkFrame.smooth);
}

TEST(PlayersTimeline, SeatsAndStandUpFinishAtOnceAndReorderTheList) {
    Players players(0);
    AddReady(players, 1, 5, 5);
    AddReady(players, 2, 6, 6);
    // The chair at (9, 9) lies beyond player 2 at (6, 6), so sitting down moves player 1 from
    // index 0 to index 1. Standing up at (4, 4) brings it back to index 0.
    players.StartSitOnChair(1, 9, 9, 2);
    players.Animate();
    EXPECT_TRUE(players.IsSittingOnChair(1));
    EXPECT_EQ(players.GetDirection(1), 2);
    EXPECT_EQ(players.GetPlayer(1).id, 1);  // now below player 2
    // Goes straight from the chair to the floor without standing up; the step must clear the one
    // state as it sets the other, or the player would be seated twice.
    players.StartSitOnFloor(1, 9, 9, 3);
    players.Animate();
    EXPECT_FALSE(players.IsSittingOnChair(1));
    EXPECT_TRUE(players.IsSittingOnFloor(1));
    players.StartStandUp(1, 4, 4);
    players.Animate();
    EXPECT_FALSE(players.IsSittingOnFloor(1));
    EXPECT_EQ(players.GetDirection(1), 3);  // standing up keeps the facing
    EXPECT_EQ(players.GetPlayer(0).id, 1);
}

TEST(PlayersTimeline, StartersKeepOrChangeTheFacingAsTheServerMeansIt) {
    Players players(0);
    AddReady(players, kId, 10, 10);
    players.SetDirection(kId, 1);
    // For a cast, direction 0 means "keep the facing": the player stays at 1. The cast with 3
    // below does turn it.
    players.StartSpellCast(kId, 0);
    EXPECT_EQ(players.GetDirection(kId), 1);
    players.StartSpellCast(kId, 3);
    EXPECT_EQ(players.GetDirection(kId), 3);
    players.StartAttack(kId, 2, 0);
    EXPECT_EQ(players.GetDirection(kId), 2);
    // No Animate has run yet, so this is true for a mere request, unlike IsWalking, which turns
    // true only when the walk starts.
    EXPECT_TRUE(players.IsAttacking(kId));  // waiting counts as attacking
}

TEST(PlayersTimeline, BowAttackShowsItsEmoteAndSilenceLastsOneAttack) {
    Players players(0);
    AddReady(players, kId, 10, 10);
    players.SetWeapon(kId, 49);
    // The last argument, 1, asks for a silent attack.
    players.StartAttack(kId, 0, 1);
    // The first step only starts the attack at frame 0, so the flag is still up and no emote shows
    // yet.
    players.Animate();
    EXPECT_FALSE(players.IsEmoting(kId));
    EXPECT_TRUE(Record(players, kId).attackSilent);
    players.Animate();  // frame 0 to 1: the swing's sound step
    // The flag is used up in the sound step, so it does not carry over to the next attack.
    EXPECT_FALSE(Record(players, kId).attackSilent);
    EXPECT_TRUE(players.IsEmoting(kId));
    // 57 is the icon base of emote 15 in the table of the next test.
    EXPECT_EQ(Record(players, kId).emoteIconBase, 57);
}

TEST(PlayersTimeline, EmotesPickTheirBubbleAndFace) {
    struct Row {
        int emote, face, iconBase;
    };
    // The face equals the emote number except for 14, which uses face 11. The icon bases follow no
    // single formula: 13, 14 and 15 give 49, 53 and 57, four apart, but 2 gives 29. Numbers
    // without a bubble of their own, 0 and 99, fall back to base 1 and keep their number as face.
    const Row rows[] = {{1, 1, 1}, {2, 2, 29}, {13, 13, 49}, {14, 11, 53}, {15, 15, 57}, {0, 0, 1}, {99, 99, 1}};
    for (const Row& r : rows) {
        Players players(0);
        AddReady(players, kId, 1, 1);
        players.StartEmote(kId, r.emote);
        const Players::Player p = players.GetPlayerById(kId);
        EXPECT_EQ(p.emote, r.face) << r.emote;
        EXPECT_EQ(p.emoteIconBase, r.iconBase) << r.emote;
        EXPECT_EQ(p.emoteFrameCount, 3) << r.emote;
    }
}

TEST(PlayersTimeline, LevelUpWaitsUntilTheWalkHasEnded) {
    Players players(0);
    AddReady(players, kId, 10, 10);
    players.StartWalk(kId, 10, 11, 0);
    players.StartLevelUpEffect(kId);
    // These four steps show walk frames 0 to 3, and the request must survive each of them.
    for (int step = 1; step <= 4; ++step) {
        players.Animate();
        EXPECT_TRUE(Record(players, kId).levelUpPending) << step;
    }
    players.Animate();  // the walk ends in this step, and the level-up goes
    const Players::Player p = players.GetPlayerById(kId);
    EXPECT_FALSE(p.levelUpPending);
    // The level-up is passed on as a request for emote 13; the emote itself has not started in
    // this step.
    EXPECT_TRUE(p.emoteRequested);
    EXPECT_EQ(p.emote, 13);
}

TEST(PlayersTimeline, EffectsPlayTheirLoopsAndArrivalStartsOnTheSecondStep) {
    Players players(0);
    AddReady(players, kId, 10, 10);
    // The effect count is one past the last valid number, so the call must be ignored.
    players.StartEffect(kId, MagicMapper::kEffects);
    EXPECT_FALSE(players.IsEffectPlaying(kId));

    const int effect = 5, count = MagicMapper::GetFrameCount(effect), loops = MagicMapper::GetLoopCount(effect);
    players.StartEffect(kId, effect);
    std::vector<int> frames;
    // The limit of 100 steps keeps an effect that never ends from hanging the test.
    for (int step = 0; step < 100 && players.IsEffectPlaying(kId); ++step) {
        players.Animate();
        // The step that ends the effect is not recorded, as nothing is playing after it.
        if (Record(players, kId).effectPlaying) frames.push_back(Record(players, kId).effectFrame);
    }
    // Frame 0 of the first loop is already there before the first step, so that loop adds only 1
    // to count - 1, while later loops add all their frames. With 4 frames and 2 loops, say, the
    // list would be 1, 2, 3, 0, 1, 2, 3.
    std::vector<int> expected;
    for (int f = 1; f < count; ++f) expected.push_back(f);
    for (int loop = 1; loop < loops; ++loop)
        for (int f = 0; f < count; ++f) expected.push_back(f);
    EXPECT_EQ(frames, expected);

    // The final 2 asks for an arrival effect, which shows up as effect 3 below. Cy gets the same
    // value but is added hidden.
    players.AddPlayer(8, "Bo", "", 0, 3, 3, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
    players.AddPlayer(9, "Cy", "", 0, 4, 4, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2);
    // The first step only moves the arrival to its starting state; the second one plays it.
    players.Animate();
    EXPECT_FALSE(Record(players, 8).effectPlaying);
    EXPECT_TRUE(Record(players, 8).effectStarting);
    players.Animate();
    EXPECT_TRUE(Record(players, 8).effectPlaying);
    EXPECT_EQ(Record(players, 8).effect, 3);
    EXPECT_FALSE(players.IsEffectPlaying(9));  // a hidden arrival shows nothing
}

TEST(PlayersOverlayTimers, BarsNumbersLabelsAndBalloonsRunOutOnTheirStep) {
    Players players(0);
    AddReady(players, kId, 10, 10);
    Players::Player& p = Record(players, kId);
    // Timers and flags are set directly, so the starting values are exact. Bar and damage number
    // are requests that the next step turns into something shown, while label and balloon are
    // already visible.
    p.barRequested = true;
    p.barTimer = 3;
    p.damageRequested = true;
    p.damageTimer = 8;
    p.textLabelShown = p.textLabelBlinks = true;
    p.textLabelTimer = 8;
    p.balloonShown = true;
    // 30 / 3 + 24 = 34, the longest timer here.
    p.balloonTimer = 30 / 3 + 24;
    std::vector<int> barSteps, damageSteps, labelTimers, balloonSteps;
    // 40 steps outlast the longest timer, so everything has run out by the end.
    for (int step = 1; step <= 40; ++step) {
        players.Animate();
        const Players::Player& r = Record(players, kId);
        if (r.barShown) barSteps.push_back(step);
        if (r.damageShown) damageSteps.push_back(step);
        if (r.textLabelShown) labelTimers.push_back(r.textLabelTimer);
        if (r.balloonShown) balloonSteps.push_back(step);
    }
    // Timer 3 shows on two steps and timer 8 on seven, because the step that brings the timer to 0
    // already hides the bar or number.
    EXPECT_EQ(barSteps, (std::vector<int>{1, 2}));
    EXPECT_EQ(damageSteps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // The label is still shown at 0 and goes one step later, so a timer of 8 gives eight steps,
    // one more than the damage number gets from the same value.
    EXPECT_EQ(labelTimers, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
    // A 30-byte text: shown from the call on, through 32 steps after it.
    EXPECT_EQ(balloonSteps.size(), 32u);

    Record(players, kId).barRequested = true;
    Record(players, kId).barTimer = 1;
    players.Animate();
    EXPECT_FALSE(Record(players, kId).barShown);  // a bar of one step never shows
}

TEST(PlayersPosition, AnimationOffsetsFollowTheFrame) {
    struct Row {
        const char* name;
        std::function<void(Players::Player&)> set;
        int dx, dy;
    };
    // A walk is drawn back from its target cell by 8 across and 4 down for each frame still to
    // come. Frame 0 has 3 left, giving 24 and 12; frame 1 gives 16 and 8; frame 3 gives nothing. A
    // jump adds a lift: at frame 1 to the right, -30 is -8 of path and -22 of lift. With an
    // unknown direction the path drops out, but the lift stays, hence -14 at frame 0. Seats use
    // fixed offsets that depend on the facing.
    const Row rows[] = {
        {"walk down, frame 0", [](auto& p) { p.walking = true, p.walkDirection = 0; }, 24, -12},
        {"walk up, frame 3", [](auto& p) { p.walking = true, p.walkDirection = 2, p.walkFrame.frames = 3; }, 0, 0},
        {"walk left, frame 1", [](auto& p) { p.walking = true, p.walkDirection = 1, p.walkFrame.frames = 1; }, 16, 8},
        {"walk unknown direction", [](auto& p) { p.walking = true, p.walkDirection = 9; }, 0, 0},
        {"jump right, frame 1", [](auto& p) { p.jumping = true, p.jumpDirection = 3, p.jumpFrame = 1; }, -16, -30},
        {"jump unknown direction", [](auto& p) { p.jumping = true, p.jumpDirection = 5, p.jumpFrame = 0; }, 0, -14},
        {"chair facing right", [](auto& p) { p.seatedOnChair = true, p.direction = 3; }, 0, 14},
        {"chair facing up", [](auto& p) { p.seatedOnChair = true, p.direction = 2; }, 0, 16},
        {"floor facing left", [](auto& p) { p.seatedOnFloor = true, p.direction = 1; }, 3, 21},
        {"floor facing down", [](auto& p) { p.seatedOnFloor = true, p.direction = 0; }, 0, 19},
        {"melee left, gender 1",
         [](auto& p) { p.attacking = true, p.attackFrame = 2, p.attackDirection = 1, p.gender = 1; }, -6, 0},
        {"melee at frame 0", [](auto& p) { p.attacking = true, p.attackFrame = 0, p.attackDirection = 3; }, 0, 0},
    };
    for (const Row& r : rows) {
        Players::Player p;
        r.set(p);
        // Starting away from 0 shows that the offset is added to the position passed in and does
        // not replace it.
        int x = 100, y = 200;
        p.GetAnimatedPosition(x, y);
        EXPECT_EQ(x - 100, r.dx) << r.name;
        EXPECT_EQ(y - 200, r.dy) << r.name;
    }
}

TEST(PlayersLookup, CellsLooksAndDistances) {
    Players players(0);
    // Ann is added first and hidden, Bo stands visible on the same cell, and the third call reuses
    // id 3, so it is ignored and Ann keeps her name and cell.
    players.AddPlayer(3, "Ann", "", 0, 5, 5, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    players.AddPlayer(4, "Bo", "", 0, 5, 5, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    players.AddPlayer(3, "Again", "", 0, 1, 1, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(players.GetName(3), "Ann");
    // The search returns the first player in list order, hidden or not. HasVisiblePlayerAt looks
    // at that same first player, so Bo behind her does not make it true.
    EXPECT_EQ(players.FindPlayerAt(5, 5), 3);
    EXPECT_FALSE(players.HasVisiblePlayerAt(5, 5));  // the first there is hidden
    EXPECT_TRUE(players.HasPlayerAt(5, 5));
    EXPECT_EQ(players.FindPlayerAt(6, 5), -1);
    players.SetSkin(4, 40);
    players.SetGender(4, 5);
    EXPECT_EQ(players.GetSkin(4), 11);
    EXPECT_EQ(players.GetGender(4), 1);
    // No own player in the list: distances count from (0, 0).
    EXPECT_EQ(players.GetDistanceVolume(4), -2000);
    // 0 is the answer for an unknown id, not a measured distance.
    EXPECT_EQ(players.GetDistanceVolume(99), 0);
    const Players::Player none = players.GetPlayerById(99);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.resources, nullptr);
}

TEST(PlayersExpiry, ViewRangeReachesFurtherTowardsTheLowerEdge) {
    struct Row {
        int x, y;
        bool inView;
    };
    // Distances from (10, 10), adding both axes: 13 is out and 12 is in along a single axis,
    // either way. Towards the lower edge, with both axes growing, (17, 17) is 7 + 7 = 14 away and
    // still in view, and (18, 17) at 15 is out.
    const Row rows[] = {{10 - 13, 10, false}, {10 - 12, 10, true}, {17, 17, true},
                        {18, 17, false},      {10, 23, false},     {10, 22, true}};
    for (const Row& r : rows) {
        Players players(0);
        players.AddPlayer(1, "A", "", 0, r.x, r.y, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0);
        // One check only marks the player, so it can still be read at index 0.
        players.RemoveExpiredPlayers(10, 10);
        EXPECT_EQ(players.GetPlayer(0).outOfView, !r.inView) << r.x << "," << r.y;
    }
}

TEST(PlayersExpiry, LeaversGoOnTheirFifthCheckEvenWhenOthersLeaveTheSameCall) {
    Players players(0);
    players.AddPlayer(1, "Early", "", 0, 50, 40, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0);
    players.AddPlayer(2, "Late", "", 0, 10, 10, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0);
    // Far out of view on purpose: the preview must not be counted out like the others.
    players.AddPreviewPlayer(900, 900);
    players.RemoveExpiredPlayers(10, 10);  // player 2 is in view; 1 starts counting
    // Player 2 is now 20 cells away and starts counting on the second check, one behind player 1.
    Record(players, 2).x = Record(players, 2).y = 0;
    players.SortByPosition();  // 2 now comes first
    // After these three calls player 1 has been out for four checks and player 2 for three.
    for (int check = 2; check <= 4; ++check) players.RemoveExpiredPlayers(10, 10);
    EXPECT_TRUE(players.HasPlayer(1));
    players.RemoveExpiredPlayers(10, 10);  // fifth check of 1, fourth of 2
    EXPECT_FALSE(players.HasPlayer(1));
    EXPECT_TRUE(players.HasPlayer(2));
    // The sixth call is the fifth check of player 2. Each player keeps its own count, so the
    // removal of player 1 in the call before must not cost player 2 a check or add one.
    players.RemoveExpiredPlayers(10, 10);
    EXPECT_FALSE(players.HasPlayer(2));
    EXPECT_TRUE(players.HasPlayer(kPreviewPlayerId));
}

TEST(PlayersExpiry, TheDyingStayUntilTheirDeathHasPlayedOut) {
    Players players(0);
    AddReady(players, kId, 10, 10);
    players.KillPlayer(kId);
    // The timer shows 8 on the first step, so four steps leave it at 5 and both removal calls
    // below must spare the player.
    for (int step = 0; step < 4; ++step) players.Animate();
    players.RemovePlayer(kId);
    players.RemoveExpiredPlayers(10, 10);
    EXPECT_TRUE(players.HasPlayer(kId));
    // Five more steps take the timer from 5 to 0.
    for (int step = 0; step < 5; ++step) players.Animate();
    // The player stands in view at (10, 10), so this single call does not remove it through the
    // count of five checks.
    players.RemoveExpiredPlayers(10, 10);
    EXPECT_FALSE(players.HasPlayer(kId));
}

TEST(PlayersHover, TheTopmostOnTheCellClaimsTheLabel) {
    Players players(0);
    AddReady(players, 1, 2, 3);
    AddReady(players, 2, 2, 3);
    // Set beforehand so that the step has to take the label away from player 1, not just give it
    // to player 2.
    Record(players, 1).hoverLabelShown = true;
    // For cell (2, 3) this is x = -32 + 309 = 277 and y = 80 + 160 = 240. Both players stand
    // there, and player 2, later in the list, is on top.
    players.SetMousePosition(32 * (2 - 3) + 309, 16 * (2 + 3) + 160);
    players.Animate();
    EXPECT_TRUE(players.playerHovered);
    EXPECT_TRUE(Record(players, 2).hoverLabelShown);
    EXPECT_FALSE(Record(players, 1).hoverLabelShown);
    // 21 pixels further right, at x = 298, the mouse has left the cell, so the label goes from
    // player 2 as well.
    players.SetMousePosition(32 * (2 - 3) + 330, 16 * (2 + 3) + 160);
    players.Animate();
    EXPECT_FALSE(players.playerHovered);
    EXPECT_FALSE(Record(players, 2).hoverLabelShown);
}

TEST(PlayersHover, GuildTagsShowOnlyWhenTheyHoldTwoMarks) {
    struct Row {
        const char* tag;
        const char* text;
    };
    // The first two characters decide: neither may be missing or blank, and a leading 0 rules the
    // tag out too. A blank third character is dropped, so "AB " and "AB" give the same text.
    const Row rows[] = {{"AB ", "Alice AB"}, {"ABC", "Alice ABC"}, {"0AB", "Alice"},  {" AB", "Alice"},
                        {"A  ", "Alice"},    {"A", "Alice"},       {"AB", "Alice AB"}};
    for (const Row& r : rows) {
        Players::Player p;
        p.name = "Alice";
        p.guildTag = r.tag;
        EXPECT_EQ(Players::GetHoverText(p), r.text) << '"' << r.tag << '"';
    }
}

}  // namespace
