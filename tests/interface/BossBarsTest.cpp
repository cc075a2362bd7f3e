// The boss bars: which bar a boss takes, the health a scan reads from the
// NPC's bar and the server's reports, the dying blink and the time-out,
// and where the visible bars and their health lines are drawn.

#include "interface/BossBars.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/pub/NpcValue.h"
#include "interface/BossBar.h"
#include "tests/interface/OverlayForm.h"

namespace {

using morvane::test::OverlayForm;
using morvane::test::PubFileWriter;

// One colour for each line strip on the popup sheet: rows 0 to 2 go with falling health, row 3
// with health not yet known. No two are alike, so one pixel read back names the strip that was
// drawn.
constexpr uint32_t kLineColours[] = {0x00C000, 0x00C0C0, 0x0000C0, 0x808080};

// Records: 1 a rat, 2 an ogre (rank 1), 3 a troll (rank 2), 4 a wyrm
// (rank 3), 5 a giant (rank 1).
struct Bosses : OverlayForm {
    Bosses() {
        const PubFileWriter w = PubFileWriter::Npcs();
        NpcRecords({w.Record({"Rat"}), w.Record({"Ogre"}, {{NpcValue::kBoss, 1}}),
                    w.Record({"Troll"}, {{NpcValue::kBoss, 2}}), w.Record({"Wyrm"}, {{NpcValue::kBoss, 3}}),
                    w.Record({"Giant"}, {{NpcValue::kBoss, 1}})});
        // The strips are two pixels high and three apart, so row 2 is painted from y 13 to y 15.
        TDx_DrawSurface* sheet = Hud().popupIcons;
        for (int row = 0; row < 4; ++row) Paint(sheet, {0, 7 + 3 * row, 200, 9 + 3 * row}, kLineColours[row]);
    }
    BossBars& Bars() { return *Flow().bossBars; }
    BossBar& Bar(int n) { return *Bars().bars[static_cast<size_t>(n)]; }
    // Each on its own cell, west to east in index order, which is the list's.
    void Add(int index, int record) { form->Npcs->AddNpc(index, record, 3, "npc", index, 5, 0); }
    // Falls back on the first NPC when the index is not found. An empty list has no front to
    // return, so a test must add its NPC first.
    Npcs::Npc& Npc(int index) {
        for (Npcs::Npc& n : form->Npcs->list)
            if (n.index == index) return n;
        return form->Npcs->list.front();
    }
    // In this order the names are rendered for the bars as the scan has just left them.
    void Step() {
        Bars().Update();
        Bars().RenderNames();
    }
};

TEST(BossBarScan, BossesTakeTheBarsInOrderAndAFourthTakesTheLast) {
    Bosses f;
    f.Add(10, 1);
    f.Add(11, 2);
    f.Add(12, 3);
    f.Add(13, 4);
    f.Bars().Update();
    EXPECT_EQ(f.Bar(0).npcIndex, 11) << "the rat is no boss";
    EXPECT_EQ(f.Bar(1).npcIndex, 12);
    EXPECT_EQ(f.Bar(2).npcIndex, 13);
    f.Add(14, 4);
    f.Bars().Update();
    EXPECT_EQ(f.Bar(2).npcIndex, 13) << "another wyrm: bar 2 keeps the first";
    f.Add(15, 5);
    f.Bars().Update();
    EXPECT_EQ(f.Bar(2).npcIndex, 15) << "a giant takes bar 2 over";
    // Records count from 1 and recordIndex from 0, so the giant, record 5, is stored as 4.
    EXPECT_EQ(f.Bar(2).recordIndex, 4);
}

// The 36 units of the NPC's bar become a rounded percentage: 5 * 100 / 36 is 13.9 and gives 14, 4
// * 100 / 36 is 11.1 and gives 11. A length of 0 keeps a known health and sets an unknown one to
// 0.
TEST(BossBarScan, TheNpcsBarLengthGivesTheHealthAndItsRow) {
    const struct {
        const char* what;
        int length;
        bool known;  // known before this scan
        int health, row;
        bool knownAfter;
    } rows[] = {
        {"full", 36, false, 100, 0, true},
        {"five of 36: the middle row", 5, false, 14, 1, true},
        {"short: the low row", 4, false, 11, 2, true},
        {"none yet", 0, false, 0, 2, false},
        {"none after a known health: kept", 0, true, 50, 0, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Bosses f;
        f.Add(11, 2);
        f.Step();
        // Planted so that the rows of length 0 show whether the old value was kept or reset.
        f.Bar(0).health = 50;
        f.Bar(0).healthKnown = r.known;
        f.Npc(11).barFill[0] = static_cast<unsigned char>(r.length);
        f.Step();
        EXPECT_EQ(f.Bar(0).health, r.health);
        EXPECT_EQ(f.Bar(0).healthKnown != 0, r.knownAfter);
        f.Bars().Draw();
        // Each percent is two pixels wide and the line ends at x 613, so 14 percent starts at 414
        // + 172 = 586.
        const int left = 410 + 4 + (200 - 2 * r.health);
        if (r.health > 0 || r.knownAfter) {
            EXPECT_EQ(f.At(left, 30 + 17), kLineColours[r.row]) << "the line is right-aligned";
            if (left > 414) {
                EXPECT_NE(f.At(left - 1, 30 + 17), kLineColours[r.row]);
            }
        } else {
            EXPECT_EQ(f.At(414, 30 + 17), kLineColours[3]) << "unknown health: the full grey line";
            EXPECT_EQ(f.At(613, 30 + 18), kLineColours[3]);
        }
    }
}

TEST(BossBarScan, ABossKilledByAHitBlinksForFiveSecondsAndGoes) {
    Bosses f;
    f.Add(11, 2);
    f.Step();
    f.Npc(11).barFill[0] = 30;
    f.form->Npcs->KillNpc(11, 7);
    f.Step();
    EXPECT_EQ(f.Bar(0).dying, 1);
    EXPECT_EQ(f.Bar(0).health, 0);
    std::vector<int> phases;
    // The blink repeats every nine steps: counts 0 to 3 give phase 1, counts 4 to 8 phase 0. This
    // loop records counts 1 to 18, and count 18 opens the third round.
    for (int i = 0; i < 18; ++i) {
        f.Later(120);
        f.Step();
        phases.push_back(f.Bar(0).blinkPhase);
    }
    // The kill's own step set phase 1 at count 0.
    EXPECT_EQ(phases, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(f.Bar(0).visible, 1);
    // The loop used 2160 ms; the other 2840 bring the clock to exactly 5000.
    f.Later(5000 - 18 * 120);
    f.Step();
    EXPECT_EQ(f.Bar(0).visible, 1) << "5000 ms is not more than 5000 ms";
    f.Later(1);
    // Cleared so that the 1 read below can come only from the step that hides the bar.
    f.form->viewportRedraw = 0;
    f.Step();
    EXPECT_EQ(f.Bar(0).visible, 0);
    EXPECT_EQ(f.Bar(0).npcIndex, -1);
    EXPECT_EQ(f.form->viewportRedraw, 1) << "the redraw that takes the bar off the screen";
}

TEST(BossBarHealth, TheServersReportIsClampedAndKnownOnlyOnTheHeldBar) {
    Bosses f;
    f.Bars().ShowHealth(20, 3, 150, 0);
    EXPECT_EQ(f.Bar(0).npcIndex, 20);
    EXPECT_EQ(f.Bar(0).recordIndex, 2);
    EXPECT_EQ(f.Bar(0).health, 100);
    EXPECT_EQ(f.Bar(0).healthKnown, 0) << "a new bar does not know its health yet";
    f.Bars().ShowHealth(20, 3, -5, 0);
    EXPECT_EQ(f.Bar(0).health, 0);
    EXPECT_EQ(f.Bar(0).healthKnown, 1);
    // The last argument reports a death and overrides the 70 beside it.
    f.Bars().ShowHealth(20, 3, 70, 1);
    EXPECT_EQ(f.Bar(0).dying, 1);
    EXPECT_EQ(f.Bar(0).health, 0);
    f.Bars().HideAll();
    EXPECT_FALSE(f.Bars().IsAnyVisible());
    EXPECT_EQ(f.Bars().FindFreeBar(), 0);
}

TEST(BossBarDrawing, VisibleBarsStackWithoutGaps) {
    Bosses f;
    f.Bars().ShowHealth(20, 2, 100, 0);
    f.Bars().ShowHealth(21, 3, 100, 0);
    f.Bars().ShowHealth(22, 4, 100, 0);
    // Bar 2 keeps its index but is drawn in the second place, 25 pixels below the first, and the
    // third place stays bare ground.
    f.Bar(1).Hide();
    f.Bars().RenderNames();
    f.Bars().Draw();
    EXPECT_EQ(f.At(414, 30 + 17), kLineColours[0]) << "bar 0";
    EXPECT_EQ(f.At(414, 30 + 25 + 17), kLineColours[0]) << "bar 2 directly below";
    EXPECT_EQ(f.At(414, 30 + 50 + 17), OverlayForm::kGround);
}

TEST(BossBarDrawing, ANameWiderThanItsSurfaceIsCutNotLost) {
    Bosses f;
    const PubFileWriter w = PubFileWriter::Npcs();
    f.NpcRecords({w.Record({std::string(40, 'W')}, {{NpcValue::kBoss, 1}})});
    f.Bars().ShowHealth(20, 1, 100, 0);
    f.Bars().RenderNames();
    ASSERT_GT(f.Bar(0).nameWidth, BossBar::kNameWidth);
    f.Bars().Draw();
    // The name's row: screen y 30 - 8 + 8 .. + 14, at view x 410 - w + 200.
    int inked = 0;
    // The health line starts at y 47, below the rows counted here, so it cannot add to the ink.
    for (int y = 30; y < 44; ++y)
        for (int x = 0; x < 640; ++x)
            if (f.At(x, y) != OverlayForm::kGround) ++inked;
    EXPECT_GT(inked, 0);
}

}  // namespace
