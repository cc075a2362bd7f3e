/*
 * Drives the party panel by presses and hovers at screen points, and its member list by direct
 * calls. A press that removes a member does not touch the list here; it sends a request through
 * the client, and the test reads that back from the form's link. The panel tests therefore need
 * the headless form with its client active, while the tests of order, scrolling and cooldowns work
 * on a GroupController alone.
 */
#include "interface/GroupController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "net/Client.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"

namespace {

using morvane::test::Frame;
using morvane::test::HeadlessForm;
using morvane::test::RequestHarness;

class GroupPanelTest : public testing::Test {
protected:
    void SetUp() override {
        form.With<Config>().With<AnimationController>().With<Client>();
        form->client->SetActive(true);
        // Set from the harness's own constant, because the frames sent with it are later handed to
        // RequestHarness::Read.
        form->Client->sendMultiple = RequestHarness::kMultiple;
    }
    // Cuts the bytes on the link into frames and empties the link, so each call returns only what
    // was sent since the last one.
    std::vector<Frame> Sent() {
        std::vector<Frame> frames;
        const std::string& wire = form.Link().sent;
        std::size_t at = 0;
        while (at + 2 <= wire.size()) {
            const auto b0 = static_cast<unsigned char>(wire[at]);
            const auto b1 = static_cast<unsigned char>(wire[at + 1]);
            // The length takes two bytes, low digit first, each stored one higher, in base 253; a
            // second byte of 0xFE means no high digit. Bytes 5 and 0xFE give 4, and 5 and 2 give 4
            // + 253 = 257. The two length bytes are not counted, hence the + 2 below.
            const std::size_t length = (b0 - 1u) + (b1 == 0xFE ? 0u : (b1 - 1u) * 253u);
            frames.push_back(RequestHarness::Read(wire.substr(at, length + 2)));
            at += length + 2;
        }
        // Must come after the loop, since wire refers to this very string and not to a copy.
        form.Link().sent.clear();
        return frames;
    }
    HeadlessForm form;
    GroupController party;
};

// A press on a row's removal button asks the server to remove that member
// only where the row is removable and the press is inside the area that
// takes presses.
TEST_F(GroupPanelTest, RemovalPressesSendOnlyForRemovableRows) {
    // Rows are 14 pixels high and start at 350, so y 352 is row 0, 364 is row 1 and 392 lies below
    // the three members. At x, 470 and 520 hit the button while 459 and 521 miss it.
    const struct {
        const char* name;
        bool ownLeads;
        int x, y;
        int removedId;  // 0: nothing sent
    } rows[] = {
        {"leader removes the first row", true, 470, 352, 101},
        {"leader removes the second row", true, 520, 364, 102},
        {"left of the button", true, 459, 352, 0},
        {"right of the button", true, 521, 352, 0},
        {"below the last member", true, 470, 350 + 14 * 3, 0},
        {"plain member presses another row", false, 470, 364, 0},
        {"plain member presses the own row", false, 470, 352 + 14 * 2, 7},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The controller belongs to the fixture and outlives a row of the table, so the members
        // and their removable marks must go first.
        party.Clear();
        party.AddMember(101, "Anna", 10, 1, 100, 0);
        party.AddMember(102, "Bert", 11, 0, 100, 0);
        // The last argument makes a row removable from the start. Only the player's own row has
        // it, which is why a plain member can still leave the party by pressing there.
        party.AddMember(7, "Self", 12, 0, 100, 1);
        if (r.ownLeads) party.MarkMembersRemovable();
        party.MouseDown(r.x, r.y);
        const std::vector<Frame> sent = Sent();
        if (r.removedId == 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].family, 24);
        EXPECT_EQ(sent[0].action, 4);
        // The payload holds nothing but the member's id, encoded in two bytes.
        EXPECT_EQ(sent[0].payload, std::string(Client::EncodeNumber(r.removedId, 2)));
    }
}

// The seventh visible row's button is drawn, but presses and hovers stop at
// the sixth row.
TEST_F(GroupPanelTest, TheSeventhRowTakesNoPressOrHover) {
    for (int id = 1; id <= 7; ++id) party.AddMember(id, "M", 1, 0, 100, 1);
    party.MouseMove(470, 350 + 14 * 5 + 2);
    EXPECT_EQ(party.members[5].hover, 1);
    party.MouseMove(470, 350 + 14 * 6 + 2);
    // Moving on to the seventh row must also take the hover off the sixth, not merely leave the
    // seventh without one.
    EXPECT_EQ(party.members[5].hover, 0);
    EXPECT_EQ(party.members[6].hover, 0);
    party.MouseDown(470, 350 + 14 * 6 + 2);
    EXPECT_TRUE(Sent().empty());
}

TEST(GroupController, MembersKeepOrderAndUnknownIdsChangeNothing) {
    GroupController party;
    party.AddMember(1, "Anna", 10, 1, 90, 0);
    party.AddMember(2, "Bert", 11, 0, 80, 0);
    party.AddMember(3, "Cara", 12, 0, 70, 0);
    party.SetMemberHealth(9, 5);
    party.SetMemberLevel(9, 5);
    party.RemoveMember(9);
    EXPECT_EQ(party.GetMemberCount(), 3);
    party.RemoveMember(2);
    ASSERT_EQ(party.GetMemberCount(), 2);
    EXPECT_EQ(party.members[0].name, "Anna");
    // Cara moves up to index 1 while keeping id 3; the setters below look members up by id, so
    // they still find her.
    EXPECT_EQ(party.members[1].name, "Cara");
    party.SetMemberHealth(3, 15);
    party.SetMemberLevel(3, 13);
    EXPECT_EQ(party.members[1].health, 15);
    EXPECT_EQ(party.members[1].level, 13);
    EXPECT_EQ(party.GetMemberLeaderFlag(1), 1);
    // An id no longer in the list gives -1, which differs from the 0 of a member who does not
    // lead; its name reads as empty.
    EXPECT_EQ(party.GetMemberLeaderFlag(2), -1);
    EXPECT_EQ(party.GetMemberName(2), "");
}

// With eight members the thumb jumps between its two ends; with seven the
// list does not scroll.
TEST(GroupController, ScrollingNeedsMoreThanSevenMembers) {
    GroupController party;
    for (int id = 1; id <= 7; ++id) party.AddMember(id, "M", 1, 0, 100, 0);
    party.ScrollDown();
    EXPECT_EQ(party.GetTopRow(), 0);
    party.AddMember(8, "M", 1, 0, 100, 0);
    party.ScrollDown();
    EXPECT_EQ(party.GetTopRow(), 1);
    // Eight members over seven rows leave one step, so that single step carries the thumb over its
    // whole travel, from 0 to 50.
    EXPECT_EQ(party.GetScrollThumbOffset(), 50);
    // Removing a member leaves a list that no longer reaches row 1.
    party.RemoveMember(8);
    EXPECT_EQ(party.GetTopRow(), 0);
    EXPECT_EQ(party.GetScrollThumbOffset(), 0);
}

TEST(GroupController, CooldownsCountDownEachStep) {
    GroupController party;
    party.SetInviteCooldown(2);
    party.SetListRequestCooldown(1);
    // One step lowers both counters: the invite goes from 2 to 1 and still holds, and the list
    // request goes from 1 to 0 and is free.
    party.Tick();
    EXPECT_TRUE(party.IsInviteCoolingDown());
    EXPECT_FALSE(party.IsListRequestCoolingDown());
    party.Tick();
    EXPECT_FALSE(party.IsInviteCoolingDown());
}

}  // namespace
