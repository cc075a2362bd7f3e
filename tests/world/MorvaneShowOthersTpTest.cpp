// The others' bars message: which records it reads, and whose numbers and
// bars they show.

#include "world/MorvaneShowOthersTp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/Client.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "world/Players.h"

namespace {

using morvane::test::N1;
using morvane::test::N2;

// Builds messages of a kind byte followed by records, hands them to MorvaneShowOthersTp with an
// action number, then reads back the player list. A table covers which players get a number and a
// bar; a second message checks the values themselves. The client's own id and the player list must
// be set up first, since they decide which records count.
constexpr int kOwnId = 5, kAnn = 8, kBob = 9, kStranger = 12;

// Id, percent and amount take five bytes, so a kind byte and two records make 11.
std::string Record(int id, int percent, int amount) {
    return N2(static_cast<unsigned>(id)) + N1(static_cast<unsigned>(percent)) + N2(static_cast<unsigned>(amount));
}

TEST(MorvaneShowOthersTp, ShowsTheNumbersAndBarsOfOtherKnownPlayersFromWholeRecords) {
    struct Row {
        const char* name;
        int action;
        std::string payload;
        std::vector<int> shown;  // the ids with a number and a bar
        char style;
    };
    // The first 9 of these 10 bytes hold Ann's whole record and four bytes of Bob's, so Ann is
    // still shown and Bob is not.
    const std::string two = Record(kAnn, 40, 12) + Record(kBob, 75, 30);
    const Row rows[] = {
        {"two records in 11 bytes", 18, N1(1) + two, {kAnn, kBob}, 2},
        {"the second's last byte missing", 18, N1(1) + two.substr(0, 9), {kAnn}, 2},
        {"kind 2 shows the other style", 18, N1(2) + two, {kAnn, kBob}, 3},
        {"the own character and a stranger are passed over", 18,
         N1(1) + Record(kOwnId, 50, 5) + Record(kStranger, 50, 5) + Record(kBob, 75, 30), {kBob}, 2},
        {"a record cut below 6 bytes", 18, N1(1) + Record(kAnn, 40, 12).substr(0, 4), {}, 2},
        {"kind 3", 18, N1(3) + two, {}, 2},
        {"another action", 17, N1(1) + two, {}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new form for each row keeps flags set by one message from showing up in the next.
        morvane::test::HeadlessForm form;
        form.With<Players>().With<Client>();
        form->Client->SetPlayerId(kOwnId);
        // kStranger is left out of the list, which is what makes that id unknown.
        for (const int id : {kOwnId, kAnn, kBob}) form->Players->list.emplace_back(id, "p", 10, 10, 0, 0, 0, 0);
        MorvaneShowOthersTp(row.action, System::AnsiString(row.payload));
        std::vector<int> shown;
        // Ids are gathered in this fixed order, so the expected lists follow it and not the order
        // of the records.
        for (const int id : {kOwnId, kAnn, kBob}) {
            const Players::Player p = form->Players->GetPlayerById(id);
            // Number and bar are requested together or not at all, so one flag can stand for both
            // below.
            EXPECT_EQ(p.damageRequested, p.barRequested) << id;
            if (!p.damageRequested) continue;
            shown.push_back(id);
            EXPECT_EQ(p.damageKind, row.style);
            EXPECT_EQ(p.barKind, 1) << "the mana bar";
            EXPECT_EQ(p.barTimer, 8);
        }
        EXPECT_EQ(shown, row.shown);
    }
    // The amounts and percents land on the player each record names.
    morvane::test::HeadlessForm form;
    form.With<Players>().With<Client>();
    for (const int id : {kAnn, kBob}) form->Players->list.emplace_back(id, "p", 10, 10, 0, 0, 0, 0);
    MorvaneShowOthersTp(18, System::AnsiString(N1(1) + Record(kAnn, 50, 12) + Record(kBob, 100, 30)));
    EXPECT_EQ(form->Players->GetPlayerById(kAnn).damageAmount, 12);
    EXPECT_EQ(form->Players->GetPlayerById(kBob).damageAmount, 30);
    // A full bar is 36 units: 50 percent gives 18 and 100 percent gives 36. Index 1 is the bar
    // kind checked above.
    EXPECT_EQ(form->Players->GetPlayerById(kAnn).barFill[1], 18);
    EXPECT_EQ(form->Players->GetPlayerById(kBob).barFill[1], 36);
}

}  // namespace
