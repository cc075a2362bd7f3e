// The dialog windows' texts: each window's text pass is drawn onto a cleared
// screen and compared, pixel for pixel, with the lines it should show drawn
// one by one in the program's own fonts. A line in the wrong place, with the
// wrong words or in the wrong colour shows as a difference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/FileThemes.h"
#include "fontgen/FontDir.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/ShopForm.h"
#include "windows/BankController.h"
#include "windows/ChestController.h"
#include "windows/DialogController.h"
#include "windows/GameGraphics.h"
#include "windows/QuestController.h"
#include "windows/TradeController.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

namespace {

using morvane::test::ShopForm;
using System::AnsiString;

// Differs from both text colours, so every glyph pixel stands out from it.
constexpr std::uint32_t kGround = 0x204060;
// Put into the form's theme by the fixture and used again for the expected lines, so both screens
// take their ink from the same values.
constexpr std::uint32_t kDialog = 0xF0F0F0, kLink = 0x40C0FF;
constexpr int kWidth = 640, kHeight = 480;

// One line as the window should show it: (x, y) from the window's corner;
// with `rightEdge` set, x is where the line ends.
struct Line {
    // Counted from the window's corner, so the lists below do not depend on where a window stands.
    int x, y;
    std::string text;
    // The defaults let a plain, left-aligned line be written as just its point and text.
    enum Ink { Plain, Darkened, Link } ink = Plain;
    bool rightEdge = false;
};

// Gives the shop fixture real fonts, theme colours and a surface to draw on. The same form draws
// the window and the expected lines, so font, surface and ground cannot differ between the two.
struct TextForm : ShopForm {
    TextForm() {
        // A static, so the font folder is read once for the whole test run however many forms are
        // made. The result is not looked at here; Check stops a case when the faces draw nothing.
        static const bool loaded = morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR) > 0;
        (void)loaded;
        form.WithSurfaces().With<FileThemes>().With<GfxController>();
        form->GfxController->CreateGameGraphics();
        form->FileThemes->DIALOG = kDialog;
        form->FileThemes->DIALOGLINK = kLink;
        // The form only borrows this object, which is a member here, so the destructor has to take
        // the pointer back.
        form->Fonts = &fonts;
        view = form->GfxController->gameGraphics;
    }
    ~TextForm() {
        form->GfxController->FreeGameGraphics();
        // The fonts member is destroyed before the base that holds the form, and the form would
        // otherwise keep a dangling pointer in between.
        form->Fonts = nullptr;
    }

    // The screen after `draw` ran on a cleared one within a text pass.
    std::vector<std::uint32_t> Frame(const std::function<void()>& draw) {
        // The fill wipes the previous frame, which lets one form produce several screens in turn.
        form.Offscreen().Buffer->Fill(0, 0, kWidth, kHeight, kGround);
        fonts.BeginOffscreen();
        draw();
        // The pass is closed before any pixel is read, so the copy is of the finished text.
        fonts.End();
        std::vector<std::uint32_t> pixels;
        pixels.reserve(kWidth * kHeight);
        // Row by row, so the pixel (x, y) lies at y * 640 + x, for example (10, 2) at 1290.
        // Difference counts on this order.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF);
        return pixels;
    }
    // Changes the face and size of the shared fonts as a side effect. Expected can call it in the
    // middle of a line because it uses the same two values itself.
    int Width(const std::string& text) {
        fonts.face = 1;
        fonts.size = 8;
        return fonts.TextWidth(text.c_str());
    }
    // Goes through Frame like the window's own pass, so the lines start from the same cleared
    // screen.
    std::vector<std::uint32_t> Expected(int wx, int wy, const std::vector<Line>& lines) {
        return Frame([&] {
            for (const Line& line : lines) {
                fonts.face = 1;
                fonts.size = 8;
                // Set anew for each line, and before the darkening, which works on the current
                // colour. Otherwise a darkened line would pass its shade on to the next.
                fonts.colour = line.ink == Line::Link ? kLink : kDialog;
                if (line.ink == Line::Darkened) fonts.DarkenColor();
                // Cleared for ordinary lines as well, or the lines after a link would be
                // underlined too.
                fonts.underline = line.ink == Line::Link ? 1 : 0;
                // A right-aligned line is moved left by its own width: with its edge at 240, a
                // text 30 pixels wide starts at 210.
                const int x = wx + line.x - (line.rightEdge ? Width(line.text) : 0);
                fonts.DrawString(static_cast<short>(x), static_cast<short>(wy + line.y), line.text.c_str());
            }
        });
    }
    // Where two screens differ, as the box around every differing pixel;
    // empty when they are alike.
    static std::string Difference(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& want) {
        // The box starts inside out, so the first differing pixel sets all four sides and right
        // stays at -1 if there is none. Differences at (22, 17) and (40, 25) give the box (22,
        // 17)-(40, 25).
        int left = kWidth, top = kHeight, right = -1, bottom = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (got[static_cast<std::size_t>(y * kWidth + x)] != want[static_cast<std::size_t>(y * kWidth + x)]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0) return "";
        std::ostringstream out;
        out << "the screens differ within (" << left << ", " << top << ")-(" << right << ", " << bottom << ")";
        return out.str();
    }

    ShopController& Shop() { return *Flow().shop; }
    TradeController& Trade() { return *Flow().trade; }

    ::Fonts fonts{1};
    GameGraphics* view = nullptr;
};

// One window in one state. Check runs the set-up first, then the draw, and only then asks for the
// corner, to which the lines are added.
struct Case {
    const char* name;
    std::function<void(TextForm&)> setUp;
    std::function<void(TextForm&)> draw;
    std::function<std::pair<int, int>(TextForm&)> corner;
    std::vector<Line> lines;
};

void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    // A new form for each case, so nothing set by one case carries over to the next.
    TextForm f;
    c.setUp(f);
    const auto got = f.Frame([&] { c.draw(f); });
    const auto [wx, wy] = c.corner(f);
    const auto want = f.Expected(wx, wy, c.lines);
    // Compares the expected screen with an empty one. If no face were loaded, both screens would
    // be blank and every case would pass. The ASSERT leaves only this function, so the caller goes
    // on with its next case.
    ASSERT_NE(TextForm::Difference(want, f.Frame([] {})), "") << "the faces draw nothing";
    // Works both ways: a line the window leaves out and a line it draws beyond the list both count
    // as differences.
    EXPECT_EQ(TextForm::Difference(got, want), "");
}

std::pair<int, int> ShopCorner(TextForm& f) { return {f.Shop().x, f.Shop().y}; }
void DrawShop(TextForm& f) { f.view->DrawShopText(); }

// A shop of a sword at 40, a ring for men at 30 and a potion priced past
// 2^31; it buys rings at 20 and potions, and crafts a ring from one gold.
void OpenShop(TextForm& f) {
    // The first argument of AddTradeItem picks the list: 1 for what the shop sells, 2 for what it
    // buys.
    ShopController& shop = f.Shop();
    shop.Open("Smith", ShopForm::kDialog);
    shop.AddTradeItem(1, ShopForm::kSword, 0, 40, 1);
    shop.AddTradeItem(1, ShopForm::kRing, 0, 30, 1);
    // The price is shown as an unsigned 32-bit number, so -1 reads as 4294967295 on the buy page.
    shop.AddTradeItem(1, ShopForm::kPotion, 0, -1, 1);
    shop.AddTradeItem(2, ShopForm::kRing, 0, 20, 1);
    shop.AddTradeItem(2, ShopForm::kPotion, 0, 5, 1);
    shop.AddCraftItem(ShopForm::kRing, ShopForm::kGold, 1, 0, 0, 0, 0, 0, 0);
    // Only rings are carried. The shop buys potions too, but the menu counts one sellable kind and
    // the sell page lists just the ring.
    f.Panels().inventory->AddItemQuietly(ShopForm::kRing, 2);
}

TEST(WindowText, TheShopsMenuAndPagesWithTheArmoursWearerOnThePriceLine) {
    const Case cases[] = {
        {"the menu counts wares, sellable kinds and recipes", OpenShop, DrawShop, ShopCorner,
         {{22, 17, "Smith"},
          {78, 54, "text 123"},
          {78, 68, "3 text 135"},
          {78, 91, "text 124"},
          {78, 105, "1 text 136"},
          {78, 128, "text 125"},
          {78, 142, "1 text 136"}}},
        {"the buy page",
         [](TextForm& f) {
             OpenShop(f);
             // The page is set directly instead of by a press, so the shown list has to be filled
             // by hand too. Rows are 37 apart, with names at 54, 91 and 128 and each price 14
             // below its name.
             f.Shop().page = ShopController::kBuyPage;
             f.Shop().shown = f.Shop().buyList;
         },
         DrawShop, ShopCorner,
         {{22, 17, "Smith"},
          {86, 54, "Sword"},
          {86, 68, "text 128: 40"},
          {86, 91, "Ring"},
          {86, 105, "text 128: 30  (text 129)"},
          {86, 128, "Potion"},
          {86, 142, "text 128: 4294967295"}}},
        {"the sell page names no wearer",
         [](TextForm& f) {
             OpenShop(f);
             f.Shop().page = ShopController::kSellPage;
             // Called after the page is set, it fills the list with those wares the shop buys that
             // are also in the inventory.
             f.Shop().RefreshSellList();
         },
         DrawShop, ShopCorner, {{22, 17, "Smith"}, {86, 54, "Ring"}, {86, 68, "text 128: 20"}}},
        {"the craft page, darkened under the tooltip",
         [](TextForm& f) {
             OpenShop(f);
             f.Shop().page = ShopController::kCraftPage;
             f.Shop().shown = {ShopItem{ShopForm::kRing, 1, 0}};
             // An open tooltip darkens the row's two lines but leaves the title in its plain
             // colour.
             f.Shop().tooltip.ShowItemCount(ShopForm::kRing, 1);
         },
         DrawShop, ShopCorner,
         {{22, 17, "Smith"},
          {86, 54, "Ring", Line::Darkened},
          {86, 68, "text 158: 1  (text 129)", Line::Darkened}}},
    };
    for (const Case& c : cases) Check(c);
}

std::pair<int, int> TradeCorner(TextForm& f) { return {f.Trade().left, f.Trade().top}; }
void DrawTrade(TextForm& f) { f.view->DrawTradeText(); }

// The number in brackets counts stacks, not pieces, and is left out for an empty side. Names are
// given in lower case and shown with a capital.
TEST(WindowText, TheTradeCountsOnlyANonEmptyOfferAndDarkensThePartnersRowsUnderTheTooltip) {
    const Case cases[] = {
        {"a ring offered, nothing given",
         [](TextForm& f) {
             f.Trade().Open("anna", "brannoc", 5, 6);
             // Side 1 is the partner's, drawn in the left column; side 2 is the player's own, on
             // the right.
             f.Trade().AddItem(1, ShopForm::kRing, 1);
         },
         DrawTrade, TradeCorner,
         {{20, 17, "Brannoc [1]"},
          {197, 17, "Text 106"},
          {287, 17, "Anna"},
          {464, 17, "Text 106"},
          {86, 53, "Ring"},
          {86, 68, "x 1  (text 129)"}}},
        {"six stacks given, scrolled by one",
         [](TextForm& f) {
             f.Trade().Open("anna", "brannoc", 5, 6);
             f.Trade().AddItem(1, ShopForm::kPotion, 3);
             // Six stacks of the same item stay separate, and their amounts 1 to 6 tell them
             // apart. Scrolled by one, the five rows show 2 to 6, while the title still counts all
             // six.
             for (int n = 1; n <= 6; ++n) f.Trade().AddItem(2, ShopForm::kSword, n);
             f.Trade().ownScroll.topRow = 1;
             // The tooltip belongs to an item on the partner's side, and only that column is
             // expected darker.
             f.Trade().tooltip.ShowItemCount(ShopForm::kPotion, 3);
         },
         DrawTrade, TradeCorner,
         {{20, 17, "Brannoc [1]"},
          {197, 17, "Text 106"},
          {287, 17, "Anna [6]"},
          {464, 17, "Text 106"},
          {86, 53, "Potion", Line::Darkened},
          {86, 68, "x 3", Line::Darkened},
          {352, 53, "Sword"},
          {352, 68, "x 2"},
          {352, 90, "Sword"},
          {352, 105, "x 3"},
          {352, 127, "Sword"},
          {352, 142, "x 4"},
          {352, 164, "Sword"},
          {352, 179, "x 5"},
          {352, 201, "Sword"},
          {352, 216, "x 6"}}},
    };
    for (const Case& c : cases) Check(c);
}

// Stacks are 37 apart from 30 down, so the fifth stands at 30 + 4 * 37 = 178. The sixth and
// seventh get no line, and a stray one would show as a difference.
TEST(WindowText, TheChestNamesItsFirstFiveStacksAndTheBankItsGoldRightAligned) {
    const auto chest = [](TextForm& f) -> ChestController& { return *f.Flow().chest; };
    const auto bank = [](TextForm& f) -> BankController& { return *f.Flow().bank; };
    // Returns a set-up for a given amount. The inner function copies what it needs, because it
    // runs after this call has ended.
    const auto bankWith = [bank](int gold) {
        return [bank, gold](TextForm& f) { bank(f).Open(9, gold, 0, ""); };
    };
    const std::vector<Line> bankRows = {
        {76, 60, "text 127"}, {76, 74, "text 139 gold text 140"}, {76, 97, "text 126"},
        {76, 111, "text 137 gold text 138"}, {76, 134, "text 432"}, {76, 148, "text 433"},
    };
    // The rows are the same for every bank, so only the amount is added to a copy of them. Its x
    // of 240 is where the text ends.
    const auto withGold = [&bankRows](const char* gold) {
        std::vector<Line> lines = bankRows;
        lines.push_back({240, 22, gold, Line::Plain, true});
        return lines;
    };
    const auto drawBank = [](TextForm& f) { f.view->DrawBankText(); };
    const auto bankCorner = [bank](TextForm& f) { return std::pair{bank(f).left, bank(f).top}; };
    const Case cases[] = {
        {"seven stacks in the chest",
         [chest](TextForm& f) {
             chest(f).Open(0, 4, 7);
             const int items[] = {ShopForm::kRing, ShopForm::kSword, ShopForm::kPotion, ShopForm::kSword,
                                  ShopForm::kPotion, ShopForm::kRing, ShopForm::kSword};
             // The amount equals the place in the chest, so a stack shown in the wrong row is
             // noticed even when the item is the same.
             for (int k = 0; k < 7; ++k) chest(f).AddItem(items[k], k + 1);
         },
         [](TextForm& f) { f.view->DrawChestText(); },
         [chest](TextForm& f) { return std::pair{chest(f).left, chest(f).top}; },
         {{76, 30, "Ring"},
          {76, 45, "x 1  (text 129)"},
          {76, 67, "Sword"},
          {76, 82, "x 2"},
          {76, 104, "Potion"},
          {76, 119, "x 3"},
          {76, 141, "Sword"},
          {76, 156, "x 4"},
          {76, 178, "Potion"},
          {76, 193, "x 5"}}},
        {"a bank keeping 7", bankWith(7), drawBank, bankCorner, withGold("7")},
        {"a bank keeping 1234567", bankWith(1234567), drawBank, bankCorner, withGold("1234567")},
    };
    for (const Case& c : cases) Check(c);
}

// Covers the two quest windows, whose text rows are 16 apart, in each of their modes.
TEST(WindowText, TheQuestDialogsLinesAndTheQuestListsProgressBesideTheCancelMark) {
    const auto dialog = [](TextForm& f) -> DialogController& { return *f.Flow().dialog; };
    const auto quests = [](TextForm& f) -> QuestController& { return *f.Flow().quest; };
    const auto drawDialog = [](TextForm& f) { f.view->DrawDialogText(); };
    const auto dialogCorner = [dialog](TextForm& f) { return std::pair{dialog(f).x, dialog(f).y}; };
    const auto drawQuests = [](TextForm& f) { f.view->DrawQuestText(); };
    const auto questCorner = [quests](TextForm& f) { return std::pair{quests(f).x, quests(f).y}; };
    // Used for nothing but measuring; the cases build their own forms.
    TextForm measure;
    // The figure has 53 pixels between the column's start at 372 and its right edge at 425. Only a
    // text wider than that starts further left when it is right-aligned, which is what sets the
    // two placements apart.
    const std::string wide = "64000 / 64000";
    // The fixture shows the cancel mark's pull only while the figure is too
    // wide for its column.
    ASSERT_LT(429 - 4 - measure.Width(wide), 372);
    const Case cases[] = {
        {"a dialog page scrolled by one",
         [dialog](TextForm& f) {
             dialog(f).Open("The lost ring");
             // With a name set, the title puts it before the quest's, joined by a dash.
             dialog(f).npcName = "Old Woman";
             // An empty line draws nothing but still takes its row, so "Yes" stands at 80 and not
             // at 64. The star marks a link and is not shown itself.
             for (const char* line : {"zero", "one", "", "*Yes", "four", "five", "six", "seven"})
                 dialog(f).textLines.Add(line);
             // Leaves out "zero" at the top. Six rows fit, from 48 to 128, so "seven" falls off
             // the end.
             dialog(f).scroll.topRow = 1;
         },
         drawDialog, dialogCorner,
         {{22, 17, "Old Woman - The lost ring"},
          {22, 48, "one"},
          {22, 80, "Yes", Line::Link},
          {22, 96, "four"},
          {22, 112, "five"},
          {22, 128, "six"}}},
        {"the dialog's quest list",
         [dialog](TextForm& f) {
             dialog(f).Open("The lost ring");
             // In this mode the title is a fixed text and the rows come from the quest list, not
             // from the page's lines.
             dialog(f).mode = DialogController::kQuestListMode;
             dialog(f).questList.Add("The lost ring");
             dialog(f).questList.Add("Wolves");
         },
         drawDialog, dialogCorner, {{22, 17, "text 411"}, {22, 48, "The lost ring"}, {22, 64, "Wolves"}}},
        {"quests with and without a cancel mark",
         [quests, wide](TextForm& f) {
             quests(f).Open();
             // The number 3 in the last argument gives this quest its cancel mark, and its figure
             // ends at 425. The next quest has 0 there, and the same figure starts at 372.
             quests(f).AddText("1", "Lost ring", "Find it", wide.c_str(), {3, "Lost ring"});
             quests(f).AddText("2", "Wolves", "Hunt", wide.c_str(), {0, "Wolves"});
             // A progress of "0" is shown as "n/a", not as a figure.
             quests(f).AddText("0", "Letters", "Read", "0", {0, "Letters"});
         },
         drawQuests, questCorner,
         {{20, 15, "Own's text 406"},
          {42, 48, "Lost ring"},
          {187, 48, "Find it"},
          {429 - 4, 48, wide, Line::Plain, true},
          {42, 64, "Wolves"},
          {187, 64, "Hunt"},
          {372, 64, wide},
          {42, 80, "Letters"},
          {187, 80, "Read"},
          {372, 80, "n/a"}}},
        {"no quests", [quests](TextForm& f) { quests(f).Open(); }, drawQuests, questCorner,
         {{20, 15, "Own's text 406"}, {24, 48, "text 407"}}},
        {"the history",
         [quests](TextForm& f) {
             quests(f).Open();
             // Set after Open, as the window is first opened on its running quests. Each history
             // line then gets the same closing text at 310.
             quests(f).mode = QuestController::kHistoryMode;
             quests(f).historyLines.Add("Lost ring");
         },
         drawQuests, questCorner, {{20, 15, "Own's text 406"}, {42, 48, "Lost ring"}, {310, 48, "text 409"}}},
    };
    for (const Case& c : cases) Check(c);
}

}  // namespace
