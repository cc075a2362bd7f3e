// The law office's and the inn's packets: the windows they open, the boxes
// their answers show, and the gold a payment leaves.

#include "dispatch/InnReplies.h"

#include <gtest/gtest.h>

#include <string>

#include "app/GameController.h"
#include "dispatch/PacketProcessor.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "tests/support/ShopForm.h"
#include "windows/InnController.h"
#include "windows/LawController.h"

namespace {

using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;
using morvane::test::ShopForm;

// Packets of families 47 and 49 go through the form's dispatcher, and the tests check the windows,
// message boxes, gold and health that result. An opening packet leaves a session and dialog id
// behind, which the later payment sends back, so a test of paying must open the inn first. Answers
// that carry gold update the inventory's item 1 and the status panel together.
struct Replies : ShopForm {
    void Send(int family, int action, const std::string& payload) {
        // The dispatcher takes the action before the family, the reverse of Send. Both are plain
        // ints, so a swap would compile and reach the wrong handler.
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
};

TEST(InnReplies, TheInnKeeperOpensTheWindowWithItsQuestionsAndSession) {
    Replies s;
    // The 0xFF bytes lead each question. A hex escape runs on through following hex digits, so a
    // question starting with a digit or a letter from A to F would need its literal split after
    // the escape.
    s.Send(49, 13, N3(412) + N1(1) + N2(77) + "\xFFOne?\xFFTwo?\xFFThree?");
    const InnController& inn = *s.Flow().inn;
    ASSERT_EQ(inn.open, 1);
    EXPECT_EQ(inn.dialogId, 412);
    EXPECT_EQ(inn.citizen, 1);
    EXPECT_EQ(inn.questions[2].str(), "Three?");
    EXPECT_EQ(s.form->Client->GetSessionId(), 77);

    Replies cut;
    cut.Send(49, 13, N3(412) + "\xFFOne?");
    EXPECT_EQ(cut.Flow().inn->open, 0) << "a block without its session is dropped";
}

TEST(InnReplies, ThePriceAsksToPayAndTheNightTakesTheGoldAndHeals) {
    Replies s;
    s.Send(49, 13, N3(412) + N1(0) + N2(77) + "\xFF\xFF\xFF");
    s.Send(49, 1, N4(15));
    ASSERT_EQ(s.Game().messageBoxOpen, 1);
    EXPECT_EQ(s.Game().messageAction, InnController::kPayForNightAction);
    // Text 402 and the price 15 are joined without a space, which gives "40215".
    EXPECT_EQ(s.Game().messageText.str(), "text 40215 Gold");
    // Takes away the frames sent so far, so that the single frame counted below is the one the yes
    // button causes.
    s.Sent();
    s.PressYes();
    const std::vector<morvane::test::Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 49);
    EXPECT_EQ(sent[0].action, 2);
    // The payment repeats the session 77 and the dialog id 412, here in two bytes although the
    // opening packet brought it in three.
    EXPECT_EQ(sent[0].payload, N2(77) + N2(412));

    StatusController& status = *s.Panels().status;
    status.maxHealth = 40;
    status.health = 3;
    // The number is the gold left, not the price: both counts become 485. Health goes from 3 to
    // the maximum of 40 set just above.
    s.Send(49, 2, N4(485));
    EXPECT_EQ(s.Panels().inventory->GetItemAmount(1), 485);
    EXPECT_EQ(status.gold, 485);
    EXPECT_EQ(status.health, 40);
    EXPECT_EQ(s.Flow().inn->open, 0);

    s.Send(49, 2, N2(3));
    EXPECT_EQ(status.gold, 485) << "a cut answer changes nothing";
}

TEST(InnReplies, AnswersAboutTheCitizenshipShowTheirBoxes) {
    struct Row {
        const char* name;
        int family, action;
        std::string payload;
        const char* wantText;  // nullptr: no box
    };
    const Row rows[] = {
        {"no wrong answers", 49, 3, N1(0), "text 396"},
        {"two wrong answers", 49, 3, N1(2), "2 text 397"},
        {"citizenship given up", 49, 4, N1(1), "text 399"},
        {"not given up", 49, 4, N1(0), "text 398"},
        {"an unknown result", 49, 4, N1(2), nullptr},
        {"the law office's first answer", 47, 3, N2(1), "body 119"},
        {"not enough gold, named in lower case", 47, 3, N2(4), "body 56 gold"},
        {"an unknown answer", 47, 3, N2(8), nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A form per row, because a box left open by one answer would hide that the next, unknown
        // answer opens none.
        Replies s;
        s.Send(r.family, r.action, r.payload);
        EXPECT_EQ(s.Game().messageBoxOpen, r.wantText != nullptr);
        if (r.wantText != nullptr) {
            EXPECT_EQ(s.Game().messageText.str(), r.wantText);
        }
    }
}

TEST(InnReplies, TheLawOfficeOpensAndItsPaidAnswerSetsTheGold) {
    Replies s;
    s.Send(47, 13, N3(95));
    ASSERT_EQ(s.Flow().law->open, 1);
    EXPECT_EQ(s.Flow().law->dialogId, 95);
    // The paid answer 3 is followed by the remaining gold in three bytes; answers 1 and 4 in the
    // table above come without it.
    s.Send(47, 3, N2(3) + N3(120));
    EXPECT_EQ(s.Panels().status->gold, 120);
    EXPECT_EQ(s.Panels().inventory->GetItemAmount(1), 120);
    EXPECT_EQ(s.Game().messageText.str(), "body 121");
}

}  // namespace
