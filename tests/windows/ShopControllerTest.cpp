// The shop window: its lists, its menu and row presses with the boxes they
// open, the router's buttons and wheel, and the requests a purchase and a
// sale send.

#include "windows/ShopController.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "app/GameController.h"
#include "tests/support/ShopForm.h"
#include "windows/LawController.h"
#include "world/GfxController.h"

namespace {

using morvane::test::Frame;
using morvane::test::N2;
using morvane::test::N4;
using morvane::test::ShopForm;

// Each list holds one entry an item. Kind 1 goes to the buy list and kind 2 to the sell list, so
// the same sword may stand in both, each with its own price. A repeat adds to the limit, here 2 +
// 3 = 5, but leaves the price of 40 alone; a repeated recipe is dropped whole, so the ring still
// needs gold and not the potion.
TEST(ShopController, ListsMergeRepeatedItemsAndKeepTheFirstRecipe) {
    ShopForm s;
    ShopController& shop = s.Shop();
    shop.Open("Smith", ShopForm::kDialog);
    shop.AddTradeItem(1, ShopForm::kSword, ShopForm::kSword, 40, 2);
    shop.AddTradeItem(1, ShopForm::kSword, ShopForm::kSword, 99, 3);
    shop.AddTradeItem(2, ShopForm::kSword, ShopForm::kSword, 20, 1);
    shop.AddCraftItem(ShopForm::kRing, ShopForm::kGold, 5, 0, 0, 0, 0, 0, 0);
    shop.AddCraftItem(ShopForm::kRing, ShopForm::kPotion, 1, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(shop.buyList.size(), 1u);
    EXPECT_EQ(shop.buyList[0].price, 40) << "the first price stays";
    EXPECT_EQ(shop.buyList[0].amount, 5) << "the limits add up";
    // The entry already stands at 5, so a plain addition of the largest int would overflow, which
    // is undefined for a signed type.
    shop.AddTradeItem(1, ShopForm::kSword, ShopForm::kSword, 40, std::numeric_limits<int>::max());
    EXPECT_EQ(shop.buyList[0].amount, std::numeric_limits<int>::max()) << "held at the most, not wrapped round";
    ASSERT_EQ(shop.sellList.size(), 1u);
    ASSERT_EQ(shop.craftList.size(), 1u);
    EXPECT_EQ(shop.craftList[0].ingredients[0], ShopForm::kGold);
    EXPECT_EQ(shop.CountSellableItems(), 0) << "no sword is carried";
    s.Panels().inventory->AddItemQuietly(ShopForm::kSword, 2);
    // Two swords are carried but the count is 1: it counts entries of the sell list that the
    // inventory holds, not pieces.
    EXPECT_EQ(shop.CountSellableItems(), 1);
}

// Page 0 is the menu, and its rows 0, 1 and 2 lead to pages 1, 2 and 3. A row with nothing to show
// leaves the page at 0. The buy and sell rows then explain themselves in a box, while the craft
// row stays silent.
TEST(ShopController, MenuRowsOpenTheirPagesOrSayWhyNot) {
    struct Row {
        const char* name;
        std::function<void(ShopForm&)> stock;
        int row;
        int wantPage;
        const char* wantTitle;  // the box shown, "" for none
    };
    auto sword = [](ShopForm& s) { s.Shop().AddTradeItem(1, ShopForm::kSword, 0, 40, 1); };
    auto sellSword = [](ShopForm& s) { s.Shop().AddTradeItem(2, ShopForm::kSword, 0, 20, 1); };
    const Row rows[] = {
        {"an empty buy list", [](ShopForm&) {}, 0, 0, "title 53"},
        {"a buy list", sword, 0, 1, ""},
        {"nothing the shop buys is carried", sellSword, 1, 0, "title 55"},
        {"a carried sword to sell",
         [&](ShopForm& s) {
             sellSword(s);
             s.Panels().inventory->AddItemQuietly(ShopForm::kSword, 2);
         },
         1, 2, ""},
        {"no recipes: the craft row does nothing", [](ShopForm&) {}, 2, 0, ""},
        {"a recipe", [](ShopForm& s) { s.Shop().AddCraftItem(ShopForm::kRing, 3, 1, 0, 0, 0, 0, 0, 0); }, 2, 3, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ShopForm s;
        s.Shop().Open("Smith", ShopForm::kDialog);
        // Stocked after the opening and before the press, since the press is the moment the lists
        // are judged.
        r.stock(s);
        s.PressRow(r.row);
        EXPECT_EQ(s.Shop().page, r.wantPage);
        // An empty title has the terminating zero as its first character, so this one test tells
        // the rows with a box from those without.
        EXPECT_EQ(s.Game().messageBoxOpen, *r.wantTitle != 0);
        if (*r.wantTitle != 0) {
            EXPECT_EQ(s.Game().messageTitle.str(), r.wantTitle);
        }
    }
}

// A press on an item of the buy page ends in one of four ways: a refusal box, a yes or no question
// for a limit of 1, an amount box for a larger limit, or nothing at all for a limit of 0. The
// refusals come first, so with a limit of 1 and a price of 501 the player sees the gold message
// and not the question.
TEST(ShopController, ABuyRowAsksByItsLimitAfterTheWeightAndGoldTests) {
    struct Row {
        const char* name;
        int limit, price, weight;
        const char* wantTitle;  // the message box, "" for none
        const char* wantText;
        int wantAmountMaximum;  // the amount box, 0 for none
    };
    const Row rows[] = {
        {"a limit of one asks at once", 1, 40, 20, "text 123", "text 141 1 sword text 143 40 gold ?", 0},
        {"a larger limit asks for the amount", 3, 40, 20, "", "", 3},
        {"a limit of 0 does nothing", 0, 40, 20, "", "", 0},
        {"too little gold", 1, 501, 20, "title 56", "body 56 gold", 0},
        {"a full pack", 1, 40, 100, "text 40", "text 109", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ShopForm s;
        s.Panels().status->weight = r.weight;
        // Starting from 0 makes the later check for 1 meaningful: the press itself must have set
        // it.
        s.Panels().inventory->ready = 0;  // as a lifted stack's amount box leaves it
        s.Shop().Open("Smith", ShopForm::kDialog);
        s.Shop().AddTradeItem(1, ShopForm::kSword, 0, r.price, r.limit);
        // The first press is on the menu and opens the buy page; the second, at the same place, is
        // on the first item of that page.
        s.PressRow(0);
        s.PressRow(0);
        EXPECT_EQ(s.Game().messageBoxOpen, *r.wantTitle != 0);
        EXPECT_EQ(s.Game().messageTitle.str(), r.wantTitle);
        EXPECT_EQ(s.Game().messageText.str(), r.wantText);
        EXPECT_EQ(s.Game().amountBoxOpen, r.wantAmountMaximum > 0);
        if (r.wantAmountMaximum > 0) {
            EXPECT_EQ(s.Game().amountMaximum, r.wantAmountMaximum);
            EXPECT_EQ(s.Panels().inventory->ready, 1) << "the inventory's layout counts as settled";
        }
        // The item is remembered even when the press was refused or did nothing, so selectedItem
        // alone is no sign that a purchase is under way.
        EXPECT_EQ(s.Shop().selectedItem, ShopForm::kSword);
        // A press on a row asks at most; the request waits for the yes.
        EXPECT_TRUE(s.Sent().empty());
    }
}

// Follows a deal through its whole chain: menu row, item row, amount box, question, request. The
// question shows the total, 2 swords at 40 making 80 and 3 at 20 making 60. Buying and selling
// share the payload layout and differ only in the action, 11 against 12.
TEST(ShopController, BuyingAndSellingSendTheAmountTypedAndTheDialog) {
    struct Row {
        const char* name;
        int kind;  // 1 buy, 2 sell
        const char* typed;
        const char* wantText;
        int wantAction;
    };
    const Row rows[] = {
        {"two swords bought", 1, "2", "text 141 2 sword text 143 80 gold ?", 11},
        {"three swords sold", 2, "3", "text 142 3 sword text 143 60 gold ?", 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ShopForm s;
        // The sale needs carried swords, as the sell page stays shut when the inventory holds
        // nothing the shop buys. The purchase row does not depend on them.
        s.Panels().inventory->AddItemQuietly(ShopForm::kSword, 4);
        s.Shop().Open("Smith", ShopForm::kDialog);
        s.Shop().AddTradeItem(r.kind, ShopForm::kSword, 0, r.kind == 1 ? 40 : 20, 5);
        // Kind 1 is bought through menu row 0 and kind 2 is sold through menu row 1.
        s.PressRow(r.kind - 1);
        s.PressRow(0);
        // A stop here, and not a mere failure, because typing into a box that never opened would
        // make the later checks misleading.
        ASSERT_EQ(s.Game().amountBoxOpen, 1);
        s.PressAmountOk(r.typed);
        ASSERT_EQ(s.Game().messageBoxOpen, 1);
        EXPECT_EQ(s.Game().messageText.str(), r.wantText);
        EXPECT_TRUE(s.Sent().empty()) << "nothing before the yes";
        s.PressYes();
        // Taken once into a local, since the form hands each sent frame over a single time and a
        // second call would come back without it.
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].family, 13);
        EXPECT_EQ(sent[0].action, r.wantAction);
        // Item, amount and dialog in that order. The price is not part of the request, and the
        // dialog is the one given to Open.
        EXPECT_EQ(sent[0].payload, N2(ShopForm::kSword) + N4(std::stoi(r.typed)) + N4(ShopForm::kDialog));
        EXPECT_EQ(s.Game().messageBoxOpen, 0);
    }
}

// One sword at 200 is within the 500 gold carried, but the three typed cost 600. The total is
// known only after the amount box, so the yes has to compare it with the gold before anything is
// sent.
TEST(ShopController, TheYesTestsTheGoldAgainForTheWholeAmount) {
    struct Row {
        const char* name;
        int price, limit;
        const char* typed;
    };
    const Row rows[] = {
        {"600 gold of the 500 carried", 200, 5, "3"},
        // 2^32 gold, which a 32-bit product would wrap to 0.
        {"a total past 32 bits", 65536, 100000, "65536"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ShopForm s;
        s.Shop().Open("Smith", ShopForm::kDialog);
        s.Shop().AddTradeItem(1, ShopForm::kSword, 0, r.price, r.limit);
        s.PressRow(0);
        s.PressRow(0);
        s.PressAmountOk(r.typed);
        s.PressYes();
        // The refusal must come in place of the request, not after it.
        EXPECT_TRUE(s.Sent().empty());
        EXPECT_EQ(s.Game().messageTitle.str(), "title 56") << "the refusal takes the question's place";
    }
}

TEST(ShopController, TheRoutersButtonsCloseAndGoBack) {
    ShopForm s;
    ShopController& shop = s.Shop();
    shop.Open("Smith", ShopForm::kDialog);
    // Seven items, ids 10 to 16, are two more than the five rows the page shows, so the list has
    // room to scroll.
    for (int id = 10; id < 17; ++id) shop.AddTradeItem(1, id, 0, 1, 1);
    s.PressRow(0);
    ASSERT_EQ(shop.page, 1);
    s.Mouse().HandleWheel(Mouser::kWheelDown);
    EXPECT_EQ(shop.GetTopRow(), 1) << "the wheel scrolls the open shop wherever the pointer is";
    // Going back is not closing: the rows shown and the scroll position are cleared, so the next
    // page starts at its top, while the window stays open.
    s.Press(shop.x + 60, shop.y + 260);  // back
    EXPECT_EQ(shop.page, 0);
    EXPECT_TRUE(shop.shown.empty());
    EXPECT_EQ(shop.GetTopRow(), 0);
    EXPECT_EQ(shop.open, 1);
    s.Press(shop.x + 150, shop.y + 260);  // the menu's close button spans 92..182
    EXPECT_EQ(shop.open, 0);
    // A closed shop holds no dialog, and -1 marks that.
    EXPECT_EQ(shop.dialogId, -1);
}

// The window is grabbed 5 pixels inside its corner, so a pointer at 500, 400 would put it at 495,
// 395. It is held at 346, 19 instead, and Open must take up that place again and not return to a
// starting one.
TEST(ShopController, ADraggedWindowReopensWhereItWasLeft) {
    ShopForm s;
    ShopController& shop = s.Shop();
    shop.Open("Smith", ShopForm::kDialog);
    s.Mouse().SetPosition(shop.x + 5, shop.y + 5);
    s.Mouse().HandleMouseDown(shop.x + 5, shop.y + 5, Mouser::kLeftButton);
    shop.MouseMove(500, 400);
    s.Mouse().HandleMouseUp();
    EXPECT_EQ(shop.x, 346);
    EXPECT_EQ(shop.y, 19);
    shop.Close();
    shop.Open("Smith", ShopForm::kDialog);
    EXPECT_EQ(shop.x, 346);
    EXPECT_EQ(shop.y, 19);
}

// Five rows fit, so six items allow a top row of 1 at most. At that end the thumb has its full
// travel, 152. Once one item is gone, five remain, the highest top row becomes 0 and the old value
// of 1 would leave an empty row at the bottom.
TEST(ShopController, TheSellListFollowsTheInventoryAndShrinksItsTopRow) {
    ShopForm s;
    ShopController& shop = s.Shop();
    shop.Open("Smith", ShopForm::kDialog);
    for (int id = 10; id < 16; ++id) {
        shop.AddTradeItem(2, id, 0, 1, 1);
        // Each item has to be both bought by the shop and carried, or the sell page would not list
        // it.
        s.Panels().inventory->AddItemQuietly(id, 1);
    }
    s.PressRow(1);
    ASSERT_EQ(shop.page, 2);
    shop.ScrollDown();
    ASSERT_EQ(shop.GetTopRow(), 1);
    EXPECT_EQ(shop.GetScrollThumbOffset(), 152);
    // An amount of 0 takes the item out of the inventory. The shown list does not change by this
    // alone; the refresh below makes the shop look again.
    s.Panels().inventory->SetItemAmount(15, 0);
    shop.RefreshSellList();
    EXPECT_EQ(shop.ShownCount(), 5);
    EXPECT_EQ(shop.GetTopRow(), 0);
    EXPECT_EQ(shop.GetScrollThumbOffset(), 0);
}

}  // namespace

namespace {

// Both rounds do the same apart from one flag. The law office is never really opened; its flag
// alone decides whether closing the shop may free the pictures.
TEST(ShopController, TheSharedBackgroundIsFreedOnlyByTheLastWindowUsingIt) {
    for (const bool lawOpen : {true, false}) {
        SCOPED_TRACE(lawOpen ? "the law office stays open" : "nothing else is open");
        ShopForm s;
        s.form.With<GfxController>();
        s.Shop().Open("Smith", ShopForm::kDialog);
        // Without this the second round could pass on pictures that were never loaded.
        ASSERT_NE(s.form->GfxController->shopGraphics, nullptr);
        s.Flow().law->open = lawOpen ? 1 : 0;
        s.Shop().Close();
        EXPECT_EQ(s.form->GfxController->shopGraphics != nullptr, lawOpen);
    }
}

}  // namespace
