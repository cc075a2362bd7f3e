// The guild master's window: its menus and the pages they lead to, the back
// button's way home, the scroll limits of its two row heights, the boxes its
// link rows open with what their confirmations send, and the housing view.

#include "windows/GuildController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "interface/InventoryController.h"
#include "tests/support/GuildForm.h"

namespace {

using morvane::test::Frame;
using morvane::test::GuildForm;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;

// Words of a chosen length without a blank, for the wrapping test below.
std::string Fill(int n) { return std::string(static_cast<std::size_t>(n), 'x'); }

// Walks from the main menu by pressing rows, each time in a new form, then tries the back button.
// A refusal leaves the mode where it was and opens a message box, and the walk ends there.
TEST(GuildController, MenuRowsLeadToTheirPagesAndBackComesHome) {
    struct Row {
        const char* name;
        std::vector<int> rows;  // menu rows pressed in turn from the main menu
        int rank;               // 0: not in a guild
        int wantMode;
        const char* wantBox;  // the message box's title, "" for none
        int wantBack;         // the mode the back button then leads to, -1: no press
    };
    // Rank 1 opens the management pages while rank 2 is turned away with title 73, so a smaller
    // number stands higher. Being outside a guild gives a different notice, title 72.
    const Row rows[] = {
        {"lookup menu", {0}, 0, GuildController::kLookupMenu, "", GuildController::kMainMenu},
        {"membership menu", {1}, 0, GuildController::kMembershipMenu, "", GuildController::kMainMenu},
        {"join page", {1, 0}, 0, GuildController::kJoinPage, "", GuildController::kMembershipMenu},
        {"leave page", {1, 1}, 0, GuildController::kLeavePage, "", GuildController::kMembershipMenu},
        {"creation page outside a guild",
         {1, 2},
         0,
         GuildController::kCreatePage,
         "",
         GuildController::kMembershipMenu},
        {"creation refused inside a guild", {1, 2}, 9, GuildController::kMembershipMenu, "title 71", -1},
        {"management outside a guild", {2, 0}, 0, GuildController::kManagementMenu, "title 72", -1},
        {"management below the leaders", {2, 2}, 2, GuildController::kManagementMenu, "title 73", -1},
        {"rank page", {2, 2}, 1, GuildController::kRankPage, "", GuildController::kManagementMenu},
        {"removal page", {2, 3}, 1, GuildController::kRemovalPage, "", GuildController::kManagementMenu},
        {"disband page", {2, 4}, 1, GuildController::kDisbandPage, "", GuildController::kManagementMenu},
        {"bank outside a guild", {3}, 0, GuildController::kMainMenu, "title 72", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        // The guild is joined before the window opens, and a rank of 0 skips the call.
        if (r.rank > 0) s.JoinGuild(r.rank);
        s.OpenWindow();
        for (int row : r.rows) s.PressMenuRow(row);
        EXPECT_EQ(s.Guild().mode, r.wantMode);
        EXPECT_EQ(s.Game().messageBoxOpen, *r.wantBox != 0);
        if (*r.wantBox != 0) {
            EXPECT_EQ(s.Game().messageTitle.str(), r.wantBox);
        }
        // The rows that end in a refusal have no page to come back from.
        if (r.wantBack < 0) continue;
        s.Game().messageBoxOpen = 0;
        s.PressBack();
        EXPECT_EQ(s.Guild().mode, r.wantBack);
        EXPECT_TRUE(s.Guild().lines.empty()) << "the back button clears the text";
        // Back leads to the parent menu and does not close the window.
        EXPECT_EQ(s.Guild().open, 1);
    }
}

TEST(GuildController, TheBackButtonOfEveryTextPageGoesWhereItBelongs) {
    // Each pair is a mode and the mode its back button leads to, written as plain numbers so that
    // a renumbered constant shows up here. Modes 13 and 14 are not in the table.
    const int rows[][2] = {{1, 0}, {2, 0}, {3, 0},  {4, 1},  {5, 1},  {6, 1}, {7, 3},
                           {8, 2}, {9, 2}, {10, 2}, {11, 0}, {12, 2}, {15, 3}};
    for (const auto& r : rows) EXPECT_EQ(GuildController::BackMode(r[0]), r[1]) << "mode " << r[0];
}

TEST(GuildController, ScrollLimitsFollowTheRowsOfEachMode) {
    struct Row {
        const char* name;
        int mode;
        int lines;  // text lines, or title/description lines in the housing view
        int links;
        int want;
    };
    // A text page shows 12 lines, so 100 lines scroll by 88. In the housing view two text lines
    // share one row, an odd one taking a row of its own, and each link takes one: 7 lines and 2
    // links make 4 + 2 = 6 rows, one more than the five shown.
    const Row rows[] = {
        {"main menu: six rows, five shown", GuildController::kMainMenu, 0, 0, 1},
        {"fixed menus never scroll", GuildController::kManagementMenu, 0, 0, 0},
        {"twelve lines fit", GuildController::kInformationPage, 12, 0, 0},
        {"the thirteenth scrolls one", GuildController::kInformationPage, 13, 0, 1},
        {"a long member list", GuildController::kMemberList, 100, 0, 88},
        {"five housing rows fit", GuildController::kHousingView, 6, 2, 0},
        {"the sixth scrolls one", GuildController::kHousingView, 7, 2, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // No form or window is needed, because the limits follow from the mode, the lines and the
        // links alone.
        GuildController guild;
        guild.mode = r.mode;
        guild.lines.assign(static_cast<std::size_t>(r.lines), "line");
        // The numbers start at 10 to keep clear of link 4 and the back link, which do not count as
        // rows.
        for (int k = 0; k < r.links; ++k) guild.housingLinks.push_back({10 + k, "link"});
        EXPECT_EQ(guild.ScrollLimit(), r.want);
        // A line far past the end must be held at the limit, and the thumb then stands at the end
        // of its 152 pixels of travel. Where the limit is 0 the thumb stays at 0.
        guild.SetTopLine(1000);
        EXPECT_EQ(guild.GetTopLine(), r.want);
        EXPECT_EQ(guild.GetScrollThumbOffset(), r.want > 0 ? 152 : 0);
    }
}

TEST(GuildController, DraggedThumbRoundsToTheNearestLineAndTheMainMenuSnaps) {
    struct Row {
        const char* name;
        int mode;
        int lines;
        int pointerBelowGrab;  // the pointer's rows below the thumb's grabbed place
        int wantTop;
    };
    // The line is (pixels * limit + 76) / 152, where 76 is half the travel and does the rounding.
    // With 22 lines the limit is 10. For the main menu, whose limit is 1, the same sum turns from
    // 0 to 1 between 75 and 76 pixels.
    const Row rows[] = {
        {"main menu before the mark", GuildController::kMainMenu, 0, 75, 0},
        {"main menu past the mark", GuildController::kMainMenu, 0, 76, 1},
        {"rounds down below the half", GuildController::kMemberList, 22, 7, 0},  // (7 x 10 + 76) / 152
        {"rounds up from the half", GuildController::kMemberList, 22, 8, 1},     // (8 x 10 + 76) / 152
        {"held at the bottom", GuildController::kMemberList, 22, 400, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        s.OpenWindow();
        GuildController& guild = s.Guild();
        guild.mode = r.mode;
        guild.lines.assign(static_cast<std::size_t>(r.lines), "line");
        // The thumb starts at the top of its travel, so a press 60 rows below the window's top in
        // this column takes hold of it.
        const int column = guild.x + 258, grabY = guild.y + 60;
        s.Mouse().SetPosition(column, grabY);
        guild.MouseDown(column, grabY, 0);
        ASSERT_EQ(guild.thumbDragging, 1);
        guild.MouseMove(column, std::min(grabY + r.pointerBelowGrab, guild.y + 229));
        EXPECT_EQ(guild.GetTopLine(), r.wantTop);
        guild.MouseUp();
    }
}

// The press itself moves one line at once. Four ticks then pass without a move, and each later
// tick moves one more until the button is released.
TEST(GuildController, HeldArrowRepeatsAfterFourStepsUntilReleased) {
    GuildForm s;
    s.OpenWindow();
    GuildController& guild = s.Guild();
    guild.mode = GuildController::kMemberList;
    guild.lines.assign(30, "line");
    // Row 230 in the scroll bar's column is the down arrow. Thirty lines allow 18 steps, so the
    // limit plays no part in the counts below.
    guild.MouseDown(guild.x + 258, guild.y + 230, 0);
    EXPECT_EQ(guild.GetTopLine(), 1);
    for (int k = 0; k < 4; ++k) guild.Tick();
    EXPECT_EQ(guild.GetTopLine(), 1) << "the delay comes first";
    guild.Tick();
    guild.Tick();
    EXPECT_EQ(guild.GetTopLine(), 3);
    guild.MouseUp();
    guild.Tick();
    EXPECT_EQ(guild.GetTopLine(), 3);
}

TEST(GuildController, PressesOutsideTheRowsDoNothingAndStartNoDrag) {
    struct Row {
        const char* name;
        int dy;  // below the window's top, in the list's columns
        bool wantDrag;
        int wantMode;
    };
    // Menu rows start 60 below the window's top and are 37 high, so the fifth starts at 208. The
    // first row both changes the mode and starts a drag; a housing row leaves before the drag is
    // set.
    const Row rows[] = {
        {"above the first row", 47, false, GuildController::kMainMenu},
        {"the first row", 60, true, GuildController::kLookupMenu},
        {"the housing rows return early", 60 + 37 * 4, false, GuildController::kMainMenu},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        s.OpenWindow();
        GuildController& guild = s.Guild();
        guild.MouseDown(guild.x + 120, guild.y + r.dy, 0);
        EXPECT_EQ(guild.drag.dragging, r.wantDrag);
        EXPECT_EQ(guild.mode, r.wantMode);
    }
}

TEST(GuildController, HousingRowsAskTheServerOnlyWhereItOffersHousing) {
    {
        GuildForm s;
        s.OpenWindow();
        s.PressMenuRow(4);
        // Without housing on offer the press ends in a status line and no request goes out.
        EXPECT_TRUE(s.Sent().empty());
        EXPECT_NE(s.Status().find("Guild housing is unavailable from this server's Guild Master."), std::string::npos);
    }
    {
        GuildForm s;
        s.OpenWindow(2);  // warping only; the rent row is greyed but still asks
        EXPECT_FALSE(s.Guild().IsHousingRowAvailable(4));
        EXPECT_TRUE(s.Guild().IsHousingRowAvailable(5));
        // Six rows share five places, so row 5 can be pressed only after scrolling by one. From
        // then on the row meant is the place pressed plus one.
        s.Guild().SetTopLine(1);
        s.PressMenuRow(3);  // row 4, one row scrolled
        s.PressMenuRow(4);  // row 5
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].family, 39);
        EXPECT_EQ(sent[0].action, 220);
        // The one byte tells the two rows apart: 1 for row 4, sent although that row is shown as
        // unavailable, and 2 for row 5.
        EXPECT_EQ(sent[0].payload, N1(1));
        EXPECT_EQ(sent[1].payload, N1(2));
    }
}

// Opens the tag box from either row of the lookup menu and confirms it. The box closes only when a
// request goes out, so a tag that is too short can be corrected in place.
TEST(GuildController, LookupBoxesSendTheTagTypedOrKeepTheBox) {
    struct Row {
        const char* name;
        int menuRow;
        const char* typed;
        int wantAction;  // 0: nothing sent, the box stays with notice 67
    };
    const Row rows[] = {
        {"information", 0, "ABC", 21},
        {"member list", 1, "ABC", 20},
        {"a one-letter tag", 0, "A", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        s.OpenWindow();
        s.PressMenuRow(0);
        s.PressMenuRow(r.menuRow);
        ASSERT_EQ(s.Game().inputBoxOpen, 1);
        // Sent hands over the frames gathered so far and starts afresh, so this call drops
        // whatever opening the box had sent.
        s.Sent();
        s.PressInputOk(r.typed);
        const std::vector<Frame> sent = s.Sent();
        if (r.wantAction == 0) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(s.Game().messageTitle.str(), "title 67");
            EXPECT_EQ(s.Game().inputBoxOpen, 1);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, r.wantAction);
        // The tag follows the four-byte dialog number with no length or end mark.
        EXPECT_EQ(sent[0].payload, N4(GuildForm::kGuildDialog) + "ABC");
        EXPECT_EQ(s.Game().inputBoxOpen, 0);
    }
}

// Follows three pages from the link row to the frame: a link row opens a box or form and records
// which action it stands for, and the confirming press sends the request for that action.
TEST(GuildController, LinkRowsOpenTheirBoxesAndTheConfirmationsSend) {
    // Leaving: the status is cleared first, so the request carries no tag.
    {
        GuildForm s;
        s.JoinGuild(9);
        s.OpenWindow();
        s.PressMenuRow(1);
        s.PressMenuRow(1);
        ASSERT_EQ(s.Guild().mode, GuildController::kLeavePage);
        s.PressLine(s.Guild().linkRow);
        // The recorded action decides what Yes will send, so the test stops here if it is not the
        // one for leaving.
        ASSERT_EQ(s.Game().messageAction, GuildController::kLeaveConfirm);
        s.Sent();
        s.PressYes();
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, 4);
        EXPECT_EQ(sent[0].payload, N4(GuildForm::kGuildDialog));
        EXPECT_FALSE(s.Panels().status->IsInGuild());
    }
    // Disbanding.
    {
        GuildForm s;
        // Disbanding and ranks lie behind the leaders' pages, so rank 1 is needed to get there.
        s.JoinGuild(1);
        s.OpenWindow();
        s.PressMenuRow(2);
        s.PressMenuRow(4);
        s.PressLine(s.Guild().linkRow);
        ASSERT_EQ(s.Game().messageAction, GuildController::kDisbandConfirm);
        s.Sent();
        s.PressYes();
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, 25);
        EXPECT_EQ(sent[0].payload, N4(GuildForm::kGuildDialog));
    }
    // A member's rank: the form's name is kept capitalised for the answer.
    {
        GuildForm s;
        s.JoinGuild(1);
        s.OpenWindow();
        s.PressMenuRow(2);
        s.PressMenuRow(2);
        s.PressLine(s.Guild().linkRow);
        ASSERT_EQ(s.Game().inputFormOpen, 1);
        ASSERT_EQ(s.Game().formAction, GuildController::kMemberRankForm);
        s.form->Edits->SetText(GameController::kFirstFormEdit, "ann");
        s.form->Edits->SetText(GameController::kFirstFormEdit + 1, "3");
        s.Sent();
        s.PressFormOk();
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, 29);
        // The rank goes first as one byte, then the name just as it was typed. Only the copy kept
        // in memberName is capitalised.
        EXPECT_EQ(sent[0].payload, N4(GuildForm::kGuildDialog) + N1(3) + "ann");
        EXPECT_EQ(s.Guild().memberName.str(), "Ann");
        // This form closes once the request is sent, unlike the creation form, which stays open.
        EXPECT_EQ(s.Game().inputFormOpen, 0);
    }
}

TEST(GuildController, CreationFormChecksItsRowsAndTheFee) {
    struct Row {
        const char* name;
        const char* tag;
        const char* guildName;
        int gold;
        const char* wantNotice;  // "" when the request goes out
    };
    // Each refused entry breaks one rule and has its own notice. Three letters are too few for a
    // name and four are enough; 49999 gold falls one short of the fee of 50000. The last entry
    // shows that case does not matter when the first letters of tag and name are compared.
    const Row rows[] = {
        {"no tag", "", "Axes", 60000, "title 65"},
        {"no name", "AX", "", 60000, "title 66"},
        {"a one-letter tag", "A", "Axes", 60000, "title 67"},
        {"a short name", "AX", "Axe", 60000, "title 68"},
        {"different first letters", "BX", "Axes", 60000, "title 78"},
        {"not the fee", "AX", "Axes", 49999, "title 56"},
        {"the fee", "AX", "axes", 50000, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        // The gold is set before the form is confirmed, because the fee is checked against the
        // inventory and not asked of the server.
        s.Panels().inventory->SetItemAmount(GuildForm::kGold, r.gold);
        s.OpenWindow();
        s.PressMenuRow(1);
        s.PressMenuRow(2);
        s.PressLine(s.Guild().linkRow);
        ASSERT_EQ(s.Game().formAction, GuildController::kCreateForm);
        s.form->Edits->SetText(GameController::kFirstFormEdit, r.tag);
        s.form->Edits->SetText(GameController::kFirstFormEdit + 1, r.guildName);
        // The description is the third field of the form and has no refusal in this table.
        s.form->Edits->SetText(GameController::kFirstFormEdit + 2, "we chop");
        s.Sent();
        s.PressFormOk();
        const std::vector<Frame> sent = s.Sent();
        EXPECT_EQ(s.Game().inputFormOpen, 1) << "the form waits for the server";
        if (*r.wantNotice != 0) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(s.Game().messageTitle.str(), r.wantNotice);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, 1);
        // A 0xFF byte comes after the dialog number and after each field. The literal is split
        // because a hex escape runs on through every hex digit that follows, and both A and a are
        // hex digits.
        EXPECT_EQ(sent[0].payload, N4(GuildForm::kGuildDialog) +
                                       "\xFF"
                                       "AX\xFF"
                                       "axes\xFF");
        // The description is not in the request; it is kept aside in pendingDescription.
        EXPECT_EQ(s.Guild().pendingDescription.str(), "we chop");
    }
}

// The minimum of a thousand is tested twice, before the box opens against the gold carried and on
// OK against the amount typed. Both refusals use title 97.
TEST(GuildController, DepositsAskForAThousandAndRaiseTheShownBalance) {
    struct Row {
        const char* name;
        int gold;
        const char* typed;
        bool wantBox;   // the amount box opened
        bool wantSent;  // the deposit went out
    };
    const Row rows[] = {
        {"too little gold for the box", 999, "", false, false},
        {"less than a thousand typed", 5000, "999", true, false},
        {"a deposit", 5000, "1500", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        s.JoinGuild(9);
        s.Panels().inventory->SetItemAmount(GuildForm::kGold, r.gold);
        s.OpenWindow();
        // The server's message brings up the bank page and the balance. 3000000000 is above
        // 2147483647, so the balance needs a type wider than 32 signed bits.
        s.Send(39, 12, N4(3000000000u));
        ASSERT_EQ(s.Guild().mode, GuildController::kBankPage);
        EXPECT_EQ(s.Guild().bankBalance, 3000000000LL) << "four bytes pass an int";
        s.PressLine(s.Guild().linkRow);
        EXPECT_EQ(s.Game().amountBoxOpen, r.wantBox);
        if (!r.wantBox) {
            EXPECT_EQ(s.Game().messageTitle.str(), "title 97");
            continue;
        }
        // The inventory takes no clicks while the amount box is open, so each way out of the box
        // has to switch it on again.
        EXPECT_EQ(s.Panels().inventory->ready, 0);
        s.Sent();
        s.PressAmountOk(r.typed);
        const std::vector<Frame> sent = s.Sent();
        EXPECT_EQ(s.Panels().inventory->ready, 1) << "the inventory takes clicks again";
        EXPECT_EQ(sent.size(), r.wantSent ? 1u : 0u);
        if (r.wantSent) {
            EXPECT_EQ(sent[0].action, 11);
            EXPECT_EQ(sent[0].payload, N4(GuildForm::kGuildDialog) + N4(1500));
            // The shown balance rises by 1500 as the deposit is sent, with no answer from the
            // server in between.
            EXPECT_EQ(s.Guild().bankBalance, 3000001500LL);
        } else {
            EXPECT_EQ(s.Game().messageTitle.str(), "title 97");
        }
    }
}

// Closing the box by Escape goes around its OK button. If that path did not set ready again, the
// inventory would stay deaf to clicks after the box had gone.
TEST(GuildController, EscapeFromTheDepositBoxGivesTheInventoryItsClicksBack) {
    GuildForm s;
    s.JoinGuild(9);
    s.Panels().inventory->SetItemAmount(GuildForm::kGold, 5000);
    s.OpenWindow();
    s.Send(39, 12, N4(10));
    s.PressLine(s.Guild().linkRow);
    ASSERT_EQ(s.Game().amountBoxOpen, 1);
    ASSERT_EQ(s.Panels().inventory->ready, 0);
    s.Flow().CloseTopWindow();
    EXPECT_EQ(s.Game().amountBoxOpen, 0);
    EXPECT_EQ(s.Panels().inventory->ready, 1);
}

// Back in the housing view depends on the page. If the server gave a back link, 240, that link is
// sent and the view stays; if not, link 4 is sent, the main menu returns and the window asks to be
// opened anew.
TEST(GuildController, HousingBackSendsTheBackLinkOrLeavesForTheMainMenu) {
    struct Row {
        const char* name;
        bool backLink;
        int wantLink;
        int wantMode;
        bool wantReopen;
    };
    const Row rows[] = {
        {"a page with a back link", true, 240, GuildController::kHousingView, false},
        {"a page without one", false, 4, GuildController::kMainMenu, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        s.OpenWindow(3);
        // The request to open anew carries this number, as the two bytes 7 checked below.
        s.Guild().npcIndex = 7;
        s.Guild().OpenHousing(55, 11, 12);
        s.Guild().AddText("Your house", false);
        s.Guild().AddText("is waiting", false);
        s.Guild().AddHousingLink(10, "Rent - a week");
        s.Guild().AddHousingLink(4, "Close");
        if (r.backLink) s.Guild().AddHousingLink(240, "Back");
        // The two lines of text make one row and link 10 makes the other. Links 4 and 240 are
        // reached through the back button instead.
        EXPECT_EQ(s.Guild().MenuRowCount(), 2) << "link 4 and the back link are no rows";
        s.PressBack();
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), r.wantReopen ? 2u : 1u);
        EXPECT_EQ(sent[0].family, 50);
        // The three numbers given to OpenHousing come back in their order, with a fixed 32767
        // between the second and the third, and the chosen link is the last byte.
        EXPECT_EQ(sent[0].payload,
                  N2(55) + N2(11) + N2(32767) + N2(12) + N1(2) + N1(static_cast<unsigned>(r.wantLink)));
        if (r.wantReopen) {
            EXPECT_EQ(sent[1].family, 39);
            EXPECT_EQ(sent[1].action, 13);
            EXPECT_EQ(sent[1].payload, N2(7));
        }
        EXPECT_EQ(s.Guild().mode, r.wantMode);
        // The session is cleared by sending a link, whichever way Back went.
        EXPECT_EQ(s.Guild().housingSession, 0);
    }
    // A link is sent once a page.
    GuildForm s;
    s.OpenWindow(3);
    s.Guild().OpenHousing(55, 11, 12);
    s.Guild().AddHousingLink(10, "Rent - a week");
    // The page has no text, so row 0 is the link itself. The first press uses up the session and
    // the second finds none, which leaves one frame.
    s.PressMenuRow(0);
    s.PressMenuRow(0);
    EXPECT_EQ(s.Sent().size(), 1u);
}

TEST(GuildController, TextsWrapAtTheWindowsWidthAndAWordTooWideIsCut) {
    // Six pixels a character: 33 fit a line of 200.
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> want;
    };
    // 33 characters take 198 pixels and a 34th would make 204. Two words of 20 make 41 characters,
    // so the line breaks between them and the blank stays at the end of the first. The word of 70
    // is cut into 33, 33 and 4, and an empty text adds no line at all.
    const Row rows[] = {
        {"fits", "a short one", {"a short one"}},
        {"breaks after a blank", Fill(20) + " " + Fill(20), {Fill(20) + " ", Fill(20)}},
        {"a word too wide is cut", Fill(70), {Fill(33), Fill(33), Fill(4)}},
        {"empty", "", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuildForm s;
        s.Guild().AddText(r.text.c_str(), false);
        std::vector<std::string> got;
        for (const auto& line : s.Guild().lines) got.push_back(line.str());
        EXPECT_EQ(got, r.want);
    }
}

// Adds two marked texts, so that the second has to take the link row over from the first, then
// checks that clearing forgets it.
TEST(GuildController, TheLinkRowIsTheLastMarkedTextAndClearingResetsIt) {
    GuildForm s;
    s.OpenWindow();
    GuildController& guild = s.Guild();
    guild.mode = GuildController::kInformationPage;
    guild.AddText("first", true);
    guild.AddText("*join us", true);
    EXPECT_EQ(guild.linkRow, 2);
    guild.ClearText();
    EXPECT_EQ(guild.linkRow, 0);
    guild.AddText("plain", false);
    // linkRow is 0 again and so is the line pressed, so the press does meet the link row; it is
    // the page's mode that keeps a box from opening.
    s.PressLine(0);  // the information page links nowhere
    EXPECT_EQ(s.Game().messageBoxOpen, 0);
    EXPECT_EQ(s.Game().inputBoxOpen, 0);
    EXPECT_EQ(guild.mode, GuildController::kInformationPage);
}

}  // namespace
