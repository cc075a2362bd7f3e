// The barber window: its pages and cells, the presses that choose a style,
// colour and view, the price and the purchase, and the figure it shows.

#include "windows/BarberController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "tests/support/ShopForm.h"
#include "windows/BarberGraphics.h"
#include "world/Players.h"

namespace {

using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N4;
using morvane::test::ShopForm;

constexpr int kBarber = 9;

struct BarberForm : ShopForm {
    explicit BarberForm(int last = 20, int base = 100, int perLevel = 5, int level = 12) {
        Panels().status->level = level;
        Own().hairStyle = 3;
        Own().hairColour = 2;
        Barber().Open(kBarber, last, base, perLevel);
        Sent();
    }
    BarberController& Barber() { return *Flow().barber; }
    const Players::Player* Figure() { return form->Players->GetBarberPreview(); }
    // A press at an offset from the window's corner.
    void PressAt(int dx, int dy) { Press(Barber().left + dx, Barber().top + dy); }
    void PressRight() { PressAt(288, 70); }
    void PressCell(int column, int row) { PressAt(45 + 31 * column, row == 0 ? 48 : 84); }
};

TEST(BarberController, PagesEndAtThePageOfTheLastStyle) {
    struct Row {
        const char* name;
        int last;
        int wantLastStyle, wantLastPage;
        int wantOnLastPage;  // styles on the last page
    };
    const Row rows[] = {
        {"a small offer shows 20", 5, 20, 1, 4},
        {"32 styles fill two pages", 32, 32, 1, 16},
        {"style 33 is alone on a third page", 33, 33, 2, 1},
        {"the most a signed 16-bit number holds", 32767, 32767, 2047, 15},
        {"past it the number is negative: the fewest", 40000, 20, 1, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BarberForm s(r.last);
        EXPECT_EQ(s.Barber().lastStyle, r.wantLastStyle);
        for (int k = 0; k < 3; ++k) s.PressRight();
        EXPECT_EQ(s.Barber().page, std::min(3, r.wantLastPage));
        s.Barber().page = r.wantLastPage;
        int shown = 0;
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < 8; ++c) shown += s.Barber().StyleAt(c, row) != 0 ? 1 : 0;
        EXPECT_EQ(shown, r.wantOnLastPage);
        EXPECT_EQ(s.Barber().StyleAt(r.wantOnLastPage > 8 ? r.wantOnLastPage - 9 : r.wantOnLastPage - 1,
                                     r.wantOnLastPage > 8 ? 1 : 0),
                  r.wantLastPage * 16 + r.wantOnLastPage);
        s.PressAt(20, 70);
        EXPECT_EQ(s.Barber().page, r.wantLastPage - 1) << "the left arrow goes back one page";
    }
}

TEST(BarberController, PricesCountTheLevelOnlyWithAPricePerLevel) {
    struct Row {
        const char* name;
        int base, perLevel, level;
        int wantPrice;
    };
    const Row rows[] = {
        {"base and level", 100, 5, 12, 160},
        {"no price per level", 100, 0, 12, 100},
        {"level alone", 0, 20, 10, 200},
        {"a negative base counts 0", -40, 5, 2, 10},
        {"a negative price per level counts 0", 30, -5, 9, 30},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BarberForm s(20, r.base, r.perLevel, r.level);
        EXPECT_EQ(s.Barber().price, r.wantPrice);
    }
}

TEST(BarberController, PressesChooseStyleColourAndView) {
    BarberForm s(20);
    ASSERT_NE(s.Figure(), nullptr);
    EXPECT_EQ(s.Barber().selectedStyle, 3) << "opens on the player's own hair";
    EXPECT_EQ(s.Barber().selectedColour, 2);
    EXPECT_EQ(s.Figure()->hairStyle, 3);

    s.PressCell(6, 1);
    EXPECT_EQ(s.Barber().selectedStyle, 15);
    s.PressAt(50 + 22 * 7, 130);
    EXPECT_EQ(s.Barber().selectedColour, 7);
    EXPECT_EQ(s.Figure()->hairStyle, 15);
    EXPECT_EQ(s.Figure()->hairColour, 7);

    for (int k = 1; k <= 4; ++k) {
        s.PressAt(360, 80);
        EXPECT_EQ(s.Figure()->direction, k % 4);
    }

    s.PressAt(400, 35);
    EXPECT_EQ(s.Barber().selectedStyle, 0) << "the bald button";
    s.PressAt(400, 35);
    EXPECT_EQ(s.Barber().selectedStyle, 0) << "bald stays bald";
    EXPECT_EQ(s.Figure()->hairStyle, 0);

    // Page 1 of 20 styles: cells past style 20 take no press, which drags.
    s.PressRight();
    s.PressCell(3, 0);
    EXPECT_EQ(s.Barber().selectedStyle, 20);
    const int left = s.Barber().left;
    s.Mouse().SetPosition(left + 45 + 31 * 5, s.Barber().top + 48);
    s.Mouse().HandleMouseDown(left + 45 + 31 * 5, s.Barber().top + 48, Mouser::kLeftButton);
    EXPECT_EQ(s.Barber().selectedStyle, 20);
    EXPECT_EQ(s.Barber().dragging, 1);
    s.Mouse().HandleMouseUp();
    s.Barber().MouseMove(left + 45 + 31 * 5, s.Barber().top + 48);
    EXPECT_EQ(s.Barber().hoveredCell, -1) << "an empty cell does not light";
    s.Barber().MouseMove(left + 45 + 31 * 2, s.Barber().top + 48);
    EXPECT_EQ(s.Barber().hoveredCell, 2);
    EXPECT_TRUE(s.Sent().empty());
}

TEST(BarberController, BuyingAsksFirstAndSendsTheChoice) {
    struct Row {
        const char* name;
        int gold;
        int style;  // chosen before buying
        std::string wantBody;
        std::string wantPairs;  // after the yes
    };
    const Row rows[] = {
        {"too little gold", 150, 5, "body 56 gold", ""},
        {"a style", 160, 5, "text 165 160 gold?", "38/11"},
        {"bald waves as well", 500, 0, "text 165 160 gold?", "38/11 9/21"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BarberForm s;
        s.Panels().status->gold = r.gold;
        s.Barber().selectedStyle = r.style;
        s.Barber().selectedColour = 4;
        s.PressAt(250, 160);
        ASSERT_EQ(s.Game().messageBoxOpen, 1);
        EXPECT_EQ(s.Game().messageText.str(), r.wantBody);
        EXPECT_EQ(s.form->Edits->inputEnabled, 0);
        if (r.wantPairs.empty()) {
            EXPECT_EQ(s.Game().messageType, 1);
            continue;
        }
        EXPECT_EQ(s.Game().messageAction, BarberController::kBuyConfirmAction);
        s.PressYes();
        const std::vector<Frame> sent = s.Sent();
        std::string pairs;
        for (const Frame& f : sent)
            pairs += (pairs.empty() ? "" : " ") + std::to_string(f.family) + "/" + std::to_string(f.action);
        EXPECT_EQ(pairs, r.wantPairs);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0].payload, N1(r.style) + N1(4) + N4(kBarber));
        EXPECT_EQ(s.Game().messageBoxOpen, 0);
        EXPECT_EQ(s.Barber().open, 1) << "only the server's answer closes the window";
    }
}

TEST(BarberController, TheFigureIsNoServerPlayerAndGoesAtLogout) {
    BarberForm s;
    // A server player under any id, the old preview id included, is another record.
    s.form->Players->list.emplace_back(kPreviewPlayerId, "far", 3, 3, 0, 0, 9, 9);
    s.form->Players->RemovePlayer(kPreviewPlayerId);
    ASSERT_NE(s.Figure(), nullptr);
    EXPECT_EQ(s.Figure()->hairStyle, 3);
    EXPECT_EQ(s.form->Players->GetCount(), 1) << "the figure is not in the list";

    s.Panels().Logout();
    EXPECT_EQ(s.Barber().open, 0);
    EXPECT_EQ(s.Figure(), nullptr) << "a logout closes the window without Close";

    s.form->Players->list.emplace_back(ShopForm::kOwn, "own", 10, 10, 0, 0, 6, 1);
    s.Barber().Open(kBarber, 20, 0, 0);
    ASSERT_NE(s.Figure(), nullptr);
    EXPECT_EQ(s.Figure()->hairStyle, 6);
    s.Barber().Close();
    EXPECT_EQ(s.Figure(), nullptr);
    EXPECT_EQ(s.Barber().barberId, -1);
}

TEST(BarberGraphics, HairBitmapIdsPastResourceIdsAreMissing) {
    struct Row {
        const char* name;
        std::uint32_t style, colour;
        int layer;
        std::uint32_t want;
    };
    const Row rows[] = {
        {"the first style's back", 1, 0, 0, 101},
        {"the first style's front", 1, 0, 1, 102},
        {"style 20 in colour 9", 20, 9, 1, 898},
        {"the last that fits", 1636, 0, 0, 65501},
        {"one past 16 bits", 1637, 0, 0, 0},
        {"a large offer's style", 40000, 3, 1, 0},
        {"a style that would wrap 32 bits onto a small id", 107374182, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(BarberGraphics::HairBitmapId(r.style, r.colour, r.layer), r.want);
    }
}

}  // namespace
