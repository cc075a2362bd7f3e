/*
 * Tests the skill panel through mouse presses, moves and timer steps, and reads the outcome from
 * the grid, the registry slots, the message box and the frames sent. Each test builds its own
 * SkillForm, which resets the shared registry store at both ends, so a layout saved by one test
 * cannot reach the next. The coordinates are tied to the panel's place on screen: (210, 350) hits
 * cell (0, 0) and (255, 350) hits cell (1, 0).
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "data/RegistryStore.h"
#include "data/WinRegister.h"
#include "data/pub/SkillValues.h"
#include "interface/SkillController.h"
#include "interface/StatusController.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "tests/support/PubFileWriter.h"

namespace {

using morvane::test::Frame;
using morvane::test::PubFileWriter;

// Two skills in the data set; the grid is filled by hand, since nothing in
// play places a skill.
struct SkillForm : morvane::test::WorldForm {
    // The ids follow the order of the records built below, counted from 1.
    static constexpr int kSneak = 1, kForage = 2;

    SkillForm() {
        RegistryStore::Instance().Reset();
        form.With<WinRegister>();
        Flow().SetScreenMode(AnimationController::kGame);
        form->WinRegister->SetServerHost("127.0.0.1");
        form->WinRegister->SetCharacterName("Anna");
        form->WinRegister->BuildKeyPaths();
        const PubFileWriter w = PubFileWriter::Skills();
        const std::vector<System::AnsiString> parts = {
            System::AnsiString(w.Part(1, 1, 2, {w.Record({"Sneak", ""}, {}), w.Record({"Forage", ""}, {})}))};
        skillData = std::make_unique<SkillValues>(System::AnsiString("./"), 0);
        skillData->Load(&parts);
        form->SkillValues = skillData.get();
    }
    ~SkillForm() {
        // skillData is destroyed before the base that holds form, so the raw pointer is cleared
        // first; otherwise form would keep a dangling one while it is torn down.
        form->SkillValues = nullptr;
        RegistryStore::Instance().Reset();
    }

    SkillController& Skills() { return *Panels().skills; }
    // Writes straight into the grid: no slot is saved and a cell already taken is not noticed, so
    // the caller picks free cells.
    void Place(int skill, int column, int row) {
        SkillItem item(skill);
        item.column = column;
        item.row = row;
        item.placed = 1;
        Skills().grid.push_back(item);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Skills().Tick();
    }
    // Counts over the whole run, as Sent keeps earlier frames, so the expected numbers grow from
    // check to check.
    int Trainings() {
        int n = 0;
        for (const Frame& f : Sent()) n += f.family == 16 && f.action == 7;
        return n;
    }
    int Slot(int n) {
        form->WinRegister->OpenSlotKey(SkillController::kLayoutSlot);
        return form->WinRegister->ReadSlotValue(n);
    }
    const SkillItem* Cell(int column, int row) {
        for (const SkillItem& s : Skills().grid)
            if (s.column == column && s.row == row) return &s;
        return nullptr;
    }

    std::unique_ptr<SkillValues> skillData;
};

TEST(SkillPanel, AnEmptyGridHoldsNothingAndPressesOnlyClearTheSelection) {
    SkillForm f;
    SkillController& s = f.Skills();
    for (int id : {0, 1, 2, 99}) EXPECT_FALSE(s.HasSkill(id)) << id;
    s.MouseDown(210, 350, 0);
    s.MouseDown(210, 400, 1);
    EXPECT_EQ(s.selectedSkill, -1);
    EXPECT_EQ(s.skillDragging, 0);
    EXPECT_EQ(f.form->dragActive, 0);
}

TEST(SkillPanel, OnePressSelectsAndLiftsAndASlowReleaseDropsOnTheHoveredCell) {
    SkillForm f;
    SkillController& s = f.Skills();
    f.Place(SkillForm::kSneak, 0, 0);
    f.Place(SkillForm::kForage, 1, 0);
    s.MouseDown(210, 350, 0);
    EXPECT_EQ(s.selectedSkill, SkillForm::kSneak);
    EXPECT_EQ(s.selectedName.str(), "Sneak");
    EXPECT_EQ(s.skillDragging, 1) << "lifted at the first press";
    EXPECT_EQ(f.Cell(0, 0)->shown, 0);
    EXPECT_EQ(f.form->dragActive, 1);
    // Two steps make the release a slow one. MouseUp takes no position, so the drop goes to the
    // cell the last MouseMove hovered.
    f.Ticks(2);
    s.MouseMove(255, 350);  // over Forage's cell
    s.MouseUp();
    EXPECT_EQ(s.skillDragging, 0);
    EXPECT_EQ(f.form->dragActive, 0);
    // The target cell was taken, so the two skills change places instead of one covering the
    // other.
    EXPECT_EQ(f.Cell(1, 0)->skill, SkillForm::kSneak);
    EXPECT_EQ(f.Cell(0, 0)->skill, SkillForm::kForage);
    EXPECT_EQ(f.Cell(1, 0)->shown, 1);
    EXPECT_EQ(f.Slot(0), SkillForm::kForage);
    EXPECT_EQ(f.Slot(1), SkillForm::kSneak);
    EXPECT_EQ(f.Slot(2), 0) << "every slot is written";
    EXPECT_TRUE(s.HasSkill(SkillForm::kSneak));
}

TEST(SkillPanel, PressesElsewhereKeepOrCancelADrag) {
    const struct {
        const char* name;
        int x, y, button;
        bool keeps;
    } rows[] = {
        {"left of the grid on its rows", 100, 400, 0, true},
        {"on the scrollbar column", 575, 445, 0, true},
        {"above the panel", 300, 200, 0, false},
        {"right of the scrollbar", 600, 400, 0, false},
        {"another button inside the grid", 255, 350, 1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SkillForm f;
        f.Place(SkillForm::kSneak, 0, 0);
        f.Skills().MouseDown(210, 350, 0);
        f.Skills().MouseDown(r.x, r.y, r.button);
        EXPECT_EQ(f.Skills().skillDragging, r.keeps ? 1 : 0);
        EXPECT_EQ(f.Cell(0, 0)->shown, r.keeps ? 0 : 1);
        EXPECT_EQ(f.Cell(0, 0)->skill, SkillForm::kSneak) << "a cancel moves nothing";
    }
}

TEST(SkillPanel, TrainingAsksOnceThenTrainsWithinTheWaitAndIgnoresQuickPresses) {
    SkillForm f;
    SkillController& s = f.Skills();
    f.Place(SkillForm::kSneak, 0, 0);
    s.MouseDown(210, 350, 0);
    s.MouseDown(210, 350, 0);  // dropped back, still selected
    ASSERT_EQ(s.selectedSkill, SkillForm::kSneak);

    s.MouseDown(180, 410, 0);
    EXPECT_EQ(f.Trainings(), 0) << "no skill points";
    f.Panels().status->skillPoints = 2;
    s.MouseDown(180, 410, 0);
    GameController& game = *f.Flow().game;
    EXPECT_EQ(game.messageBoxOpen, 1);
    EXPECT_EQ(game.messageAction, 19);
    EXPECT_EQ(f.form->Edits->inputEnabled, 0) << "typing waits for the answer";
    EXPECT_EQ(f.Trainings(), 0) << "the first press asks";
    s.TrainConfirmed();
    EXPECT_EQ(f.Trainings(), 1);
    EXPECT_EQ(s.trainCooldown, 200);
    const struct {
        const char* name;
        int steps;  // before the press
        int trainings;
    } presses[] = {
        {"within 6 steps: nothing", 5, 1},
        {"later: at once, no question", 1, 2},
        {"and again, after its own 6 steps", 6, 3},
    };
    // TrainConfirmed was called directly, so the box is closed by hand; the loop can then tell
    // whether a press opened a new one.
    game.messageBoxOpen = 0;
    // Steps add up from the last training: 5 are too few, 5 + 1 = 6 let the second request out,
    // and 6 more the third. Three requests pass with skillPoints at 2, so sending one takes no
    // point off here.
    for (const auto& p : presses) {
        f.Ticks(p.steps);
        s.MouseDown(180, 430, 0);
        EXPECT_EQ(f.Trainings(), p.trainings) << p.name;
        EXPECT_EQ(game.messageBoxOpen, 0) << p.name;
    }
    // A training sets the wait to 200, so 200 steps use it up even if the last press started it
    // anew.
    f.Ticks(200);
    s.MouseDown(180, 410, 0);
    EXPECT_EQ(game.messageBoxOpen, 1) << "the wait has run out: it asks again";
}

TEST(SkillPanel, ResetEmptiesTheListsAndTheSelection) {
    SkillForm f;
    SkillController& s = f.Skills();
    f.Place(SkillForm::kSneak, 0, 0);
    s.knownSkills = {{SkillForm::kSneak, 3}};
    s.MouseDown(210, 350, 0);
    // A press in the scrollbar column keeps a drag going, so Reset still has a lifted skill to let
    // go of.
    s.MouseDown(575, 440, 0);
    s.trainCooldown = 50;
    s.Reset();
    EXPECT_TRUE(s.grid.empty());
    EXPECT_TRUE(s.knownSkills.empty());
    EXPECT_EQ(s.selectedSkill, -1);
    EXPECT_EQ(s.skillDragging, 0);
    EXPECT_EQ(s.GetTopRow(), 0);
    EXPECT_EQ(s.trainCooldown, 0);
}

}  // namespace
