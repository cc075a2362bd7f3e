// The party packets: what each leaves in the party panel, the request box,
// the status line and the system tab.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "data/Config.h"
#include "interface/ChatController.h"
#include "interface/GroupController.h"
#include "interface/StatusController.h"
#include "net/PacketOperator.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "world/MapController.h"

namespace {

using morvane::test::FF;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;
using morvane::test::WorldForm;

constexpr int kOwn = 7;

// The own player is number 7, and that id decides which member row counts as the own one. The
// world list starts empty, so tests that expect an effect on a player add that player themselves.
struct PartyForm : WorldForm {
    PartyForm() {
        form.With<MapController>().With<Config>();
        Flow().SetScreenMode(AnimationController::kGame);
        Connection().SetPlayerId(kOwn);
    }
    GroupController& Party() { return *Panels().group; }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (const GroupMember& m : Party().members) ids.push_back(m.id);
        return ids;
    }
    // The flags in row order, so a test can compare them with the ids from the method above.
    std::vector<int> Removable() {
        std::vector<int> flags;
        for (const GroupMember& m : Party().members) flags.push_back(m.removable);
        return flags;
    }
};

// Five bytes of numbers come before the name, so a token of four bytes cannot be a member.
std::string Member(unsigned id, unsigned leader, const std::string& name, unsigned level = 10, unsigned health = 90) {
    return N2(id) + N1(leader) + N1(level) + N1(health) + name;
}

// A row can be removed if it is the own one or if the own player leads. In the first case the own
// row comes last, so the flag must also reach rows already added. The four-byte token stops the
// reading, and the valid own row behind it is never added.
TEST(PartyReplies, TheListMarksRowsRemovableByWhoLeads) {
    const struct {
        const char* name;
        std::string list;
        std::vector<int> ids, removable;
    } rows[] = {
        {"own leader last covers earlier rows", Member(1, 0, "ann") + FF + Member(kOwn, 1, "me"), {1, kOwn}, {1, 1}},
        {"own plain member: only the own row", Member(1, 1, "ann") + FF + Member(kOwn, 0, "me"), {1, kOwn}, {0, 1}},
        {"a short token ends the list",
         Member(1, 1, "ann") + FF + std::string("\x02\x01\x01\x01", 4) + FF + Member(kOwn, 0, "me"),
         {1},
         {0}},
        {"empty list", "", {}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        PartyForm f;
        // A member from an earlier party, which each list has to replace, even the empty one.
        f.Party().AddMember(99, "Old", 1, 0, 100, 0);
        f.Send(24, 18, r.list);
        EXPECT_EQ(f.Ids(), r.ids);
        EXPECT_EQ(f.Removable(), r.removable);
    }
    PartyForm f;
    f.Send(24, 6, Member(1, 1, "ann", 12, 55));
    ASSERT_EQ(f.Party().GetMemberCount(), 1);
    // The name is sent as "ann" and stored capitalised.
    EXPECT_EQ(f.Party().members[0].name, "Ann");
    EXPECT_EQ(f.Party().members[0].level, 12);
    EXPECT_EQ(f.Party().members[0].health, 55);
    EXPECT_EQ(f.Panels().chat->added.back().text.str(), f.Text(34));
}

TEST(PartyReplies, AMemberLeavingClearsTheListWhenThePartyEnds) {
    // The party goes on only while its leader, the own player and at least one other remain. With
    // two members, one leaving would leave a single row, so the list is emptied. Id 50 matches
    // nobody and changes nothing.
    const struct {
        const char* name;
        std::string list;
        unsigned leaving;
        std::vector<int> left;
    } rows[] = {
        {"plain member of three",
         Member(1, 1, "a") + FF + Member(2, 0, "b") + FF + Member(kOwn, 0, "me"),
         2,
         {1, kOwn}},
        {"party of two", Member(1, 1, "a") + FF + Member(kOwn, 0, "me"), 1, {}},
        {"the leader of three", Member(1, 1, "a") + FF + Member(2, 0, "b") + FF + Member(kOwn, 0, "me"), 1, {}},
        {"the own player", Member(1, 1, "a") + FF + Member(2, 0, "b") + FF + Member(kOwn, 0, "me"), kOwn, {}},
        {"no member", Member(1, 1, "a") + FF + Member(2, 0, "b") + FF + Member(kOwn, 0, "me"), 50, {1, 2, kOwn}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        PartyForm f;
        f.Send(24, 18, r.list);
        f.Send(24, 4, N2(r.leaving));
        EXPECT_EQ(f.Ids(), r.left);
    }
    PartyForm f;
    f.Send(24, 18, Member(1, 1, "a") + FF + Member(2, 0, "b") + FF + Member(kOwn, 0, "me"));
    f.Send(24, 4, N2(2).substr(0, 1));  // cut: nobody leaves
    EXPECT_EQ(f.Party().GetMemberCount(), 3);
}

TEST(PartyReplies, ARequestBoxAcceptsThePlayerItNames) {
    PartyForm f;
    // The request holds its kind, the player's id and the name. Kinds 0 and 1 are the ones that
    // open a box.
    f.Send(24, 1, N1(1) + N2(40) + "bob");
    GameController& game = *f.Flow().game;
    ASSERT_EQ(game.messageBoxOpen, 1);
    EXPECT_EQ(game.messageTitle.str(), f.Dialog(38, false));
    EXPECT_EQ(f.Boxes().inputEnabled, 0);
    // A second request while the box is open replaces the requester but the
    // open box still answers the first.
    f.Send(24, 1, N1(0) + N2(41) + "cy");
    // Two ids are kept for this reason: the latest requester becomes 41 while the box on screen
    // still belongs to 40. With a single id, accepting would answer a player the box does not
    // name.
    EXPECT_EQ(f.Party().GetRequesterId(), 41);
    EXPECT_EQ(f.Party().GetBoxRequesterId(), 40);

    PartyForm odd;
    // Kind 2 opens no box, but the requester is stored all the same and the input stays enabled.
    odd.Send(24, 1, N1(2) + N2(42) + "di");
    EXPECT_EQ(odd.Flow().game->messageBoxOpen, 0);
    EXPECT_EQ(odd.Boxes().inputEnabled, 1);
    EXPECT_EQ(odd.Party().GetRequesterId(), 42);

    PartyForm off;
    off.form->Config->SetAcceptRequests(false);
    off.Send(24, 1, N1(0) + N2(43) + "ed");
    EXPECT_EQ(off.Flow().game->messageBoxOpen, 0);
    // With requests turned off the packet is dropped before the requester is stored, so the id
    // stays 0.
    EXPECT_EQ(off.Party().GetRequesterId(), 0);
}

TEST(PartyReplies, SharedExperienceGrowsTheOwnTotalAndLevelsMembers) {
    PartyForm f;
    f.World().list.emplace_back(1, "Ann", 10, 10, 0, 0, 0, 0);
    f.Send(24, 18, Member(1, 1, "ann", 10) + FF + Member(kOwn, 0, "me", 20));
    StatusController& status = *f.Panels().status;
    status.experience = 1000;
    // A record is an id, a gain in four bytes and a new level, where 0 means no change. Ann's gain
    // of 5 is not added to the own total, which grows by 150 alone, while her level 11 reaches her
    // row.
    f.Send(24, 33, N2(1) + N4(5) + N1(11) + N2(kOwn) + N4(150) + N1(0));
    EXPECT_EQ(f.Party().members[0].level, 11);
    EXPECT_EQ(status.experience, 1150);
    EXPECT_EQ(f.Panels().chat->added.back().text.str(), f.Text(87) + " 150 EXP");
    EXPECT_TRUE(f.Panels().chat->added.back().quiet);
    EXPECT_TRUE(f.World().list.back().levelUpPending);

    // Large gains are summed without wrapping and the total stops at the
    // largest int; the text tells what the total grew by, nothing at the top.
    struct Large {
        int held;
        unsigned gain;
        const char* told;  // null: no line
    };
    // 2000000000 + 200000000 passes the largest int, 2147483647, so 147483647 is told. The third
    // case lands exactly on the limit and is told in full. In the last the total is there already,
    // so no line is added.
    for (const Large& l : {Large{2000000000, 200000000u, " 147483647 EXP"}, Large{1000, 4000000000u, " 2147482647 EXP"},
                           Large{1000, 2147482647u, " 2147482647 EXP"}, Large{2147483647, 150u, nullptr}}) {
        SCOPED_TRACE(l.gain);
        status.experience = l.held;
        const std::size_t lines = f.Panels().chat->added.size();
        f.Send(24, 33, N2(kOwn) + N4(l.gain) + N1(0));
        EXPECT_EQ(status.experience, 2147483647);
        if (l.told == nullptr) {
            EXPECT_EQ(f.Panels().chat->added.size(), lines);
        } else {
            EXPECT_EQ(f.Panels().chat->added.back().text.str(), f.Text(87) + l.told);
        }
    }

    // With extended progression the member's level stays; the effect runs.
    PartyForm x;
    x.World().list.emplace_back(1, "Ann", 10, 10, 0, 0, 0, 0);
    x.Send(24, 18, Member(1, 1, "ann", 10));
    // Set after the list is in, so Ann's row holds 10 before the new level of 12 arrives and is
    // kept out of it.
    x.Connection().progressionFlag = 1;
    x.Send(24, 33, N2(1) + N4(0) + N1(12));
    EXPECT_EQ(x.Party().members[0].level, 10);
    EXPECT_TRUE(x.World().list.back().levelUpPending);
}

TEST(PartyReplies, JoinsHealthAndNotices) {
    PartyForm f;
    f.Send(24, 7, Member(kOwn, 1, "me"));
    f.Send(24, 7, Member(2, 0, "bo", 5, 30));
    // The own player joined first as leader, so the row added afterwards can be removed too.
    EXPECT_EQ(f.Removable(), (std::vector<int>{1, 1}));
    EXPECT_EQ(f.Panels().chat->added.back().text.str(), "Bo " + f.Text(35));
    f.Send(24, 5, N2(2) + N1(15));
    EXPECT_EQ(f.Party().members[1].health, 15);
    f.Send(24, 3, N1(0) + "cy");
    EXPECT_EQ(f.Panels().chat->added.back().text.str(), "Cy " + f.Text(36));
    // Kind 2 carries no name and its text stands alone, unlike kind 0, which puts the capitalised
    // name in front. An unknown kind such as 9 adds no line.
    f.Send(24, 3, N1(2));
    EXPECT_EQ(f.Panels().chat->added.back().text.str(), f.Text(42));
    const std::size_t lines = f.Panels().chat->added.size();
    f.Send(24, 3, N1(9));
    EXPECT_EQ(f.Panels().chat->added.size(), lines);
    f.Send(24, 14, "");
    EXPECT_EQ(f.Party().GetMemberCount(), 0);
    // The leader flag set by the own join has to go together with the rows.
    EXPECT_EQ(f.Party().ownIsLeader, 0);
}

}  // namespace
