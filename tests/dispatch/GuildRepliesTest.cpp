// The guild's packets: invitations and join requests, the reply codes, the
// window's pages with their bounds, deposits and the own membership.

#include "dispatch/GuildReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/InventoryController.h"
#include "tests/support/GuildForm.h"

namespace {

using morvane::test::FF;
using morvane::test::GuildForm;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;

// The record starts with a separator, so records can be appended straight after the count byte or
// after one another. The rank is a single encoded byte, the two names are plain text.
std::string Member(int rank, const std::string& name, const std::string& rankName) {
    return FF + N1(static_cast<unsigned>(rank)) + FF + name + FF + rankName;
}

TEST(GuildReplies, InvitationsAskOnlyWhenTheyMayBeAccepted) {
    struct Row {
        const char* name;
        int inviter;
        bool inGuild;
        bool largeOpen;
        bool wantBox;
        int wantPending;
    };
    // Apart from the last row, the inviter's id is stored even when no question is asked. With the
    // large box already open the packet is dropped before that, so the id stays 0 and the open
    // question is not disturbed.
    const Row rows[] = {
        {"an invitation", 8, false, false, true, 8},
        {"from the own player: stored, not asked", GuildForm::kOwn, false, false, false, GuildForm::kOwn},
        {"while in a guild", 8, true, false, false, 8},
        {"while the large box asks another question", 8, false, true, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        if (r.inGuild) s.JoinGuild(9);
        s.Game().largeBoxOpen = r.largeOpen;
        s.Send(39, 1, N2(static_cast<unsigned>(r.inviter)) + "bob");
        EXPECT_EQ(s.Guild().pendingPlayerId, r.wantPending);
        // The box is open afterwards either because the invitation opened it or because it was
        // open before, so both columns count.
        EXPECT_EQ(s.Game().largeBoxOpen != 0, r.wantBox || r.largeOpen);
        if (!r.wantBox) continue;
        EXPECT_EQ(s.Game().largeAction, GuildController::kInviteLargeBox);
        // The form's texts carry their own numbers, so this string spells out which texts are
        // joined and in what order. The name arrives as "bob" and is shown capitalised.
        EXPECT_EQ(s.Game().largeText.str(), "Bob body 77 text 206 text 208 text 224");
        // The result is dropped on purpose: whatever went out earlier must not be counted with the
        // answer to the box.
        s.Sent();
        s.PressLargeYes();
        const auto sent = s.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, 2);
        // The answer ends with the inviter's id as stored in pendingPlayerId, 8 here, which is why
        // the id has to be kept until the player presses Yes.
        EXPECT_EQ(sent[0].payload, N4(20202) + N2(8));
    }
}

TEST(GuildReplies, ReplyCodesShowTheirBoxes) {
    struct Row {
        const char* name;
        std::string payload;
        const char* wantTitle;  // "" for no box
        const char* wantText;
    };
    // Most codes map to one dialog that gives both title and body. Code 14 takes its title from
    // one dialog and its body from another, code 23 takes its title from the interface texts, and
    // the named codes put memberName in front of the body.
    const Row rows[] = {
        {"code 0 does nothing", N2(0), "", ""},
        {"code 25 does nothing", N2(25), "", ""},
        {"a plain code", N2(1), "title 76", "body 76"},
        {"code 14 mixes two dialogs", N2(14), "title 73", "body 82"},
        {"a named code", N2(21), "title 94", "Ann body 94"},
        {"a named code under an interface title", N2(23), "text 194", "Ann body 95"},
        {"code 7 asks to found the guild", N2(7) + "axes", "title 75", "body 75 Gold"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        // The named codes carry no name in their payload, so it has to come from the guild
        // window's state. A new form for each row keeps one row's box from being taken for the
        // next one's.
        s.Guild().memberName = "Ann";
        s.Send(39, 3, r.payload);
        EXPECT_EQ(s.Game().messageBoxOpen != 0, *r.wantTitle != 0);
        if (*r.wantTitle == 0) continue;
        EXPECT_EQ(s.Game().messageTitle.str(), r.wantTitle);
        EXPECT_EQ(s.Game().messageText.str(), r.wantText);
    }
}

TEST(GuildReplies, JoinRequestsKeepTheNameAsSentAndManagementRepliesReturnToTheMenu) {
    GuildForm s;
    s.OpenWindow();
    s.Send(39, 3, N2(7) + "bob");
    // Code 7 also adds the name it carries to the lines of the open window.
    ASSERT_EQ(s.Guild().lines.size(), 1u);
    EXPECT_EQ(s.Guild().lines[0].str(), "Bob") << "codes 7 and 8 capitalise";
    // Code 7 left its message box open, so it is closed before the join request is tested.
    s.Game().messageBoxOpen = 0;
    // Code 13 has a player id between the code and the name. The id 12 is stored, and pressing Yes
    // sends it back alone under action 10.
    s.Send(39, 3, N2(13) + N2(12) + "bob");
    EXPECT_EQ(s.Guild().pendingPlayerId, 12);
    EXPECT_EQ(s.Game().largeAction, GuildController::kJoinRequestLargeBox);
    EXPECT_EQ(s.Game().largeText.str(), "bob body 86 text 226 Gold. text 227 text 224");
    s.Sent();
    s.PressLargeYes();
    const auto sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].action, 10);
    EXPECT_EQ(sent[0].payload, N2(12));

    // The management pages wait for the server, so a reply such as code 18 has to bring the window
    // back from the rank page to the management menu as well as show its box.
    s.Guild().mode = GuildController::kRankPage;
    s.Send(39, 3, N2(18));
    EXPECT_EQ(s.Guild().mode, GuildController::kManagementMenu);
    EXPECT_EQ(s.Game().messageTitle.str(), "title 91");
}

TEST(GuildReplies, MemberListsAreBoundedByTheCountAndByTheData) {
    struct Row {
        const char* name;
        int count;
        int members;  // records in the packet
        std::size_t wantLines;
    };
    // Whichever limit comes first ends the list: the announced count, a hundred lines, or the
    // records in the packet. With 60 announced and two sent, the list stops at two instead of
    // filling up with blank lines.
    const Row rows[] = {
        {"as announced", 3, 3, 3},
        {"a hundred at most", 150, 150, 100},
        {"a count beyond the records", 60, 2, 2},
        {"an empty list", 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        s.OpenWindow();
        std::string payload = N1(static_cast<unsigned>(r.count));
        // The ranks run from 1 to 9 and start over, so the 150 records stay within the nine ranks
        // a guild has.
        for (int k = 0; k < r.members; ++k) payload += Member(1 + k % 9, "ann", "elder");
        s.Send(39, 20, payload);
        EXPECT_EQ(s.Guild().mode, GuildController::kMemberList);
        EXPECT_EQ(s.Guild().lines.size(), r.wantLines);
        // The two columns are drawn side by side, so they must stay equally long for a rank name
        // to stand beside its member.
        EXPECT_EQ(s.Guild().secondColumn.size(), r.wantLines);
        if (r.wantLines == 0) continue;
        EXPECT_EQ(s.Guild().lines[0].str(), "1  Ann");
        EXPECT_EQ(s.Guild().secondColumn[0].str(), "Elder");
    }
    // The same packet without the open window must leave no lines behind for a later opening.
    GuildForm closed;
    closed.Send(39, 20, N1(1) + Member(1, "ann", "elder"));
    EXPECT_TRUE(closed.Guild().lines.empty()) << "pages need the open window";
}

TEST(GuildReplies, InformationPageSkipsShortRankNamesAndOddMemberCounts) {
    struct Row {
        const char* name;
        std::string countText;
        std::vector<std::string> wantTail;  // the lines after the rank lines
    };
    const std::string members = FF + N1(1) + FF + "ann" + FF + N1(2) + FF + "bob";
    // The member count must be exactly two characters long. With one or three the members are
    // skipped and just the closing blank line remains. In the first row Ann's byte 1 puts her
    // under text 232 and Bob's byte 2 puts him under text 233.
    const Row rows[] = {
        {"two members, the second an officer", N2(2), {"", "text 232", "Ann", "", "text 233", "Bob", ""}},
        {"a count of one character", N1(2), {""}},
        {"a count of three characters", std::string("\x03\x01\x01"), {""}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        s.OpenWindow();
        std::string payload = "Axes" + FF + "AXE" + FF + "one" + FF + "two" + FF + "three";
        // Nine names are sent, seven of them empty. Empty ones get no line, and the numbers count
        // the lines shown: Officer is the third name sent but appears as number 2.
        const char* ranks[] = {"Leader", "", "Officer", "", "", "", "", "", ""};
        for (const char* rank : ranks) payload += FF + rank;
        s.Send(39, 21, payload + FF + r.countText + members);
        ASSERT_EQ(s.Guild().mode, GuildController::kInformationPage);
        std::vector<std::string> lines;
        for (const auto& line : s.Guild().lines) lines.push_back(line.str());
        const std::vector<std::string> head = {"Axes [AXE]", "",         "text 229",  "one",       "",
                                               "text 230",   "two",      "",          "text 245",  "three",
                                               "",           "text 231", "1  Leader", "2  Officer"};
        // This must stop the test when there are too few lines, because the comparisons below step
        // head.size() lines into the list and would run past its end.
        ASSERT_GE(lines.size(), head.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + head.size(), lines.end()), r.wantTail);
    }
}

TEST(GuildReplies, DepositsAndBalancesKeepTheirFourBytes) {
    struct Row {
        const char* name;
        int mode;
        std::string payload;
        int wantMode;
        int wantGold;
    };
    // The four bytes are the gold the player holds afterwards. 3000000000 does not fit an int and
    // is held at 2147483647. Two bytes instead of four are no valid amount, so the page and the
    // 500 gold the form starts with stay as they were.
    const Row rows[] = {
        {"on the bank page", GuildController::kBankPage, N4(700), GuildController::kMainMenu, 700},
        {"on the member list the page stays", GuildController::kMemberList, N4(700), GuildController::kMemberList, 700},
        {"more gold than an int holds is held at its most", GuildController::kBankPage, N4(3000000000u),
         GuildController::kMainMenu, 2147483647},
        {"a cut answer is dropped", GuildController::kBankPage, N2(700), GuildController::kBankPage, 500},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        s.OpenWindow();
        s.Guild().mode = r.mode;
        // The balance is wider than an int, so the message must print 3000000000 in full although
        // the player's own gold is capped.
        s.Guild().bankBalance = 3000000000LL;
        s.Send(39, 11, r.payload);
        EXPECT_EQ(s.Guild().mode, r.wantMode);
        EXPECT_EQ(s.Panels().inventory->GetItemAmount(GuildForm::kGold), r.wantGold);
        EXPECT_EQ(s.Panels().status->gold, r.wantGold);
        // A total of 500 marks the dropped answer, for which no message is expected.
        if (r.wantGold != 500) {
            EXPECT_EQ(s.Game().messageText.str(), "body 98 3000000000 Gold");
        }
    }
    GuildForm s;
    s.OpenWindow();
    s.Guild().bankBalance = 9;
    // An empty balance reply counts as a balance of 0 and replaces the old 9, on the page as well
    // as in the stored value.
    s.Send(39, 12, "");
    EXPECT_EQ(s.Guild().bankBalance, 0);
    EXPECT_EQ(s.Guild().lines[0].str(), "text 245 0");
}

TEST(GuildReplies, MembershipChangesReachTheStatusPanel) {
    {
        GuildForm s;
        s.Panels().status->guildRankName = "Old";
        // The id decides whose guild this is. Player 8 is someone else, so the own player joins as
        // an ordinary member: rank 9, the old rank name kept, and a box telling of it.
        s.Send(39, 6, N2(8) + FF + "AXE" + FF + "Axes" + FF + "Founder" + FF + N4(100));
        EXPECT_EQ(s.Panels().status->guildTag.str(), "AXE");
        EXPECT_EQ(s.Panels().status->guildName.str(), "Axes");
        EXPECT_EQ(s.Panels().status->guildRankNumber, 9);
        EXPECT_EQ(s.Panels().status->guildRankName.str(), "Old");
        EXPECT_EQ(s.Game().messageTitle.str(), "title 90");
    }
    {
        GuildForm s;
        // With the own id the player is the founder, which gives rank 1, the sent rank name and
        // the new gold total of 100, and no box is shown.
        s.Send(39, 6, N2(GuildForm::kOwn) + FF + "AXE" + FF + "Axes" + FF + "Founder" + FF + N4(100));
        EXPECT_EQ(s.Panels().status->guildRankNumber, 1);
        EXPECT_EQ(s.Panels().status->guildRankName.str(), "Founder");
        EXPECT_EQ(s.Panels().inventory->GetItemAmount(GuildForm::kGold), 100);
        EXPECT_EQ(s.Game().messageBoxOpen, 0);
        s.Send(39, 2, N1(3) + "Elder");
        EXPECT_EQ(s.Panels().status->guildRankNumber, 3);
        EXPECT_EQ(s.Panels().status->guildRankName.str(), "Elder");
        s.Send(39, 28, "");
        EXPECT_FALSE(s.Panels().status->IsInGuild());
        // Leaving puts the rank number back to 9, the lowest, and not to 0.
        EXPECT_EQ(s.Panels().status->guildRankNumber, 9);
    }
}

TEST(GuildReplies, TheMasterOpensTheWindowWithOrWithoutHousing) {
    struct Row {
        const char* name;
        std::string payload;
        int wantHousing;
    };
    // The dialog id takes three bytes and the housing byte after it is optional. A missing byte
    // gives -1, which keeps "not sent" apart from a housing value of 0.
    const Row rows[] = {
        {"three bytes: no housing", morvane::test::N3(77), -1},
        {"a housing byte", morvane::test::N3(77) + N1(3), 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        s.Send(39, 13, r.payload);
        EXPECT_EQ(s.Guild().open, 1);
        EXPECT_EQ(s.Guild().dialogId, 77);
        EXPECT_EQ(s.Guild().title.str(), "text 178");
        EXPECT_EQ(s.Guild().housingFlags, r.wantHousing);
    }
}

TEST(GuildReplies, TheRankNamesFormHoldsTheNineNames) {
    GuildForm s;
    s.Send(39, 29, "a" + FF + "b");
    EXPECT_EQ(s.Game().inputFormOpen, 0) << "the form needs the open window";
    s.OpenWindow();
    s.Send(39, 29, "Leader" + FF + "Officer");
    ASSERT_EQ(s.Game().inputFormOpen, 1);
    EXPECT_EQ(s.Game().formAction, GuildController::kRankNamesForm);
    // The form has nine rows however many names arrive. With two sent, the third row is empty. The
    // labels count from 1, so row index 8 is labelled 9.
    EXPECT_EQ(s.Game().inputFormRows, 9);
    EXPECT_EQ(s.Game().rowLabels[8].str(), "text 253 9");
    EXPECT_EQ(s.Game().rowValues[1].str(), "Officer");
    EXPECT_EQ(s.Game().rowValues[2].str(), "");
}

}  // namespace
