// The skill master's window: the requirement texts of an offer, the learn
// press and its refusals, the menu's rows and the boxes they end in, the
// list's scrolling and hover, and the buttons.

#include "windows/LearnController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/pub/ClassValues.h"
#include "data/pub/SkillValues.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/ShopForm.h"

namespace {

using morvane::test::Frame;
using morvane::test::N2;
using morvane::test::N4;
using morvane::test::PubFileWriter;
using morvane::test::ShopForm;

// Skills 1 heal, 2 fire bolt, 3 stone skin, 4 haste, 5 ward, 6 blink, 7 root,
// 8 mend;
// classes 1 without a name, 2 Mage, 3 Archmage (a kind of Mage), 4 Warrior.
// The player is a level 10 Archmage with 500 gold, 20 in every stat, and
// knows heal as a spell and fire bolt as a skill.
struct LearnForm : ShopForm {
    // These ids are positions in the constructor's list of names, counted from 1: heal is pushed
    // first and gets 1, haste fourth and gets 4. Reordering that list changes what each id means
    // in every test here.
    static constexpr int kHeal = 1, kFireBolt = 2, kStoneSkin = 3, kHaste = 4;
    static constexpr int kMaster = 77;

    // The tables are loaded and hung on the form before the window opens, and the player's level,
    // class, stats and known skills are set first too, so a test starts with everything in place
    // and the menu showing.
    LearnForm() {
        const PubFileWriter s = PubFileWriter::Skills();
        std::vector<std::string> records;
        for (const char* name : {"heal", "fire bolt", "stone skin", "haste", "ward", "blink", "root", "mend"})
            records.push_back(s.Record({name, ""}));
        Load(skills, s.Part(1, 1, 8, records));
        const PubFileWriter c = PubFileWriter::Classes();
        // Archmage carries 2, Mage's id, as its parent. The learn test relies on that link when an
        // offer for Mages is put to the player, whose class is 3.
        Load(classes, c.Part(1, 1, 4,
                             {c.Record({""}), c.Record({"Mage"}), c.Record({"Archmage"}, {{ClassValue::kParent, 2}}),
                              c.Record({"Warrior"})}));
        form->SkillValues = skills.get();
        form->ClassValues = classes.get();
        Panels().status->level = 10;
        Panels().status->classId = 3;
        // Every stat gets the same value, so one limit serves all six: a requirement of 20 passes
        // and one of 21 fails.
        for (int& stat : Panels().status->stats) stat = 20;
        // Heal goes into the spells and fire bolt into the skills, so a lookup that searched just
        // one of the two lists would fail the tests on requirements, forgetting and repeated
        // offers.
        Panels().spells->AddSpell(kHeal, 1);
        Panels().skills->knownSkills = {{kFireBolt, 1}};
        SkillItem placed(kFireBolt);
        placed.placed = 1;
        Panels().skills->grid.push_back(placed);
        // Five pixels a character stand in for a real font, which keeps text widths the same on
        // every machine.
        Learn().measure = [](const System::AnsiString& t) { return 5 * t.Length(); };
        Learn().Open("Master Ivo", kMaster);
    }
    // The form holds plain pointers into tables this struct owns. Those members are destroyed
    // before the ShopForm base, so without these resets the base's own teardown would run with the
    // form pointing at freed tables.
    ~LearnForm() {
        form->SkillValues = nullptr;
        form->ClassValues = nullptr;
    }
    // One body serves both tables: it wraps the bytes in a list of one part and replaces whatever
    // the owner held before with a freshly loaded set.
    template <class Set>
    static void Load(std::unique_ptr<Set>& set, const std::string& part) {
        const std::vector<System::AnsiString> parts = {System::AnsiString(part)};
        set = std::make_unique<Set>(System::AnsiString("./"), 0);
        set->Load(&parts);
    }

    LearnController& Learn() { return *Flow().learn; }
    // Wisdom is passed before intelligence, although the texts a player reads name intelligence
    // first. The leading 1 is fixed here; the test on repeated offers calls AddSkill itself with a
    // 2 and finds nothing listed.
    void Offer(const LearnItem& o) {
        Learn().AddSkill(1, o.skill, o.level, o.classId, o.cost, o.requiredSkills[0], o.requiredSkills[1],
                         o.requiredSkills[2], o.requiredSkills[3], o.strength, o.wisdom, o.intelligence, o.agility,
                         o.constitution, o.charisma);
    }
    // Row k's upper half (learn) or its details link.
    void PressRow(int k) { Press(Learn().x + 150, Learn().y + 55 + 37 * k); }
    // Rows are 37 pixels apart. Row 1 is pressed at y + 112, in its lower half, and x + 100 lies
    // inside the link, which spans 76 to 139.
    void PressDetails(int k) { Press(Learn().x + 100, Learn().y + 75 + 37 * k); }
    void PressLine(int k) { Press(Learn().x + 120, Learn().y + 50 + 16 * k); }
    void PressBack() { Press(Learn().x + 60, Learn().y + 260); }
    // The close button is pressed at a different x on the menu than on the pages that have a back
    // button at its left.
    void PressClose(bool menu) { Press(Learn().x + (menu ? 120 : 150), Learn().y + 260); }
    // The text has to be in the edit before the press, because the press is what reads it.
    void PressInputOk(const char* typed) {
        form->Edits->SetText(GameController::kInputEdit, typed);
        Press(Game().inputBoxLeft + 60, Game().inputBoxTop + 110);
    }
    void Move(int x, int y) { Learn().MouseMove(x, y); }
    // At least one offer must have been added, or the first row answers with a box and the page
    // stays the menu. A failed ASSERT leaves just this helper, so the calling test still runs on
    // after it.
    void EnterList() {
        PressRow(0);
        ASSERT_EQ(Learn().page, LearnController::kList);
    }

    std::unique_ptr<SkillValues> skills;
    std::unique_ptr<ClassValues> classes;
};

// Level 5 and 100 gold are well within the player's reach, and no skill or stat is asked, so class
// and cost are what a caller varies. Class 0 means any class.
LearnItem Plain(int skill, int classId = 0, int cost = 100) { return {skill, 5, classId, cost, {}, 0, 0, 0, 0, 0, 0}; }

// The bar ends each line instead of separating them, so blank lines stay countable: a title and
// two blank lines read "title|||".
std::string Joined(const std::vector<System::AnsiString>& lines) {
    std::string all;
    for (const System::AnsiString& l : lines) all += l.str() + "|";
    return all;
}

// Both texts are built from the offer alone, without an open list, and compared whole, so blank
// lines and separators count as much as the words.
TEST(LearnController, AnOffersDetailsAndStatusLineNameItsRequirements) {
    struct Row {
        const char* name;
        LearnItem offer;
        const char* details;
        const char* summary;
    };
    // Zero slots are skipped: {1, 0, 3, 0} gives two skill lines and agility 0 gives none. With
    // skills and stats there are three blank lines, after the title, the skills and the stats;
    // with neither there are two. A class id whose name is empty reads All in the details but
    // still adds its separator to the status line, hence the trailing comma and space.
    const Row rows[] = {
        {"any class shows All and no class on the status line", Plain(3), "Stone skin [All]|||5 text 340|100 Gold|",
         "Stone skin 5 LVL, 100 Gold"},
        {"a class without a name shows All too", Plain(3, 1), "Stone skin [All]|||5 text 340|100 Gold|",
         "Stone skin 5 LVL, 100 Gold, "},
        {"a named class", Plain(3, 2), "Stone skin [Mage]|||5 text 340|100 Gold|", "Stone skin 5 LVL, 100 Gold, Mage"},
        {"skills and stats in their order",
         {4, 7, 4, 900, {1, 0, 3, 0}, 11, 12, 13, 0, 15, 0},
         "Haste [Warrior]||text 299: heal|text 299: stone skin||11  text 341|13  text 342|12  text 343|15  text "
         "345||7 text 340|900 Gold|",
         "Haste 7 LVL, 11 STR, 13 INT, 12 WIS, 15 CON, 900 Gold, Warrior"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The form is needed although both calls are static, since the skill and class names in
        // the texts come from the tables it loads.
        LearnForm f;
        EXPECT_EQ(Joined(LearnController::Details(r.offer)), r.details);
        EXPECT_EQ(LearnController::Summary(r.offer).str(), r.summary);
    }
}

// A press has three outcomes: box 136 for a wrong class, box 130 for an unmet requirement, or
// question 131. Only the question sets a message action, and only its yes sends the request.
TEST(LearnController, ALearnPressAsksOnlyWhenClassAndRequirementsAllow) {
    struct Row {
        const char* name;
        LearnItem offer;
        const char* title;
        const char* body;
    };
    // The refusals miss by one: 501 gold against 500, level 11 against 10, charisma 21 against 20.
    // The last row asks exactly 20 of every stat and passes, so the limits are inclusive. In {0,
    // 4} the empty first slot must not end the search, and {1, 2} needs one entry from the spells
    // and one from the skills.
    const Row rows[] = {
        {"any class", Plain(3), "title 131", "body 131 stone skin?"},
        {"the player's class descends from the one asked", Plain(3, 2), "title 131", "body 131 stone skin?"},
        {"another class", Plain(3, 4), "title 136", "body 136 Warrior."},
        {"too little gold", Plain(3, 0, 501), "title 130", "body 130"},
        {"too low a level", {3, 11, 0, 1, {}, 0, 0, 0, 0, 0, 0}, "title 130", "body 130"},
        {"too little charisma", {3, 1, 0, 1, {}, 0, 0, 0, 0, 0, 21}, "title 130", "body 130"},
        {"a required skill not known", {3, 1, 0, 1, {0, 4}, 0, 0, 0, 0, 0, 0}, "title 130", "body 130"},
        {"required skill and spell known",
         {3, 1, 0, 1, {1, 2}, 20, 20, 20, 20, 20, 20},
         "title 131",
         "body 131 stone skin?"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LearnForm f;
        f.Offer(r.offer);
        f.EnterList();
        f.PressRow(0);
        ASSERT_EQ(f.Game().messageBoxOpen, 1);
        EXPECT_EQ(f.Game().messageTitle.str(), r.title);
        EXPECT_EQ(f.Game().messageText.str(), r.body);
        // While the box is open the edits take no typing.
        EXPECT_EQ(f.form->Edits->inputEnabled, 0);
        const bool asked = std::string(r.title) == "title 131";
        EXPECT_EQ(f.Game().messageAction, asked ? LearnController::kLearnConfirm : 0);
        // The frames so far are read and dropped, so that the count after the yes covers that
        // press alone.
        f.Sent();
        if (!asked) continue;
        f.PressYes();
        const std::vector<Frame> sent = f.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].family, 16);
        EXPECT_EQ(sent[0].action, 9);
        // The request names the master in four bytes and the skill in two: 77, then 3.
        EXPECT_EQ(sent[0].payload, N4(LearnForm::kMaster) + N2(3));
    }
}

// Each of the menu's three rows is pressed: learn, which needs an offer, forget, which asks for a
// name, and reset, which opens a page of text.
TEST(LearnController, TheMenuRowsEnterTheListForgetOrReset) {
    {
        LearnForm f;
        f.PressRow(0);
        EXPECT_EQ(f.Learn().page, LearnController::kMenu) << "no offers";
        EXPECT_EQ(f.Game().messageTitle.str(), "title 126");
    }
    struct Forget {
        const char* typed;
        int sentSkill;  // 0: nothing sent, box 128
    };
    // "stone" begins the name of skill 3, which the player does not know, so it is refused like a
    // name that fits nothing. "heal" is found among the spells, and "Fire Bolt" among the skills
    // with its case ignored.
    for (const Forget& r : {Forget{"nobody", 0}, Forget{"stone", 0}, Forget{"heal", 1}, Forget{"Fire Bolt", 2}}) {
        SCOPED_TRACE(r.typed);
        LearnForm f;
        f.PressRow(1);
        ASSERT_EQ(f.Game().inputBoxOpen, 1);
        EXPECT_EQ(f.Game().inputAction, LearnController::kForgetInput);
        EXPECT_EQ(f.Game().inputPrompt.str(), "body 127");
        f.Sent();
        f.PressInputOk(r.typed);
        const std::vector<Frame> sent = f.Sent();
        // A name the player does not know keeps the box for another.
        EXPECT_EQ(f.Game().inputBoxOpen, r.sentSkill == 0 ? 1 : 0);
        if (r.sentSkill == 0) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(f.Game().messageTitle.str(), "title 128");
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].family, 16);
        EXPECT_EQ(sent[0].action, 4);
        EXPECT_EQ(sent[0].payload, N4(LearnForm::kMaster) + N2(static_cast<unsigned>(r.sentSkill)));
    }
    LearnForm f;
    f.PressRow(2);
    ASSERT_EQ(f.Learn().page, LearnController::kReset);
    ASSERT_EQ(f.Learn().LineCount(), 10) << "five texts, each with a blank line";
    f.PressLine(1);
    EXPECT_EQ(f.Game().messageBoxOpen, 0) << "only the marked row asks";
    f.PressLine(0);
    ASSERT_EQ(f.Game().messageAction, LearnController::kResetConfirm);
    EXPECT_EQ(f.Game().messageTitle.str(), "title 132");
    f.Sent();
    f.PressYes();
    const std::vector<Frame> sent = f.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].action, 25);
    // Unlike learning and forgetting, the reset names no skill; the master's id is the whole
    // payload.
    EXPECT_EQ(sent[0].payload, N4(LearnForm::kMaster));
    f.PressBack();
    EXPECT_EQ(f.Learn().page, LearnController::kMenu);
    // Going back also empties the text lines, so nothing of the reset page is left over on the
    // menu.
    EXPECT_EQ(f.Learn().LineCount(), 0);
}

// Five offers leave one: heal and fire bolt are known already, stone skin is kept once out of two,
// and haste comes with a 2 as its first argument.
TEST(LearnController, KnownAndRepeatedOffersAreNotListed) {
    LearnForm f;
    for (const int skill : {LearnForm::kHeal, LearnForm::kFireBolt, LearnForm::kStoneSkin, LearnForm::kStoneSkin})
        f.Offer(Plain(skill));
    f.Learn().AddSkill(2, LearnForm::kHaste, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(f.Learn().OfferCount(), 1);
    EXPECT_EQ(f.Learn().offers[0].skill, LearnForm::kStoneSkin);
}

TEST(LearnController, TheListScrollsOverItsOffersAndHoverDescribesTheOfferShown) {
    // Five rows fit, so five offers cannot scroll and six scroll by one. Three steps are taken in
    // both cases to show that the top line stops at count - 5, where the thumb of the longer list
    // has run its full 152 pixels.
    for (const int count : {5, 6}) {
        SCOPED_TRACE(count);
        LearnForm f;
        // The ids start at 3 because 1 and 2 are known and would not be listed.
        for (int skill = 3; skill < 3 + count; ++skill) f.Offer(Plain(skill));
        f.EnterList();
        for (int k = 0; k < 3; ++k) f.Learn().ScrollDown();
        EXPECT_EQ(f.Learn().GetTopLine(), count - 5);
        EXPECT_EQ(f.Learn().GetScrollThumbOffset(), count == 6 ? 152 : 0);
    }
    LearnForm f;
    for (int skill = 3; skill <= 8; ++skill) f.Offer(Plain(skill));
    f.EnterList();
    f.Learn().ScrollDown();
    const LearnController& learn = f.Learn();
    f.Move(learn.x + 40, learn.y + 60 + 37);  // the icon of visible row 1
    EXPECT_EQ(learn.hoveredRow, 1);
    EXPECT_TRUE(f.Status().ends_with("] Ward 5 LVL, 100 Gold")) << "offer top + row: " << f.Status();
    EXPECT_TRUE(learn.tooltip.IsVisible());
    EXPECT_EQ(learn.tooltip.shownId, 5);
    EXPECT_EQ(learn.tooltip.anchorY, learn.y + 37);
    f.Move(learn.x + 150, learn.y + 60 + 37);
    EXPECT_FALSE(learn.tooltip.IsVisible()) << "right of the icon";
    // Learning ward: the list closes up and still describes what it shows.
    f.Learn().RemoveSkill(5);
    EXPECT_EQ(learn.listLength, 5);
    // With five offers left nothing is hidden, so the top line falls back from 1 to 0. The skills
    // are now 3, 4, 6, 7, 8, and row 2 shows 6, blink.
    EXPECT_EQ(learn.GetTopLine(), 0);
    f.Move(learn.x + 40, learn.y + 60 + 37 * 2);
    EXPECT_TRUE(f.Status().ends_with("] Blink 5 LVL, 100 Gold")) << f.Status();
    ASSERT_TRUE(learn.tooltip.IsVisible());
    // Setting the flag directly skips whatever closing does, so the tooltip is still up and Open
    // itself has to hide it.
    f.Learn().open = 0;  // as the logout leaves it
    f.Learn().Open("Master Ivo", LearnForm::kMaster);
    EXPECT_FALSE(learn.tooltip.IsVisible()) << "no tooltip left over the menu";
}

TEST(LearnController, DetailsOpenFromTheLowerHalfOfTheLinkAndBackLeadsUp) {
    LearnForm f;
    f.Offer(Plain(3, 2));
    f.EnterList();
    f.PressDetails(0);
    ASSERT_EQ(f.Learn().page, LearnController::kDetails);
    EXPECT_EQ(f.Learn().selectedSkill, 3);
    EXPECT_EQ(f.Learn().lines.Line(0).str(), "Stone skin [Mage]");
    EXPECT_EQ(f.Game().messageBoxOpen, 0);
    f.PressBack();
    EXPECT_EQ(f.Learn().page, LearnController::kList);
    f.Press(f.Learn().x + 100, f.Learn().y + 60);  // the upper half of the link column
    EXPECT_EQ(f.Learn().page, LearnController::kList);
    EXPECT_EQ(f.Game().messageTitle.str(), "title 131");
    // The box is put away by hand so that the back press goes to the window.
    f.Game().messageBoxOpen = 0;
    f.PressBack();
    EXPECT_EQ(f.Learn().page, LearnController::kMenu);
    EXPECT_EQ(f.Learn().OfferCount(), 1) << "the offers stay for the next visit";
    f.PressClose(true);
    EXPECT_EQ(f.Learn().open, 0);
    EXPECT_EQ(f.Learn().dialogId, -1);
}

}  // namespace

namespace {

// The press is in the row's lower half throughout, so x alone decides: 76 and 139 both open the
// details, and one pixel beyond either edge counts as a learn press, which leaves the page on the
// list.
TEST(LearnController, TheDetailsLinkTakesBothItsEdges) {
    struct Row {
        const char* name;
        int dx;
        bool details;
    };
    const Row rows[] = {
        {"left of the link: learn", 75, false},
        {"its left edge", 76, true},
        {"its right edge", 139, true},
        {"right of it: learn", 140, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LearnForm f;
        f.Offer(Plain(3, 2));
        f.EnterList();
        f.Press(f.Learn().x + r.dx, f.Learn().y + 75);
        EXPECT_EQ(f.Learn().page == LearnController::kDetails, r.details);
    }
}

}  // namespace
