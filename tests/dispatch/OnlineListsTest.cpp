// The online lists, a player leaving the view, the notices about a player and
// the doors: what each packet leaves in the panels, the chat, the world and
// the map, and the cut packets that must leave them alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "interface/ChatController.h"
#include "interface/PlayerlistController.h"
#include "runtime/ProjectValues.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "windows/SocialController.h"
#include "world/MapController.h"

namespace {

// The status line's message without the label of its kind before it.
std::string Message(const System::AnsiString& status) {
    // Cuts after the first "] ", so "[x] hi" becomes "hi"; a line without that mark comes back
    // whole. It lets the tests compare the message without fixing the label.
    const std::string text = status.str();
    const std::size_t end = text.find("] ");
    return end == std::string::npos ? text : text.substr(end + 2);
}

using morvane::test::FF;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::Nearby;
using morvane::test::PlayerRow;
using morvane::test::WorldForm;

// Adds what the shared form lacks for these packets: a map controller, which the door test
// dereferences, and the game screen mode.
struct ListsForm : WorldForm {
    ListsForm() {
        form.With<MapController>();
        Flow().SetScreenMode(AnimationController::kGame);
    }
    PlayerlistController& List() { return *Panels().playerlist; }
};

// A player-list entry: name, title and the info text.
std::string Online(const std::string& name, unsigned icon, unsigned classId, unsigned number, const std::string& tag) {
    // Two separators split the entry into three texts. The third starts with three one-byte
    // numbers, and whatever follows them is the tag, passed on with its spaces.
    return name + FF + "Title" + FF + N1(icon) + N1(classId) + N1(number) + tag;
}

TEST(OnlineLists, ThePlayerListShowsTheRowsThatCameAndOpens) {
    struct Row {
        const char* name;
        std::string payload;
        std::vector<std::string> names, tags;
    };
    // A tag of blanks, an empty one and "0  " all show as "-", while "AB " keeps its trailing
    // space. The count of 500 with one entry behind it gives one row: the rows end with the texts
    // and not with the count.
    const std::vector<Row> rows = {
        {"nobody online", N2(0), {}, {}},
        {"tags as they show",
         N2(4) + FF + Online("ann", 1, 2, 3, "0  ") + FF + Online("bo", 1, 2, 3, "ABC") + FF +
             Online("cy", 1, 2, 3, "   ") + FF + Online("di", 1, 2, 3, ""),
         {"ann", "bo", "cy", "di"},
         {"-", "ABC", "-", "-"}},
        {"a count beyond the texts", N2(500) + FF + Online("ann", 1, 2, 3, "AB "), {"ann"}, {"AB "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ListsForm f;
        // A row from an earlier list, so that each case, the empty one included, also shows that
        // the old rows are cleared.
        f.List().AddPlayer("9", 1, "old", "", "-", 0);
        f.Send(22, 18, row.payload);
        std::vector<std::string> names, tags;
        for (const PlayerlistController::Row& r : f.List().rows) {
            names.push_back(r.name.str());
            tags.push_back(r.guildTag.str());
        }
        EXPECT_EQ(names, row.names);
        EXPECT_EQ(tags, row.tags);
        // The panel opens even when nobody is online.
        EXPECT_EQ(f.Flow().subState, 12);
        EXPECT_EQ(Message(f.Panels().statusText), f.Text(19));
    }
    ListsForm f;
    f.Send(22, 18, N2(1) + FF + Online("ann", 4, 5, 6, "ABC"));
    ASSERT_EQ(f.List().rows.size(), 1u);
    // The icon is kept as text while the class and the number stay integers, hence the different
    // comparisons.
    EXPECT_EQ(f.List().rows[0].icon.str(), "4");
    EXPECT_EQ(f.List().rows[0].classId, 5);
    EXPECT_EQ(f.List().rows[0].number, 6);
}

// The list the button asked for is in: the button works again at once
// instead of waiting out its cooldown.
TEST(OnlineLists, ThePlayerListComingInEnablesItsButton) {
    ListsForm f;
    f.Panels().StartPlayerListCooldown();
    // Asserted before the packet, since the check at the end would mean nothing if the cooldown
    // had not disabled the input first.
    ASSERT_EQ(f.Panels().panelInputEnabled, 0);
    f.Send(22, 18, N2(0));
    EXPECT_EQ(f.Panels().panelInputEnabled, 1);
}

TEST(OnlineLists, OnlineNamesAreReplacedWholeAndStopWithTheirTexts) {
    ListsForm f;
    f.Send(22, 3, N2(3) + FF + "ann" + FF + "bo" + FF + "cy");
    // The second list is shorter than the first and claims nine names. One name must remain:
    // nothing is left over from the first list and nothing is made up to reach the count.
    f.Send(22, 3, N2(9) + FF + "di");
    const std::vector<System::AnsiString>& names = f.Flow().social->onlineNames;
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "di");
}

TEST(OnlineLists, ARemovedPlayerLeavesTheViewButACutNoticeRemovesNobody) {
    ListsForm f;
    PlayerRow one{.id = 7, .x = 2, .y = 2};
    // The player enters through a nearby packet with one record and empty NPC and item parts, so
    // the removal works on an entry the client made itself.
    f.Send(22, 5, Nearby(1, {{"Ann", one.Record()}}, "", ""));
    ASSERT_TRUE(f.World().HasPlayer(7));
    // A player id takes two bytes. One byte must not be read as some other id, so player 7 has to
    // stay.
    f.Send(22, 4, N2(7).substr(0, 1));
    EXPECT_TRUE(f.World().HasPlayer(7));
    f.Send(22, 4, N2(7));
    EXPECT_FALSE(f.World().HasPlayer(7));
    EXPECT_EQ(f.form->viewportRedraw, 1);
}

TEST(OnlineLists, NoticesAboutAPlayerGoToLocalChatCapitalised) {
    struct Row {
        int action, text;
    };
    // The text numbers run against the actions: 240 uses text 431 and 242 uses 429, so one cannot
    // be had by adding a fixed offset to the other.
    const Row rows[] = {{240, 431}, {241, 430}, {242, 429}};
    for (const Row& row : rows) {
        ListsForm f;
        f.Send(22, row.action, "bob");
        const auto& lines = f.Panels().chat->added;
        ASSERT_EQ(lines.size(), 1u) << row.action;
        EXPECT_EQ(lines.back().tab, ChatController::kLocalTab);
        // The name arrives as "bob" and only its first letter changes before the text is appended.
        EXPECT_EQ(lines.back().text.str(), "Bob" + f.Text(row.text)) << row.action;
        EXPECT_EQ(lines.back().sender, morvane::values::kPlayerNoticeSender);
        EXPECT_TRUE(lines.back().quiet);
    }
}

TEST(OnlineLists, DoorsOpenOnTheirCellAndALockedOneNamesItsKey) {
    ListsForm f;
    MapController& map = *f.form->MapController;
    // A closed door at cell (4, 5). The packet has to give both coordinates before the door opens;
    // x alone leaves it shut.
    map.doors.emplace_back(4, 5, 0);
    f.Send(34, 13, N1(4));  // cut before y
    EXPECT_EQ(map.doors[0].open, 0);
    f.Send(34, 13, N1(4) + N1(5));
    EXPECT_EQ(map.doors[0].open, 1);

    f.Send(34, 14, N2(3));
    EXPECT_EQ(f.Panels().statusKind, 3);
    // Nothing follows the dash here, as this form yields no name for key 3. The line is still
    // shown, and the message box opens along with it.
    EXPECT_EQ(Message(f.Panels().statusText), f.Text(115) + " - ");
    EXPECT_EQ(f.Flow().game->messageBoxOpen, 1);
    EXPECT_EQ(f.Flow().game->messageTitle.str(), f.Dialog(44, false));
}

}  // namespace
