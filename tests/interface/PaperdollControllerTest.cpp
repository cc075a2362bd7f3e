// The paperdoll window: which slot a dropped item goes to or why it is
// refused, taking off and lifting with the mouse, and moving the window.

#include "interface/PaperdollController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/pub/ItemValues.h"
#include "dispatch/PacketProcessor.h"
#include "interface/InterfaceGraphics.h"
#include "interface/InventoryController.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/PubFileWriter.h"
#include "windows/GameGraphics.h"
#include "world/GfxController.h"

namespace {

using morvane::test::N1;
using morvane::test::N2;
using morvane::test::PubFileWriter;
using F = ItemValue;
using PD = PaperdollController;

// The ids count from 1 in the order of the records written below, so kHelm is the first record and
// kBadge the eighth. A new item needs its enumerator and its record at the same position, and
// kItemCount set to the new last id.
enum Item : int { kHelm = 1, kBoots, kRing, kPlate, kDress, kHerb, kCursedHelm, kBadge, kItemCount = kBadge };

// Gives a test an open own paperdoll over a small item table. Tests put items straight into the
// slots, act through a drop or the mouse, and read back the frames sent, the status line and the
// doll's fields.
struct DollForm : morvane::test::GameScreenForm {
    DollForm() {
        const PubFileWriter w = PubFileWriter::Items();
        // The type decides the slot: 13 is the head, 14 the boots, 19 a ring, 12 the armour and 30
        // the badge box, while type 0 cannot be worn. Gender 1 makes the dress unfit for this
        // doll, and special 5 marks the second helm as cursed.
        const std::vector<System::AnsiString> parts = {System::AnsiString(
            w.Part(1, 1, kItemCount,
                   {w.Record({"Helm"}, {{F::kGraphic, 3}, {F::kSize, 5}, {F::kType, 13}}),
                    w.Record({"Boots"}, {{F::kGraphic, 4}, {F::kSize, 5}, {F::kType, 14}}),
                    w.Record({"Ring"}, {{F::kGraphic, 5}, {F::kType, 19}}),
                    w.Record({"Plate"}, {{F::kGraphic, 6}, {F::kSize, 7}, {F::kType, 12}}),
                    w.Record({"Dress"}, {{F::kGraphic, 7}, {F::kSize, 7}, {F::kType, 12}, {F::kGender, 1}}),
                    w.Record({"Herb"}, {{F::kGraphic, 8}, {F::kType, 0}}),
                    w.Record({"Cursed helm"}, {{F::kGraphic, 9}, {F::kType, 13}, {F::kSpecial, 5}}),
                    w.Record({"Badge"}, {{F::kGraphic, 10}, {F::kType, 30}})}))};
        itemData = std::make_unique<ItemValues>(System::AnsiString("./"), 0);
        itemData->Load(&parts);
        form->ItemValues = itemData.get();
        Doll().Open(0, "Anna", "b", "c", "d", "e", "f", "g", 0, 0, true);
    }
    // The form holds a plain pointer to a table that itemData owns. This body runs before itemData
    // is destroyed and before the base takes the form down, so the form is not left pointing at a
    // freed table.
    ~DollForm() { form->ItemValues = nullptr; }
    PD& Doll() { return *Flow().paperdoll; }
    // The screen point at the middle of a slot's hit box.
    std::pair<int, int> At(PD::OwnSlot slot) {
        // Boxes are relative to the window's corner, so the result holds just for the window's
        // present place.
        const PD::SlotBox& b = PD::Box(slot);
        return {Doll().left + (b.left + b.right) / 2, Doll().top + (b.top + b.bottom) / 2};
    }
    // "family/action item sub" of each frame sent.
    std::string Requests() {
        std::string out;
        for (const auto& frame : Sent()) {
            out += (out.empty() ? "" : " ") + std::to_string(frame.family) + "/" + std::to_string(frame.action);
            // A payload of three bytes is read as a two-byte item id and a one-byte sub-slot: a
            // helm put on gives "30/7 1:0", a ring for the second ring slot "30/7 3:1". Other
            // lengths show family and action alone.
            if (frame.payload.size() == 3)
                out += " " + std::to_string(PacketProcessor::DecodeNumber(frame.payload.substr(0, 2))) + ":" +
                       std::to_string(PacketProcessor::DecodeNumber(frame.payload.substr(2, 1)));
        }
        return out;
    }
    std::unique_ptr<ItemValues> itemData;
};

TEST(PaperdollDrops, TheItemTypeDecidesTheSlotAndTakenSlotsRefuse) {
    struct Row {
        const char* name;
        std::function<void(DollForm&)> before;
        int item;
        PD::OwnSlot over;
        std::string sent;  // "" when refused
        int statusText;    // the text the status line shows, 0 for none
    };
    // A ring dropped on ring 1 moves on to ring 2 when ring 1 is taken, but a drop on a taken ring
    // 2 does not fall back to ring 1. Text 81 goes with a taken slot, 80 with the wrong gender and
    // 79 with an item that cannot be worn; the other refusals stay silent.
    const Row rows[] = {
        {"a helmet over the boots box goes on the head", nullptr, kHelm, PD::kBoots, "30/7 1:0", 0},
        {"a taken head refuses", [](DollForm& f) { f.Doll().SetHeadSlot(kHelm); }, kHelm, PD::kHead, "", 81},
        {"a ring on ring 1 while ring 1 is worn goes second", [](DollForm& f) { f.Doll().SetRing1Slot(kRing); }, kRing,
         PD::kRing1, "30/7 3:1", 0},
        {"a ring on ring 2 while only ring 2 is worn is refused without a word",
         [](DollForm& f) { f.Doll().SetRing2Slot(kRing); }, kRing, PD::kRing2, "", 0},
        {"a ring on ring 1 while only ring 2 is worn goes first", [](DollForm& f) { f.Doll().SetRing2Slot(kRing); },
         kRing, PD::kRing1, "30/7 3:0", 0},
        {"a ring on ring 2 of a bare hand goes second", nullptr, kRing, PD::kRing2, "30/7 3:1", 0},
        {"both rings worn refuse",
         [](DollForm& f) {
             // Both rings are needed here: with ring 1 alone the same drop would go out as "30/7
             // 3:1", with ring 2 alone as "30/7 3:0".
             f.Doll().SetRing1Slot(kRing);
             f.Doll().SetRing2Slot(kRing);
         },
         kRing, PD::kRing1, "", 81},
        {"armour of the own gender goes on", nullptr, kPlate, PD::kArmor, "30/7 4:0", 0},
        {"armour of the other gender refuses", nullptr, kDress, PD::kArmor, "", 80},
        {"a herb cannot be worn", nullptr, kHerb, PD::kWeapon, "", 79},
        {"a badge while the server offers none is ignored", nullptr, kBadge, PD::kBadge, "", 0},
        {"a badge on its box once badges are offered", [](DollForm& f) { f.Doll().badgeWorn = 1; }, kBadge, PD::kBadge,
         "30/7 8:0", 0},
        {"the badge box takes nothing else", nullptr, kHelm, PD::kBadge, "", 0},
        {"another player's paperdoll takes no drops", [](DollForm& f) { f.Doll().ownPaperdoll = 0; }, kHelm, PD::kHead,
         "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DollForm f;
        if (r.before) r.before(f);
        f.Sent();
        const auto [x, y] = f.At(r.over);
        f.Doll().EquipDroppedItem(r.item, x, y);
        EXPECT_EQ(f.Requests(), r.sent);
        // Zero is checked as strictly as a text: the line must be empty, which tells a silent
        // refusal from one that explains itself.
        if (r.statusText != 0)
            EXPECT_TRUE(f.StatusHas(r.statusText)) << f.Status();
        else
            EXPECT_EQ(f.Status(), "");
    }
    DollForm f;
    f.Sent();
    // The type picks the slot only once the drop lands in some slot's box. The helm that reached
    // the head from the boots box above goes nowhere from this point.
    f.Doll().EquipDroppedItem(kHelm, f.Doll().left + 5, f.Doll().top + 5);
    EXPECT_EQ(f.Requests(), "") << "a drop on no slot";
}

TEST(PaperdollMouse, ARightClickTakesOffAndACursedItemStays) {
    DollForm f;
    f.Doll().SetHeadSlot(kHelm);
    f.Doll().SetRing2Slot(kRing);
    f.Sent();
    auto [x, y] = f.At(PD::kHead);
    f.Doll().MouseDown(x, y, 1);
    std::tie(x, y) = f.At(PD::kRing2);
    f.Doll().MouseDown(x, y, 1);
    std::tie(x, y) = f.At(PD::kBoots);
    f.Doll().MouseDown(x, y, 1);  // nothing worn there
    // Three presses give two frames, since the empty boots slot adds none. The 1 after the ring's
    // id names the second ring slot.
    EXPECT_EQ(f.Requests(), "30/4 1:0 30/4 3:1");
    EXPECT_EQ(f.Doll().windowDragging, 0);

    // The cursed helm fits the same slot as the plain one, but taking it off opens a message box
    // and sends no request.
    f.Doll().SetHeadSlot(kCursedHelm);
    std::tie(x, y) = f.At(PD::kHead);
    f.Doll().MouseDown(x, y, 1);
    EXPECT_EQ(f.Requests(), "");
    EXPECT_TRUE(f.Game().messageBoxOpen);
    EXPECT_EQ(f.Game().messageTitle.str(), "title 100");
}

// While another panel shows, every left press on the own doll says why
// nothing is lifted, over a worn slot or not; the press still moves the
// window.
TEST(PaperdollMouse, ALeftPressWhileAnotherPanelShowsSaysSoAndDrags) {
    struct Row {
        const char* name;
        int subState;
        PD::OwnSlot slot;  // the press lands in this slot's box, or beside the slots
        bool inSlot;
        bool wantHint;
    };
    // Sub-state 6 shows the inventory, and 8 serves as another panel. A worn slot under 6 has no
    // row because that press lifts the item and leaves the window alone, which the next test
    // checks.
    const Row rows[] = {
        {"a worn slot", 8, PD::kHead, true, true},
        {"an empty slot", 8, PD::kBoots, true, true},
        {"beside the slots", 8, PD::kHead, false, true},
        {"the inventory shows, an empty slot", 6, PD::kBoots, true, false},
        {"the inventory shows, beside the slots", 6, PD::kHead, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DollForm f;
        f.Doll().SetHeadSlot(kHelm);
        f.Flow().SetSubState(r.subState);
        const auto [x, y] = r.inSlot ? f.At(r.slot) : std::pair{f.Doll().left + 300, f.Doll().top + 150};
        f.Doll().MouseDown(x, y, 0);
        EXPECT_EQ(f.StatusHas(83), r.wantHint);
        if (r.wantHint) {
            EXPECT_EQ(f.Panels().statusKind, 3);
        }
        EXPECT_EQ(f.Panels().inventory->dragging, 0);
        EXPECT_EQ(f.Doll().windowDragging, 1);
    }
}

TEST(PaperdollMouse, ALeftClickLiftsIntoTheInventoryWhileItShows) {
    DollForm f;
    f.Doll().SetHeadSlot(kHelm);
    const auto [x, y] = f.At(PD::kHead);
    // The sub-state must be set before the press; with another panel showing, the press would give
    // the hint and drag the window.
    f.Flow().SetSubState(6);
    f.Doll().MouseDown(x, y, 0);
    const InventoryController& inv = *f.Panels().inventory;
    EXPECT_EQ(inv.dragging, 1);
    EXPECT_EQ(inv.dragFromPaperdoll, 1);
    EXPECT_EQ(inv.dragItem, kHelm);
    // The helm's record has graphic 3 and its picture on the doll is number 2. In slotPictures, -1
    // stands for no picture.
    EXPECT_EQ(inv.paperdollPicture, 2);
    EXPECT_EQ(f.Doll().slotPictures[PD::kHead], -1) << "the doll no longer shows it";
    EXPECT_EQ(f.Doll().windowDragging, 0);
    // The lift blanks the picture but does not take the helm off, so a refresh brings the picture
    // back.
    f.Doll().RefreshItemGraphics();
    EXPECT_EQ(f.Doll().slotPictures[PD::kHead], 2);
}

TEST(PaperdollWindow, AnotherPlayersPaperdollOnlyMovesAndStaysInItsBounds) {
    DollForm f;
    f.Doll().Open(1, "Bob", "b", "abc", "abcd", "e", "f", "g", 4, 0, false);
    EXPECT_EQ(f.Doll().texts[2].str(), "") << "a third text under four characters is not shown";
    EXPECT_EQ(f.Doll().texts[3].str(), "abcd");
    // On the own doll, a right press on this slot would ask to take the helm off. Here it takes
    // hold of the window.
    f.Doll().SetHeadSlot(kHelm);
    f.Sent();
    const auto [x, y] = f.At(PD::kHead);
    f.Doll().MouseDown(x, y, 1);
    EXPECT_EQ(f.Requests(), "");
    EXPECT_EQ(f.Doll().windowDragging, 1);
    struct Row {
        int toX, toY, left, top;
    };
    // The window starts at 120, 16 and is held to left 10 to 223 and top 8 to 19. Moves are
    // measured from the press, not from the last position: after being stopped at 223, 19, the
    // pointer at x + 3, y + 1 gives 120 + 3 = 123 and 16 + 1 = 17.
    for (const Row r : {Row{x - 500, y - 500, 10, 8}, Row{x + 500, y + 500, 223, 19}, Row{x + 3, y + 1, 123, 17}}) {
        f.Doll().MouseMove(r.toX, r.toY);
        EXPECT_EQ(f.Doll().left, r.left);
        EXPECT_EQ(f.Doll().top, r.top);
    }
    f.Doll().MouseUp();
    f.Doll().MouseMove(x, y);
    EXPECT_EQ(f.Doll().left, 123) << "a released window stays";
}

// The race-winner icon is a row of the small-icon sheet that not every
// sheet has: without it there is no icon to draw nor to hover.
TEST(PaperdollWindow, TheRaceWinnerIconNeedsTheSmallIconSheetsRow) {
    constexpr std::uint32_t kGround = 0x405060, kIcon = 0xE0C020;
    for (const unsigned char row : {0, 1}) {
        SCOPED_TRACE(row != 0 ? "the sheet holds the row" : "a sheet without the row");
        DollForm f;
        f.form.WithSurfaces().With<GfxController>();
        InterfaceGraphics hud;
        GameGraphics view;
        hud.raceWinnerRow = row;
        // The icon's 13 by 13 pixels are painted in both runs, so raceWinnerRow alone decides
        // whether they show.
        hud.smallIcons->Buffer->Fill(0, 313, 13, 326, kIcon);
        TDDColorKey black(nullptr);
        hud.smallIcons->SetColorKey(kColorKeySourceBlt, &black);
        view.paperdollBackground->Buffer->Fill(0, 0, 405, 580, kGround);
        // hud and view are locals of this loop pass and are destroyed before f, so both pointers
        // are cleared again at the end of the pass.
        f.form->GfxController->interfaceGraphics = &hud;
        f.form->GfxController->gameGraphics = &view;
        PD& doll = f.Doll();
        doll.raceWinnerText = "First in the race";
        view.DrawPaperdollWindow();
        // The pixel lies 6 px into the icon, whose corner is at 246, 259 in the window, shifted
        // down by the bob. The mask drops the top byte so that plain RGB values are compared.
        const std::uint32_t shown =
            f.form.Offscreen().Buffer->Get(doll.left + 246 + 6, doll.top + 259 + doll.raceWinnerBob + 6) & 0xFFFFFF;
        EXPECT_EQ(shown, row != 0 ? kIcon : kGround);
        doll.MouseMove(doll.left + 250, doll.top + 265);
        EXPECT_EQ(doll.hoveredSlot, row != 0 ? PD::kRaceWinnerHover : -1);
        EXPECT_EQ(doll.slotTooltip.IsVisible(), row != 0);
        f.form->GfxController->interfaceGraphics = nullptr;
        f.form->GfxController->gameGraphics = nullptr;
    }
}

TEST(PaperdollWindow, SlotOffsetsCentreAnItemInItsBox) {
    struct Row {
        int size, x, y;
    };
    // Between sizes 3 and 4 the x offset falls from 16 to 3. The y offset falls from 39 at size 0
    // to 0 at size 3, then starts again at 39 for size 4, passes 26 at size 5 and is back at 0 for
    // size 7.
    for (const Row r : {Row{0, 16, 39}, Row{3, 16, 0}, Row{4, 3, 39}, Row{7, 3, 0}, Row{5, 3, 26}}) {
        EXPECT_EQ(PD::GetPaperdollSlotOffset(r.size).x, r.x) << r.size;
        EXPECT_EQ(PD::GetPaperdollSlotOffset(r.size).y, r.y) << r.size;
    }
    EXPECT_EQ(PD::PicturePosition(PD::Box(PD::kHead), 5).y, 24);
    EXPECT_EQ(PD::PicturePosition(PD::Box(PD::kWeapon), 3).x, 37);
}

TEST(PaperdollWindow, CursedItemsComeOffTheDollAndTheRecord) {
    DollForm f;
    f.Doll().SetHeadSlot(kCursedHelm);
    f.Doll().SetRing1Slot(kRing);
    // ownEquipment is kept apart from slotItems, so the test fills it by hand and expects the
    // cursed helm to leave both.
    f.Doll().ownEquipment[PD::kHead] = kCursedHelm;
    EXPECT_TRUE(f.Doll().RemoveCursedItems());
    EXPECT_EQ(f.Doll().slotItems[PD::kHead], 0);
    EXPECT_EQ(f.Doll().ownEquipment[PD::kHead], 0);
    EXPECT_EQ(f.Doll().slotItems[PD::kRing1], kRing);
    // The result says whether something was removed; the plain ring still worn does not count.
    EXPECT_FALSE(f.Doll().RemoveCursedItems());
}

}  // namespace

namespace {

TEST(PaperdollMouse, ARightPressPutsALiftedItemBackInTheSlotItCameFrom) {
    struct Row {
        const char* what;
        PD::OwnSlot worn;
        int item;
        PD::OwnSlot lifted;
    };
    // The ring rows matter because both ring slots take the same item: it must return to the slot
    // it was lifted from, not to the first free one.
    const Row rows[] = {
        {"a helm", PD::kHead, kHelm, PD::kHead},
        {"the first ring, the second slot empty", PD::kRing1, kRing, PD::kRing1},
        {"the second ring, the first slot empty", PD::kRing2, kRing, PD::kRing2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DollForm f;
        f.Doll().SetSlot(r.worn, r.item);
        // Read before the lift, which sets the slot's picture to -1.
        const int picture = f.Doll().slotPictures[r.worn];
        f.Flow().SetSubState(6);
        const auto [x, y] = f.At(r.lifted);
        f.Doll().MouseDown(x, y, 0);
        InventoryController& inv = *f.Panels().inventory;
        ASSERT_EQ(inv.dragFromPaperdoll, 1);
        inv.MouseDown(300, 380, 1);
        EXPECT_EQ(inv.dragging, 0);
        // Going through all the own slots also shows that the item did not turn up in a second
        // place.
        for (int s = 0; s < PD::kOwnSlots; ++s)
            EXPECT_EQ(f.Doll().slotPictures[s], s == r.worn ? picture : -1) << "slot " << s;
        EXPECT_EQ(f.Requests(), "") << "nothing is sent";
    }
}

TEST(PaperdollMouse, HoveringAWornSlotShowsItsItemInTheSlotTooltip) {
    DollForm f;
    f.Doll().SetBootsSlot(kBoots);
    const auto [bx, by] = f.At(PD::kBoots);
    f.Doll().MouseMove(bx, by);
    const Tooltip& tip = f.Doll().slotTooltip;
    ASSERT_TRUE(tip.IsVisible());
    EXPECT_EQ(tip.lines[0].str(), "Boots");
    EXPECT_EQ(tip.anchorX, f.Doll().left + 141);
    EXPECT_EQ(tip.anchorY, f.Doll().top + 243);
    EXPECT_EQ(tip.verticalAlign, 2);
    EXPECT_EQ(tip.showCursed, 1);
    const auto [ex, ey] = f.At(PD::kGloves);
    f.Doll().MouseMove(ex, ey);
    EXPECT_FALSE(tip.IsVisible()) << "an empty slot hides it";
    // The tooltip is shown again first; otherwise the check after Open would pass merely because
    // the empty slot had hidden it.
    f.Doll().MouseMove(bx, by);
    EXPECT_TRUE(tip.IsVisible());
    f.Doll().Open(0, "Anna", "b", "c", "d", "e", "f", "g", 0, 0, true);
    EXPECT_FALSE(tip.IsVisible()) << "a new paperdoll starts without it";
}

}  // namespace
