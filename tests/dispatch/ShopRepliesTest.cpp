// The shop's packets: the window and its lists from the open reply, and the
// answers to buying and selling with what they change and tell.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "dispatch/PacketProcessor.h"
#include "interface/ChatController.h"
#include "tests/support/ShopForm.h"

namespace {

using morvane::test::FF;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;
using morvane::test::ShopForm;

// Sends shop packets of family 13 to the dispatcher and checks the shop window, the inventory, the
// status panel and the chat line. The static builders make fixed-width records, so a test can add
// a stray byte or cut one off and know which record breaks. A fresh form has 500 gold and a weight
// of 20, the figures that stand for "unchanged". Amounts and gold in the answers are new totals
// and not differences.
struct Replies : ShopForm {
    // Callers give the family first, but DispatchPacket wants the action first, so the two change
    // places here.
    void Send(int family, int action, const std::string& payload) {
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
    static std::string Trade(int id, int buy, int sell, int limit) { return N2(id) + N3(buy) + N3(sell) + N1(limit); }
    // One ingredient is set, and 3 groups of 3 bytes fill the rest, 14 bytes in all. The long form
    // has two-byte amounts and comes to 18.
    static std::string ShortRecipe(int id, int ingredient, int amount) {
        return N2(id) + N2(ingredient) + N1(amount) + std::string(3 * 3, '\x01');
    }
    static std::string LongRecipe(int id, int ingredient, int amount) {
        return N2(id) + N2(ingredient) + N2(amount) + std::string(3 * 4, '\x01');
    }
    // Gives an empty string when no line was added, so a test can check for silence without
    // touching an empty list.
    std::string LastChat() {
        const auto& added = Panels().chat->added;
        return added.empty() ? std::string() : added.back().text.str();
    }
};

TEST(ShopReplies, TheOpenReplyFillsTheListsInTheOrderItGives) {
    struct Row {
        const char* name;
        std::string recipes;  // texts 3 to 5; the order's bytes are raw values
        std::vector<int> wantResults;
    };
    // After its first byte the order names a list for each recipe: 1 takes the next short one, 2
    // the next long one. So 1, 2, 1 gives 10, 12, 11. The rejected order has only two entries for
    // three recipes.
    const std::string shortOnes = Replies::ShortRecipe(10, 3, 2) + Replies::ShortRecipe(11, 3, 1);
    const std::string longOnes = N1(1) + Replies::LongRecipe(12, 3, 300);
    const Row rows[] = {
        {"without an order, the short recipes first", shortOnes + FF + longOnes + FF, {10, 11, 12}},
        {"the order interleaves them", shortOnes + FF + longOnes + FF + "\x02\x01\x02\x01", {10, 12, 11}},
        {"an order of the wrong count is not used", shortOnes + FF + longOnes + FF + "\x02\x02\x01", {10, 11, 12}},
        {"a long text of a wrong length is left out", shortOnes + FF + longOnes + "x" + FF, {10, 11}},
        {"no recipes", FF + FF, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Replies s;
        // A trade is 9 bytes, so the 3 bytes of "cut" are ignored. The sword comes twice with
        // limits 2 and 3, which makes one row of 5. The potion and the second sword have a sell
        // price of 0, so the sell list keeps just the first sword.
        const std::string trades = Replies::Trade(ShopForm::kSword, 40, 20, 2) +
                                   Replies::Trade(ShopForm::kPotion, 5, 0, 9) +
                                   Replies::Trade(ShopForm::kSword, 41, 0, 3) + "cut";
        s.Send(13, 13, N2(ShopForm::kDialog) + "Smith" + FF + trades + FF + r.recipes);
        const ShopController& shop = s.Shop();
        EXPECT_EQ(shop.open, 1);
        EXPECT_EQ(shop.title.str(), "Smith");
        EXPECT_EQ(shop.dialogId, ShopForm::kDialog);
        ASSERT_EQ(shop.buyList.size(), 2u);
        EXPECT_EQ(shop.buyList[0].amount, 5) << "a repeated item adds its limit";
        EXPECT_EQ(shop.buyList[1].price, 5);
        ASSERT_EQ(shop.sellList.size(), 1u) << "a sell price of 0 is not bought";
        EXPECT_EQ(shop.sellList[0].price, 20);
        std::vector<int> results;
        for (const CraftItem& c : shop.craftList) results.push_back(c.resultId);
        EXPECT_EQ(results, r.wantResults);
    }
    // 300 does not fit in one byte, so this fails if a long recipe is read with the short layout.
    // The empty short text must not stop the long one from being read.
    Replies s;
    s.Send(13, 13, N2(ShopForm::kDialog) + "Smith" + FF + FF + FF + N1(1) + Replies::LongRecipe(12, 3, 300) + FF);
    ASSERT_EQ(s.Shop().craftList.size(), 1u);
    EXPECT_EQ(s.Shop().craftList[0].amounts[0], 300) << "two-byte amounts";
}

TEST(ShopReplies, AnswersSetGoldItemsAndWeightAndTellTheAmountTyped) {
    Replies s;
    s.Shop().Open("Smith", ShopForm::kDialog);
    s.Shop().selectedAmount = 5;  // typed, but the server granted 3
    // A purchase gives the gold left, the item and the amount held. The sale further down has the
    // same widths but swaps the ends: amount left, item, gold. Mixing them up would still parse.
    s.Send(13, 11, N4(380) + N2(ShopForm::kSword) + N4(3) + N1(50) + N1(120));
    EXPECT_EQ(s.Panels().inventory->GetItemAmount(ShopForm::kSword), 3);
    EXPECT_EQ(s.Panels().inventory->GetItemAmount(ShopForm::kGold), 380);
    EXPECT_EQ(s.Panels().status->gold, 380);
    EXPECT_EQ(s.Panels().status->weight, 50);
    EXPECT_EQ(s.Panels().status->maxWeight, 120);
    EXPECT_EQ(s.LastChat(), "text 145 5 sword") << "the line tells the order, the stack what came";
    EXPECT_TRUE(s.StatusHas(145, " 5 sword"));

    // The sale needs a row to remove, and page 2 has to be showing because ShownCount is checked
    // for it afterwards.
    s.Shop().AddTradeItem(2, ShopForm::kSword, 0, 20, 1);
    s.PressRow(1);
    ASSERT_EQ(s.Shop().page, 2);
    s.Shop().selectedAmount = 3;
    s.Send(13, 12, N4(0) + N2(ShopForm::kSword) + N4(440) + N1(20) + N1(120));
    EXPECT_EQ(s.Panels().inventory->GetItemAmount(ShopForm::kSword), 0);
    EXPECT_EQ(s.Panels().status->gold, 440);
    EXPECT_EQ(s.Shop().ShownCount(), 0) << "the sold-out row leaves the page";
    EXPECT_EQ(s.LastChat(), "text 144 3 sword");

    // Four-byte figures past the int range are held at its top, and crafted
    // gold does not carry the status panel's figure past it.
    s.Send(13, 11, N4(4000000000u) + N2(ShopForm::kSword) + N4(4000000000u) + N1(50) + N1(120));
    EXPECT_EQ(s.Panels().status->gold, INT_MAX);
    EXPECT_EQ(s.Panels().inventory->GetItemAmount(ShopForm::kSword), INT_MAX);
    s.Send(13, 6, N2(ShopForm::kGold) + N1(50) + N1(120));
    EXPECT_EQ(s.Panels().status->gold, INT_MAX);
}

TEST(ShopReplies, ACraftSetsTheWholeIngredientRecordsAndAddsTheItemMade) {
    struct Row {
        const char* name;
        int made;
        std::string records;  // after the item made, the weight and its maximum
        int swords, potions, inventoryGold, statusGold;
    };
    // A record is 6 bytes, an id and the amount left, so 5 bytes of the potion's record leave the
    // potions at 9.
    const std::string swords = N2(ShopForm::kSword) + N4(4), potions = N2(ShopForm::kPotion) + N4(6);
    const Row rows[] = {
        {"two whole records", ShopForm::kRing, swords + potions, 4, 6, 500, 500},
        {"a record cut short is not read", ShopForm::kRing, swords + potions.substr(0, 5), 4, 9, 500, 500},
        {"gold spent shows on the status panel", ShopForm::kRing, swords + N2(ShopForm::kGold) + N4(120), 4, 9, 120,
         120},
        {"gold made adds one to both", ShopForm::kGold, swords, 4, 9, 501, 501},
    };
    // Both stacks start at 9. Four swords afterwards means that the 4 replaced the amount; taking
    // it away would leave 5.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Replies s;
        s.Panels().inventory->AddItemQuietly(ShopForm::kSword, 9);
        s.Panels().inventory->AddItemQuietly(ShopForm::kPotion, 9);
        s.Send(13, 6, N2(r.made) + N1(35) + N1(110) + r.records);
        EXPECT_EQ(s.Panels().inventory->GetItemAmount(ShopForm::kSword), r.swords);
        EXPECT_EQ(s.Panels().inventory->GetItemAmount(ShopForm::kPotion), r.potions);
        EXPECT_EQ(s.Panels().inventory->GetItemAmount(ShopForm::kGold), r.inventoryGold);
        EXPECT_EQ(s.Panels().status->gold, r.statusGold);
        EXPECT_EQ(s.Panels().status->weight, 35);
        EXPECT_EQ(s.Panels().status->maxWeight, 110);
        // Made gold joins the 500 already held, so a count of 1 is right only for the other items.
        if (r.made != ShopForm::kGold) {
            EXPECT_EQ(s.Panels().inventory->GetItemAmount(r.made), 1);
        }
    }
}

TEST(ShopReplies, ACutAnswerChangesNothing) {
    for (const int action : {11, 12}) {
        SCOPED_TRACE(action);
        Replies s;
        // This is 11 of the 12 bytes: only the maximum weight is missing. The leading 0 would
        // empty the purse if the fields were applied as they are read, so the 500 shows that the
        // length is checked first.
        s.Send(13, action, N4(0) + N2(ShopForm::kSword) + N4(3) + N1(50));
        EXPECT_EQ(s.Panels().status->gold, 500);
        EXPECT_EQ(s.Panels().inventory->GetItemAmount(ShopForm::kGold), 500);
        EXPECT_EQ(s.Panels().status->weight, 20);
        EXPECT_EQ(s.LastChat(), "");
    }
}

}  // namespace
