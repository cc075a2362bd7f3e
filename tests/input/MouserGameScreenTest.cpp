/*
 * Drives the mouse router over the whole game screen: presses and releases on the map, the player
 * menu, spell targets, dragged items, the side panel's buttons and the wheel. A test places
 * players, objects or items, sets the map cell under the pointer by hand, sends the mouse event
 * and then looks at the requests, the status line and the panels. Reading the requests also takes
 * them away, so a later check sees just what was sent since the last one. Many checks are about
 * order: a press is offered to one thing after another until something uses it up, and a walk
 * happens when nothing did.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/pub/ItemValue.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValues.h"
#include "input/Mouser.h"
#include "interface/ChatController.h"
#include "interface/GroupController.h"
#include "interface/HelpController.h"
#include "interface/HotkeysController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/PlayerlistController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/PubFileWriter.h"
#include "windows/BankController.h"
#include "windows/ChestController.h"
#include "windows/LockerController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/TradeController.h"
#include "world/GfxController.h"

namespace {

using morvane::test::GameScreenForm;
using morvane::test::PubFileWriter;

constexpr int kOther = 7;
// These ids are the positions of the records written in the constructor below, counted from 1. The
// order there and the numbers here have to change together.
constexpr int kShopNpc = 1, kRatNpc = 2;  // record ids
constexpr int kGold = 1, kSword = 2, kRelic = 3;

// The game screen with the mouse router, the map scrolled so that cell (x, y)
// is hit at Point(x, y), and small NPC and item data sets: NPC 1 a
// shopkeeper, 2 an aggressive rat; item 1 gold, 2 a sword of weight 10, 3 a
// relic that is never given away.
struct Screen : GameScreenForm {
    // The settings go to the base class, so that a test can choose them before the form and its
    // modules come up.
    explicit Screen(const morvane::test::Settings& settings = {}) : GameScreenForm(settings) {
        form.With<Mouser>().With<GfxController>();
        Map().mapId = 1;
        // With these offsets the cell (10, 10) is hit at (316, 200), well inside the map view, and
        // the cells around it used by the tests stay inside too.
        Map().scrollOffsetX = 0;
        Map().scrollOffsetY = -250;
        // The cell under the pointer is plain state that the tests write themselves. Moving the
        // pointer does not stand in for it, so a test that wants a walk has to name the target
        // cell.
        Map().cursorX = Map().cursorY = 10;
        // Room for the sword of weight 10 as long as no more than 90 is carried. One test sets 95,
        // which makes 105 and a refusal.
        Panels().status->maxWeight = 100;
        const PubFileWriter npcs = PubFileWriter::Npcs();
        const std::vector<System::AnsiString> npcParts = {System::AnsiString(
            npcs.Part(1, 1, 2,
                      {npcs.Record({"Shopkeeper"}, {{NpcValue::kGraphic, 3}, {NpcValue::kBehaviour, 6}}),
                       npcs.Record({"Rat"}, {{NpcValue::kGraphic, 4}, {NpcValue::kBehaviour, 1}})}))};
        npcData = std::make_unique<NpcValues>(System::AnsiString("./"), 0);
        // The records are loaded from memory, so no data files are needed on disk.
        npcData->Load(&npcParts);
        // The form gets a bare pointer, while the unique_ptr of this struct keeps the ownership.
        // The same goes for the items below.
        form->NpcValues = npcData.get();
        const PubFileWriter items = PubFileWriter::Items();
        const std::vector<System::AnsiString> itemParts = {
            System::AnsiString(items.Part(1, 1, 3,
                                          {items.Record({"Gold"}), items.Record({"Sword"}, {{ItemValue::kWeight, 10}}),
                                           items.Record({"Relic"}, {{ItemValue::kSpecial, 4}})}))};
        itemData = std::make_unique<ItemValues>(System::AnsiString("./"), 0);
        itemData->Load(&itemParts);
        form->ItemValues = itemData.get();
    }
    ~Screen() {
        // The members of this struct are destroyed before its base class, which holds the form.
        // Without the reset the form would keep pointers to data sets already gone while it is
        // taken down.
        form->NpcValues = nullptr;
        form->ItemValues = nullptr;
    }
    Mouser& Mouse() { return *form->Mouser; }
    // A screen point inside every hit box of the cell's objects and player.
    std::pair<int, int> Point(int x, int y) {
        // The map is drawn in diamonds: a step in x moves 32 right and 16 down, a step in y 32
        // left and 16 down. For the cell (12, 10) this gives 0 + 64 + 316 = 380 and -250 + 352 +
        // 130 = 232.
        return {Map().scrollOffsetX + 32 * (x - y) + 316, Map().scrollOffsetY + 16 * (x + y) + 130};
    }
    void Press(std::pair<int, int> at, int button = Mouser::kLeftButton) {
        Mouse().SetPosition(at.first, at.second);
        Mouse().HandleMouseDown(at.first, at.second, button);
    }
    // Sets both the cell under the pointer and a matching screen point, because the router uses
    // the cell for walking and the point for hitting objects and players.
    void PressCell(int x, int y, int button = Mouser::kLeftButton) {
        Map().cursorX = x;
        Map().cursorY = y;
        Press(Point(x, y), button);
    }
    void Release(int x, int y) {
        // The release takes no coordinates, so the position has to be stored before it or the
        // release would count where the pointer stood last.
        Mouse().SetPosition(x, y);
        Mouse().HandleMouseUp();
    }
    Players::Player& AddPlayer(int id, int x, int y) {
        form->Players->list.emplace_back(id, "bob", x, y, 0, 0, 0, 0);
        return form->Players->list.back();
    }
    // A walk sends no request at the moment of the press, so the marker on the map is the sign
    // that one was chosen.
    bool Walked() { return Map().HasPathMarker(); }
    // An inventory stack on the mouse.
    void Drag(int item, int amount) {
        // The item is put into the inventory first and then marked as held, without going through
        // a press on the inventory. An amount of 0 is used by one row to hold gold that is not
        // there.
        Panels().inventory->AddItem(item, amount, 0);
        Panels().inventory->dragging = 1;
        Panels().inventory->dragItem = item;
    }
    // Relics on every cell of both pages.
    void FillInventory() {
        // The running number is split into page, row and column. Taking the column from n directly
        // works because a page holds whole rows. The stacks are pushed into the list with their
        // places given, so no search for a free place is involved.
        for (int n = 0; n < InventoryController::kSlotCount; ++n) {
            InventoryItem stack(kRelic);
            stack.page = n / InventoryGrid::kCellsPerPage;
            stack.row = n % InventoryGrid::kCellsPerPage / InventoryGrid::kColumns;
            stack.column = n % InventoryGrid::kColumns;
            Panels().inventory->items.push_back(stack);
        }
    }
    std::unique_ptr<NpcValues> npcData;
    std::unique_ptr<ItemValues> itemData;
};

// Each row prepares one situation, presses once and compares two results: the requests sent and
// whether a walk was started. Together they tell whether the press was used up, refused silently
// or passed on to the map.
TEST(MouserMapView, ALeftPressUsesTheFirstThingThatActs) {
    struct Row {
        const char* name;
        std::function<void(Screen&)> setUp;
        std::function<void(Screen&)> press;
        std::string pairs;
        bool walks;
    };
    // Captures the numbers by value, since the returned function is called long after this one has
    // returned.
    const auto cell = [](int x, int y) { return [x, y](Screen& s) { s.PressCell(x, y); }; };
    // A press on an object's cell with the pointer's cell elsewhere.
    const auto onObject = [](int x, int y) {
        return [x, y](Screen& s) {
            // The pointer's cell is a free one at (12, 10), so the object can be found only
            // through the screen point, and a walk is possible if the object does not take the
            // press.
            s.Map().cursorX = 12;
            s.Press(s.Point(x, y));
        };
    };
    // The edge rows come in pairs: x = 9 misses the map view and x = 10 hits it, y = 308 misses
    // and y = 307 hits. In the rows after them an empty pair list with a walk means that the press
    // went past the object.
    const std::vector<Row> rows = {
        {"a press on a free cell walks there", nullptr, cell(12, 10), "", true},
        {"x = 9 is off the map view", nullptr,
         [](Screen& s) {
             s.Press({9, 100});
         },
         "", false},
        {"y = 308 is off the map view", nullptr,
         [](Screen& s) {
             s.Press({100, 308});
         },
         "", false},
        {"(10, 307) is on it", nullptr,
         [](Screen& s) {
             s.Map().cursorX = 12;
             s.Press({10, 307});
         },
         "", true},
        {"a shop NPC across the screen is opened without walking",
         [](Screen& s) { s.form->Npcs->AddNpc(4, kShopNpc, 3, "Shopkeeper", 16, 10, 0); }, cell(16, 10), "13/13",
         false},
        {"an attackable NPC two cells away only shows its name",
         [](Screen& s) { s.form->Npcs->AddNpc(5, kRatNpc, 4, "Rat", 12, 10, 0); }, cell(12, 10), "", false},
        {"an attackable NPC beside is attacked",
         [](Screen& s) { s.form->Npcs->AddNpc(5, kRatNpc, 4, "Rat", 11, 10, 0); }, cell(11, 10), "11/10", false},
        {"an item in reach is picked up", [](Screen& s) { s.form->MapItems->AddItem(70, kSword, 11, 10, 1); },
         cell(11, 10), "14/27", false},
        {"an item without room tells so and walks on",
         [](Screen& s) {
             // The sword lies in reach, but no cell of either page is free. The pickup request
             // stays away and the press goes on to the walk.
             s.form->MapItems->AddItem(70, kSword, 11, 10, 1);
             s.FillInventory();
         },
         cell(11, 10), "", true},
        {"a locker beside is opened", [](Screen& s) { s.Object(11, 10, 15); }, cell(11, 10), "37/13", false},
        {"a locker within the click delay walks",
         [](Screen& s) {
             // The delay is started before the press, so the locker does not open although it
             // stands beside the character. The press passes on to the free cell and becomes a
             // walk.
             s.Object(11, 10, 15);
             s.Flow().StartObjectClickDelay();
         },
         onObject(11, 10), "", true},
        {"a locked chest beside is refused", [](Screen& s) { s.Object(11, 10, 8), s.Map().SetChestKey(11, 10, 3); },
         cell(11, 10), "", false},
        {"a board of kind 21 opens board 2", [](Screen& s) { s.Object(13, 10, 21); }, cell(13, 10), "43/13", false},
        {"a jukebox on the first column walks",
         [](Screen& s) {
             // Shifting the map by 320 brings the cell (0, 10) to 320 - 320 + 316 = 316. Without
             // the shift it would be hit at -4, outside the view, and the row would prove nothing
             // about the first column.
             s.Object(0, 10, 27);
             s.Map().scrollOffsetX = 320;
         },
         onObject(0, 10), "", true},
        {"a door without a key opens from afar", [](Screen& s) { s.Object(14, 10, 7), s.Map().AddDoor(14, 10, 0); },
         cell(14, 10), "34/13", false},
        {"a chair is walked up to from its side", [](Screen& s) { s.Object(12, 10, 2); }, cell(12, 10), "", true},
        {"a floor seat is left first", [](Screen& s) { s.Own().seatedOnFloor = true; }, cell(12, 10), "41/1", false},
        {"an open shop keeps the map view from the press", [](Screen& s) { s.Flow().shop->open = 1; }, cell(12, 10), "",
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        // Rows without preparation hold an empty function, and calling one would throw.
        if (r.setUp) r.setUp(s);
        r.press(s);
        EXPECT_EQ(s.Pairs(), r.pairs);
        EXPECT_EQ(s.Walked(), r.walks);
    }
}

// The table above shows that nothing was sent; here the player has to be told why. Each case has
// its own screen, so no status text is left over from the one before.
TEST(MouserMapView, RefusalsAreToldOnTheStatusLineOrInABox) {
    Screen rat;
    rat.form->Npcs->AddNpc(5, kRatNpc, 4, "Rat", 12, 10, 0);
    rat.PressCell(12, 10);
    EXPECT_NE(rat.Status().find("Rat"), std::string::npos);

    Screen room;
    room.form->MapItems->AddItem(70, kSword, 11, 10, 1);
    room.FillInventory();
    room.PressCell(11, 10);
    EXPECT_TRUE(room.StatusHas(64));

    Screen heavy;
    heavy.form->MapItems->AddItem(70, kSword, 11, 10, 1);
    // 95 carried and a sword of 10 make 105, above the limit of 100 set in the constructor.
    heavy.Panels().status->weight = 95;
    heavy.PressCell(11, 10);
    EXPECT_TRUE(heavy.StatusHas(86));
    EXPECT_EQ(heavy.Pairs(), "");

    Screen chest;
    chest.Object(11, 10, 8);
    chest.Map().SetChestKey(11, 10, 3);
    chest.PressCell(11, 10);
    // The refusal is told twice, on the status line and in a box with title 43. The box also turns
    // typing off.
    EXPECT_TRUE(chest.StatusHas(114, " - "));
    EXPECT_EQ(chest.Game().messageTitle.str(), "title 43");
    EXPECT_EQ(chest.form->Edits->inputEnabled, 0);
}

TEST(MouserMapView, ASignShowsItsTitleAndBodyAndAShortOneIsWalkedPast) {
    // The first character of the text gives the length of the title plus one: 4 takes "Old" and
    // leaves "Road north", 1 takes nothing and the title becomes "Sign". With 100 the title ends
    // where the text does and the body is empty, and 0 counts like 1. A text of one character
    // opens no box.
    const struct {
        const char* name;
        std::string text;
        bool box;
        std::string title, body;
    } rows[] = {
        {"a title of 3", std::string(1, 4) + "OldRoad north", true, "Old", "Road north"},
        {"no title", std::string(1, 1) + "Body", true, "Sign", "Body"},
        {"a length past the text keeps inside it", std::string(1, 100) + "Ab", true, "Ab", ""},
        {"a length byte of 0 keeps inside it", std::string(1, 0) + "Ab", true, "Sign", "Ab"},
        {"one character is ignored", "x", false, "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        s.Map().AddSign(12, 10, r.text);
        s.PressCell(12, 10);
        EXPECT_EQ(s.Game().messageBoxOpen, r.box ? 1 : 0);
        // A sign that is shown uses up the press, while one too short to show lets it go on to the
        // map.
        EXPECT_EQ(s.Walked(), !r.box);
        if (!r.box) continue;
        EXPECT_EQ(s.Game().messageTitle.str(), r.title);
        EXPECT_EQ(s.Game().messageText.str(), r.body);
    }
}

TEST(MouserMapView, ARightPressOpensThePlayerMenuOfANamedPlayerOnly) {
    Screen s;
    s.AddPlayer(kOther, 11, 10);
    // The own character is drawn on top of him, on the same cell.
    std::swap(s.form->Players->list[0], s.form->Players->list[1]);
    // Taken after the swap, because swapping exchanges the contents of the places and an earlier
    // reference would name the wrong player.
    Players::Player& bob = s.form->Players->list[0];
    Players::Player& own = s.form->Players->list[1];
    own.x = 11;
    s.PressCell(11, 10, Mouser::kOtherButton);
    EXPECT_EQ(s.Game().playerMenuOpen, 0);  // no name is the hover label
    EXPECT_EQ(s.Pairs(), "");
    // The same press as before now has labels to go by. The own character answers first with the
    // paperdoll request and does not end the search, so the player beneath still gets his menu.
    bob.hoverLabelShown = true;
    own.hoverLabelShown = true;
    s.PressCell(11, 10, Mouser::kOtherButton);
    EXPECT_EQ(s.Pairs(), "30/1");  // the own paperdoll, and the search goes on
    EXPECT_EQ(s.Game().playerMenuOpen, 1);
    EXPECT_EQ(s.Game().playerMenuPlayer, kOther);
    EXPECT_TRUE(s.StatusHas(27, " Bob"));
    s.PressCell(11, 10, Mouser::kOtherButton);  // a second right press closes it
    EXPECT_EQ(s.Game().playerMenuOpen, 0);
}

TEST(MouserMapView, PlayerMenuEntriesAndTheirCooldowns) {
    Screen s;
    s.form->Edits->AddEdit(11, 3, 120, 309, 470, 20);
    GameController& game = s.Game();
    // Opens the menu at (100, 100), picks the entry by setting its row directly and presses at a
    // point inside the menu. The row is written after the opening, so that opening cannot reset
    // it.
    const auto choose = [&](int entry) {
        game.OpenPlayerMenu(100, 100, kOther, "bob");
        game.playerMenuRow = entry;
        s.Press({150, 150});
    };
    s.Panels().group->SetInviteCooldown(10);
    choose(2);
    EXPECT_EQ(game.playerMenuOpen, 1);  // stays open while the cooldown runs
    EXPECT_TRUE(s.StatusHas(28));
    EXPECT_EQ(s.Pairs(), "");
    // With the cooldown at 0 the same entry sends the invitation, closes the menu and starts a new
    // cooldown of 200.
    s.Panels().group->SetInviteCooldown(0);
    choose(2);
    EXPECT_EQ(game.playerMenuOpen, 0);
    EXPECT_EQ(s.Pairs(), "24/1");
    EXPECT_EQ(s.Panels().group->inviteCooldown, 200);

    // The cooldown is cleared again, so that what stops entry 3 is the player's place in the party
    // and not the waiting time.
    s.Panels().group->SetInviteCooldown(0);
    s.Panels().group->AddMember(kOther, "bob", 1, 0, 100, 0);
    choose(3);
    EXPECT_TRUE(s.StatusHas(30));
    EXPECT_EQ(s.Pairs(), "");

    choose(5);
    // The entry prepares a private message in the chat line: the mark, the name with a capital and
    // a space, ready for the text.
    EXPECT_EQ(s.form->Edits->GetText(11).str(), "!Bob ");
    choose(6);
    // Three letters are too short for the list file: refused with a notice.
    EXPECT_FALSE(s.Flow().social->IsFriend("Bob"));

    // Between the entries the press is one on the map below.
    game.OpenPlayerMenu(100, 100, kOther, "bob");
    // No entry is under the pointer although the press is inside the menu. It passes to the map
    // and walks to the free cell set below.
    game.playerMenuRow = -1;
    s.Map().cursorX = 12;
    s.Press({150, 150});
    EXPECT_TRUE(s.Walked());
    // Outside the menu the press only closes it.
    Screen t;
    t.Game().OpenPlayerMenu(100, 100, kOther, "bob");
    // A free cell is set here as well, so a walk would be possible. That none follows shows that
    // the press was used up by closing the menu.
    t.Map().cursorX = 12;
    t.Press({300, 250});
    EXPECT_EQ(t.Game().playerMenuOpen, 0);
    EXPECT_FALSE(t.Walked());
}

// Runs the same press on two map types. On type 3 it starts a cast at the player, on type 0 it is
// refused in the chat, and in both cases the selection is spent and no walk follows.
TEST(MouserMapView, ASelectedSpellAimsAtAPlayerOnlyWhereTheMapAllows) {
    for (const int mapType : {0, 3}) {
        SCOPED_TRACE(mapType);
        Screen s;
        const PubFileWriter writer = PubFileWriter::Skills();
        const std::vector<System::AnsiString> parts = {System::AnsiString(writer.Part(1, 1, 1, {writer.Record({"Bolt", "Zap"})}))};
        SkillValues spellData(System::AnsiString("./"), 0);
        spellData.Load(&parts);
        s.form->SkillValues = &spellData;
        SpellController& spells = *s.Panels().spells;
        // The selection is written by hand in place of a click on the spell. The target rule 1
        // makes this a spell that is aimed at someone.
        spells.selected = 1;
        spells.selectedSpell = 1;
        spells.selectedKind = 1;
        spells.selectedTargetRule = 1;
        s.Map().mapType = mapType;
        s.AddPlayer(kOther, 12, 10);
        s.PressCell(12, 10);
        EXPECT_EQ(spells.selected, 0);
        EXPECT_EQ(spells.castPending, mapType == 3 ? 1 : 0);
        EXPECT_EQ(s.Pairs(), mapType == 3 ? "12/1" : "");
        if (mapType == 3) {
            EXPECT_EQ(spells.castTargetKind, 2);
            // The target is the player's id, 7, and not his place in the list.
            EXPECT_EQ(spells.castTarget, kOther);
        } else {
            // ASSERT guards the call of back(), which must not be made on an empty list.
            ASSERT_FALSE(s.Panels().chat->added.empty());
            EXPECT_EQ(s.Panels().chat->added.back().text.str(), s.Text(427));
        }
        EXPECT_FALSE(s.Walked());
        // The spell data is local to the loop and is destroyed before the screen, which was made
        // first. The form has to let go of it before that.
        s.form->SkillValues = nullptr;
    }
}

// Releases a held item at one fixed screen point and varies the item, the cell under the pointer
// and the open windows. The check on dragging tells whether the item left the mouse or is still
// held.
TEST(MouserDrop, AnItemReleasedOverTheGroundOrAWindow) {
    struct Row {
        const char* name;
        std::function<void(Screen&)> setUp;
        int item, amount;
        int cellX, cellY;
        std::string pairs;
        bool stillDragged;
        std::function<void(Screen&)> check;
    };
    // The character stands on (10, 10), so x = 12 is two cells away and in reach, and x = 13 is
    // not. The bank and chest rows place the window's corner at (200, 100), so the release at
    // (300, 200) falls inside it.
    const std::vector<Row> rows = {
        {"one piece two cells away is dropped", nullptr, kSword, 1, 12, 10, "14/24", false,
         [](Screen& s) { EXPECT_EQ(s.Panels().inventory->ready, 1); }},
        {"three cells away is out of reach", nullptr, kSword, 1, 13, 10, "", true,
         [](Screen& s) {
             EXPECT_TRUE(s.StatusHas(77));
             ASSERT_FALSE(s.Panels().chat->added.empty());
             EXPECT_EQ(s.Panels().chat->added.back().text.str(), s.Text(77));
         }},
        {"a wall in reach does nothing", [](Screen& s) { s.Wall(11, 10); }, kSword, 1, 11, 10, "", true,
         [](Screen& s) { EXPECT_EQ(s.Status(), ""); }},
        {"a stack opens the amount box for the cell", nullptr, kSword, 5, 11, 10, "", false,
         [](Screen& s) {
             // A stack needs an answer first: the box keeps the target cell for its later request,
             // and the inventory is not ready until then.
             EXPECT_EQ(s.Game().amountBoxOpen, 1);
             EXPECT_EQ(s.Game().amountAction, 1);
             EXPECT_EQ(s.Game().amountTileX, 11);
             EXPECT_EQ(s.Panels().inventory->ready, 0);
         }},
        {"a relic is put back with its box", nullptr, kRelic, 1, 11, 10, "", false,
         [](Screen& s) { EXPECT_EQ(s.Game().messageTitle.str(), "title 99"); }},
        {"the welcome's map refuses drops", [](Screen& s) { s.Game().restrictedMapId = 1; }, kSword, 1, 11, 10, "",
         false, [](Screen& s) { EXPECT_EQ(s.Game().messageText.str(), s.Text(276)); }},
        {"someone's protected items keep the cell",
         [](Screen& s) {
             // Both the owner and a running timer are set, since the protection belongs to someone
             // else and is still counting.
             s.form->MapItems->AddItem(70, kSword, 11, 10, 1);
             s.form->MapItems->ground.back().owner = kOther;
             s.form->MapItems->ground.back().protectionTimer = 5;
         },
         kSword, 1, 11, 10, "", false, nullptr},
        {"the hotkeys open elsewhere take nothing and the item stays",
         [](Screen& s) {
             // The window starts at x = 400 and the release is at x = 300, so it is open but not
             // under the pointer.
             s.Flow().hotkeys->open = 1;
             s.Flow().hotkeys->left = 400;
             s.Flow().hotkeys->top = 0;
         },
         kSword, 1, 11, 10, "", true, [](Screen& s) { EXPECT_FALSE(s.Flow().hotkeys->slots[0].Used()); }},
        {"a trade agreed to takes nothing, nor the ground",
         [](Screen& s) {
             s.Flow().trade->open = 1;
             s.Flow().trade->ownAgreed = s.Flow().trade->partnerAgreed = 1;
             s.Flow().trade->left = 0;
         },
         kSword, 1, 11, 10, "", true, nullptr},
        {"a single coin on the bank is deposited",
         [](Screen& s) {
             s.Flow().bank->open = 1;
             s.Flow().bank->left = 200;
             s.Flow().bank->top = 100;
         },
         kGold, 1, 11, 10, "36/7", true, nullptr},
        {"no gold on the bank is told twice",
         [](Screen& s) {
             s.Flow().bank->open = 1;
             s.Flow().bank->left = 200;
             s.Flow().bank->top = 100;
         },
         kGold, 0, 11, 10, "", true,
         [](Screen& s) {
             EXPECT_EQ(s.Game().messageTitle.str(), "title 52");
             EXPECT_NE(s.Status().find("body 52"), std::string::npos);
         }},
        {"a relic on the chest is refused",
         [](Screen& s) {
             s.Flow().chest->open = 1;
             s.Flow().chest->left = 200;
             s.Flow().chest->top = 100;
         },
         kRelic, 1, 11, 10, "", true, [](Screen& s) { EXPECT_EQ(s.Game().messageTitle.str(), "title 99"); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s;
        if (r.setUp) r.setUp(s);
        // The item is taken up after the row's preparation and before the release, so windows are
        // already open when the drop is decided.
        s.Drag(r.item, r.amount);
        s.Map().cursorX = r.cellX;
        s.Map().cursorY = r.cellY;
        s.Release(300, 200);  // on the map view, inside the bank and chest of the rows
        EXPECT_EQ(s.Pairs(), r.pairs);
        EXPECT_EQ(s.Panels().inventory->dragging, r.stillDragged ? 1 : 0);
        // Checked in every row, including the refused ones: the inventory is told of the release
        // whether or not the item found a place.
        EXPECT_EQ(s.Panels().inventory->dragSteps, 1000);  // the inventory heard the release
        if (r.check) r.check(s);
    }
}

// The character stands on x = 8, the view centre on 10 and the target on 12. From the centre that
// is 2 cells and the press drops the item, from the character it is 4 and the release does not.
TEST(MouserDrop, APressMeasuresFromTheViewCentreAndTheReleaseFromTheOwnCell) {
    for (const bool press : {false, true}) {
        SCOPED_TRACE(press ? "press" : "release");
        Screen s;
        s.Own().x = 8;  // the character has walked ahead of the view
        s.Drag(kSword, 1);
        s.Map().cursorX = 12;
        s.Map().cursorY = 10;
        if (press)
            s.Press({300, 200});
        else
            s.Release(300, 200);
        EXPECT_EQ(s.Pairs(), press ? "14/24" : "");
    }
    // A spell is dropped only inside the hotkeys window.
    Screen s;
    s.Flow().hotkeys->open = 1;
    s.Flow().hotkeys->left = s.Flow().hotkeys->top = 0;
    s.Panels().spells->spellDragging = 1;
    s.Panels().spells->dragSpell = 4;
    // Released outside the window first, while the slots are still empty, so that a slot filled
    // here could not be mistaken for the second release's work.
    s.Release(500, 200);
    EXPECT_FALSE(s.Flow().hotkeys->slots[0].Used());
    s.Release(100, 100);
    // A row has 8 slots, so column 1 of the second row is 8 + 1 = 9.
    EXPECT_EQ(s.Flow().hotkeys->slots[9].id, 4);  // column 1 of the second row
}

// Walks through the side panel's buttons on one screen, so the steps depend on each other: the
// pause started by the player list has to run out before another panel can be opened.
TEST(MouserPanel, ButtonsOpenersAndThePauseAfterThePlayerList) {
    Screen s;
    // Starts from the chat panel, so that the press on the inventory button has a panel to leave,
    // and that panel must have heard the press before the switch.
    s.Flow().SetSubState(11);
    s.Press({80, 360});  // inventory
    EXPECT_EQ(s.Flow().GetSubState(), 6);
    EXPECT_EQ(s.Panels().chat->presses.count, 1);  // the chat panel heard the press first

    s.Press({600, 400});  // player list
    EXPECT_EQ(s.Flow().GetSubState(), 12);
    EXPECT_EQ(s.Pairs(), "22/1");
    EXPECT_EQ(s.Panels().playerlist->presses.count, 1);  // the press reaches the panel it opened
    s.Press({80, 360});                                  // paused
    EXPECT_EQ(s.Flow().GetSubState(), 12);
    s.Mouse().OpenPlayerlistPanel(false);  // again while open: asked again, no switch
    EXPECT_EQ(s.Pairs(), "22/1");
    // One clearing for the first opening and one for the repeated request: the old list is emptied
    // whenever a new one is asked for.
    EXPECT_EQ(s.Panels().playerlist->clears, 2);
    // Five ticks of the timer end the pause. The same press that was ignored above then opens the
    // inventory.
    for (int n = 0; n < 5; ++n) s.Panels().OnTimer();
    s.Press({80, 360});
    EXPECT_EQ(s.Flow().GetSubState(), 6);

    s.Press({600, 420});  // party, twice: one switch, one list request
    s.Press({600, 420});
    // Both presses are read together, so a second request would show up here as a second frame.
    std::vector<morvane::test::Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 24);
    EXPECT_EQ(sent[0].action, 9);
    EXPECT_EQ(sent[0].payload, morvane::test::N1(0));

    s.Mouse().OpenHelpPanel(false);
    s.Mouse().OpenHelpPanel(false);
    EXPECT_TRUE(s.Panels().help->TestAndClearTextDirty());
    EXPECT_EQ(s.Panels().help->pageName.str(), "index");

    s.Drag(kSword, 1);
    // A held item does not keep the button from working: the press opens the skills panel instead
    // of being taken as a drop.
    s.Press({80, 390});  // skills, with an item on the mouse
    EXPECT_EQ(s.Flow().GetSubState(), 16);
}

// Fills two list panels with nine lines each and checks that the wheel moves just the one that is
// open, then does the same for the chat.
TEST(MouserPanel, TheWheelScrollsTheOpenListPanelOnly) {
    Screen s;
    PlayerlistController& list = *s.Panels().playerlist;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i"}) list.AddPlayer("1", 1, name, "", "-", 0);
    list.ApplyFilter();
    GroupController& party = *s.Panels().group;
    for (int id = 1; id <= 9; ++id) party.AddMember(id, "M", 1, 0, 100, 0);
    s.Flow().SetSubState(12);
    // Nine names leave room for two steps, so the third changes nothing and the top line stays at
    // 2.
    s.Mouse().HandleWheel(Mouser::kWheelDown);
    s.Mouse().HandleWheel(Mouser::kWheelDown);
    s.Mouse().HandleWheel(Mouser::kWheelDown);  // past the end: stays
    EXPECT_EQ(list.GetTopLine(), 2);
    EXPECT_EQ(party.GetTopRow(), 0);
    s.Flow().SetSubState(13);
    // Down, up and down again ends one row from the top, which shows that both directions work.
    // The player list must still stand at 2 afterwards.
    s.Mouse().HandleWheel(Mouser::kWheelDown);
    s.Mouse().HandleWheel(Mouser::kWheelUp);
    s.Mouse().HandleWheel(Mouser::kWheelDown);
    EXPECT_EQ(party.GetTopRow(), 1);
    EXPECT_EQ(party.GetScrollThumbOffset(), 25);
    EXPECT_EQ(list.GetTopLine(), 2);

    // The chat panel, shown, takes it too.
    ChatController& chat = *s.Panels().chat;
    for (int i = 0; i < 20; ++i) chat.AddSystemMessage(0, 0, "line " + std::to_string(i), true);
    chat.ShowSystemTab();
    s.Flow().SetSubState(11);
    const int top = chat.GetScrollOffset();
    // The tab may open at its start or at its end, so the test turns the wheel in the direction
    // that has room. The opposite turn has to bring back the same offset.
    s.Mouse().HandleWheel(top > 0 ? Mouser::kWheelUp : Mouser::kWheelDown);
    EXPECT_NE(chat.GetScrollOffset(), top);
    s.Mouse().HandleWheel(top > 0 ? Mouser::kWheelDown : Mouser::kWheelUp);
    EXPECT_EQ(chat.GetScrollOffset(), top);
}

TEST(MouserPanel, FriendsIgnoreAndPaperdollButtons) {
    const struct {
        int x, y;
        bool opens;
        int listMode;
        std::string pairs;
    } rows[] = {{598, 311, true, 0, "22/18"}, {616, 330, true, 1, ""}, {597, 311, false, 0, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.x);
        Screen s;
        s.Press({r.x, r.y});
        EXPECT_EQ(s.Flow().social->open, r.opens ? 1 : 0);
        EXPECT_EQ(s.Pairs(), r.pairs);
        if (!r.opens) continue;
        EXPECT_EQ(s.Flow().social->listMode, r.listMode);
        EXPECT_EQ(s.Flow().social->title.str(), "Own's " + s.Text(r.listMode == 0 ? 151 : 150));
    }

    // With this setting the paperdoll button also switches the side panel to the inventory, state
    // 6, along with sending its request.
    Screen s(morvane::test::Settings{{"AUTOOPENINVENTORY", "1"}});
    s.Press({600, 360});
    EXPECT_EQ(s.Pairs(), "30/1");
    EXPECT_EQ(s.Flow().GetSubState(), 6);
    // Opened by hand, as no server answers the request here. The second press then closes the
    // window and leaves the side panel where it was.
    s.Flow().paperdoll->open = 1;
    s.Press({600, 360});
    EXPECT_EQ(s.Flow().paperdoll->open, 0);
    EXPECT_EQ(s.Flow().GetSubState(), 6);
}

// Mode 0 goes through both overlays and off, modes 1 and 2 switch a single one on and off. On a
// map that forbids it the overlay stays 0 however often the button is pressed, and text 90 says
// so.
TEST(MouserPanel, TheMinimapCyclesByItsModeAndAForbiddingMapHidesIt) {
    const struct {
        const char* mode;
        bool forbidden;
        std::vector<int> states;
    } rows[] = {{"0", false, {1, 2, 0}}, {"1", false, {1, 0, 1}}, {"2", false, {2, 0, 2}}, {"0", true, {0, 0}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.mode) + (r.forbidden ? " forbidden" : ""));
        Screen s(morvane::test::Settings{{"MINIMAPMODE", r.mode}});
        // Has to come before the first press, because it creates the interface graphics whose
        // overlay mode is read below.
        s.form->GfxController->CreateGameGraphics();
        s.Map().minimapDisabled = r.forbidden ? 1 : 0;
        for (const int state : r.states) {
            s.Press({80, 340});
            EXPECT_EQ(s.form->GfxController->interfaceGraphics->overlayMode, state);
        }
        EXPECT_EQ(s.StatusHas(90), r.forbidden);
    }
}

}  // namespace
