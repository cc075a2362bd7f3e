/*
 * Tests how spells are used, cast, trained and laid out, by driving the spell panel with calls,
 * mouse presses and timer steps and then reading the requests it sent. UseSpell decides whether a
 * placed spell may go ahead; a self cast starts its countdown there, while an aimed one waits
 * until BeginCast gets a target. Tick runs the countdown and sends the request at its end. The
 * layout lives both in the grid and in registry slots, and the two have to agree. Time is counted
 * in calls of Tick, so nothing depends on the clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "data/RegistryStore.h"
#include "interface/Edits.h"
#include "data/WinRegister.h"
#include "data/pub/ItemValue.h"
#include "data/pub/ItemValues.h"
#include "data/pub/SkillValues.h"
#include "interface/GroupController.h"
#include "interface/PaperdollController.h"
#include "interface/Notification.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "tests/support/PubFileWriter.h"
#include "windows/MusicianController.h"
#include "world/GfxController.h"
#include "world/MapController.h"

namespace {

using morvane::test::Frame;
using morvane::test::PubFileWriter;

// The own player 7 beside player 8 and NPCs 1 and 2, 50 mana, and four
// spells: a self heal, an aimed bolt, a group heal and one too dear to cast.
struct SpellForm : morvane::test::WorldForm {
    static constexpr int kOwnId = 7, kOtherId = 8;
    // The ids are the places of the records below, counted from 1, so a moved record needs its
    // constant changed too.
    static constexpr int kMend = 1, kBolt = 2, kRally = 3, kNova = 4;

    SpellForm() {
        RegistryStore::Instance().Reset();
        form.With<MapController>().With<WinRegister>();
        Flow().SetScreenMode(AnimationController::kGame);
        Connection().SetPlayerId(kOwnId);
        World().list.emplace_back(kOwnId, "Me", 10, 10, 0, 0, 0, 0);
        World().list.emplace_back(kOtherId, "Other", 11, 10, 0, 0, 0, 0);
        NpcList().AddNpc(1, 1, 3, "Rat", 12, 12, 0);
        Panels().status->mana = 50;
        form->WinRegister->SetServerHost("127.0.0.1");
        form->WinRegister->SetCharacterName("Anna");
        form->WinRegister->BuildKeyPaths();
        const PubFileWriter w = PubFileWriter::Skills();
        using F = SkillValue;
        // Cast times 3, 2 and 1 give countdowns of 12, 8 and 4 steps. Nova's cost of 80 is above
        // the 50 mana set earlier, while Mend's 5 and Bolt's 10 are within it.
        const std::vector<System::AnsiString> parts = {System::AnsiString(
            w.Part(1, 1, 4,
                   {w.Record({"Mend", "Om"}, {{F::kCastTime, 3}, {F::kHealTarget, 1}, {F::kTpCost, 5}}),
                    w.Record({"Bolt", "Zap"}, {{F::kCastTime, 2}, {F::kKind, F::kAttackKind}, {F::kTpCost, 10}}),
                    w.Record({"Rally", "Ho"}, {{F::kCastTime, 1}, {F::kHealTarget, 3}}),
                    w.Record({"Nova", "Boom"}, {{F::kHealTarget, 1}, {F::kTpCost, 80}})}))};
        spellData = std::make_unique<SkillValues>(System::AnsiString("./"), 0);
        spellData->Load(&parts);
        form->SkillValues = spellData.get();
    }
    ~SpellForm() {
        // The form keeps a raw pointer to data this struct owns, and spellData is destroyed before
        // the base with the form in it, so the pointer is cleared here.
        form->SkillValues = nullptr;
        RegistryStore::Instance().Reset();
    }

    SpellController& Spells() { return *Panels().spells; }
    // Adds all ids before the one RestoreLayout call, which uses the saved slots first and then
    // places the rest in order. Slots that a test wants honoured must therefore be stored before
    // Know runs.
    void Know(std::initializer_list<int> ids) {
        for (int id : ids) Spells().AddKnownSpell(id, 1);
        Spells().RestoreLayout();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Spells().Tick();
    }
    // The spell requests (family 12) as "family/action payload-bytes".
    std::vector<std::string> Casts() {
        // Each entry is the action number alone, such as "30". Frames stay in Sent, so a later
        // call returns the earlier requests again, followed by the new ones.
        std::vector<std::string> out;
        for (const Frame& f : Sent())
            if (f.family == 12) out.push_back(std::to_string(f.action));
        return out;
    }
    // The slot key is opened before each read. Slots run row by row with 8 to a row, so slot 9 is
    // column 1, row 1.
    int Slot(int n) {
        form->WinRegister->OpenSlotKey(SpellController::kLayoutSlot);
        return form->WinRegister->ReadSlotValue(n);
    }
    void StoreSlot(int n, int id) {
        form->WinRegister->OpenSlotKey(SpellController::kLayoutSlot);
        form->WinRegister->WriteSlotValue(n, id);
    }
    const SpellItem* Cell(int column, int row) {
        for (const SpellItem& s : Spells().grid)
            if (s.column == column && s.row == row) return &s;
        return nullptr;
    }

    std::unique_ptr<SkillValues> spellData;
};

using Requests = std::vector<std::string>;

TEST(SpellCastCountdown, TheRequestGoesOutWhenTheCastTimeHasRunOut) {
    struct Row {
        const char* name;
        int spell, kind, target;
        bool immediate;
        int stepsBeforeSend;  // steps that send nothing
        std::string request;
    };
    // The cast time times 4 is the number of steps, and the request leaves on the last of them:
    // Mend's 3 x 4 = 12 gives 11 silent steps, Bolt's 8 gives 7 and Rally's 4 gives 3. The kind
    // picks the action: 30 for self, 31 for an NPC or a player, 33 for the group.
    const Row rows[] = {
        {"self cast waits cast time x 4", SpellForm::kMend, 0, -1, false, 11, "30"},
        {"NPC cast", SpellForm::kBolt, 1, 1, false, 7, "31"},
        {"player cast", SpellForm::kBolt, 2, SpellForm::kOtherId, false, 7, "31"},
        {"group cast", SpellForm::kRally, 3, -1, false, 3, "33"},
        {"immediate cast goes on the next step", SpellForm::kBolt, 1, 1, true, 0, "31"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SpellForm f;
        f.Spells().BeginCast(r.spell, r.kind, r.target, r.immediate);
        ASSERT_TRUE(f.Spells().IsCasting());
        f.Ticks(r.stepsBeforeSend);
        EXPECT_EQ(f.Casts(), Requests{});
        f.Ticks(1);
        EXPECT_EQ(f.Casts(), Requests{r.request});
        EXPECT_FALSE(f.Spells().IsCasting());
        f.Ticks(20);
        EXPECT_EQ(f.Casts().size(), 1u) << "sent once";
    }
}

TEST(SpellCastCountdown, CancelsAndVanishedTargetsSendNothing) {
    SpellForm f;
    f.Spells().BeginCast(SpellForm::kMend, 0, -1, false);
    f.Ticks(5);
    f.Spells().CancelCast();
    f.Ticks(20);
    EXPECT_EQ(f.Casts(), Requests{});

    f.Spells().BeginCast(SpellForm::kBolt, 1, 1, false);
    f.Ticks(2);
    // The NPC goes after 2 of Bolt's 8 steps. The very next step ends the cast, so the target is
    // looked up during the countdown and not just at its end.
    f.NpcList().list.clear();
    f.Ticks(1);
    EXPECT_FALSE(f.Spells().IsCasting());
    f.Ticks(20);
    EXPECT_EQ(f.Casts(), Requests{});

    f.Spells().BeginCast(99, 0, -1, false);
    EXPECT_FALSE(f.Spells().IsCasting()) << "no record, no cast";
}

TEST(SpellUse, SelfCastChantsAtOnceAndCastsTwelveStepsLater) {
    SpellForm f;
    f.Know({SpellForm::kMend});
    EXPECT_EQ(f.Spells().UseSpell(SpellForm::kMend, 0), 1);
    // Action 1 is the chant, sent inside UseSpell itself; action 30 follows when the 3 x 4 = 12
    // steps are over.
    EXPECT_EQ(f.Casts(), Requests{"1"});
    EXPECT_TRUE(f.World().GetPlayerById(SpellForm::kOwnId).textLabelShown);
    f.Ticks(11);
    EXPECT_EQ(f.Casts(), Requests{"1"});
    f.Ticks(1);
    EXPECT_EQ(f.Casts(), (Requests{"1", "30"}));
}

TEST(SpellUse, RefusalsSendNothing) {
    struct Row {
        const char* name;
        int spell;
        int result;
        int badge;  // of the use notice; -1 for none
    };
    // Result and notice are independent: a missing record gives -1 with no notice, an unplaced
    // spell gives -1 with one, and the group spell returns 1 although nothing is sent. A result of
    // 1 is thus no proof that a cast has begun.
    const Row rows[] = {
        {"no record", 99, -1, -1},
        {"known but not placed", SpellForm::kBolt, -1, 1},
        {"too little mana", SpellForm::kNova, -4, 3},
        {"group spell without a party", SpellForm::kRally, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SpellForm f;
        f.Know({SpellForm::kMend, SpellForm::kRally, SpellForm::kNova});
        EXPECT_EQ(f.Spells().UseSpell(r.spell, 0), r.result);
        const Notification& notice = *f.Flow().notification;
        EXPECT_EQ(notice.IsVisible(), r.badge >= 0);
        if (r.badge >= 0) {
            EXPECT_EQ(notice.kind, Notification::kSpell);
            EXPECT_EQ(notice.id, r.spell);
            EXPECT_EQ(notice.status, r.badge);
        }
        EXPECT_EQ(f.Casts(), Requests{});
        EXPECT_FALSE(f.Spells().IsCasting());
    }
}

// An aimed spell blocks the next use for 2 steps and a self cast for 10. The wait is checked
// before the running cast: after 9 steps Mend gives -2 though its cast is running too, and after
// 10 the -3 shows, as 10 is still short of the 12 steps the cast takes.
TEST(SpellUse, AgainWithinTheWaitIsRefused) {
    SpellForm f;
    f.Know({SpellForm::kMend, SpellForm::kBolt});
    EXPECT_EQ(f.Spells().UseSpell(SpellForm::kBolt, 0), 1);
    EXPECT_EQ(f.Spells().UseSpell(SpellForm::kBolt, 0), -2);
    f.Ticks(1);
    EXPECT_EQ(f.Spells().UseSpell(SpellForm::kBolt, 0), -2);
    f.Ticks(1);
    EXPECT_EQ(f.Spells().UseSpell(SpellForm::kMend, 0), 1);
    f.Ticks(9);
    EXPECT_EQ(f.Spells().UseSpell(SpellForm::kMend, 0), -2) << "a self cast waits 10 steps";
    f.Ticks(1);
    EXPECT_EQ(f.Spells().UseSpell(SpellForm::kMend, 0), -3) << "the first cast still runs";
}

TEST(SpellPendingTarget, AnAimedSpellWaitsForTheTargetThenCastsOnIt) {
    SpellForm f;
    f.Know({SpellForm::kBolt});
    EXPECT_EQ(f.Spells().UseSpell(SpellForm::kBolt, 0), 1);
    EXPECT_TRUE(f.Spells().IsTargetIconShown());
    EXPECT_EQ(f.Spells().selectedSpell, SpellForm::kBolt);
    EXPECT_EQ(f.Casts(), Requests{});
    f.Ticks(30);
    EXPECT_EQ(f.Casts(), Requests{}) << "nothing goes out before the target click";
    // The map view's click on NPC 1, as it completes the aim.
    f.Spells().BeginCast(f.Spells().selectedSpell, 1, 1, false);
    // The selection is cleared after BeginCast has taken the spell id from it. Clearing removes
    // the target icon but leaves the countdown running.
    f.Spells().ClearSelection();
    EXPECT_FALSE(f.Spells().IsTargetIconShown());
    f.Ticks(8);
    const std::vector<Frame> sent = f.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 12);
    EXPECT_EQ(sent[0].action, 31);
}

TEST(SpellTraining, AsksOnceThenTrainsWithinTheWaitAndIgnoresQuickPresses) {
    SpellForm f;
    SpellController& s = f.Spells();
    const auto trainings = [&f] {  // all sent so far
        int n = 0;
        for (const Frame& frame : f.Sent()) n += frame.family == 16 && frame.action == 7;
        return n;
    };
    f.Know({SpellForm::kMend});
    s.MouseDown(210, 350, 0);  // selects Mend
    f.Panels().status->skillPoints = 1;
    s.MouseDown(180, 410, 0);
    GameController& game = *f.Flow().game;
    EXPECT_EQ(game.messageBoxOpen, 1);
    EXPECT_EQ(game.messageAction, 18);
    EXPECT_EQ(f.form->Edits->inputEnabled, 0) << "typing waits for the answer";
    EXPECT_EQ(trainings(), 0) << "the first press asks";
    s.TrainConfirmed();
    EXPECT_EQ(trainings(), 1);
    game.messageBoxOpen = 0;
    f.Ticks(5);
    s.MouseDown(180, 430, 0);
    EXPECT_EQ(trainings(), 1) << "nothing within 6 steps of a training";
    f.Ticks(1);
    s.MouseDown(180, 430, 0);
    EXPECT_EQ(trainings(), 2) << "later at once, without a question";
    EXPECT_EQ(game.messageBoxOpen, 0);
}

TEST(SpellLayout, RestoreUsesTheSavedCellsAndPlacesTheRestInOrder) {
    SpellForm f;
    // Stored ahead of Know, which reads the slots: 9 puts Bolt at (1, 1) and 0 puts Rally at (0,
    // 0). Mend has no slot and takes the first free cell, (1, 0), which is slot 1.
    f.StoreSlot(9, SpellForm::kBolt);
    f.StoreSlot(0, SpellForm::kRally);
    f.StoreSlot(12, SpellForm::kBolt);  // a second cell for one spell is ignored
    f.form.With<GfxController>();
    f.Know({SpellForm::kMend, SpellForm::kBolt, SpellForm::kRally});
    EXPECT_NE(f.form->GfxController->iconGraphics.FindGraphic(0), nullptr) << "the placed spells' icon is asked for";
    ASSERT_NE(f.Cell(1, 1), nullptr);
    EXPECT_EQ(f.Cell(1, 1)->spell, SpellForm::kBolt);
    ASSERT_NE(f.Cell(0, 0), nullptr);
    EXPECT_EQ(f.Cell(0, 0)->spell, SpellForm::kRally);
    ASSERT_NE(f.Cell(1, 0), nullptr);
    EXPECT_EQ(f.Cell(1, 0)->spell, SpellForm::kMend);
    EXPECT_EQ(f.Slot(1), SpellForm::kMend) << "a newly placed spell is stored at once";
    EXPECT_EQ(f.Cell(4, 1), nullptr);
}

TEST(SpellLayout, DragSwapsTwoSpellsAndSavesBoth) {
    SpellForm f;
    f.Know({SpellForm::kMend, SpellForm::kBolt});  // (0,0) and (1,0)
    SpellController& s = f.Spells();
    s.MouseDown(210, 350, 0);  // selects Mend
    EXPECT_EQ(s.selectedSpell, SpellForm::kMend);
    EXPECT_EQ(s.spellDragging, 0);
    s.MouseDown(210, 350, 0);  // on the selected spell: the drag starts
    EXPECT_EQ(s.spellDragging, 1);
    // A press more than two steps after the lift is a drop; a quicker one on the spell's own cell
    // would cast it.
    f.Ticks(5);
    s.MouseDown(255, 350, 0);  // the drop on Bolt's cell
    EXPECT_EQ(s.spellDragging, 0);
    EXPECT_EQ(f.Cell(1, 0)->spell, SpellForm::kMend);
    EXPECT_EQ(f.Cell(0, 0)->spell, SpellForm::kBolt);
    EXPECT_EQ(f.Slot(0), SpellForm::kBolt);
    EXPECT_EQ(f.Slot(1), SpellForm::kMend);
    EXPECT_EQ(f.Casts(), Requests{}) << "a slow drop uses nothing";

    // Saved, it comes back after a new login.
    s.Reset();
    // The ids come in the first order, which without saved slots would put Mend back at (0, 0).
    // The swapped cells show that Reset leaves the slots alone and that RestoreLayout reads them.
    f.Know({SpellForm::kMend, SpellForm::kBolt});
    EXPECT_EQ(f.Cell(1, 0)->spell, SpellForm::kMend);
    EXPECT_EQ(f.Cell(0, 0)->spell, SpellForm::kBolt);
}

TEST(SpellHover, TheHoveredSpellFillsTheTooltipAtItsCell) {
    SpellForm f;
    f.Know({SpellForm::kMend, SpellForm::kBolt});  // (0,0) and (1,0)
    SpellController& s = f.Spells();
    // Cells are 45 pixels apart, and the anchor is the cell's offset from the first one: column 1
    // gives 45 and column 0 gives 0.
    s.MouseMove(255, 350);
    ASSERT_TRUE(s.IsTooltipShown());
    EXPECT_EQ(std::string(s.tooltip.lines[0].c_str()), "Bolt");
    EXPECT_EQ(s.tooltip.anchorX, 45);
    EXPECT_EQ(s.tooltip.anchorY, 0);
    s.MouseMove(210, 350);
    EXPECT_EQ(std::string(s.tooltip.lines[0].c_str()), "Mend");
    EXPECT_EQ(s.tooltip.anchorX, 0);
    s.MouseMove(100, 350);  // off the grid
    EXPECT_FALSE(s.IsTooltipShown());
    s.MouseMove(210, 350);
    s.MouseDown(210, 350, 0);
    s.MouseDown(210, 350, 0);  // a drag hides it
    EXPECT_FALSE(s.IsTooltipShown());
}

TEST(SpellLayout, AFullGridLeavesTheSpellUnplaced) {
    SpellForm f;
    SpellController& s = f.Spells();
    // The grid holds 32 spells, 8 columns by 4 rows. These ids have no record, and AddSpell takes
    // them all the same. They fill the slots in order, so 12 sits in slot 2, and Mend lands there
    // once 12 is removed.
    for (int id = 10; id < 10 + 32; ++id) EXPECT_TRUE(s.AddSpell(id, 0));
    EXPECT_FALSE(s.AddSpell(SpellForm::kMend, 0));
    EXPECT_FALSE(s.HasSpell(SpellForm::kMend));
    EXPECT_TRUE(s.RemoveSpell(12));
    EXPECT_FALSE(s.RemoveSpell(12));
    EXPECT_TRUE(s.AddSpell(SpellForm::kMend, 0));
    EXPECT_EQ(f.Slot(2), SpellForm::kMend);
}

TEST(SpellLayout, AQuickSecondPressOnTheLiftedSpellCastsItAndLeavesItInPlace) {
    SpellForm f;
    f.Know({SpellForm::kMend, SpellForm::kBolt});
    SpellController& s = f.Spells();
    s.MouseDown(210, 350, 0);  // selects Mend
    f.Ticks(3);
    s.MouseDown(210, 350, 0);  // lifts it
    ASSERT_EQ(s.spellDragging, 1);
    // One step after the lift counts as quick, so the next press uses the spell instead of
    // dropping it.
    f.Ticks(1);
    s.MouseDown(210, 350, 0);  // within two steps, on its own cell
    EXPECT_EQ(f.Casts(), Requests{"1"}) << "the chant of the self cast";
    EXPECT_EQ(s.spellDragging, 0);
    EXPECT_EQ(f.Cell(0, 0)->spell, SpellForm::kMend);
    EXPECT_EQ(f.Cell(0, 0)->shown, 1);
}

TEST(SpellScroll, ScrolledGridActsOnLowerRowsAndArrowsRepeat) {
    SpellForm f;
    SpellController& s = f.Spells();
    for (int id = 10; id < 10 + 16; ++id) s.AddSpell(id, 0);
    s.AddSpell(SpellForm::kMend, 0);  // (0, 2)
    s.MouseDown(575, 440, 0);         // down arrow: once at once
    EXPECT_EQ(s.GetTopRow(), 1);
    f.Ticks(4);
    EXPECT_EQ(s.GetTopRow(), 1) << "the repeat waits 4 steps";
    f.Ticks(1);
    EXPECT_EQ(s.GetTopRow(), 2);
    EXPECT_EQ(s.GetScrollThumbOffset(), 68);
    f.Ticks(3);
    EXPECT_EQ(s.GetTopRow(), 2);
    s.MouseUp();
    // The cell is the visible row plus the top row, 0 + 2 = 2, where Mend stands after the 16
    // spells of rows 0 and 1. The right button uses a spell without selecting or lifting it first.
    s.MouseDown(210, 350, 1);  // a right click in visible row 0 uses row 2's spell
    EXPECT_EQ(f.Casts(), Requests{"1"});
}

}  // namespace

// A bard spell with an instrument in the weapon slot opens the note grid;
// with anything else it is used up without a window.
TEST(SpellUse, ABardSpellOpensTheInstrumentOnlyWithAnInstrumentHeld) {
    constexpr int kSong = 5, kLute = 1, kSword = 2;
    struct Row {
        const char* name;
        int weapon;
        bool wantOpen;
    };
    const Row rows[] = {{"a lute", kLute, true}, {"a sword", kSword, false}, {"nothing", 0, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SpellForm f;
        const PubFileWriter w = PubFileWriter::Skills();
        using F = SkillValue;
        const std::vector<System::AnsiString> spells = {System::AnsiString(
            w.Part(1, 1, 5,
                   {w.Record({"Mend", "Om"}), w.Record({"Bolt", "Zap"}), w.Record({"Rally", "Ho"}),
                    w.Record({"Nova", "Boom"}), w.Record({"Song", "La"}, {{F::kKind, F::kBardKind}})}))};
        // Frees the fixture's data while form->SkillValues still points at it, so nothing may read
        // that pointer until it is set again below.
        f.spellData = std::make_unique<SkillValues>(System::AnsiString("./"), 0);
        f.spellData->Load(&spells);
        f.form->SkillValues = f.spellData.get();
        const PubFileWriter items = PubFileWriter::Items();
        // Both items are of type 10, so it is the subtype and the gender value that set the lute
        // apart from the sword.
        const std::vector<System::AnsiString> parts = {System::AnsiString(items.Part(
            1, 1, 2,
            {items.Record({"Lute"}, {{ItemValue::kType, 10}, {ItemValue::kSubType, 6}, {ItemValue::kGender, 3}}),
             items.Record({"Sword"}, {{ItemValue::kType, 10}})}))};
        ItemValues itemData(System::AnsiString("./"), 0);
        itemData.Load(&parts);
        f.form->ItemValues = &itemData;
        f.Flow().paperdoll->ownEquipment[PaperdollController::kWeapon] = r.weapon;
        f.Know({kSong});
        EXPECT_EQ(f.Spells().UseSpell(kSong, 0), 1);
        EXPECT_EQ(f.Flow().musician->open != 0, r.wantOpen);
        EXPECT_TRUE(f.Casts().empty());
        // itemData is destroyed at the end of this pass, before f, so the form must let go of it
        // first.
        f.form->ItemValues = nullptr;
    }
}
