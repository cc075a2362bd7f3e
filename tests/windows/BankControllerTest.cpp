// The bank window: its three rows with the boxes and requests they lead to.

#include "windows/BankController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ShopForm.h"

namespace {

using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N3;
using morvane::test::N4;
using morvane::test::ShopForm;

constexpr int kDialog = 77;

struct BankForm : ShopForm {
    BankController& Bank() { return *Flow().bank; }
    void PressRow(int dy) {
        const int x = Bank().left + 100, y = Bank().top + dy;
        Mouse().SetPosition(x, y);
        Mouse().HandleMouseDown(x, y, Mouser::kLeftButton);
        Mouse().HandleMouseUp();
    }
};

TEST(BankController, RowsAskSendOrRefuse) {
    struct Row {
        const char* name;
        int held, kept, level;
        int dy;
        int wantBoxAction, wantBoxMaximum;  // 0 for no amount box
        std::string wantPair;               // the request sent, "" for none
        std::string wantPayload;
        std::string wantTitle;  // the message box, "" for none
        std::string wantText;
    };
    const Row rows[] = {
        {"a deposit asks how much", 500, 0, 0, 60, 6, 500, "", "", "", ""},
        {"one coin goes at once", 1, 0, 0, 88, 0, 0, "36/7", N4(1) + N3(kDialog), "", ""},
        {"no gold is refused", 0, 0, 0, 51, 0, 0, "", "", "title 52", "body 52"},
        {"a withdrawal asks how much", 0, 300, 0, 100, 7, 300, "", "", "", ""},
        {"one kept coin comes at once", 0, 1, 0, 125, 0, 0, "36/9", N4(1) + N3(kDialog), "", ""},
        {"an empty bank is refused", 0, 0, 0, 110, 0, 0, "", "", "title 51", "body 51"},
        {"the first upgrade costs 1000", 1000, 0, 0, 140, 0, 0, "", "", "title 137", "body 1371000 gold?"},
        {"the seventh costs 7000", 6999, 0, 6, 140, 0, 0, "", "", "title 56", "body 56 gold"},
        {"no upgrade past the seventh", 9000, 0, 7, 160, 0, 0, "", "", "title 138", "body 138"},
        {"below the upgrade row only drags", 9000, 0, 0, 165, 0, 0, "", "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BankForm s;
        s.Panels().inventory->SetItemAmount(ShopForm::kGold, r.held);
        s.Bank().Open(kDialog, r.kept, r.level, "");
        s.Sent();
        s.PressRow(r.dy);
        EXPECT_EQ(s.Game().amountBoxOpen != 0, r.wantBoxAction != 0);
        if (r.wantBoxAction != 0) {
            EXPECT_EQ(s.Game().amountAction, r.wantBoxAction);
            EXPECT_EQ(s.Game().amountMaximum, r.wantBoxMaximum);
        }
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), r.wantPair.empty() ? 0u : 1u);
        if (!r.wantPair.empty()) {
            EXPECT_EQ(std::to_string(sent[0].family) + "/" + std::to_string(sent[0].action), r.wantPair);
            EXPECT_EQ(sent[0].payload, r.wantPayload);
        }
        EXPECT_EQ(s.Game().messageBoxOpen != 0, !r.wantTitle.empty());
        if (!r.wantTitle.empty()) {
            EXPECT_EQ(s.Game().messageTitle.str(), r.wantTitle);
            EXPECT_EQ(s.Game().messageText.str(), r.wantText);
        }
    }
}

TEST(BankController, TheBoxesAndTheUpgradeYesSendTheirRequests) {
    struct Row {
        const char* name;
        int boxAction;  // 0: the upgrade's yes
        std::string wantPair, wantPayload;
    };
    const Row rows[] = {
        {"deposit", BankController::kDepositAmountAction, "36/7", N4(250) + N3(kDialog)},
        {"withdraw", BankController::kWithdrawAmountAction, "36/9", N4(250) + N3(kDialog)},
        {"upgrade", 0, "37/11", N1(1)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BankForm s;
        s.Bank().Open(kDialog, 400, 0, "");
        if (r.boxAction != 0) {
            s.Game().OpenAmountBox(r.boxAction, 400, ShopForm::kGold, 0);
            s.PressAmountOk("250");
        } else {
            s.Panels().inventory->SetItemAmount(ShopForm::kGold, 1000);
            s.PressRow(140);
            s.PressYes();
        }
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(std::to_string(sent[0].family) + "/" + std::to_string(sent[0].action), r.wantPair);
        EXPECT_EQ(sent[0].payload, r.wantPayload);
    }
}

}  // namespace
