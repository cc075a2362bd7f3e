// The NPC packets of family 26 against the real world collections: NPCs
// coming into view, their walks, attacks and speech, the own player's hits
// and kills, and payloads cut short or claiming more than they carry.

#include "dispatch/NpcReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ChatController.h"
#include "interface/StatusController.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "world/MapController.h"

namespace {

using morvane::test::FF;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;
using morvane::test::NpcRecord;

constexpr int kOwnId = 7;
constexpr int kOtherId = 8;

// Every test starts from the same small world, filled directly rather than through packets: two
// players side by side, a Rat under index 1 with id 1 and a Bat under index 2 with id 2. Index and
// id are separate numbers, and the packets differ in which of the two they name, so tests that
// need them apart add a third NPC.
struct NpcForm : morvane::test::WorldForm {
    NpcForm() {
        form.With<MapController>();
        Connection().SetPlayerId(kOwnId);
        World().list.emplace_back(kOwnId, "Me", 10, 10, 0, 0, 0, 0);
        World().list.emplace_back(kOtherId, "Other", 11, 10, 0, 0, 0, 0);
        NpcList().AddNpc(1, 1, 3, "Rat", 12, 12, 0);
        NpcList().AddNpc(2, 2, 4, "Bat", 13, 12, 0);
        // The starting health is the base for the hits below, so a change here changes the sums
        // the tests expect.
        Status().health = 100;
    }
    StatusController& Status() { return *Panels().status; }
    ChatController& Chat() { return *Panels().chat; }
    // Looks an NPC up by index in the live list. The reference points into that list, so fetch it
    // again after a packet that may add or remove NPCs. A missing index records a failure but lets
    // the test go on, with a default NPC that is static so that the returned reference outlives
    // the call.
    const Npcs::Npc& Npc(int index) {
        for (const Npcs::Npc& n : NpcList().list)
            if (n.index == index) return n;
        static const Npcs::Npc none;
        ADD_FAILURE() << "no NPC " << index;
        return none;
    }
    // The NPC requests sent, as the indexes they ask for.
    std::vector<int> NpcRequests() {
        // The index sits in the third byte, stored as its value plus one, so a sent byte of 10
        // reads back as 9. The cast to unsigned char keeps bytes above 127 from turning negative
        // before the subtraction. Repeats are kept, which lets a test see whether an index was
        // asked for twice.
        std::vector<int> asked;
        for (const auto& f : Sent())
            if (f.family == 28 && f.action == 1 && f.payload.size() == 3)
                asked.push_back(static_cast<unsigned char>(f.payload[2]) - 1);
        return asked;
    }
};

TEST(NpcReplies, NpcsComeIntoViewFromWholeRecordsWithADataRecord) {
    NpcForm f;
    // Cleared first so that the 1 expected below can be put down to this packet.
    f.form->viewportRedraw = 0;
    // Count 5, but only two whole records and a cut one: the count is not
    // trusted past the bytes.
    f.Send(26, 5,
           N1(5) + NpcRecord(3, 1, 20, 21, 2) + NpcRecord(4, 9, 22, 22, 0) + NpcRecord(5, 2, 1, 1, 0).substr(0, 4));
    EXPECT_EQ(f.NpcList().GetCount(), 3) << "id 9 has no record, the cut record is dropped";
    EXPECT_EQ(f.Npc(3).graphic, 3);
    // The record in the packet carries index, id, cell and direction but no name or graphic; both
    // come from the data record of id 1, which is why NPC 3 is another Rat.
    EXPECT_EQ(f.Npc(3).name, "Rat");
    EXPECT_EQ(f.Npc(3).direction, 2);
    EXPECT_EQ(f.form->viewportRedraw, 1);

    // A number is sent as its value plus one, so six bytes of 1 are a record of six zeros.
    f.Send(26, 5, N1(1) + std::string(6, '\x01'));
    EXPECT_EQ(f.NpcList().GetCount(), 3) << "a record of zeros names id 0 and adds no NPC";
    f.Send(26, 5, "");
    EXPECT_EQ(f.NpcList().GetCount(), 3);
}

// Action 8 joins four sections with separators: walks, attacks, speech and the own points. The
// test fills all of them at once, because the order in which they are applied shows in the result.
TEST(NpcReplies, WalksAttacksSpeechAndOwnPointsInOnePacket) {
    NpcForm f;
    // A walk takes four bytes: index, x, y and direction. These 14 bytes hold three whole records,
    // one for NPC 1 and two for the absent index 9, and the last two bytes are too few for a
    // fourth.
    const std::string walks = N1(1) + N1(12) + N1(13) + N1(0) + N1(9) + N1(5) + N1(5) + N1(0) + N1(9) + N1(6) + N1(6) +
                              N1(0) + N1(2) + N1(3);                                    // a trailing part of 2 bytes
    // An attack takes nine bytes, with the attacker's index first, the direction third, then the
    // target in two bytes and the damage in three. Its second record comes from index 9 again, so
    // the single request expected below also covers repeats across sections.
    const std::string attacks = N1(2) + N1(2) + N1(3) + N2(kOwnId) + N3(30) + N1(40) +  //
                                N1(9) + N1(1) + N1(0) + N2(kOtherId) + N3(5) + N1(90);
    // Speech is an index, a length and that many bytes of text. The second record claims nine
    // bytes where three are left.
    const std::string speech = N1(1) + N1(5) + "Hello" + N1(2) + N1(9) + "cut";
    f.Send(26, 8, walks + FF + attacks + FF + speech + FF + N2(55) + N2(44));
    EXPECT_TRUE(f.Npc(1).walkRequested);
    EXPECT_EQ(f.Npc(1).targetY, 13);
    EXPECT_EQ(f.NpcRequests(), (std::vector<int>{9})) << "one request for an index, however often it comes";
    EXPECT_TRUE(f.Npc(2).attackRequested);
    EXPECT_EQ(f.Npc(2).direction, 3);
    EXPECT_TRUE(f.World().GetPlayerById(kOwnId).dead);
    EXPECT_EQ(f.form->MapController->warpDelay, 10);
    // The hit takes 100 to 70 and the last section then sets 55. With the two steps swapped the
    // result would be 25.
    EXPECT_EQ(f.Status().health, 55) << "the own points come after the hit of 30";
    EXPECT_EQ(f.Status().mana, 44);
    ASSERT_EQ(f.Chat().added.size(), 1u) << "the cut speech record ends the speech";
    EXPECT_EQ(f.Chat().added[0].sender, "Rat");
    EXPECT_EQ(f.Chat().added[0].text, "Hello");
    EXPECT_EQ(f.Npc(1).balloon != nullptr, true);

    // Empty walk and speech sections still need their separators, or the attack would be read as
    // something else. The health goes from 55 to 35; had the three-byte tail been used, it would
    // have ended at 1.
    f.Send(26, 8, FF + N1(2) + N1(1) + N1(0) + N2(kOwnId) + N3(20) + N1(40) + FF + FF + N2(1) + N1(1));
    EXPECT_EQ(f.Status().health, 35) << "a hit on the own player; own points of 3 bytes are ignored";
    EXPECT_EQ(f.Status().mana, 44);
}

TEST(NpcReplies, SpeechNeedsANamedNpc) {
    NpcForm f;
    // This NPC is in the list under index 3, so a refusal to let it speak rests on its id of 0 and
    // not on a failed lookup.
    f.NpcList().AddNpc(3, 0, 3, "id 0", 14, 14, 0);
    f.Send(26, 34, N2(1) + "Squeak");
    f.Send(26, 34, N2(42) + "nobody");
    f.Send(26, 34, N2(3) + "first record");
    // An index without any text is still speech and adds an empty line.
    f.Send(26, 34, N2(1));
    ASSERT_EQ(f.Chat().added.size(), 2u) << "no NPC or id 0 speaks under no record's name";
    EXPECT_EQ(f.Chat().added[0].text, "Squeak");
    EXPECT_EQ(f.Chat().added[1].text, "");
}

TEST(NpcReplies, AHitShowsDamageAndAsksForAnAttackerItLacks) {
    NpcForm f;
    // The ten bytes are the attacker, a direction, the NPC's index, the damage and a last two-byte
    // value. Player 99 is not in the list, so the hit is shown and the player is asked for as
    // well.
    f.Send(26, 3, N2(99) + N1(1) + N2(1) + N3(12) + N2(50));
    EXPECT_TRUE(f.Npc(1).damageRequested);
    EXPECT_EQ(f.Npc(1).damageAmount, 12);
    EXPECT_EQ(f.Npc(1).barFill[0], 18);
    EXPECT_EQ(f.Npc(1).barTimer, 8);
    const auto sent = f.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 27);
    EXPECT_EQ(sent[0].payload, N2(99));

    f.Send(26, 3, N2(99) + N1(1) + N2(2) + N3(7) + N2(50) + N1(2));
    // Sent() still holds the request from the first hit, so a size of 1 means that nothing was
    // added.
    EXPECT_EQ(f.Sent().size(), 1u) << "an 11-byte hit asks for nothing";
    EXPECT_EQ(f.Panels().statusKind, 3);
    EXPECT_EQ(f.Npc(2).damageAmount, 7);
}

// One full payload is cut to different lengths, because the length decides which parts take
// effect. Death, damage and drop come early and survive each cut used here.
TEST(NpcReplies, KillsByPayloadLength) {
    struct Row {
        const char* what;
        int action;
        unsigned killer;
        unsigned item;
        std::size_t cut;  // bytes left off a full 33-byte payload
        int experience, level, maxStamina;
        bool attacked, dropped;
    };
    // The experience ends at byte 22, so 21 bytes leave the total at 1000. The level is byte 23,
    // yet a cut to 28 bytes leaves it alone too: the level-up values are taken together or not at
    // all. In the last row the killer is 0, so player 8 does not attack either.
    const Row rows[] = {
        {"21 bytes: no experience", 16, kOtherId, 5, 12, 1000, 3, 50, true, true},
        {"22 bytes: the experience", 16, kOtherId, 5, 11, 1500, 3, 50, true, true},
        {"a level-up with every byte", 2, kOtherId, 5, 0, 1500, 4, 60, true, true},
        {"a level-up cut short keeps the level", 2, kOtherId, 5, 5, 1500, 3, 50, true, true},
        {"the own kill animates no attacker", 16, kOwnId, 5, 11, 1500, 3, 50, false, true},
        {"item 0 drops nothing", 16, 0, 0, 11, 1500, 3, 50, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NpcForm f;
        f.Status().experience = 1000;
        f.Status().level = 3;
        f.Status().maxStamina = 50;
        const std::string payload = N2(row.killer) + N1(1) + N2(1) + N2(77) + N2(row.item) + N1(12) + N1(12) + N4(3) +
                                    N3(25) + N4(1500) + N1(4) + N2(2) + N2(1) + N2(200) + N2(100) + N2(60);
        ASSERT_EQ(payload.size(), 33u);
        f.Send(26, row.action, payload.substr(0, payload.size() - row.cut));
        EXPECT_TRUE(f.Npc(1).dying);
        EXPECT_EQ(f.Npc(1).damageAmount, 25);
        EXPECT_EQ(f.Status().experience, row.experience);
        EXPECT_EQ(f.Status().level, row.level);
        EXPECT_EQ(f.Status().maxStamina, row.maxStamina);
        EXPECT_EQ(f.World().GetPlayerById(kOtherId).attackRequested, row.attacked);
        EXPECT_EQ(f.Ground().HasItem(77), row.dropped);
        const bool gained = row.experience > 1000;
        // A gain and a drop add one chat line each. The level-up adds none, so its row expects two
        // lines like the plain gain.
        EXPECT_EQ(f.Chat().added.size(), (gained ? 1u : 0u) + (row.dropped ? 1u : 0u));
    }
}

TEST(NpcReplies, EveryNpcOfAnIdDies) {
    NpcForm f;
    f.NpcList().AddNpc(3, 1, 3, "Rat", 15, 15, 0);
    // The number here is an id, not an index: NPCs 1 and 3 share id 1 and both die, while the Bat
    // with id 2 lives.
    f.Send(26, 25, N2(1));
    EXPECT_TRUE(f.Npc(1).dying);
    EXPECT_TRUE(f.Npc(3).dying);
    EXPECT_FALSE(f.Npc(2).dying);
    f.Send(26, 25, "");
    EXPECT_FALSE(f.Npc(2).dying);
}

// The steps the attack and spell kills share: the experience text, the drop
// and its line, by the values a handler read.
TEST(NpcSharedSteps, AGainIsToldAndADropLiesOnlyWithAnItemAndAnAmount) {
    const struct {
        const char* what;
        long long experience;
        std::string status;  // after the text number; empty for none
    } gains[] = {
        {"a gain", 1500, " 500 EXP"},
        {"no gain", 1000, ""},
        {"a loss is no gain", 900, ""},
        // The status holds an int: the total stops at the largest, and the
        // gain told is the one it holds.
        {"past 32 bits", 4000000000LL, " 2147482647 EXP"},
    };
    for (const auto& g : gains) {
        SCOPED_TRACE(g.what);
        NpcForm f;
        f.Status().experience = 1000;
        // Set here so that the expected line does not depend on the flag's default.
        f.Status().firstReportPending = 0;
        NpcReplies::UpdateExperience(g.experience);
        const std::size_t lines = f.Chat().added.size();
        if (g.status.empty()) {
            EXPECT_EQ(lines, 0u);
        } else {
            ASSERT_EQ(lines, 1u);
            const ChatController::AddedLine& line = f.Chat().added.back();
            // The told gain is the growth of the stored total: 1500 over 1000 gives 500, and the
            // capped case gives 2147483647 - 1000 = 2147482647.
            EXPECT_EQ(line.text.str(), f.Text(87) + g.status);
            EXPECT_EQ(line.tab, ChatController::kSystemTab);
            EXPECT_EQ(line.icon, 5);
            EXPECT_TRUE(line.quiet);
        }
    }
    {
        // A later report past the top tells no gain the status never got.
        NpcForm f;
        NpcReplies::UpdateExperience(4000000000LL);
        // Counted after the first report, so that only the second is judged. Comparing the raw
        // totals would tell a gain of 500, although the stored value is already at its largest.
        const std::size_t lines = f.Chat().added.size();
        NpcReplies::UpdateExperience(4000000500LL);
        EXPECT_EQ(f.Chat().added.size(), lines);
        EXPECT_EQ(f.Status().experience, INT32_MAX);
    }
    const struct {
        const char* what;
        int uid, item, amount;
        bool lies;
    } drops[] = {
        {"an item and an amount", 40, 5, 3, true},
        {"no item", 41, 0, 3, false},
        {"no amount", 42, 5, 0, false},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        NpcForm f;
        NpcReplies::Drop(d.uid, d.item, 12, 12, d.amount, kOwnId);
        EXPECT_EQ(f.Ground().HasItem(d.uid), d.lies);
        ASSERT_EQ(f.Chat().added.size(), d.lies ? 1u : 0u);
        if (d.lies) {
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test: the text, then the amount 3. What follows the amount is left open.
            EXPECT_EQ(f.Chat().added.back().text.str().rfind(f.Text(306) + "3 ", 0), 0u);
            EXPECT_EQ(f.Chat().added.back().icon, 16);
        }
    }
}

}  // namespace
