// The character list fills the three selection players from the login and
// character replies.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/pub/ItemValues.h"
#include "tests/dispatch/DispatchForm.h"
#include "tests/support/PubFileWriter.h"

namespace {

using morvane::test::Bytes;
using morvane::test::DispatchForm;
using morvane::test::FF;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;

// The members stand in the order in which the sample characters below list their values.
struct Character {
    std::string name;
    int id, display, gender, hairStyle, hairColour, skin, badge, boots, armour, hat, shield, weapon;
};

// A full record has 20 bytes: four for the id, six single bytes from display to badge, and five
// pairs from boots to weapon. The tests that cut a record count on this order.
std::string Record(const Character& c) {
    auto n1 = [](int v) { return N1(static_cast<unsigned>(v)); };
    auto n2 = [](int v) { return N2(static_cast<unsigned>(v)); };
    return N4(static_cast<unsigned>(c.id)) + n1(c.display) + n1(c.gender) + n1(c.hairStyle) + n1(c.hairColour) +
           n1(c.skin) + n1(c.badge) + n2(c.boots) + n2(c.armour) + n2(c.hat) + n2(c.shield) + n2(c.weapon);
}

// The first byte is the number of records; each one then follows as separator, name, separator,
// record. `names` must have at least as many elements as `records`.
std::string List(const std::vector<std::string>& records, const std::vector<std::string>& names) {
    std::string list = N1(static_cast<unsigned>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) list += FF + names[i] + FF + records[i];
    return list;
}

// The five gear numbers of each character run in sequence and differ from those of the others, so
// two swapped fields or slots would show.
const Character kMira{"mira", 70001, 12, 1, 5, 3, 2, 1, 10, 11, 12, 13, 14};
const Character kOrin{"orin", 70002, 40, 0, 7, 1, 4, 0, 20, 21, 22, 23, 24};
const Character kTess{"tess", 70003, 9, 1, 2, 2, 9, 2, 30, 31, 32, 33, 34};

// Logs in with the list after the reply code, as the server sends it.
void LogInWith(DispatchForm& f, const std::string& list) {
    // The right challenge answer has to be in place first, because an accepted login without it is
    // ignored and no list would be read.
    f.AnswerChallenge(true);
    f.Send(4, 3, N2(3) + list);
}

TEST(CharacterList, FillsOneSlotPerCharacterAndHidesTheRest) {
    const std::vector<Character> all{kMira, kOrin, kTess};
    // Starts at 0, so a list that is there but empty is covered too: its count byte is 0 and all
    // three slots stay hidden.
    for (std::size_t count = 0; count <= 3; ++count) {
        DispatchForm f;
        std::vector<std::string> records, names;
        for (std::size_t i = 0; i < count; ++i) {
            records.push_back(Record(all[i]));
            names.push_back(all[i].name);
        }
        LogInWith(f, List(records, names));
        for (std::size_t i = 0; i < 3; ++i) {
            // Slots are filled in list order, from 999991 up.
            const int slot = 999991 + static_cast<int>(i);
            const Players::Player p = f.form->Players->GetPlayerById(slot);
            EXPECT_EQ(p.drawGroup, i < count ? 0 : 2) << count << " characters, slot " << i;
            if (i >= count) continue;
            const Character& c = all[i];
            // Taking 32 off a small ASCII letter gives its capital: 'm' (109) becomes 'M' (77), so
            // "mira" is expected as "Mira".
            EXPECT_EQ(p.name.str(), std::string(1, static_cast<char>(c.name[0] - 32)) + c.name.substr(1));
            EXPECT_EQ(p.characterId, c.id);
            EXPECT_EQ(p.displayNumber, c.display);
            EXPECT_EQ(p.gender, c.gender);
            EXPECT_EQ(p.hairStyle, c.hairStyle);
            EXPECT_EQ(p.hairColour, c.hairColour);
            EXPECT_EQ(p.skin, c.skin);
            EXPECT_EQ(std::vector<int>({p.boots, p.armour, p.hat, p.shield, p.weapon}),
                      std::vector<int>({c.boots, c.armour, c.hat, c.shield, c.weapon}));
        }
    }
}

TEST(CharacterList, AShortRecordLeavesItsSlotHiddenAndACutListReadsNothingMore) {
    DispatchForm f;
    // The second record has 8 bytes; the count promises a third that is not there.
    std::string list = N1(3) + FF + "mira" + FF + Record(kMira) + FF + "orin" + FF + Record(kOrin).substr(0, 8);
    LogInWith(f, list);
    EXPECT_EQ(f.form->Players->GetDrawGroup(999991), 0);
    EXPECT_EQ(f.form->Players->GetDrawGroup(999992), 2);
    EXPECT_EQ(f.form->Players->GetDrawGroup(999993), 2);
    // A record of exactly 9 bytes is shown, its missing looks reading 0.
    DispatchForm g;
    // Nine bytes are the id (4) and display, gender, hair style, hair colour and skin (1 each).
    // The skin is therefore the last value that arrives, and the weapon is among those that read
    // 0. With 8 bytes the skin is missing as well and the slot stays hidden.
    LogInWith(g, N1(1) + FF + "tess" + FF + Record(kTess).substr(0, 9));
    EXPECT_EQ(g.form->Players->GetDrawGroup(999991), 0);
    EXPECT_EQ(g.form->Players->GetPlayerById(999991).skin, kTess.skin);
    EXPECT_EQ(g.form->Players->GetPlayerById(999991).weapon, 0);
}

TEST(CharacterList, NamesLoseControlBytesBeforeUse) {
    DispatchForm f;
    // The name begins with a tab, so the control bytes must go before the first letter is raised;
    // in the other order the result would be "mira".
    LogInWith(f, N1(1) + FF + std::string("\tmi\nra\x7F\x1F") + FF + Record(kMira));
    EXPECT_EQ(f.form->Players->GetPlayerById(999991).name.str(), "Mira");
}

TEST(CharacterList, TheServersDisplayNumbersReplaceTheRecordsByte) {
    DispatchForm f;
    f.Connection().progressionFlag = 1;
    // Pairs of a character id and a display number. 70002 comes twice and the later 450 replaces
    // 300, so three pairs leave two entries. Mira has none and keeps the number from her record.
    f.Send(53, 18, N4(70002) + N2(300) + N4(70002) + N2(450) + N4(9) + N2(1));
    EXPECT_EQ(f.Connection().characterOverrides.size(), 2u);
    LogInWith(f, List({Record(kMira), Record(kOrin)}, {"mira", "orin"}));
    EXPECT_EQ(f.form->Players->GetPlayerById(999991).displayNumber, kMira.display);
    EXPECT_EQ(f.form->Players->GetPlayerById(999992).displayNumber, 450);
}

TEST(CharacterList, TheItemsLoadFromDiskOnlyWhenTheirPartsAreWhole) {
    const struct {
        const char* name;
        int promisedRecords;
        bool loaded;
    } cases[] = {{"whole", 2, true}, {"records_missing", 3, false}};
    for (const auto& c : cases) {
        DispatchForm f;
        const morvane::test::PubFileWriter writer = morvane::test::PubFileWriter::Items();
        std::filesystem::create_directories("pub");
        // Two records are written in both cases. When the part promises three it is not whole, and
        // nothing of it is kept: the count is 0 and not 2.
        writer.WritePart("./pub/dat", 1,
                         writer.Part(1, 1, c.promisedRecords, {writer.Record({"Gold"}), writer.Record({"Sword"})}));
        ItemValues items("./pub/", 0);
        f.form->ItemValues = &items;
        LogInWith(f, List({Record(kMira)}, {"mira"}));
        EXPECT_EQ(items.IsLoaded(), c.loaded) << c.name;
        EXPECT_EQ(items.Count(), c.loaded ? 2 : 0) << c.name;
        // The character list is shown either way; items that fail to load do not stop the login.
        EXPECT_EQ(f.form->Players->GetDrawGroup(999991), 0) << c.name;
        // `items` is a local made after the form, so it is destroyed first. The pointer is taken
        // back so that the form is not left pointing at it.
        f.form->ItemValues = nullptr;
    }
}

TEST(CharacterList, CharacterRepliesReadTheListOnlyWithAThirdByte) {
    const struct {
        const char* name;
        int code;
        bool withList;
    } cases[] = {{"deleted", 5, true}, {"deleted_bare", 5, false}, {"listed", 6, true}, {"listed_bare", 6, false}};
    for (const auto& c : cases) {
        DispatchForm f;
        f.form->Players->AddCharacterSlots();
        // Two slots are shown by hand. A list with one character has to hide the second, while a
        // bare reply has to leave both as they are, with the character id still 0.
        f.form->Players->SetDrawGroup(999991, 0);
        f.form->Players->SetDrawGroup(999992, 0);
        const std::string list = c.withList ? List({Record(kOrin)}, {"orin"}) : "";
        f.Send(3, 3, N2(static_cast<unsigned>(c.code)) + list);
        EXPECT_EQ(f.form->Players->GetDrawGroup(999991), 0) << c.name;
        EXPECT_EQ(f.form->Players->GetDrawGroup(999992), c.withList ? 2 : 0) << c.name;
        EXPECT_EQ(f.form->Players->GetCharacterId(999991), c.withList ? kOrin.id : 0) << c.name;
    }
}

}  // namespace
