// The NPC list: its placement table and the file that overrides it, the
// order it keeps, what one game step does to an NPC, the balloon queue,
// which NPCs leave the view, and which one the mouse is over.

#include "world/Npcs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/pub/NpcValues.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"
#include "world/Balloon.h"
#include "world/MapController.h"
#include "world/Players.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::PubFileWriter;

// Exercises Npcs in two ways. The placement tests build a bare Npcs and look at its table, while
// the others use a fixture whose form also holds the map, players and NPC data. There, calls such
// as AddNpc, StartWalk and ShowDamage set up state, Animate advances it one step, and
// RemoveExpiredNpcs drops what has gone. Since timers count in steps, the expected sequences
// depend on exactly how many of these calls are made.
constexpr char kHeader[] = "graphic,x,y,attack_x,attack_y,animated_idle,label_height,transparent\n";

// A form with the NPC list, the map and a data set of two NPCs, "Rat" and
// "Bat"; NPC ids beyond it have no record.
class NpcList : public testing::Test {
protected:
    void SetUp() override {
        form.With<Config>().With<MapController>().With<Players>().With<Npcs>();
        const PubFileWriter writer = PubFileWriter::Npcs();
        const std::vector<System::AnsiString> parts = {System::AnsiString(
            writer.Part(1, 1, 2, {writer.Record({"Rat"}, {{NpcValue::kGraphic, 3}}), writer.Record({"Bat"})}))};
        data = std::make_unique<NpcValues>(System::AnsiString("./"), 0);
        data->Load(&parts);
        form->NpcValues = data.get();
    }
    // data is declared after form and so is destroyed before it; clearing the pointer keeps the
    // form from holding a freed table.
    void TearDown() override { form->NpcValues = nullptr; }

    Npcs& npcs() { return *form->Npcs; }
    // Takes a position in the draw order, not an NPC's index. Adding or moving an NPC can change
    // who stands there.
    const Npcs::Npc& At(int listIndex) { return npcs().list[static_cast<size_t>(listIndex)]; }
    std::vector<int> Order() {
        std::vector<int> order;
        for (const Npcs::Npc& n : npcs().list) order.push_back(n.index);
        return order;
    }
    void CentreOn(int cx, int cy) {
        form->MapController->centerX = cx;
        form->MapController->centerY = cy;
    }

    HeadlessForm form;
    std::unique_ptr<NpcValues> data;
};

TEST(NpcPlacementTable, RowsAreTakenOnlyWhenEveryColumnIsValid) {
    struct Row {
        const char* what;
        const char* line;
        bool taken;
    };
    // The range rows sit just outside a limit: 0 and 1637 for the graphic, 32768 for a signed
    // 16-bit x, 2 and -1 for the flags.
    const Row rows[] = {
        {"a plain row", "300,1,2,3,4,1,5,1", true},
        {"padded columns and a carriage return", " 300 , -1 ,2, 3,4 ,0,5,0\r", true},
        {"attack_y has no range", "300,1,2,3,99999,0,5,0", true},
        {"anything after the eighth column is ignored", "300,1,2,3,4,0,5,0,junk", true},
        {"a semicolon for a comma", "300,1,2;3,4,0,5,0", false},
        {"graphic 0", "0,1,2,3,4,0,5,0", false},
        {"graphic 1637", "1637,1,2,3,4,0,5,0", false},
        {"animated_idle 2", "300,1,2,3,4,2,5,0", false},
        {"transparent -1", "300,1,2,3,4,0,5,-1", false},
        {"label_height -1", "300,1,2,3,4,0,-1,0", false},
        {"x beyond 16 bits", "300,32768,2,3,4,0,5,0", false},
        {"a column missing", "300,1,2,3,4,0,5", false},
        {"a word for a number", "300,one,2,3,4,0,5,0", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Npcs npcs(0);
        // The built-in rows are cleared so that an entry for 300 can come from nowhere but the
        // line under test.
        npcs.placements.clear();
        npcs.ReadPlacementTable(std::string(kHeader) + row.line);
        EXPECT_EQ(npcs.placements.count(300), row.taken ? 1u : 0u);
    }
    Npcs npcs(0);
    // The last line has no newline at its end and is still read.
    npcs.ReadPlacementTable(std::string("300,9,9,9,9,1,9,1\n") + "300,-4,6,-2,0,1,7,0");
    const NpcPlacement p = npcs.GetPlacement(300);
    EXPECT_EQ(p.x, -4) << "the first line is a header, whatever it holds";
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(p.attack_x, -2);
    EXPECT_EQ(p.label_height, 7);
    EXPECT_TRUE(p.animated_idle);
    EXPECT_FALSE(p.transparent);
}

TEST(NpcPlacementTable, TheBuiltInTableCarriesItsFlagsColumnByColumn) {
    const Npcs npcs(0);
    // The constructor alone fills the table, so no read call is needed before counting its rows.
    EXPECT_EQ(npcs.placements.size(), 205u);
    int animated = 0, transparent = 0;
    for (const auto& [graphic, p] : npcs.placements) {
        animated += p.animated_idle ? 1 : 0;
        transparent += p.transparent ? 1 : 0;
    }
    EXPECT_EQ(animated, 67) << "a flag is stored as its column says, not set on every row";
    EXPECT_EQ(transparent, 3);
    for (int g : {85, 99, 171}) EXPECT_TRUE(npcs.GetPlacement(g).transparent) << g;
    const NpcPlacement tall = npcs.GetPlacement(271);
    EXPECT_EQ(tall.x, -31);
    EXPECT_EQ(tall.attack_x, -4);
    EXPECT_EQ(tall.label_height, 138);
    EXPECT_EQ(npcs.GetPlacement(300).y, 12) << "graphics from 240 on stand lifted without a row";
    EXPECT_EQ(npcs.GetPlacement(200).y, 0);
    EXPECT_EQ(npcs.GetLabelHeight(8), 75);
    EXPECT_EQ(npcs.GetLabelHeight(200), 0);
    EXPECT_EQ(npcs.GetLabelHeight(269), 0) << "measured from a sprite that is not loaded";
}

TEST(NpcPlacementTable, TheFileOverridesBuiltInRowsAndItsLaterRowsWin) {
    HeadlessForm form;
    std::filesystem::create_directories("data");
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the constructor below reads it. The bad last line does not undo the rows before it.
    std::ofstream(Npcs::kPlacementFile) << kHeader << "5,3,4,5,0,1,66,0\n22,1,1,1,1,1,1,1\n22,2,2,2,2,0,2,0\n5;bad";
    const Npcs npcs(0);
    EXPECT_EQ(npcs.GetPlacement(5).label_height, 66);
    EXPECT_TRUE(npcs.GetPlacement(5).animated_idle);
    EXPECT_EQ(npcs.GetPlacement(22).label_height, 2);
    EXPECT_FALSE(npcs.GetPlacement(22).animated_idle);
    EXPECT_EQ(npcs.GetPlacement(8).label_height, 75) << "rows the file lacks stay built in";
}

TEST_F(NpcList, KeepsDrawOrderAndRevivesAListedIndex) {
    npcs().AddNpc(1, 1, 3, "a", 5, 5, 0);
    npcs().AddNpc(2, 1, 3, "b", 4, 5, 0);
    // NPC 3 on (5, 4) lands ahead of NPC 2 on (4, 5), although it was added later.
    npcs().AddNpc(3, 1, 3, "c", 5, 4, 0);
    npcs().AddNpc(4, 1, 3, "d", 5, 5, 0);
    // Graphic 1637 is out of range, so this NPC is not listed at all.
    npcs().AddNpc(5, 1, 1637, "none", 1, 1, 0);
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 4, 1})) << "a newcomer goes before an NPC on its cell";

    // A killed NPC stays in the list while it dies, though HasNpc no longer reports it. Adding the
    // same index again revives that entry and clears its damage number.
    npcs().KillNpc(1, 7);
    npcs().ShowDamage(1, 40, 0);
    EXPECT_FALSE(npcs().HasNpc(1));
    npcs().AddNpc(1, 2, 4, "again", 5, 5, 2);
    EXPECT_TRUE(npcs().HasNpc(1));
    EXPECT_EQ(At(3).npcId, 1) << "the data id stays";
    EXPECT_EQ(At(3).graphic, 4);
    EXPECT_EQ(At(3).direction, 2);
    EXPECT_EQ(At(3).damageTimer, 0);
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 4, 1})) << "the same cell keeps the place";

    npcs().AddNpc(1, 1, 3, "a", 1, 1, 0);
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 2, 4})) << "another cell moves it and sorts the list";
    EXPECT_EQ(npcs().GetNpc(9).index, -1);
    EXPECT_EQ(npcs().GetNpcId(42), -1);
}

TEST_F(NpcList, OneStepAtATime) {
    npcs().AddNpc(1, 1, 3, "attacker", 5, 5, 0);
    npcs().AddNpc(2, 1, 4, "walker", 6, 6, 0);
    // Looks NPCs up by index, so the checks do not depend on their place in the list. The fallback
    // to the front entry gives the reference something to bind to.
    const auto byIndex = [&](int index) -> const Npcs::Npc& {
        for (const Npcs::Npc& n : npcs().list)
            if (n.index == index) return n;
        return npcs().list.front();
    };
    std::vector<int> walk, attack;
    npcs().StartWalk(2, 7, 6, 3);
    npcs().StartAttack(1, 1);
    EXPECT_EQ(byIndex(1).direction, 1) << "an attack turns the NPC at once";
    // Values are read after each Animate, and the first step still shows frame 0. Six steps cover
    // the four frames and two steps at rest.
    for (int step = 0; step < 6; ++step) {
        npcs().Animate();
        walk.push_back(byIndex(2).walking ? byIndex(2).walkFrame.frames : -1);
        attack.push_back(byIndex(1).GetSpriteFrame());
    }
    EXPECT_EQ(walk, (std::vector<int>{0, 1, 2, 3, -1, -1})) << "four frames, ended on the fifth step";
    EXPECT_EQ(attack, (std::vector<int>{6, 7, 7, 7, 0, 0}));
    EXPECT_EQ(byIndex(2).x, 7);
    EXPECT_EQ(byIndex(2).direction, 3);

    Npcs::Npc idler;
    npcs().placements[9].animated_idle = true;
    idler.graphic = 9;
    // The idler goes into the list directly, without AddNpc, and replaces the other two so that
    // At(0) is this NPC.
    npcs().list = {idler};
    std::vector<int> frames;
    for (int step = 0; step < 10; ++step) {
        npcs().Animate();
        frames.push_back(At(0).GetSpriteFrame());
    }
    // The first step already counts as the second of frame 0's two, which is why a single 0 leads
    // the five-step cycle.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 1, 0, 0, 1, 1, 1, 0})) << "two steps of frame 0, three of frame 1";
}

TEST_F(NpcList, BarsAndDamageNumbersShowFromTheNextStep) {
    npcs().AddNpc(1, 1, 3, "a", 5, 5, 0);
    // The bar is 36 units wide, so 50 percent fills 18. A timer of 3 shows it for two steps,
    // because each step counts down before the check.
    npcs().ShowHealthBar(1, 50, 3);
    npcs().ShowDamage(1, 125, 0);
    EXPECT_EQ(At(0).barFill[0], 18);
    EXPECT_EQ(At(0).damageDigits, 3);
    std::vector<bool> bar, damage;
    for (int step = 0; step < 9; ++step) {
        npcs().Animate();
        bar.push_back(At(0).barShown);
        damage.push_back(At(0).damageShown);
    }
    EXPECT_EQ(bar, (std::vector<bool>{true, true, false, false, false, false, false, false, false}));
    EXPECT_EQ(damage, (std::vector<bool>{true, true, true, true, true, true, true, false, false}));
    npcs().ShowDamage(1, -1, 2);
    EXPECT_EQ(At(0).damageDigits, 3) << "a negative amount keeps the digit count";
    npcs().ShowBar(1, 1, 250, 8);
    EXPECT_EQ(At(0).barFill[1], 36) << "a percent past 100 fills the bar and no more";
    npcs().ShowBar(1, 0, -50, 8);
    EXPECT_EQ(At(0).barFill[0], 0);
}

TEST_F(NpcList, BalloonsWaitSixDeepBehindTheShownOne) {
    npcs().AddNpc(1, 1, 3, "Rat", 5, 5, 0);
    // Eight messages are one too many: "0" is shown at once, "1" to "6" fill the queue and "7" is
    // lost.
    for (int i = 0; i < 8; ++i) npcs().ShowBalloon(1, System::AnsiString(std::to_string(i).c_str()));
    EXPECT_EQ(At(0).queuedCount, 6);
    // The time grows by a step for every three characters; one character gives 1 / 3 = 0 in
    // integer division, leaving 24.
    EXPECT_EQ(At(0).balloonTimer, 1 / 3 + 24);
    std::vector<std::string> shown;
    // The limit leaves room for eight messages of 24 steps, one more than are kept, so a balloon
    // that did not end would fail the test and not hang it.
    for (int step = 0; step < 8 * 24 && At(0).balloon != nullptr; ++step) {
        if (shown.empty() || shown.back() != At(0).balloon->text.str()) shown.push_back(At(0).balloon->text.str());
        npcs().Animate();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"})) << "the eighth is dropped";
    EXPECT_EQ(At(0).balloon, nullptr);
    EXPECT_EQ(At(0).queuedCount, 0);

    form->Config->SetShowBalloons(false);
    npcs().ShowBalloon(1, "quiet");
    EXPECT_FALSE(At(0).balloonShown);
}

TEST_F(NpcList, LeavesTheViewByDistanceOrWhenItsDeathHasRun) {
    struct Row {
        const char* what;
        int dx, dy;
        bool kept;
    };
    // Distance is the sum of both offsets. The limit is 12, widened to 15 towards the lower right:
    // (8, 7) makes 15 and stays, (8, 8) makes 16 and goes. An x offset of 0 does not earn the
    // wider limit.
    const Row rows[] = {
        {"13 steps away on the left", -13, 0, false},
        {"12 steps away", 0, -12, true},
        {"15 steps towards the lower right", 8, 7, true},
        {"16 steps towards the lower right", 8, 8, false},
        {"13 steps with x on the centre's column", 0, 13, false},
    };
    CentreOn(50, 50);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        npcs().Clear();
        npcs().AddNpc(1, 1, 3, "a", 50 + row.dx, 50 + row.dy, 0);
        npcs().ShowBalloon(1, "the balloon goes with it");
        npcs().RemoveExpiredNpcs();
        EXPECT_EQ(npcs().GetCount(), row.kept ? 1 : 0);
    }
    npcs().Clear();
    // The NPC stands on the centre, so distance cannot remove it and only its death can.
    npcs().AddNpc(1, 1, 3, "a", 50, 50, 0);
    npcs().KillNpc(1, 0);
    int checks = 0;
    // Animate and RemoveExpiredNpcs both count the death down: four steps here and five checks
    // below make the nine.
    for (int step = 0; step < 4; ++step) npcs().Animate();
    while (npcs().GetCount() == 1 && checks < 20) {
        npcs().RemoveExpiredNpcs();
        ++checks;
    }
    EXPECT_EQ(checks, 5) << "nine decrements between the steps and the checks";
    npcs().AddNpc(2, 1, 3, "b", 50, 50, 0);
    npcs().AddNpc(3, 2, 3, "c", 51, 50, 0);
    // This matches the data id, not the list index: NPC 2 has data id 1 and dies, while NPC 3 has
    // data id 2 and stays.
    npcs().KillNpcsById(1);
    EXPECT_FALSE(npcs().HasNpcAt(50, 50));
    EXPECT_TRUE(npcs().HasNpcAt(51, 50));
}

TEST_F(NpcList, TheCursorCellFindsAnNpcWithARecordUnlessAPlayerHoldsTheHover) {
    npcs().AddNpc(1, 1, 3, "Rat", 5, 5, 0);
    npcs().AddNpc(2, 9, 3, "no record", 6, 6, 0);
    npcs().AddNpc(3, 0, 3, "id 0", 7, 7, 0);
    MapController& map = *form->MapController;
    // The hover is worked out inside Animate, so the cursor has to be placed first. Resetting
    // viewportRedraw shows whether this step asked for the redraw.
    const auto hoverOn = [&](int x, int y) {
        map.cursorX = x;
        map.cursorY = y;
        form->viewportRedraw = 0;
        npcs().Animate();
    };
    hoverOn(5, 5);
    EXPECT_TRUE(npcs().npcHovered);
    EXPECT_TRUE(At(0).hoverLabelShown);
    EXPECT_EQ(form->viewportRedraw, 1);
    hoverOn(6, 6);
    EXPECT_FALSE(npcs().npcHovered) << "an NPC without a data record is never hovered";
    EXPECT_FALSE(At(0).hoverLabelShown);
    hoverOn(7, 7);
    EXPECT_FALSE(npcs().npcHovered) << "nor one of id 0, which would read the first record";
    // The Rat's cell was a hit before, so the miss that follows comes from the player's hover
    // alone.
    form->Players->playerHovered = true;
    hoverOn(5, 5);
    EXPECT_FALSE(npcs().npcHovered);
    EXPECT_FALSE(At(0).hoverLabelShown);
}

}  // namespace
