/*
 * Drives the online player list through its mouse handlers and reads back the filter, the rows
 * shown, the chat box and the scroll position. Players are added to a full list, and ApplyFilter
 * builds the shown rows from it, so a test applies the filter before it looks at rows or clicks
 * them. The filter also depends on state kept elsewhere: the own guild tag in the status panel and
 * the friends in the social controller. The last test runs the same scroll drag on the party
 * panel.
 */
#include "interface/PlayerlistController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/Edits.h"
#include "interface/GroupController.h"
#include "interface/StatusController.h"
#include "tests/support/HeadlessForm.h"
#include "windows/SocialController.h"

namespace {

using morvane::test::HeadlessForm;

struct ListForm {
    ListForm() { form.With<AnimationController>().With<Edits>(); }
    PlayerlistController& List() { return *form->AnimationController->panelOwner->playerlist; }
    StatusController& Status() { return *form->AnimationController->panelOwner->status; }
    // Returns the names in display order, as the last ApplyFilter left them.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (int i = 0; i < List().GetShownCount(); ++i) names.push_back(List().GetShown(i).name.str());
        return names;
    }
    HeadlessForm form;
};

TEST(PlayerlistController, TheFilterButtonCyclesThroughTheModesTheGuildAllows) {
    // The list starts in mode 0, so each sequence ends where it began. Mode 3, the guild filter,
    // is skipped when the own tag is "0  ", the value used here for having no guild.
    const struct {
        const char* name;
        const char* ownTag;
        std::vector<int> modes;
    } rows[] = {
        {"outside a guild", "0  ", {1, 2, 0}},
        {"inside a guild", "AB ", {1, 2, 3, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ListForm f;
        f.Status().guildTag = r.ownTag;
        for (const int mode : r.modes) {
            f.List().MouseDown(105, 340, 1);
            EXPECT_EQ(f.List().GetFilter(), mode);
        }
    }
}

TEST(PlayerlistController, FiltersShowSortedRowsThatPass) {
    ListForm f;
    f.Status().guildTag = "ab ";
    f.form->AnimationController->social->AddFriend("zara");
    // The tags probe the guild comparison: the own "ab " matches "AB " and "aB", so case and
    // trailing spaces do not count, while "ABC" and "ABD" fail, so a shared beginning is not
    // enough. Mode 2 passes the players added with "4" and "10" and drops "6" and "1". Sorting
    // ignores case too, or Bert would come before anna.
    f.List().AddPlayer("4", 1, "zara", "", "ABC", 0);
    f.List().AddPlayer("10", 1, "Bert", "", "AB ", 0);
    f.List().AddPlayer("6", 1, "anna", "", "aB", 0);
    f.List().AddPlayer("1", 1, "cy", "", "ABD", 0);
    const struct {
        int mode;
        std::vector<std::string> shown;
    } rows[] = {
        {0, {"anna", "Bert", "cy", "zara"}},
        {1, {"zara"}},
        {2, {"Bert", "zara"}},
        {3, {"anna", "Bert"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        // The modes run on one list, so Bert's return in mode 2 after mode 1 hid him shows that
        // filtering does not remove players.
        f.List().SetFilter(r.mode);
        f.List().ApplyFilter();
        EXPECT_EQ(f.Shown(), r.shown);
    }
}

TEST(PlayerlistController, ARightClickOnARowStartsAPrivateMessage) {
    ListForm f;
    f.List().AddPlayer("1", 1, "anna", "", "-", 0);
    // A hex escape takes in as many hex digits as follow it; "o" and "z" are none, so each escape
    // here stays one byte.
    f.List().AddPlayer("1", 1, std::string("b\x01o\xFFz"), "", "-", 0);
    f.List().ApplyFilter();
    Edits& boxes = *f.form->Edits;
    boxes.AddEdit(Edits::kChatInputId, AnimationController::kGame, 120, 309, 470, 20);
    // Rows begin at y 347 and are 14 px high. With two players, 347 + 28 = 375 is the first y
    // below them, 350 lies in the first row and 364 in the second.
    f.List().MouseDown(200, 347 + 14 * 2, 1);  // below the last row
    EXPECT_EQ(boxes.GetText(Edits::kChatInputId).str(), "");
    f.List().MouseDown(200, 350, 0);  // the left button does nothing
    EXPECT_EQ(boxes.GetText(Edits::kChatInputId).str(), "");
    f.List().MouseDown(200, 350, 1);
    EXPECT_EQ(boxes.GetText(Edits::kChatInputId).str(), "!Anna ");
    // Control bytes and byte 255 of a server name never reach the box.
    f.List().MouseDown(200, 364, 1);
    EXPECT_EQ(boxes.GetText(Edits::kChatInputId).str(), "!Boz ");
    // Nor more than the box holds.
    boxes.SetMaxLength(Edits::kChatInputId, 4);
    // The press replaces the old "!Boz " instead of adding to it, and "!Anna " is cut to four
    // characters.
    f.List().MouseDown(200, 350, 1);
    EXPECT_EQ(boxes.GetText(Edits::kChatInputId).str(), "!Ann");
}

// The player list and the party follow a dragged thumb wherever the pointer
// goes, so that a quick pull past the arrows still reaches the list's ends.
TEST(PlayerlistController, TheListThumbsFollowADragAnywhere) {
    // Plain function pointers let one loop drive both panels, although their MouseDown calls take
    // different arguments.
    struct Panel {
        const char* name;
        void (*fill)(InterfaceController&);
        void (*press)(InterfaceController&, int y);
        void (*move)(InterfaceController&, int y);
        int (*top)(InterfaceController&);
        int (*thumb)(InterfaceController&);
    };
    const Panel panels[] = {
        {"player list",
         [](InterfaceController& p) {
             // Numbers from 100 to 156 have the same length, so sorting by name keeps the order of
             // adding.
             for (int i = 0; i < 57; ++i) p.playerlist->AddPlayer("1", 1, "p" + System::AnsiString(100 + i), "", "", 0);
             p.playerlist->ApplyFilter();
         },
         [](InterfaceController& p, int y) { p.playerlist->MouseDown(575, y, 0); },
         [](InterfaceController& p, int y) { p.playerlist->MouseMove(575, y); },
         [](InterfaceController& p) { return p.playerlist->GetTopLine(); },
         [](InterfaceController& p) { return p.playerlist->GetScrollThumbOffset(); }},
        {"party",
         [](InterfaceController& p) {
             for (int i = 0; i < 57; ++i) p.group->AddMember(i + 1, "m", 1, 0, 100, 0);
         },
         [](InterfaceController& p, int y) { p.group->MouseDown(575, y); },
         [](InterfaceController& p, int y) { p.group->MouseMove(575, y); },
         [](InterfaceController& p) { return p.group->GetTopRow(); },
         [](InterfaceController& p) { return p.group->GetScrollThumbOffset(); }},
    };
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.name);
        ListForm f;
        InterfaceController& p = *f.form->AnimationController->panelOwner;
        panel.fill(p);
        panel.press(p, 370);  // 4 px into the thumb at the top
        panel.move(p, 470);   // below the down arrow
        // The pointer went 100 px down, but the thumb stops after 50. The top line stops at 50 as
        // well, which leaves rows 50 to 56 of the 57 on show.
        EXPECT_EQ(panel.thumb(p), 50);
        EXPECT_EQ(panel.top(p), 50);
        panel.move(p, 300);  // above the up arrow
        EXPECT_EQ(panel.thumb(p), 0);
        EXPECT_EQ(panel.top(p), 0);
    }
}

}  // namespace
