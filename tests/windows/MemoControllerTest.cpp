// The information window: rows of a label and a value, item lists sorted by
// name, the character statistics page, the item and NPC data pages with
// their picture, and the scroll rules shared with the other text windows.

#include "windows/MemoController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/Client.h"
#include "tests/support/MemoForm.h"
#include "windows/GuildController.h"
#include "windows/ShopController.h"
#include "world/GfxController.h"

namespace {

using morvane::test::MemoForm;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;
using Rows = std::vector<std::string>;

// One pixel a character, so that wrapping is plain to count.
int Chars(const System::AnsiString& s) { return s.Length(); }

// The third argument turns wrapping on. The 301 characters break after the space, which stays on
// the first row, and both rows carry the 7. The 450 characters without wrapping remain one row,
// and an empty label with an empty value still takes a row of its own.
TEST(MemoController, WrappedLabelsRepeatTheirValueOnEveryRow) {
    MemoForm f;
    f.Memo().Open("page");
    const std::string words = std::string(150, 'a') + " " + std::string(150, 'b');
    f.Memo().AddText(System::AnsiString(words), "7", true, Chars);
    f.Memo().AddText(System::AnsiString(std::string(450, 'c')), "8", false, Chars);
    f.Memo().AddText("", "", false, Chars);
    const Rows want = {std::string(150, 'a') + " |7", std::string(150, 'b') + "|7", "|", std::string(450, 'c') + "|8",
                       "|"};
    EXPECT_EQ(f.Rows(), want);
}

TEST(MemoController, ItemListsReadWholeRecordsAndSortByNameWithoutCase) {
    struct Row {
        const char* name;
        std::string data;
        int recordSize, amountSize;
        Rows want;
    };
    // A record is a two-byte id followed by the amount, so four-byte amounts make records of 6 and
    // three-byte ones records of 5. Bytes at the end that do not fill a record are dropped. The
    // ring comes before the gold in the data but after it in the list. An id without an item keeps
    // its row, with an empty label.
    const Row rows[] = {
        {"two records and a short tail",
         N2(MemoForm::kPotion) + N4(12) + N2(MemoForm::kSword) + N4(3) + "\x05\x05",
         6,
         4,
         {"Potion|12", "sword|3"}},
        {"three-byte amounts",
         N2(MemoForm::kRing) + N3(1) + N2(MemoForm::kGold) + N3(900),
         5,
         3,
         {"Gold|900", "Ring|1"}},
        {"only a tail", "\x05\x05\x05", 5, 3, {}},
        {"an id without an item", N2(77) + N4(2), 6, 4, {"|2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoForm f;
        f.Memo().Open("list");
        f.Memo().AddItemList(row.data, row.recordSize, row.amountSize);
        EXPECT_EQ(f.Rows(), row.want);
    }
}

// Positions count from 1: four unread bytes, one number at 5, then 24 two-byte numbers from 6 on.
// The number at position p is 100 + (p - 6) / 2, so 34 holds 114 and 32 holds 113, and a row's
// value tells which position it was read from.
std::string StatsText() {
    std::string s = "abcd" + N1(7);                 // four unread bytes, then the first number
    for (int k = 0; k < 24; ++k) s += N2(100 + k);  // positions 6..52
    return s + N1(3) + N1(9);                       // 54 and 55
}

TEST(MemoController, CharacterStatisticsRowsByPosition) {
    struct Row {
        const char* name;
        bool wide;
        std::string data;
        Rows wantFirst;  // the first rows, from the top
        std::string wantLast;
    };
    // The first number two bytes wide; every later field one on.
    const std::string wide = "abcd" + N2(300) + StatsText().substr(5);
    // The wide text replaces the single byte at 5 with two bytes, and the later rows must still
    // read 100, 101 and 102. In the short text the fields past its end read as 0 and the page
    // keeps all 28 rows.
    const Row rows[] = {
        {"plain",
         false,
         StatsText(),
         {"text 340|7", "text 354|100", "text 355|101,102", " |", "text 356|103/104"},
         "devine ele.|-"},
        {"extended progression", true, wide, {"text 340|300", "text 354|100", "text 355|101,102"}, "devine ele.|-"},
        {"cut short", false, "abcd" + N1(7), {"text 340|7", "text 354|0", "text 355|0,0"}, "devine ele.|-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoForm f;
        // The flag decides how the first number is read, so it has to be set before the statistics
        // are added.
        f.form->Client->progressionFlag = row.wide ? 1 : 0;
        f.Memo().Open("stats");
        f.Memo().AddCharacterStats(System::AnsiString(row.data));
        const Rows got = f.Rows();
        ASSERT_EQ(got.size(), 28u);
        for (std::size_t i = 0; i < row.wantFirst.size(); ++i) EXPECT_EQ(got[i], row.wantFirst[i]) << i;
        EXPECT_EQ(got.back(), row.wantLast);
    }
    MemoForm f;
    f.Memo().Open("stats");
    f.Memo().AddCharacterStats(System::AnsiString(StatsText()));
    const Rows got = f.Rows();
    // These rows are checked by index, because some do not follow the order of the data: row 11
    // reads position 40 and row 12 position 38.
    EXPECT_EQ(got[6], "specpoints|0/0");
    EXPECT_EQ(got[7], "text 417|3/9");
    EXPECT_EQ(got[9], "text 413|114-113");  // 34 then 32
    EXPECT_EQ(got[11], "text 415|117");     // 40
    EXPECT_EQ(got[12], "text 416|116");     // 38
    EXPECT_EQ(got[14], "text 341|107");
    // 123 is the last of the 24 numbers, at position 52.
    EXPECT_EQ(got[26], "text 423|123");
}

TEST(MemoController, NpcPageShowsTheRecordBelowRoomForItsPicture) {
    MemoForm f;
    // The shop is marked open so that the page has something to close: the two windows are not
    // shown together.
    f.Flow().shop->open = 1;
    f.Memo().ShowNpc(f.form->NpcValues->GetNpc(1));
    ASSERT_EQ(f.Memo().open, 1);
    EXPECT_EQ(f.Flow().shop->open, 0);
    EXPECT_EQ(f.Memo().pictureKind, MemoController::kNpcPicture);
    EXPECT_EQ(f.Memo().title.str(), "Npc : Guard - lvl 9");
    const Rows want = {
        "Name:|Guard", "Behaviour:|passive", "Experience|0 exp", "|",          "Hitpoints|400 hp", "Techpoints|0 tp",
        "|",           "Damage|4 - 9 dmg",   "Hitrate|0 hit",    "Evade|0 ev", "Armor|0 ac"};
    EXPECT_EQ(f.RowsFrom(MemoController::kPictureRows), want);
    // The rows above the record are blank but real, so the text scrolls as one list and the
    // picture has its room at the top.
    for (int i = 0; i < MemoController::kPictureRows; ++i) EXPECT_EQ(f.Rows()[i], "|");
    for (int b : {3, 7, 16}) EXPECT_STREQ(MemoController::BehaviourName(b), "other");
    EXPECT_STREQ(MemoController::BehaviourName(2), "aggresive");
}

TEST(MemoController, ShortNamesAndMissingRecordsOpenNothing) {
    MemoForm f;
    // The cast picks the overload that takes a pointer; another takes the record itself, as the
    // last call here does.
    f.Memo().ShowItem(static_cast<const ItemValue*>(nullptr));
    f.Memo().ShowNpc(f.form->NpcValues->GetNpc(0));  // "Rat": three letters is enough
    EXPECT_EQ(f.Memo().open, 1);
    // The window is closed first, so that the final check speaks of the two-letter name alone.
    f.Memo().Close();
    ItemValue tiny;
    tiny.id = 9;
    tiny.name = "ab";
    f.Memo().ShowItem(tiny);
    EXPECT_EQ(f.Memo().open, 0);
}

TEST(MemoController, NpcFramesAreCutToThePicture) {
    using Rect = morvane::gfx::Rect;
    struct Row {
        const char* name;
        Rect frame;
        Rect wantSource;
        int wantX, wantY;
    };
    // An uncut frame is centred on x 108 and y 55: 40 by 60 lands at 108 - 20 = 88 and 55 - 30 =
    // 25. A width of 300 is cut to its middle 200 and heights over 88 are cut to 88, and a cut
    // side is placed at 0. The cut counts from the frame's own corner, so a top of 10 moves to 70
    // in the row named "taller".
    const Row rows[] = {
        {"small", {0, 0, 40, 60}, {0, 0, 40, 60}, 88, 25},
        {"wide", {0, 0, 300, 80}, {50, 0, 250, 80}, 0, 15},
        {"tall", {0, 0, 60, 150}, {0, 20, 60, 108}, 78, 0},
        {"taller", {10, 10, 60, 250}, {10, 70, 60, 158}, 83, 0},
        {"just under a crop", {0, 0, 50, 88}, {0, 0, 50, 88}, 83, 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MemoController::NpcPlacement p = MemoController::PlaceNpcFrame(row.frame);
        EXPECT_EQ(p.source, row.wantSource);
        EXPECT_EQ(p.x, row.wantX);
        EXPECT_EQ(p.y, row.wantY);
    }
}

TEST(MemoController, ScrollsPastTwelveRowsAndDragsWithinTheMapView) {
    MemoForm f;
    MemoController& m = f.Memo();
    m.Open("long");
    // Twelve rows just fit, so the first step down does nothing. The thirteenth hides one row, and
    // a single step then takes the thumb all the way to 152.
    for (int i = 0; i < 12; ++i) m.AddText("row", "", false, Chars);
    m.ScrollDown();
    EXPECT_EQ(m.GetTopLine(), 0);
    EXPECT_EQ(m.scrolled, 0);
    m.AddText("row", "", false, Chars);
    m.ScrollDown();
    EXPECT_EQ(m.GetTopLine(), 1);
    EXPECT_EQ(m.GetScrollThumbOffset(), 152);
    EXPECT_EQ(m.scrolled, 1);
    m.MouseDown(m.x + 100, m.y + 5, 0);
    // The pointer goes far outside, so the position reached is the limit of the drag and not the
    // distance moved.
    m.MouseMove(1000, 1000);
    m.MouseUp();
    EXPECT_EQ(m.x, 346);
    EXPECT_EQ(m.y, 19);
    m.Close();
    m.Open("again");
    // The window comes back where it was dragged to, while its rows and its scroll position start
    // afresh.
    EXPECT_EQ(m.x, 346);
    EXPECT_EQ(m.GetTopLine(), 0);
    EXPECT_EQ(m.Count(), 0);
}

TEST(MemoController, HoverFindsRowsAndTheCloseButtonPressCloses) {
    MemoForm f;
    MemoController& m = f.Memo();
    m.Open("page");
    for (int i = 0; i < 3; ++i) m.AddText("row", "", false, Chars);
    // Rows start at y + 47 and are 16 pixels high; the 3 puts the pointer inside the row. Three
    // rows exist, so the same spot one row lower is over none.
    m.MouseMove(m.x + 100, m.y + 47 + 16 * 2 + 3);
    EXPECT_EQ(m.hoveredRow, 2);
    m.MouseMove(m.x + 100, m.y + 47 + 16 * 3 + 3);
    EXPECT_EQ(m.hoveredRow, -1);
    m.MouseMove(m.x + 100, m.y + 260);
    EXPECT_EQ(m.closeHover, 1);
    f.Press(m.x + 100, m.y + 260);
    EXPECT_EQ(m.open, 0);
}

TEST(MemoController, ClosingBesideTheGuildKeepsTheirSharedPicture) {
    MemoForm f;
    f.form.With<GfxController>();
    GfxController& gfx = *f.form->GfxController;
    f.Memo().Open("page");
    ASSERT_NE(gfx.shopGraphics, nullptr);
    // Memo and guild draw with the same picture, so closing the memo may free it only while the
    // guild is shut. Freed too early, it would be gone from under the open guild window.
    f.Flow().guild->open = 1;
    f.Memo().Close();
    EXPECT_NE(gfx.shopGraphics, nullptr);
    f.Flow().guild->open = 0;
    f.Memo().Open("again");
    f.Memo().Close();
    EXPECT_EQ(gfx.shopGraphics, nullptr);
}

}  // namespace
