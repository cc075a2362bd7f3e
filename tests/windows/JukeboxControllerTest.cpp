// The jukebox and the instrument windows: stepping songs, the request's
// boxes, the busy countdown, dragging, and the note grid's cells.

#include "windows/JukeboxController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "interface/Edits.h"
#include "interface/PaperdollController.h"
#include "tests/support/ShopForm.h"
#include "windows/MusicianController.h"
#include "world/Players.h"

namespace {

using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::PubFileWriter;
using morvane::test::ShopForm;

struct JukeboxForm : ShopForm {
    // Offsets are taken from the current corner, so presses still hit after the window has been
    // dragged.
    JukeboxController& Jukebox() { return *Flow().jukebox; }
    void PressAt(int dx, int dy) { Press(Jukebox().left + dx, Jukebox().top + dy); }
};

std::string PairOf(const Frame& f) { return std::to_string(f.family) + "/" + std::to_string(f.action); }

TEST(JukeboxController, SongRowStepsThroughTheTwentySongsAndBack) {
    struct Row {
        const char* name;
        int presses;
        int wantIndex;
    };
    const Row rows[] = {{"one press shows the second song", 1, 1},
                        {"nineteen presses reach the last", 19, 19},
                        {"twenty come back to the first", 20, 0},
                        {"twenty-one to the second again", 21, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        JukeboxForm s;
        s.Jukebox().Open(3, 0, 0, "");
        // Each press lands one pixel lower than the one before, from 51 to at most 71, so the
        // stepping is also tried across part of the song row's height.
        for (int k = 0; k < r.presses; ++k) s.PressAt(100, 51 + k % 38);
        EXPECT_EQ(s.Jukebox().songIndex, r.wantIndex);
        EXPECT_EQ(s.Game().messageBoxOpen, 0);
        EXPECT_TRUE(s.Sent().empty());
        // Every opening starts from the first song again.
        s.Jukebox().Close();
        s.Jukebox().Open(3, 0, 0, "");
        EXPECT_EQ(s.Jukebox().songIndex, 0);
    }
}

TEST(JukeboxController, PressesOutsideTheRowsStepNothingAndStartADrag) {
    struct Row {
        const char* name;
        int dx, dy;
        bool wantDrag;
    };
    // The rows take x from 18 to 251 and y from 51 to 125; one pixel beyond on each side starts a
    // drag. The window itself is wider, with x = 270 still inside and 271 outside, where nothing
    // happens at all.
    const Row rows[] = {
        {"below the request row", 100, 126, true}, {"the rows' bottom edge is outside", 100, 170, true},
        {"left of the rows", 17, 60, true},        {"right of the rows", 252, 60, true},
        {"above the rows", 100, 50, true},         {"the window's far corner", 270, 202, true},
        {"past the window", 271, 60, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        JukeboxForm s;
        s.Jukebox().Open(3, 0, 0, "");
        const int x = s.Jukebox().left + r.dx, y = s.Jukebox().top + r.dy;
        // Only the button down is sent, because a release would end the drag before it can be
        // read.
        s.Jukebox().MouseDown(x, y, 0);
        EXPECT_EQ(s.Jukebox().songIndex, 0);
        EXPECT_EQ(s.Jukebox().drag.dragging != 0, r.wantDrag);
        EXPECT_EQ(s.Game().messageBoxOpen, 0);
    }
}

TEST(JukeboxController, RequestRowRefusesOrAsksAndTheYesSendsTheShownSong) {
    struct Row {
        const char* name;
        int gold;
        bool busy;
        int dy;  // the press on the request row
        int wantAction;
        std::string wantTitle, wantText;
    };
    // The price is 25: 24 is refused and 25 is asked about. Gold is checked before busy, so a
    // player with 0 gold at a busy jukebox is told about the gold. The y values 89 and 125 are the
    // first and last lines of the request row.
    const Row rows[] = {
        {"too little gold", 24, false, 89, 0, "title 56", "body 56 gold"},
        {"too little gold comes before busy", 0, true, 125, 0, "title 56", "body 56 gold"},
        {"busy", 25, true, 100, 0, "title 107", "body 107"},
        {"the price exactly asks", 25, false, 125, JukeboxController::kRequestConfirmAction, "text 283",
         "text 284 25 gold?"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        JukeboxForm s;
        s.Panels().status->gold = r.gold;
        s.Jukebox().Open(3, r.busy ? 1 : 0, 0, "");
        s.PressAt(100, 51);  // the third song
        s.PressAt(100, 51);
        // Set to 1 first, so the 0 read below proves that opening the box switched the input off.
        s.form->Edits->inputEnabled = 1;
        s.PressAt(100, r.dy);
        ASSERT_EQ(s.Game().messageBoxOpen, 1);
        EXPECT_EQ(s.Game().messageTitle.str(), r.wantTitle);
        EXPECT_EQ(s.Game().messageText.str(), r.wantText);
        EXPECT_EQ(s.form->Edits->inputEnabled, 0);
        EXPECT_TRUE(s.Sent().empty());
        // The two refusals only inform, so there is no Yes to press and nothing more to send.
        if (r.wantAction == 0) continue;
        s.PressYes();
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(PairOf(sent[0]), "21/15");
        // The song goes out as its index counted from 0: two presses from the first song give 2.
        EXPECT_EQ(sent[0].payload, N1(0) + N1(0) + N2(2));
    }
}

TEST(JukeboxController, BusyLastsEightHundredSteps) {
    struct Row {
        const char* name;
        bool openBusy;  // else started by a song
        int ticks;
        bool wantBusy;
    };
    const Row rows[] = {
        {"an open reply with a requester: one step short", true, 799, true},
        {"an open reply with a requester: the last step", true, 800, false},
        {"a song start: one step short", false, 799, true},
        {"a song start: the last step", false, 800, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        JukeboxForm s;
        // Busy can begin in two ways, by an open reply that says so or by MarkBusy on an open
        // jukebox. Both have to run for the same 800 steps.
        s.Jukebox().Open(3, r.openBusy ? 1 : 0, 0, r.openBusy ? "Brannoc" : "");
        if (!r.openBusy) s.Jukebox().MarkBusy();
        for (int k = 0; k < r.ticks; ++k) s.Jukebox().Tick();
        EXPECT_EQ(s.Jukebox().busy != 0, r.wantBusy);
    }
    // With no countdown running, Tick must leave busy at 0 and not count below it.
    JukeboxForm quiet;
    quiet.Jukebox().Open(3, 0, 0, "");
    quiet.Jukebox().Tick();
    EXPECT_EQ(quiet.Jukebox().busy, 0);
}

TEST(JukeboxController, HoverDragAndClose) {
    JukeboxForm s;
    JukeboxController& j = s.Jukebox();
    j.Open(3, 0, 0, "");
    // Row 0 ends at 88, row 1 runs from 89 to 125, and from 126 on the hovered row is -1.
    struct Hover {
        int dy, wantRow;
    };
    // The hover counts from two pixels lower than the presses.
    for (const Hover& h :
         {Hover{51, 0}, Hover{88, 0}, Hover{89, 1}, Hover{125, 1}, Hover{126, -1}, Hover{169, -1}, Hover{170, -1}}) {
        SCOPED_TRACE(h.dy);
        j.MouseMove(j.left + 100, j.top + h.dy);
        EXPECT_EQ(j.hoveredRow, h.wantRow);
    }
    // x = 91 is the first column of the close button, at the height tried here.
    j.MouseMove(j.left + 91, j.top + 159);
    EXPECT_EQ(j.closeHover, 1);
    j.MouseMove(j.left + 90, j.top + 159);
    EXPECT_EQ(j.closeHover, 0);

    struct Drag {
        int toX, toY, wantX, wantY;
    };
    // The window is held 5 pixels in from its corner, so a move to (toX + 5, toY + 5) asks for a
    // corner at (toX, toY). The corner is kept between (10, 8) and (358, 107): (0, 0) and (500,
    // 500) are pulled back, while (357, 106) is just inside and kept.
    for (const Drag& d : {Drag{0, 0, 10, 8}, Drag{357, 106, 357, 106}, Drag{500, 500, 358, 107}}) {
        j.MouseDown(j.left + 5, j.top + 5, 0);
        j.MouseMove(d.toX + 5, d.toY + 5);
        // Without the release, the next MouseDown would come in the middle of a drag.
        j.MouseUp();
        EXPECT_EQ(j.left, d.wantX);
        EXPECT_EQ(j.top, d.wantY);
    }
    // The jukebox opens where it was left.
    j.Close();
    j.Open(3, 0, 0, "");
    EXPECT_EQ(j.left, 358);
    EXPECT_EQ(j.top, 107);

    s.Press(j.left + 93, j.top + 155);
    EXPECT_EQ(j.open, 0);
}

// A player holding an instrument, item 5 playing instrument 4, or a sword.
struct MusicianForm : JukeboxForm {
    // Item numbers count from 1 in the order of the records below, so the lute has to stay the
    // fifth.
    static constexpr int kLute = 5;
    static constexpr int kLuteInstrument = 4;

    // The sword and the lute share type 10. The lute also has subtype 6 and keeps its instrument
    // number in the gender field, which is where the 4 in a note's payload comes from.
    MusicianForm() {
        const PubFileWriter items = PubFileWriter::Items();
        const std::vector<System::AnsiString> parts = {System::AnsiString(items.Part(
            1, 1, 5,
            {items.Record({"Gold"}), items.Record({"sword"}, {{ItemValue::kType, 10}}), items.Record({"Potion"}),
             items.Record({"Ring"}),
             items.Record(
                 {"Lute"},
                 {{ItemValue::kType, 10}, {ItemValue::kSubType, 6}, {ItemValue::kGender, kLuteInstrument}})}))};
        itemData = std::make_unique<ItemValues>(System::AnsiString("./"), 0);
        itemData->Load(&parts);
        // The form gets a plain pointer; itemData stays the owner and must live as long as the
        // form uses it.
        form->ItemValues = itemData.get();
        Hold(kLute);
    }
    MusicianController& Musician() { return *Flow().musician; }
    // Writes the weapon slot directly, so changing what is held sends no packet.
    void Hold(int item) { Flow().paperdoll->ownEquipment[PaperdollController::kWeapon] = item; }
};

TEST(MusicianController, NoteGridCellsAndTheirNotes) {
    struct Row {
        const char* name;
        int dx, dy;
        int wantNote;  // 0: no note, the press drags
    };
    // Twelve columns and three rows give note = row * 12 + column + 1. (16, 35) is row 1, column
    // 0, so 13; (253, 73) is row 2, column 11, so 36. The grid covers x from 16 to 253 and y from
    // 15 to 73, both ends included.
    const Row rows[] = {
        {"the left edge is the first column", 16, 15, 1},
        {"left of the grid", 15, 30, 0},
        {"the first column ends at 33", 33, 20, 1},
        {"the second column starts at 34", 34, 20, 2},
        {"the right edge is the last column", 253, 20, 12},
        {"right of the grid", 254, 20, 0},
        {"the second row", 16, 35, 13},
        {"the bottom-right cell", 253, 73, 36},
        {"below the grid", 100, 74, 0},
        {"above the grid", 100, 14, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MusicianForm s;
        MusicianController& m = s.Musician();
        m.Open();
        // Drops anything Open sent, so a single frame afterwards is the note.
        s.Sent();
        m.MouseDown(m.left + r.dx, m.top + r.dy, 0);
        const std::vector<Frame> sent = s.Sent();
        if (r.wantNote == 0) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(m.drag.dragging, 1);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(PairOf(sent[0]), "21/10");
        EXPECT_EQ(sent[0].payload, N1(MusicianForm::kLuteInstrument) + N1(r.wantNote));
        // A press either plays or drags, not both. A played note sets the cooldown to 2.
        EXPECT_EQ(m.drag.dragging, 0);
        EXPECT_EQ(m.cooldown, 2);
        int column = -1, row = -1;
        // Hovering has to pick the same cell as CellAt, or the highlight would differ from the
        // cell under the pointer.
        ASSERT_TRUE(m.CellAt(m.left + r.dx, m.top + r.dy, column, row));
        m.MouseMove(m.left + r.dx, m.top + r.dy);
        EXPECT_EQ(m.hoveredColumn, column);
        EXPECT_EQ(m.hoveredRow, row);
    }
}

TEST(MusicianController, NotesWaitForTheCooldownAndNeedAnInstrument) {
    MusicianForm s;
    MusicianController& m = s.Musician();
    m.Open();
    s.Sent();
    m.MouseDown(m.left + 20, m.top + 20, 0);
    m.MouseUp();
    EXPECT_EQ(s.Pairs(), "21/10");
    // A played note also starts the player's attack animation.
    EXPECT_TRUE(s.form->Players->IsAttacking(ShopForm::kOwn));
    m.MouseDown(m.left + 20, m.top + 20, 0);
    EXPECT_EQ(s.Pairs(), "");
    EXPECT_EQ(m.drag.dragging, 1);  // a refused note drags instead
    // Released here, so the drag seen at the end can only come from the press with the sword.
    m.MouseUp();
    m.Tick();
    m.Tick();
    EXPECT_EQ(m.cooldown, 0);
    // A third step after the two that end the cooldown shows that it stops at 0.
    m.Tick();
    EXPECT_EQ(m.cooldown, 0);

    // The cooldown is over by now, so the sword alone is the reason for the refusal.
    s.Hold(ShopForm::kSword);
    m.MouseDown(m.left + 20, m.top + 20, 0);
    EXPECT_EQ(s.Pairs(), "");
    EXPECT_EQ(m.drag.dragging, 1);
}

TEST(MusicianController, OpensAtItsPlaceAndDragsInsideTheView) {
    MusicianForm s;
    MusicianController& m = s.Musician();
    EXPECT_EQ(m.left, 15);
    EXPECT_EQ(m.top, 176);
    m.Open();
    // Open changes the left side from 15 to 185 and leaves the top as it was.
    EXPECT_EQ(m.left, 185);
    EXPECT_EQ(m.top, 176);
    // (100, 100) lies below the note grid, so the press drags. The move asks for a corner at (600,
    // 600) and is held at (358, 184).
    m.MouseDown(m.left + 100, m.top + 100, 0);
    m.MouseMove(700, 700);
    m.MouseUp();
    EXPECT_EQ(m.left, 358);
    EXPECT_EQ(m.top, 184);
    s.Press(m.left + 93, m.top + 108);
    EXPECT_EQ(m.open, 0);
    // Unlike the jukebox, this window forgets where it was dragged and returns to its opening
    // place.
    m.Open();
    EXPECT_EQ(m.left, 185);
    EXPECT_EQ(m.top, 176);
}

}  // namespace
