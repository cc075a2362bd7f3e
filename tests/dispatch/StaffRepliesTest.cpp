// The information window's pages from the server: the sections added below
// an item's or an NPC's page, text pages and their extra rows, a player's
// items and statistics; help requests and reports in the group tab; staff
// characters hidden and drawn translucent; the server's notice.

#include "dispatch/StaffReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/pub/NpcValues.h"
#include "interface/ChatController.h"
#include "tests/support/MemoForm.h"
#include "windows/SocialController.h"
#include "world/Players.h"

namespace {

using morvane::test::FF;
using morvane::test::MemoForm;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;
using Rows = std::vector<std::string>;

// The length goes in front as one number byte, so several texts can follow each other without a
// break.
std::string Entry(const std::string& text) { return N1(static_cast<unsigned>(text.size())) + text; }

TEST(StaffReplies, ItemAndNpcSectionsFollowTheirPage) {
    struct Row {
        const char* name;
        bool npcPage;
        std::string payload;
        Rows want;  // rows below the data page
    };
    // Four list counts of one byte, then two numbers of two bytes: an item section in which
    // nothing is filled.
    const std::string zeros = N1(0) + N1(0) + N1(0) + N1(0) + N2(0) + N2(0);
    // An item section holds the drops, the crafting texts, the sellers, one more list, then the
    // gathering spots and the chests. Rates are in hundredths of a percent: 1205 reads 12.05% and
    // 100 reads 1%. A blank row leads the added rows, and in the NPC section the spawn maps get
    // one of their own. The counts are not trusted past the end of the payload: 200 crafting texts
    // stop after the second, whose length of 9 has no text behind it.
    const Row rows[] = {
        {"item: crafting texts and chests",
         false,
         N1(1) + N1(0) + N1(2) + Entry("at the forge") + Entry("by hand") + N1(0) + N1(0) + N2(0) + N2(3),
         {" |", "Craftable |at the forge", "Craftable |by hand", "Chest-spawn |3 chests"}},
        {"item: all zero adds nothing", false, N1(1) + zeros, {}},
        {"item: drops name the NPC, an id of 0 none",
         false,
         N1(1) + N1(2) + N2(2) + N2(1205) + N2(0) + N2(50) + N1(0) + N1(1) + Entry("Smith") + N1(0) + N2(4) + N2(0),
         {" |", "Drop 12.05%|Guard", "Sold By |Smith", "Gatherable |4 spots"}},
        {"item: a length byte of 0 is an empty text, not the rest",
         false,
         N1(1) + N1(0) + N1(1) + std::string(1, '\0') + N1(1) + Entry("Smith") + N1(0) + N2(4) + N2(0),
         {" |", "Craftable |", "Sold By |Smith", "Gatherable |4 spots"}},
        {"item: counts beyond the payload stop at its end",
         false,
         N1(1) + N1(0) + N1(200) + Entry("one") + N1(9),
         {" |", "Craftable |one", "Craftable |"}},
        {"npc: drops and spawn maps",
         true,
         N1(2) + N1(1) + N2(MemoForm::kPotion) + N2(1205) + N2(4) + N2(0),
         {" |", "Drop 12.05%|Potion", " |", "Spawn Maps |4 maps"}},
        {"npc: a drop count beyond the records ends with the payload, a cut record still counts",
         true,
         N1(2) + N1(250) + N2(MemoForm::kSword) + N2(100) + "\x01",
         {" |", "Drop 1%|sword", "Drop 0%|"}},
        {"npc section on an item page", false, N1(2) + N1(1) + N2(2) + N2(1) + N2(4) + N2(0), {}},
        {"item section on an npc page", true, N1(1) + N1(0) + N1(1) + Entry("x") + N1(0) + N1(0) + N2(0) + N2(0), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The page must be open first, because a section is added only when its kind, 1 for items
        // and 2 for NPCs, fits the page shown.
        MemoForm f;
        if (row.npcPage)
            f.Memo().ShowNpc(f.form->NpcValues->GetNpc(0));
        else
            f.Memo().ShowItem(f.form->ItemValues->FindById(MemoForm::kPotion));
        // Remembers where the data page ends, so the rows of the page itself stay out of the
        // comparison.
        const int page = f.Memo().Count();
        f.Send(48, 2, row.payload);
        EXPECT_EQ(f.RowsFrom(page), row.want);
    }
}

TEST(StaffReplies, SectionsForAClosedWindowAreDropped) {
    MemoForm f;
    f.Memo().ShowNpc(f.form->NpcValues->GetNpc(0));
    // The kind still fits the last page shown, so only the closed window can be the reason for
    // dropping the section.
    f.Memo().Close();
    const int before = f.Memo().Count();
    f.Send(48, 2, N1(2) + N1(1) + N2(2) + N2(1) + N2(4) + N2(0));
    EXPECT_EQ(f.Memo().Count(), before);
}

TEST(StaffReplies, TextPagesOpenWithTheirPairsAndTakeMoreRows) {
    MemoForm f;
    // Further rows do not open the window by themselves; a page has to come first.
    f.Send(48, 7, "lost" + FF + "row");
    EXPECT_EQ(f.Memo().open, 0);
    std::string many = "Rules";
    // 300 pairs are more than the page takes. It stops at 255 rows, l0 to l254, and the rest is
    // dropped.
    for (int i = 0; i < 300; ++i) many += FF + "l" + std::to_string(i) + FF + "v";
    f.Send(48, 6, many);
    EXPECT_EQ(f.Memo().title.str(), "Rules");
    EXPECT_EQ(f.Memo().pictureKind, MemoController::kNoPicture);
    ASSERT_EQ(f.Memo().Count(), 255);
    EXPECT_EQ(f.Rows().back(), "l254|v");
    // After the title come pairs. A pair with an empty first half is still a row, but a pair with
    // both halves empty ends the page, so the text behind it is not shown. The page also replaces
    // the 255 rows before it.
    f.Send(48, 6, "Short" + FF + FF + "only a value" + FF + FF + FF + "after the end" + FF + "x");
    // Added to the page that is open, behind its last row.
    f.Send(48, 7, "more" + FF + "1");
    const Rows want = {"|only a value", "more|1"};
    EXPECT_EQ(f.Rows(), want);
}

TEST(StaffReplies, InspectedItemsListBothListsAndTheBankAccount) {
    struct Row {
        const char* name;
        std::string second;
        Rows want;
    };
    const Row rows[] = {
        {"with a second list",
         N2(MemoForm::kRing) + N3(2),
         {"Potion|5", "Gold|9", " |", "Ring|2", " |", "Bank account|3000000000", " |"}},
        {"without one", "", {"Potion|5", "Gold|9", " |", "Bank account|3000000000", " |"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoForm f;
        // The parts are the name, the minutes, the bank account and two item lists. Amounts take
        // four bytes in the first list and three in the second. 125 minutes read 2h.5m., and
        // 3000000000 is past the int range but must appear in full.
        f.Send(48, 18,
               "brannoc" + FF + N2(125) + FF + N4(3000000000u) + FF + N2(MemoForm::kPotion) + N4(5) +
                   N2(MemoForm::kGold) + N4(9) + FF + row.second);
        EXPECT_EQ(f.Memo().title.str(), "Brannoc - 2h.5m.");
        // The rows hold the first list in sending order; this copy is put in the order shown.
        // Without a second list its blank row is missing too.
        Rows want = row.want;
        // Sorted by name: Gold before Potion.
        std::swap(want[0], want[1]);
        EXPECT_EQ(f.Rows(), want);
    }
}

TEST(StaffReplies, InspectedStatisticsOpenTheStatisticsPage) {
    MemoForm f;
    // Four bytes, here abcd, stand before the values in the last part: then comes 4 for the first
    // row and 250 for the second.
    f.Send(48, 20, "ayla" + FF + N1(59) + FF + "unused" + FF + "abcd" + N1(4) + N2(250));
    EXPECT_EQ(f.Memo().title.str(), "Ayla - 0h.59m.");
    // The page has its 28 rows even though the payload ends after two values; the third row reads
    // zeros.
    ASSERT_EQ(f.Memo().Count(), 28);
    EXPECT_EQ(f.Rows()[0], "text 340|4");
    EXPECT_EQ(f.Rows()[1], "text 354|250");
    EXPECT_EQ(f.Rows()[2], "text 355|0,0");
}

TEST(StaffReplies, HelpRequestsAndReportsReachTheGroupTabUnlessIgnored) {
    struct Row {
        const char* name;
        int kind;
        bool ignored;
        bool wantSound;
        std::string wantText;  // "" for no line
    };
    // Kind 1 shows the message alone, kind 2 puts the reported name before it, and kind 3 adds no
    // line. The ignored row repeats the report, so the missing line comes from the ignore list.
    const Row rows[] = {
        {"help", 1, false, true, "needs help: stuck"},
        {"report", 2, false, true, "reports: Mallet, stuck"},
        {"other kind", 3, false, true, ""},
        {"from an ignored player", 2, true, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoForm f;
        // The name is stored in small letters, as it is sent; the capital appears in the sender
        // shown in the chat.
        if (row.ignored) f.Flow().social->ignored.names.push_back("ayla");
        f.Send(48, 3, N1(row.kind) + FF + "ayla" + FF + "stuck" + FF + "Mallet");
        const auto& added = f.Panels().chat->added;
        if (row.wantText.empty()) {
            EXPECT_TRUE(added.empty());
        } else {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(added[0].text.str(), row.wantText);
            EXPECT_EQ(added[0].sender.str(), "Ayla");
        }
    }
}

TEST(StaffReplies, StaffAreHiddenAndTranslucentOnlyByWholePayloads) {
    MemoForm f;
    f.Send(48, 4, N2(MemoForm::kOwn));
    EXPECT_TRUE(f.Own().hiding);
    f.Send(48, 5, N2(MemoForm::kOwn));
    EXPECT_TRUE(f.Own().unhiding);
    // One byte too many, and the flag is not set. This goes before the whole payload, because
    // afterwards the player would already be translucent.
    f.Send(48, 220, N2(MemoForm::kOwn) + N1(1) + N1(1));
    EXPECT_FALSE(f.Own().staffTranslucent);
    f.Send(48, 220, N2(MemoForm::kOwn) + N1(1));
    EXPECT_TRUE(f.Own().staffTranslucent);
}

TEST(StaffReplies, InformationWindowAndNoticeTexts) {
    MemoForm f;
    // Each text fills the left column of a row. An empty one makes a blank row and does not end
    // the page, unlike the empty pair of a text page.
    f.Send(35, 2, "News" + FF + "first" + FF + FF + "third");
    EXPECT_EQ(f.Memo().title.str(), "News");
    const Rows want = {"first|", " |", "third|"};
    EXPECT_EQ(f.Rows(), want);
    f.Send(35, 13, "The gates close at dusk");
    ASSERT_EQ(f.Panels().chat->added.size(), 1u);
    EXPECT_EQ(f.Panels().chat->added[0].text.str(), "The gates close at dusk");
}

TEST(StaffReplies, TheWarningReachesEveryTabAndABoxOnlyInGame) {
    MemoForm f;
    // A sub state other than the 11 expected later, so the change can be seen.
    f.Flow().SetSubState(6);
    // In the menus the packet must leave no trace, neither a chat line nor a box. The same form is
    // used again below, so a line added here would also break the count of 3.
    f.Flow().SetScreenMode(AnimationController::kMenus);
    f.Send(35, 14, "");
    EXPECT_TRUE(f.Panels().chat->added.empty());
    EXPECT_EQ(f.Game().messageBoxOpen, 0);
    f.Flow().SetScreenMode(AnimationController::kGame);
    f.Send(35, 14, "");
    EXPECT_EQ(f.Flow().GetSubState(), 11);
    // One line for each of three tabs, all with the same text.
    ASSERT_EQ(f.Panels().chat->added.size(), 3u);
    for (const auto& line : f.Panels().chat->added) EXPECT_EQ(line.text.str(), "text 309");
    EXPECT_EQ(f.Game().messageBoxOpen, 1);
}

}  // namespace
