// The trade's packets: the request box, the window's sides, the offers
// rebuilt with both agreements withdrawn, the warning about a shrinking
// partner offer, the agreements, the exchange and the end of a trade.

#include "dispatch/TradeReplies.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/Config.h"
#include "dispatch/PacketProcessor.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "tests/support/ShopForm.h"
#include "windows/ChestController.h"
#include "windows/TradeController.h"

namespace {

using morvane::test::FF;
using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;
using morvane::test::ShopForm;
using Offered = TradeReplies::Offered;

constexpr int kOwn = ShopForm::kOwn;
constexpr int kPartner = 40;

// One offered stack on the wire: two bytes of item id and four of amount, six in all. The rows
// with short tokens below cut or extend exactly this length.
std::string Record(unsigned item, unsigned amount) { return N2(item) + N4(amount); }

struct TradeForm : ShopForm {
    // Takes the family first, the order of the "32/5" in the drop message, while DispatchPacket
    // takes the action first. Both are plain ints, so a swap would still compile and send a
    // different packet.
    void Send(int family, int action, const std::string& payload) {
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
    TradeController& Trade() { return *Flow().trade; }
    // The names go out in lower case and the window is expected to show them as "Me" and "Bob".
    // Most tests call this first, because a packet such as 32/5 changes nothing while no trade is
    // open.
    void OpenTrade() { Send(32, 13, N2(kOwn) + "me" + FF + N2(kPartner) + "bob"); }
    // An offers update with the own token first.
    void Offers(const std::string& own, const std::string& partner, int action = 3) {
        // Each token is a two-byte trader id followed directly by that side's records, and FF
        // parts the two. Action 3 is the plain update, 17 the announced one, which raises a box of
        // its own.
        Send(32, action, N2(kOwn) + own + FF + N2(kPartner) + partner);
    }
    // Cuts the controller's items down to id and amount, so a whole side compares with a row's
    // literal list, order included.
    std::vector<Offered> List(const std::vector<InventoryItem>& items) {
        std::vector<Offered> out;
        for (const InventoryItem& i : items) out.push_back({i.itemId, i.amount});
        return out;
    }
    // An empty string stands for "no box open", so one comparison checks both whether a box is up
    // and which one. A title left over from a closed box does not count.
    std::string BoxTitle() { return Game().messageBoxOpen ? Game().messageTitle.str() : ""; }
    std::string Dialog(int n, bool body) { return form->StringContainer->GetDialogText(n, body).str(); }
    Edits& Boxes() { return *form->Edits; }
};

// Which token is the own side is settled by its id and not by its place. When neither id is the
// own one, the second token is taken: ids 40 and 41 give partner 40 and own 41.
TEST(TradeReplies, TheWindowOpensWithTheSideTheOwnIdNames) {
    const struct {
        const char* name;
        std::string payload;
        std::string own, partner;
        int ownId, partnerId;
    } rows[] = {
        {"own_first", N2(kOwn) + "me" + FF + N2(kPartner) + "bob", "Me", "Bob", kOwn, kPartner},
        {"own_second", N2(kPartner) + "bob" + FF + N2(kOwn) + "me", "Me", "Bob", kOwn, kPartner},
        {"neither_takes_the_second_as_own", N2(kPartner) + "bob" + FF + N2(41) + "cy", "Cy", "Bob", 41, kPartner},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TradeForm s;
        // An agreement left from before, so that the check for 0 below proves that opening a
        // window resets it.
        s.Trade().ownAgreed = 1;
        s.Send(32, 13, r.payload);
        const TradeController& t = s.Trade();
        EXPECT_EQ(t.open, 1);
        EXPECT_EQ(t.ownName.str(), r.own);
        EXPECT_EQ(t.partnerName.str(), r.partner);
        EXPECT_EQ(t.ownId, r.ownId);
        EXPECT_EQ(t.partnerId, r.partnerId);
        // Text 106 is the "not agreed" state; the agreement test further down expects the same
        // text when the partner withdraws.
        EXPECT_EQ(t.ownStateText.str(), s.Text(106));
        EXPECT_EQ(t.partnerStateText.str(), s.Text(106));
        EXPECT_EQ(t.ownAgreed, 0);
        EXPECT_EQ(t.changeWarningArmed, 1);
        EXPECT_TRUE(s.StatusHas(99, " " + r.partner + " " + s.Text(116))) << s.Status();
    }
}

// An update replaces both lists whole. Text, flags and accept delay are reset in every row, even
// where the new offers are empty or too short to hold a record.
TEST(TradeReplies, OffersAreRebuiltAndEveryChangeWithdrawsBothAgreements) {
    const struct {
        const char* name;
        int action;
        bool ownAgreed;
        std::string own, partner;
        std::vector<Offered> wantOwn, wantPartner;
        bool box;
    } rows[] = {
        {"plain_change", 3, false, Record(2, 1), Record(1, 500), {{2, 1}}, {{1, 500}}, false},
        {"announced_change_is_boxed", 17, false, Record(2, 1), "", {{2, 1}}, {}, true},
        {"own_agreement_undone_is_boxed", 3, true, "", Record(3, 2), {}, {{3, 2}}, true},
        {"a_seven_byte_token_holds_no_record", 3, false, Record(2, 1).substr(0, 5), "", {}, {}, false},
        {"a_tail_short_of_a_record_is_ignored", 3, false, Record(2, 1) + "12345", "", {{2, 1}}, {}, false},
        {"records_keep_their_order", 3, false, Record(3, 1) + Record(2, 7), "", {{3, 1}, {2, 7}}, {}, false},
        // Mended: four bytes can say more than an int holds.
        {"a_huge_amount_is_held_at_the_top", 3, false, "", Record(1, 4000000000u), {}, {{1, INT_MAX}}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TradeForm s;
        s.OpenTrade();
        // Item 4 appears in no row's expected list, so an update that appended to the old offer
        // instead of rebuilding it would fail here.
        s.Trade().AddItem(TradeController::kOwnSide, 4, 1);
        // Only the own agreement matters for the box on a plain update. The partner's is set to 1
        // in every row, and "plain_change" still expects no box.
        s.Trade().ownAgreed = r.ownAgreed;
        s.Trade().partnerAgreed = 1;
        // Opening the window has already written text 106, so both texts are overwritten to prove
        // that the update writes them again.
        s.Trade().ownStateText = "x";
        s.Trade().partnerStateText = "x";
        s.Offers(r.own, r.partner, r.action);
        const TradeController& t = s.Trade();
        // Worked through for the short tail: six bytes give item 2, amount 1, and the five bytes
        // of "12345" cannot fill another record, so the list ends with one entry.
        EXPECT_EQ(s.List(t.ownList), r.wantOwn);
        EXPECT_EQ(s.List(t.partnerList), r.wantPartner);
        EXPECT_EQ(t.ownAgreed, 0);
        EXPECT_FALSE(t.BothAgreed());
        EXPECT_EQ(t.ownStateText.str(), s.Text(106));
        EXPECT_EQ(t.partnerStateText.str(), s.Text(106));
        // The delay before accepting starts afresh with each change of the offers, so an accept
        // cannot follow directly on a changed list.
        EXPECT_EQ(t.acceptDelay, TradeController::kAcceptDelaySteps);
        EXPECT_EQ(s.BoxTitle(), r.box ? s.Dialog(49, false) : "");
        EXPECT_EQ(s.StatusHas(110), r.box);
    }
}

TEST(TradeReplies, AnUpdateWithoutBothTokensKeepsTheOffersButNotTheAgreements) {
    TradeForm s;
    s.OpenTrade();
    s.Offers(Record(2, 1), Record(1, 5));
    s.Trade().ownAgreed = 1;
    // No FF here, so there is no partner token. The readable own half, item 3, must not be applied
    // by itself, or the window would show one new side beside one old one.
    s.Send(32, 3, N2(kOwn) + Record(3, 1));
    EXPECT_EQ(s.List(s.Trade().ownList), (std::vector<Offered>{{2, 1}}));
    EXPECT_EQ(s.List(s.Trade().partnerList), (std::vector<Offered>{{1, 5}}));
    EXPECT_EQ(s.Trade().ownAgreed, 0);
    // The box appears on a plain action 3 because the own agreement was set just before and has
    // now been undone.
    EXPECT_EQ(s.BoxTitle(), s.Dialog(49, false));
}

// Shortenings are counted over the life of the window: 3 records to 2 is the first, 2 to 3 does
// not count, and 3 to 1 is the second and raises the warning.
TEST(TradeReplies, TheSecondShorteningOfThePartnersOfferWarnsOnce) {
    TradeForm s;
    s.OpenTrade();
    const std::string three = Record(1, 5) + Record(2, 1) + Record(3, 1);
    s.Offers("", three);
    s.Offers("", Record(1, 5) + Record(2, 1));
    EXPECT_EQ(s.BoxTitle(), "") << "the first shortening passes";
    s.Offers("", Record(1, 5) + Record(2, 1) + Record(4, 1));
    EXPECT_EQ(s.BoxTitle(), "") << "growing counts nothing";
    s.Offers("", Record(1, 5));
    EXPECT_EQ(s.BoxTitle(), s.Dialog(64, false));
    EXPECT_EQ(s.Trade().changeWarningArmed, 0);
    // The box is closed by hand, since BoxTitle would otherwise go on reporting the old warning
    // and hide whether a new one came.
    s.Game().messageBoxOpen = 0;
    s.Offers("", three);
    // From three records to none is one more shortening, but the warning was disarmed when it was
    // shown and stays so for this trade.
    s.Offers("", "");
    EXPECT_EQ(s.BoxTitle(), "") << "shown once a trade";

    // The change box of an announced update stands in the warning's way; the
    // warning stays armed for the next.
    TradeForm t;
    t.OpenTrade();
    t.Offers("", three);
    t.Offers("", Record(1, 5) + Record(2, 1));
    // This is the second shortening, 2 records to 1, but action 17 opens its own box first. The
    // warning is put off and not used up.
    t.Offers("", Record(1, 5), 17);
    EXPECT_EQ(t.BoxTitle(), t.Dialog(49, false));
    EXPECT_EQ(t.Trade().changeWarningArmed, 1);
    t.Game().messageBoxOpen = 0;
    t.Offers("", "");
    EXPECT_EQ(t.BoxTitle(), t.Dialog(64, false));
}

TEST(TradeReplies, AgreementsChangeTheTraderTheyName) {
    const struct {
        const char* name;
        int id, state;
        const char* wantPartnerText;  // "" keeps it
        const char* wantOwnText;
        bool wantPartnerAgreed, wantOwnAgreed;
        int wantStatus;  // 0: none
    } rows[] = {
        {"partner_agrees", kPartner, 1, "text 105", "", true, false, 100},
        {"partner_withdraws", kPartner, 0, "text 106", "", false, false, 102},
        {"another_state_only_redraws", kPartner, 2, "", "", false, false, 0},
        {"no_trader_of_this_trade", 41, 1, "", "", false, false, 0},
        // Mended: the own id's agreement is shown on the own side.
        {"own_agreement_shown_as_own", kOwn, 1, "", "text 105", false, true, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TradeForm s;
        s.OpenTrade();
        // Opening the trade writes a status line itself. It is emptied so that a row with
        // wantStatus 0 can ask for no line at all.
        s.Panels().statusText = "";
        // Both texts start empty, so "" in a row means the packet left that side alone.
        s.Trade().ownStateText = "";
        s.Trade().partnerStateText = "";
        // The packet is a two-byte trader id and a one-byte state. State 1 agrees and 0 withdraws;
        // state 2 leaves text, flag and status as they were.
        s.Send(32, 5, N2(static_cast<unsigned>(r.id)) + N1(static_cast<unsigned>(r.state)));
        EXPECT_EQ(s.Trade().partnerStateText.str(), r.wantPartnerText);
        EXPECT_EQ(s.Trade().ownStateText.str(), r.wantOwnText);
        EXPECT_EQ(s.Trade().partnerAgreed != 0, r.wantPartnerAgreed);
        EXPECT_EQ(s.Trade().ownAgreed != 0, r.wantOwnAgreed);
        EXPECT_TRUE(r.wantStatus == 0 ? s.Status().empty() : s.StatusHas(r.wantStatus)) << s.Status();
    }
    TradeForm closed;
    closed.Send(32, 5, N2(kPartner) + N1(1));
    EXPECT_EQ(closed.Trade().partnerAgreed, 0) << "no window open";

    TradeForm own;
    own.OpenTrade();
    // Action 16 carries a state without an id, since it speaks of the own side. 1 sets the
    // agreement, and the 2 sent next takes it back.
    own.Send(32, 16, N1(1));
    EXPECT_EQ(own.Trade().ownAgreed, 1);
    own.Send(32, 16, N1(2));
    EXPECT_EQ(own.Trade().ownAgreed, 0);
}

// The own token lists what is given away and the partner's what is received: 500 gold goes, one
// sword comes. Swapping the tokens must not swap the direction, so the ids decide here too.
TEST(TradeReplies, TheDoneTradeMovesTheItemsAndClosesTheWindow) {
    const struct {
        const char* name;
        std::string payload;
    } rows[] = {
        {"own_token_first", N2(kOwn) + Record(1, 500) + FF + N2(kPartner) + Record(2, 1)},
        {"partner_token_first", N2(kPartner) + Record(2, 1) + FF + N2(kOwn) + Record(1, 500)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TradeForm s;
        s.OpenTrade();
        s.Send(32, 10, r.payload);
        InventoryController& inventory = *s.Panels().inventory;
        EXPECT_EQ(inventory.GetItemAmount(ShopForm::kGold), 0);
        EXPECT_EQ(inventory.GetItemAmount(ShopForm::kSword), 1);
        EXPECT_EQ(s.Panels().status->gold, 0) << "500 given";
        EXPECT_EQ(s.Panels().status->weight, 10) << "the sword's weight";
        EXPECT_EQ(inventory.ready, 1);
        EXPECT_EQ(s.Trade().open, 0);
        EXPECT_EQ(s.BoxTitle(), s.Dialog(42, false));
        EXPECT_EQ(s.Boxes().inputEnabled, 0);
    }
    TradeForm cut;
    cut.OpenTrade();
    // With one token the gold stays at 500 and the window stays open, yet both sides are still
    // shown as agreed. The checks below pin down that partial effect.
    cut.Send(32, 10, N2(kOwn) + Record(1, 500));
    EXPECT_EQ(cut.Trade().open, 1) << "without the second token nothing moves";
    EXPECT_EQ(cut.Panels().inventory->GetItemAmount(ShopForm::kGold), 500);
    EXPECT_EQ(cut.Trade().ownAgreed, 1);
    EXPECT_EQ(cut.Trade().partnerStateText.str(), cut.Text(105));
    EXPECT_EQ(cut.Panels().status->weight, 0) << "the weight is taken from the inventory all the same";
}

TEST(TradeReplies, ATradeEndsOnlyForItsTradersButADragIsCancelledAlways) {
    const struct {
        const char* name;
        int id;
        bool closes;
    } rows[] = {{"partner_left", kPartner, true}, {"own_left", kOwn, true}, {"someone_else", 41, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TradeForm s;
        s.OpenTrade();
        // A drag is under way in every row. It must end even for the stranger's id 41, which
        // leaves the window open and writes no status line.
        s.Panels().inventory->dragging = 1;
        s.Send(32, 14, N2(static_cast<unsigned>(r.id)));
        EXPECT_EQ(s.Trade().open, r.closes ? 0 : 1);
        EXPECT_EQ(s.StatusHas(104), r.closes);
        EXPECT_EQ(s.Panels().inventory->dragging, 0);
    }
}

TEST(TradeReplies, ARequestBoxAcceptsThePlayerItNames) {
    TradeForm s;
    s.Send(32, 1, N1(0) + N2(kPartner) + "bob");
    ASSERT_EQ(s.BoxTitle(), s.Dialog(41, false));
    EXPECT_EQ(s.Game().messageText.str(), "Bob " + s.Dialog(41, true));
    EXPECT_EQ(s.Boxes().inputEnabled, 0);
    // Mended: a request while the box is open is stored, but the box still
    // answers the player it shows.
    s.Send(32, 1, N1(0) + N2(41) + "cy");
    // Two ids are kept: the latest requester, now 41, and the one the open box belongs to. The Yes
    // below must answer with the second, 40, or the player would accept somebody the box never
    // named.
    EXPECT_EQ(s.Panels().GetTradeRequesterId(), 41);
    s.Sent();
    s.PressYes();
    const std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 32);
    EXPECT_EQ(sent[0].action, 2);
    EXPECT_EQ(sent[0].payload, N1(0) + N2(kPartner));

    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the form they
        // prepare is handed in.
        void (*before)(TradeForm&);
    } silent[] = {
        {"chest_open", [](TradeForm& f) { f.Flow().chest->open = 1; }},
        {"trade_open", [](TradeForm& f) { f.OpenTrade(); }},
        {"requests_refused", [](TradeForm& f) { f.form->Config->SetAcceptRequests(false); }},
    };
    for (const auto& r : silent) {
        SCOPED_TRACE(r.name);
        TradeForm f;
        r.before(f);
        f.Send(32, 1, N1(0) + N2(kPartner) + "bob");
        EXPECT_EQ(f.BoxTitle(), "");
        // A request that is turned away silently must not leave an id behind for a box that never
        // opened.
        EXPECT_EQ(f.Panels().GetTradeBoxRequesterId(), 0);
    }
}

TEST(TradeReplies, CutPacketsAreDroppedWithoutChangingTheWindow) {
    TradeForm s;
    s.OpenTrade();
    // Set to 1 so that a cut 32/5 whose missing state were read as 0 would show up as a withdrawn
    // agreement.
    s.Trade().partnerAgreed = 1;
    testing::internal::CaptureStderr();
    s.Send(32, 5, N2(kPartner));
    s.Send(32, 14, "");
    // An opening packet needs both tokens. With only one it is dropped whole, so the partner is
    // still "Bob" below; an offers update short of a token, by contrast, still withdraws the
    // agreements.
    s.Send(32, 13, N2(kOwn) + "me");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Morvane: dropped malformed packet 32/5"), std::string::npos) << err;
    EXPECT_EQ(s.Trade().partnerAgreed, 1);
    EXPECT_EQ(s.Trade().open, 1);
    EXPECT_EQ(s.Trade().partnerName.str(), "Bob");
}

}  // namespace
