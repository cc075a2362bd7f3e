// The windows over the game screen: which of them a press reaches when
// several are open, the buttons the router tests on them, and the wheel.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/pub/ItemValues.h"
#include "input/Mouser.h"
#include "interface/HotkeysController.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/PlayerlistController.h"
#include "interface/SpellController.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/PubFileWriter.h"
#include "windows/CaptchaController.h"
#include "windows/GuildController.h"
#include "windows/LockerController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/TradeController.h"
#include "world/GfxController.h"

namespace {

using morvane::test::PubFileWriter;
using PD = PaperdollController;

constexpr int kHelm = 1;

// The game screen with the router and a helm the own paperdoll shows worn.
struct Screen : morvane::test::GameScreenForm {
    Screen() {
        form.With<Mouser>().With<GfxController>();
        const PubFileWriter w = PubFileWriter::Items();
        const std::vector<System::AnsiString> parts = {System::AnsiString(
            w.Part(1, 1, 1, {w.Record({"Helm"}, {{ItemValue::kGraphic, 3}, {ItemValue::kType, 13}})}))};
        items = std::make_unique<ItemValues>(System::AnsiString("./"), 0);
        items->Load(&parts);
        form->ItemValues = items.get();
    }
    ~Screen() { form->ItemValues = nullptr; }
    PD& Doll() { return *Flow().paperdoll; }
    void WearHelm() {
        Doll().Open(0, "Own", "b", "c", "d", "e", "f", "g", 0, 0, true);
        Doll().SetHeadSlot(kHelm);
    }
    // The middle of the paperdoll's head slot.
    std::pair<int, int> Head() {
        const PD::SlotBox& b = PD::Box(PD::kHead);
        return {Doll().left + (b.left + b.right) / 2, Doll().top + (b.top + b.bottom) / 2};
    }
    void Press(std::pair<int, int> at, int button = Mouser::kLeftButton) {
        form->Mouser->SetPosition(at.first, at.second);
        form->Mouser->HandleMouseDown(at.first, at.second, button);
    }
    std::unique_ptr<ItemValues> items;
};

TEST(MouserWindows, TheFirstOpenWindowOfTheChainsTakesThePressAlone) {
    {
        // The trade window comes first: a right press over the worn helm
        // beneath it takes nothing off.
        Screen s;
        s.WearHelm();
        s.Flow().trade->Open("Own", "Ada", Screen::kOwn, 7);
        s.Doll().left = s.Flow().trade->left + 60;
        s.Doll().top = s.Flow().trade->top + 40;
        s.Sent();
        s.Press(s.Head(), Mouser::kOtherButton);
        EXPECT_EQ(s.Pairs(), "");
        EXPECT_EQ(s.Doll().slotItems[PD::kHead], kHelm);
        s.Flow().trade->Close();
        s.Sent();
        s.Press(s.Head(), Mouser::kOtherButton);
        EXPECT_EQ(s.Pairs(), "30/4") << "with the trade window gone the helm comes off";
    }
    {
        // The trade window over the shop: the shop's close button is the
        // trade window's to hear.
        Screen s;
        s.Flow().shop->Open("Shop", 1);
        s.Flow().trade->Open("Own", "Ada", Screen::kOwn, 7);
        ShopController& shop = *s.Flow().shop;
        s.Press({shop.x + 100, shop.y + 260});
        EXPECT_EQ(shop.open, 1);
    }
    {
        // The friends window stands before the captcha.
        Screen s;
        s.Flow().captcha->Show(1, 0);
        SocialController& social = *s.Flow().social;
        social.OpenWindow();
        s.Press({social.x + 150, social.y + 260});
        EXPECT_EQ(social.open, 0);
        EXPECT_EQ(s.Flow().captcha->open, 1);
    }
}

TEST(MouserWindows, TheHotkeyBarAndThePaperdollCloseOnTheirOwnButtons) {
    struct Row {
        const char* name;
        bool paperdoll;
        int dx, dy;  // from the window's corner
        int button;
        bool closes;
    };
    const Row rows[] = {
        {"the paperdoll's close button, first pixel", true, 277, 254, Mouser::kLeftButton, true},
        {"the paperdoll's close button, last pixel", true, 367, 281, Mouser::kLeftButton, true},
        {"left of the paperdoll's close button", true, 276, 260, Mouser::kLeftButton, false},
        {"the paperdoll's close button, another button", true, 300, 260, Mouser::kOtherButton, true},
        {"the hotkey bar's close button", false, 272, 165, Mouser::kLeftButton, true},
        {"the hotkey bar's close button, another button", false, 182, 132, Mouser::kOtherButton, true},
        {"below the hotkey bar's close button", false, 200, 166, Mouser::kLeftButton, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        unsigned char* open = nullptr;
        int left = 0, top = 0;
        if (r.paperdoll) {
            s.WearHelm();
            open = &s.Doll().open;
            left = s.Doll().left;
            top = s.Doll().top;
        } else {
            HotkeysController& hotkeys = *s.Flow().hotkeys;
            hotkeys.Open();
            open = &hotkeys.open;
            left = hotkeys.left;
            top = hotkeys.top;
        }
        s.Press({left + r.dx, top + r.dy}, r.button);
        EXPECT_EQ(*open, r.closes ? 0 : 1);
    }
}

// The status widget turns on another button's press; that press reaches
// nothing else, not even the bottom panel, unless something is carried.
TEST(MouserWindows, TheStatusWidgetsPressEndsThereUnlessSomethingIsCarried) {
    struct Row {
        const char* name;
        bool item, spell;
        int widget;  // afterwards, from 1
        bool panelHeard;
    };
    const Row rows[] = {
        {"nothing carried", false, false, 2, false},
        {"an item on the mouse", true, false, 1, true},
        {"a spell on the mouse", false, true, 1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        s.form->Config->SetStatusWidget(1);
        s.Flow().SetSubState(12);  // the player list hears every press it is given
        s.Panels().inventory->dragging = r.item ? 1 : 0;
        s.Panels().spells->spellDragging = r.spell ? 1 : 0;
        s.Press({600, 460}, Mouser::kOtherButton);
        EXPECT_EQ(s.form->Config->GetStatusWidget(), r.widget);
        EXPECT_EQ(s.Panels().playerlist->presses.count, r.panelHeard ? 1 : 0);
    }
}

TEST(MouserWindows, TheGuildHousingButtonsAnswerThePressNotThePointer) {
    Screen s;
    GuildController& guild = *s.Flow().guild;
    guild.Open("Guild", 1);
    guild.mode = GuildController::kHousingView;
    // The pointer last stood on the back button; the press is on close.
    s.form->Mouser->SetPosition(guild.x + 60, guild.y + 260);
    s.form->Mouser->HandleMouseDown(guild.x + 200, guild.y + 260, Mouser::kLeftButton);
    EXPECT_EQ(guild.open, 0);
}

// A tooltip that has more lines than it shows takes the turn before the
// windows and the panels; one that shows everything passes it on.
TEST(MouserWindows, TheWheelScrollsAShownTooltipFirst) {
    struct Row {
        const char* name;
        std::function<Tooltip&(Screen&)> tip;
    };
    const Row rows[] = {
        {"the inventory's", [](Screen& s) -> Tooltip& { return s.Panels().inventory->tooltip; }},
        {"the paperdoll's", [](Screen& s) -> Tooltip& { return s.Doll().slotTooltip; }},
        {"the trade window's", [](Screen& s) -> Tooltip& { return s.Flow().trade->tooltip; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        PlayerlistController& list = *s.Panels().playerlist;
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i"}) list.AddPlayer("1", 1, name, "", "-", 0);
        list.ApplyFilter();
        s.Flow().SetSubState(12);
        Tooltip& tip = r.tip(s);
        tip.lineCount = Tooltip::kVisibleLines + 2;
        s.Panels().inventory->TestAndClearItemsDirty();
        s.form->Mouser->HandleWheel(Mouser::kWheelDown);
        EXPECT_EQ(tip.scrollOffset, 1);
        EXPECT_EQ(list.GetTopLine(), 0) << "the list below keeps its place";
        tip.lineCount = Tooltip::kVisibleLines;
        s.form->Mouser->HandleWheel(Mouser::kWheelDown);
        EXPECT_EQ(list.GetTopLine(), 1);
    }
    // The inventory draws its cells anew under its scrolled tooltip.
    Screen s;
    s.Panels().inventory->tooltip.lineCount = Tooltip::kVisibleLines + 2;
    s.Panels().inventory->TestAndClearItemsDirty();
    s.form->Mouser->HandleWheel(Mouser::kWheelDown);
    EXPECT_TRUE(s.Panels().inventory->TestAndClearItemsDirty());
}

}  // namespace
