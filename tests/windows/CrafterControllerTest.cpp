// The crafting window: the layout by ingredient count, what can be crafted,
// its presses through the router with the request the yes sends, its hovers,
// drag and blink, and the slot texts.

#include "windows/CrafterController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "tests/support/ShopForm.h"
#include "world/GfxController.h"

namespace {

using morvane::test::Frame;
using morvane::test::N2;
using morvane::test::N4;
using morvane::test::ShopForm;

struct Need {
    int id, amount;
};

// The crafting window opened from the shop's craft page on a ring made of
// the given parts; the player holds 500 gold.
struct CraftForm : ShopForm {
    // Reaches the window the way a player does, through the shop's menu and craft page. The recipe
    // has to be added before the rows are pressed, or there would be nothing to open.
    explicit CraftForm(const std::vector<Need>& needs) {
        Shop().Open("Smith", kDialog);
        // AddCraftItem takes exactly four id and amount pairs; places without a part stay 0, and
        // parts past the fourth are ignored.
        int ids[4] = {}, amounts[4] = {};
        for (std::size_t k = 0; k < needs.size() && k < 4; ++k) {
            ids[k] = needs[k].id;
            amounts[k] = needs[k].amount;
        }
        Shop().AddCraftItem(kRing, ids[0], amounts[0], ids[1], amounts[1], ids[2], amounts[2], ids[3], amounts[3]);
        PressRow(2);  // the menu's craft row
        PressRow(0);  // the recipe
    }
    CrafterController& Crafter() { return *Flow().crafter; }
    // A press at an offset from the crafting window's corner.
    void PressAt(int dx, int dy) { Press(Crafter().x + dx, Crafter().y + dy); }
};

TEST(CrafterController, LaysOutBySlotCountAndCountsWhatCanBeMade) {
    struct Row {
        const char* name;
        std::vector<Need> needs;
        std::vector<Need> carried;  // besides the 500 gold
        std::vector<int> xs, ys;
        int homeY;
        bool craftable;
        int count;
    };
    // The count is the smallest of held / needed over the parts, capped at 99. One part: 500 / 5 =
    // 100, shown as 99. Three parts: 500 / 100 = 5 gold, 9 potions and 3 swords give 3. With three
    // or four parts the window is taller and opens at 30 instead of 60.
    const Row rows[] = {
        {"one ingredient", {{ShopForm::kGold, 5}}, {}, {30, 183}, {60, 60}, 60, true, 99},
        {"two, one short",
         {{ShopForm::kGold, 100}, {ShopForm::kPotion, 2}},
         {{ShopForm::kPotion, 1}},
         {18, 106, 195},
         {60, 60, 60},
         60,
         false,
         0},
        {"three, the swords limit the count",
         {{ShopForm::kGold, 100}, {ShopForm::kPotion, 1}, {ShopForm::kSword, 1}},
         {{ShopForm::kPotion, 9}, {ShopForm::kSword, 3}},
         {60, 18, 106, 195},
         {60, 135, 135, 135},
         30,
         true,
         3},
        {"four, no sword",
         {{ShopForm::kGold, 5}, {ShopForm::kPotion, 1}, {ShopForm::kSword, 1}, {ShopForm::kGold, 1}},
         {{ShopForm::kPotion, 4}},
         {18, 106, 18, 106, 195},
         {60, 60, 135, 135, 99},
         30,
         false,
         0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CraftForm s(r.needs);
        for (const Need& n : r.carried) s.Panels().inventory->AddItemQuietly(n.id, n.amount);
        CrafterController& c = s.Crafter();
        // The window was already open when the items were added quietly, so the layout is run
        // again to count them.
        c.Layout();
        std::vector<int> xs, ys;
        // Slots come in the order of the parts, with the result last; that is why each row's xs
        // and ys hold one more entry than its needs.
        for (const CraftIngredient& slot : c.slots) {
            xs.push_back(slot.x);
            ys.push_back(slot.y);
        }
        EXPECT_EQ(xs, r.xs);
        EXPECT_EQ(ys, r.ys);
        EXPECT_EQ(c.slots.back().isResult, 1);
        EXPECT_EQ(c.slots.back().itemId, ShopForm::kRing);
        EXPECT_EQ(c.x, 170);
        EXPECT_EQ(c.y, r.homeY);
        EXPECT_EQ(c.craftable != 0, r.craftable);
        EXPECT_EQ(c.craftableCount, r.count);
    }
}

TEST(CrafterController, PressesCloseAskAndTheYesSendsTheCraft) {
    struct Row {
        const char* name;
        int potions;  // 2 make the recipe craftable
        int dx, dy;   // from the window's corner
        bool wantOpen, wantAsk;
    };
    // One gold and two potions make a ring; short window, buttons at 146.
    const Row rows[] = {
        {"Craft", 2, 190, 160, true, true},
        {"the result slot", 2, 195 + 10, 60 + 10, true, true},
        {"Close beside Craft", 2, 60, 150, false, false},
        {"Close alone's place, craftable, is Close beside Craft", 2, 120, 150, false, false},
        {"Close alone", 0, 150, 150, false, false},
        {"Craft's place when nothing can be made", 0, 200, 150, true, false},
        {"the result slot when nothing can be made", 0, 205, 70, true, false},
        {"the window's body only starts a drag", 2, 10, 10, true, false},
    };
    // The buttons depend on the craftable state. With 2 potions Close and Craft stand side by
    // side; with 0 Close stands alone, Craft's place is dead and the result slot does nothing.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CraftForm s({{ShopForm::kGold, 1}, {ShopForm::kPotion, 2}});
        s.Panels().inventory->AddItemQuietly(ShopForm::kPotion, r.potions);
        s.Crafter().Layout();
        s.Sent();
        s.PressAt(r.dx, r.dy);
        EXPECT_EQ(s.Crafter().open != 0, r.wantOpen);
        EXPECT_EQ(s.Game().messageBoxOpen != 0, r.wantAsk);
        // Pressing Craft or the result slot only asks; the request goes out with the yes.
        EXPECT_TRUE(s.Sent().empty()) << "nothing before the yes";
        if (!r.wantAsk) continue;
        EXPECT_EQ(s.Game().messageTitle.str(), "Confirm craft");
        EXPECT_EQ(s.Game().messageText.str(), "Do you want to exchange all ingredient to craft Ring?");
        s.PressYes();
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].family, 13);
        EXPECT_EQ(sent[0].action, 6);
        // The request holds the item to make and the shop's dialog, but none of the ingredients.
        EXPECT_EQ(sent[0].payload, N2(ShopForm::kRing) + N4(ShopForm::kDialog));
        EXPECT_EQ(s.Game().messageBoxOpen, 0);
    }
}

TEST(CrafterController, ADragIsHeldInTheViewAndACraftReplyPutsTheWindowBack) {
    CraftForm s({{ShopForm::kGold, 1}});
    CrafterController& c = s.Crafter();
    s.Mouse().SetPosition(c.x + 5, c.y + 5);
    s.Mouse().HandleMouseDown(c.x + 5, c.y + 5, Mouser::kLeftButton);
    ASSERT_EQ(c.dragged, 1);
    // The grab was 5 pixels inside the corner, so this asks for 895, 895 and is held at 338, 119;
    // the move to -50, -50 is held at 10, 8.
    c.MouseMove(900, 900);
    EXPECT_EQ(c.x, 338);
    EXPECT_EQ(c.y, 119);
    c.MouseMove(-50, -50);
    EXPECT_EQ(c.x, 10);
    EXPECT_EQ(c.y, 8);
    s.Mouse().HandleMouseUp();
    EXPECT_EQ(c.dragged, 0);
    // Layout also puts the window back to its home place, 170, 60 for a single ingredient, and so
    // undoes a drag.
    c.Layout();
    EXPECT_EQ(c.x, 170);
    EXPECT_EQ(c.y, 60);
}

TEST(CrafterController, HoverShowsTheSlotsTooltipAndTheButtonsFollowTheCraftableState) {
    CraftForm s({{ShopForm::kGold, 7}});
    CrafterController& c = s.Crafter();
    // The only ingredient slot starts at 30, 60; 5 more each way is safely inside it.
    c.MouseMove(c.x + 30 + 5, c.y + 60 + 5);
    EXPECT_EQ(c.slots[0].hovered, 1);
    EXPECT_EQ(c.anySlotHovered, 1);
    EXPECT_TRUE(c.tooltip.IsVisible());
    // The tooltip shows the 7 the recipe needs, not the 500 gold held.
    EXPECT_EQ(c.tooltip.shownAmount, 7);
    c.MouseMove(c.x + 150, c.y + 20);
    EXPECT_EQ(c.anySlotHovered, 0);
    EXPECT_FALSE(c.tooltip.IsVisible());
    // The same point belongs to Close when nothing can be made, so this also checks that Close
    // does not light along with Craft.
    c.MouseMove(c.x + 150, c.y + 150);  // craftable: Craft's band
    EXPECT_EQ(c.craftHover, 1);
    EXPECT_EQ(c.closeHover, 0);
    c.Close();
    EXPECT_EQ(c.dialogId, -1);
    EXPECT_EQ(s.Shop().open, 1) << "the shop stays behind";
}

TEST(CrafterController, BlinksOnATwentyOneStepCycle) {
    CraftForm s({{ShopForm::kGold, 1}});
    // Opening the window may already have asked for a redraw; clearing the flag here and after
    // each step ties each one to its own Update.
    s.form->viewportRedraw = 0;
    std::vector<int> redraws;
    for (int step = 1; step <= 42; ++step) {
        s.Crafter().Update();
        if (s.form->viewportRedraw != 0) redraws.push_back(step);
        s.form->viewportRedraw = 0;
    }
    // Two redraws fall in each cycle, at steps 1 and 10, and again 21 later at 22 and 31. After 42
    // steps, two full cycles, the counter is back at 0.
    EXPECT_EQ(redraws, (std::vector<int>{1, 10, 22, 31}));
    EXPECT_EQ(s.Crafter().blink, 0);
}

TEST(CrafterController, SlotTextsShortenWideAmountsAndCapTheCount) {
    // Every character 8 pixels wide.
    const CrafterController::TextWidth width = [](const System::AnsiString& s) { return 8 * s.Length(); };
    struct Row {
        const char* name;
        bool result;
        int held, needed, craftable, count;
        const char* want;
    };
    // \"1234567/5\" is 9 characters, 72 pixels, so the held part shrinks to \"5+\". \"5000/5000\"
    // is just as wide but stays, because held does not exceed needed. For the result, 98 is
    // written out and 99, the cap, gets a plus.
    const Row rows[] = {
        {"held below needed", false, 3, 5, 0, 0, "3/5"},
        {"held above needed, narrow", false, 12, 5, 1, 2, "12/5"},
        {"held above needed, 71 pixels or more", false, 1234567, 5, 1, 99, "5+/5"},
        {"held equal and wide stays", false, 5000, 5000, 1, 1, "5000/5000"},
        {"ninety-eight crafts", true, 0, 1, 1, 98, "1x (98)"},
        {"ninety-nine crafts or more", true, 0, 1, 1, 99, "1x (99+)"},
        {"nothing to craft", true, 0, 1, 0, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // No form is needed: the text comes from these two fields, the slot and the width function
        // passed in.
        CrafterController c;
        c.craftable = static_cast<unsigned char>(r.craftable);
        c.craftableCount = r.count;
        CraftIngredient slot;
        slot.isResult = r.result ? 1 : 0;
        slot.held = r.held;
        slot.needed = r.needed;
        EXPECT_EQ(c.SlotText(slot, width).str(), r.want);
    }
}

}  // namespace
