// The trade window: taking an own item back with a right press, the Agree
// button with its hold-off and confirmation, Cancel withdrawing or leaving,
// the amount box's offer, the partner's tooltips and the two scroll bars.

#include "windows/TradeController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "tests/support/ShopForm.h"

namespace {

using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;
using morvane::test::ShopForm;

// Given to Open as the partner's id; leaving the trade must replace it with -1.
constexpr int kPartner = 40;

// Starts every test inside an open trade and offers helpers that press, tick and fill the lists in
// the window's own coordinates.
struct TradeForm : ShopForm {
    TradeForm() {
        Trade().Open("me", "bob", kOwn, kPartner);
        // Throws away whatever has been sent so far, so a test finds only the frames it caused
        // itself.
        Sent();
    }
    TradeController& Trade() { return *Flow().trade; }
    // Reads the corner at each call, so the result stays right after the window has moved.
    int X(int dx) { return Trade().left + dx; }
    int Y(int dy) { return Trade().top + dy; }
    void RightPress(int x, int y) {
        Mouse().SetPosition(x, y);
        Mouse().HandleMouseDown(x, y, Mouser::kOtherButton);
        Mouse().HandleMouseUp();
    }
    void PressAgree() { Press(X(400), Y(265)); }
    void PressCancel() { Press(X(490), Y(265)); }
    // One call to Tick is one step of the window's timers; both the hold-off after a change and
    // the scroll bar's repeat count in these steps.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Trade().Tick();
    }
    void Offer(int side, int count) {
        // The item in row i gets the id 2 + i, which lets a test work out the expected id from the
        // row it pressed.
        for (int i = 0; i < count; ++i) Trade().AddItem(side, 2 + i, 1);
    }
    // The title is read only while a box is open, so one left from an earlier box cannot pass for
    // a new one.
    std::string BoxTitle() { return Game().messageBoxOpen ? Game().messageTitle.str() : ""; }
    std::string Dialog(int n, bool body) { return form->StringContainer->GetDialogText(n, body).str(); }
    Edits& Boxes() { return *form->Edits; }
};

// An own item can be taken back only while the list has no more than the five rows that fit. Row 2
// of five holds id 2 + 2 = 4, and that id is all the request carries. With six items the press
// brings a box, and below the last item it does nothing.
TEST(TradeController, ARightPressTakesBackAnOwnItemOnlyFromAShortList) {
    const struct {
        const char* name;
        int items;
        int row;
        std::string wantSent;  // the remove request's payload, "" for none
        const char* wantBox;
    } rows[] = {
        {"five_items_the_pressed_one", 5, 2, N2(4), ""},
        {"below_the_list", 2, 3, "", ""},
        {"six_items_refused", 6, 0, "", "title 63"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TradeForm s;
        s.Offer(TradeController::kOwnSide, r.items);
        // Rows are 37 pixels high, so row 2 is pressed at 60 + 74 = 134 from the top of the
        // window.
        s.RightPress(s.X(300), s.Y(60 + 37 * r.row));
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), r.wantSent.empty() ? 0u : 1u);
        if (!r.wantSent.empty()) {
            EXPECT_EQ(sent[0].action, 4);
            EXPECT_EQ(sent[0].payload, r.wantSent);
            // Taking an item back changes the deal, so the hold-off before agreeing starts anew.
            EXPECT_EQ(s.Trade().acceptDelay, TradeController::kAcceptDelaySteps);
        }
        EXPECT_EQ(s.BoxTitle(), r.wantBox);
    }
}

// Agreeing passes three gates in turn: something must be offered, the hold-off must have run out,
// and the question must be answered with yes. Only then is the request sent and the own side
// marked as agreed.
TEST(TradeController, AgreeingWaitsOutTheHoldOffAndAsksFirst) {
    TradeForm s;
    s.PressAgree();
    EXPECT_EQ(s.Game().messageText.str(), s.Text(166)) << "nothing offered yet";
    EXPECT_TRUE(s.StatusHas(166));
    // Put away by hand, so the empty title checked further down means that no new box came.
    s.Game().messageBoxOpen = 0;

    s.Offer(TradeController::kOwnSide, 1);
    s.Offer(TradeController::kPartnerSide, 1);
    s.Trade().SetAcceptDelay(TradeController::kAcceptDelaySteps);
    s.PressAgree();
    EXPECT_EQ(s.BoxTitle(), "") << "held off";
    // The hold-off loses one with each tick, so exactly this many steps free the button.
    s.Ticks(TradeController::kAcceptDelaySteps);
    s.PressAgree();
    ASSERT_EQ(s.BoxTitle(), s.Dialog(48, false));
    EXPECT_EQ(s.Game().messageAction, TradeController::kAgreeAction);
    // Typing is switched off while the question is up.
    EXPECT_EQ(s.Boxes().inputEnabled, 0);
    s.PressYes();
    const std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 32);
    EXPECT_EQ(sent[0].action, 5);
    // The payload is 1 for agreeing; withdrawing the agreement goes out under the same family and
    // action.
    EXPECT_EQ(sent[0].payload, N1(1));
    EXPECT_EQ(s.Trade().ownAgreed, 1);
    EXPECT_EQ(s.Trade().ownStateText.str(), s.Text(105));
    EXPECT_TRUE(s.StatusHas(101));

    // Both agreed: the button asks nothing more.
    s.Trade().partnerAgreed = 1;
    // Lets any hold-off run out first, so the silence below can only come from both sides having
    // agreed.
    s.Ticks(TradeController::kAcceptDelaySteps);
    s.PressAgree();
    EXPECT_EQ(s.BoxTitle(), "");
}

// The question stays on the screen when the trade closes under it, so the yes has to look at the
// trade again and not rely on the state in which the box was opened.
TEST(TradeController, TheAgreeBoxAnsweredAfterTheTradeEndedSendsNothing) {
    TradeForm s;
    s.Offer(TradeController::kOwnSide, 1);
    s.Offer(TradeController::kPartnerSide, 1);
    s.PressAgree();
    ASSERT_EQ(s.BoxTitle(), s.Dialog(48, false));
    s.Trade().Close();
    s.PressYes();
    EXPECT_TRUE(s.Sent().empty());
    EXPECT_EQ(s.Trade().ownAgreed, 0);
}

// The same button has two meanings, chosen by ownAgreed. While it is set, Cancel only takes the
// agreement back and the trade goes on; with it clear, Cancel leaves the trade and closes the
// window.
TEST(TradeController, CancelWithdrawsTheAgreementThenLeavesTheTrade) {
    TradeForm s;
    s.Trade().ownAgreed = 1;
    s.PressCancel();
    EXPECT_EQ(s.Pairs(), "32/5");
    EXPECT_EQ(s.Trade().open, 1);
    EXPECT_EQ(s.Trade().ownAgreed, 0);
    EXPECT_EQ(s.Trade().ownStateText.str(), s.Text(106));
    EXPECT_TRUE(s.StatusHas(103));
    s.PressCancel();
    EXPECT_EQ(s.Pairs(), "32/14");
    EXPECT_EQ(s.Trade().open, 0);
    EXPECT_EQ(s.Trade().partnerId, -1);
    EXPECT_TRUE(s.StatusHas(104));
}

// Time passes between the opening of the amount box and its OK, and the trade may end or be
// settled meanwhile. The OK therefore tests the state again and sends only for an open trade that
// not both sides have agreed to.
TEST(TradeController, TheAmountBoxOffersTheTypedAmountWhileTheTradeStands) {
    const struct {
        const char* name;
        void (*before)(TradeController&);
        std::string want;  // the add request's payload, "" for none
    } rows[] = {
        {"open_trade", [](TradeController&) {}, N2(1) + N4(30)},
        {"both_agreed_meanwhile", [](TradeController& t) { t.ownAgreed = t.partnerAgreed = 1; }, ""},
        {"closed_meanwhile", [](TradeController& t) { t.Close(); }, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TradeForm s;
        // The 500 is the most that may be typed; the request must carry the 30 entered and not
        // this limit.
        s.Game().OpenAmountBox(TradeController::kAmountAction, 500, ShopForm::kGold, 0);
        r.before(s.Trade());
        s.PressAmountOk("30");
        const std::vector<Frame> sent = s.Sent();
        // Must stop the test on a wrong count, as the lines below read the first frame.
        ASSERT_EQ(sent.size(), r.want.empty() ? 0u : 1u);
        if (!r.want.empty()) {
            EXPECT_EQ(sent[0].action, 7);
            EXPECT_EQ(sent[0].payload, r.want);
        }
    }
}

// The two sides react differently to the pointer. On the partner's side only the icons show a
// tooltip, on the own side the whole row lights up, icon and text alike. In both lists the third
// row is empty and must count as no row, which is -1 for the own side.
TEST(TradeController, OnlyThePartnersIconColumnShowsTooltipsAndOwnRowsLightUp) {
    TradeForm s;
    s.Offer(TradeController::kPartnerSide, 2);
    s.Offer(TradeController::kOwnSide, 2);
    TradeController& t = s.Trade();
    const struct {
        const char* name;
        int dx, dy;
        bool tooltip;
        int ownRow;
    } rows[] = {
        {"partner_icon", 40, 60, true, -1},
        {"partner_second_icon", 20, 60 + 37, true, -1},
        {"partner_text_column", 100, 60, false, -1},
        {"partner_row_without_item", 40, 60 + 74, false, -1},
        {"own_icon", 306, 60, false, 0},
        {"own_second_row", 400, 60 + 37, false, 1},
        {"own_below_its_items", 400, 60 + 74, false, -1},
    };
    // All rows use one window in turn, so each move must also undo what the one before it left,
    // such as the tooltip when the pointer goes on to the text column.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        t.MouseMove(s.X(r.dx), s.Y(r.dy));
        EXPECT_EQ(t.tooltip.IsVisible(), r.tooltip);
        EXPECT_EQ(t.hoveredOwnRow, r.ownRow);
    }
}

// Seven items on five rows give a highest top row of 2, and the thumb's travel of 152 makes 76
// pixels a row. A press on the arrow scrolls at once and, while held, again on the fifth tick. The
// two lists keep separate positions.
TEST(TradeController, EachListScrollsOnItsOwnBar) {
    TradeForm s;
    TradeController& t = s.Trade();
    s.Offer(TradeController::kPartnerSide, 7);
    s.Offer(TradeController::kOwnSide, 3);
    t.MouseDown(s.X(255), s.Y(235), 0);
    EXPECT_EQ(t.GetPartnerTopRow(), 1);
    EXPECT_EQ(t.GetPartnerScrollThumbOffset(), 76);
    s.Ticks(4);
    EXPECT_EQ(t.GetPartnerTopRow(), 1) << "the repeat waits";
    s.Ticks(1);
    EXPECT_EQ(t.GetPartnerTopRow(), 2);
    // The button is still held, so the repeat goes on but must not pass the last top row.
    s.Ticks(3);
    EXPECT_EQ(t.GetPartnerTopRow(), 2) << "at the end";
    t.MouseUp();
    t.MouseDown(s.X(521), s.Y(235), 0);
    EXPECT_EQ(t.GetOwnTopRow(), 0) << "three items do not scroll";
    t.MouseUp();

    // The thumb follows only inside its column and band.
    t.MouseDown(s.X(255), s.Y(58 + 152 + 5), 0);
    // The list is at its end, so the thumb starts 152 below the track's top at 58, and the press 5
    // pixels further down falls on it.
    ASSERT_EQ(t.partnerScroll.thumbDragging, 1);
    // Moves the pointer up by the full travel of 152, which brings the thumb and the list back to
    // the top.
    t.MouseMove(s.X(255), s.Y(58 + 5));
    EXPECT_EQ(t.GetPartnerScrollThumbOffset(), 0);
    EXPECT_EQ(t.GetPartnerTopRow(), 0);
    t.MouseMove(s.X(300), s.Y(58 + 152));
    EXPECT_EQ(t.GetPartnerScrollThumbOffset(), 0) << "out of the column";
    t.MouseMove(s.X(255), s.Y(240));
    EXPECT_EQ(t.GetPartnerScrollThumbOffset(), 0) << "below the band";
    t.MouseUp();
}

// The grab is 100, 20 inside the window and the pointer then moves by 500 both ways, more than the
// limits of 80 and 19 allow.
TEST(TradeController, AGrabbedWindowMovesWithinItsLimits) {
    TradeForm s;
    TradeController& t = s.Trade();
    t.MouseDown(s.X(100), s.Y(20), 0);
    t.MouseMove(s.X(100) + 500, s.Y(20) + 500);
    EXPECT_EQ(t.left, 80);
    EXPECT_EQ(t.top, 19);
    t.MouseUp();
    // Without the release this move would pull the window to the opposite side.
    t.MouseMove(0, 0);
    EXPECT_EQ(t.left, 80) << "released";
}

}  // namespace
