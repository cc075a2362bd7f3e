// The NPC's spoken lines of the quest family: each goes to the local chat
// tab and over the NPC, up to the first empty one. The guild window's
// housing page filled from the quest dialog reply.

#include "dispatch/QuestReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ChatController.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "tests/support/GuildForm.h"
#include "windows/DialogController.h"
#include "world/MapController.h"

namespace {

using morvane::test::FF;
using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;

// Plays quest-family packets (family 50) and checks where their texts end up: action 21 in the
// chat, action 34 in the guild window. Texts are closed by an FF byte, so two in a row make an
// empty text. The spoken lines need a world with NPC 1 in it, which this form sets up; the housing
// test uses the guild form and builds its replies from a head, titles and records.
struct SpeakingForm : morvane::test::WorldForm {
    SpeakingForm() {
        form.With<MapController>();
        NpcList().AddNpc(1, 1, 3, "Rat", 12, 12, 0);
    }
    ChatController& Chat() { return *Panels().chat; }
};

TEST(QuestReplies, AnNpcSaysItsLinesUpToTheFirstEmptyOne) {
    SpeakingForm f;
    // The FF after the id closes the head. The third text is empty and ends the speech, so
    // "unsaid" is dropped; in the next packet the first text is already empty and nothing is said.
    f.Send(50, 21, N2(1) + FF + "Hello" + FF + "Again" + FF + FF + "unsaid");
    f.Send(50, 21, N2(1) + FF + FF + "never");
    ASSERT_EQ(f.Chat().added.size(), 2u);
    EXPECT_EQ(f.Chat().added[0].text, "Hello");
    EXPECT_EQ(f.Chat().added[1].text, "Again");
}

// A housing reply: titles, session 33, A 11 and B 22, then the records.
std::string Housing(int titles, const std::string& records) {
    // The 32767 is not shown anywhere, but it has to be kept, because the answer to a link sends
    // it back along with the other three numbers.
    std::string out = N1(static_cast<unsigned>(titles)) + N2(11) + N2(32767) + N2(33) + N2(22) + FF;
    // The count in the head tells how many titles to skip. If it did not match, a title would be
    // read as a record.
    for (int k = 0; k < titles; ++k) out += N2(1) + "House" + FF;
    return out + records;
}
std::string Page(const std::string& text) { return N2(1) + text + FF; }
std::string Link(int id, const std::string& text) { return N2(2) + N2(static_cast<unsigned>(id)) + text + FF; }

TEST(QuestReplies, AHousingReplyFillsTheGuildWindowOnlyOverItsMenuOrHousingPage) {
    struct Row {
        const char* name;
        bool open;
        int mode;
        std::string reply;
        bool shown;
        std::vector<std::string> lines;
        std::vector<int> links;
        bool backLink;
    };
    // Links 4 and 240 do not join the list, which leaves 10 and 11, and these records also set
    // backLink. Reading ends at the odd record "ab", so the page after it is not added.
    const std::string records = Page("Rooms") + Link(10, "Rent - a week") + Link(4, "Close") + Link(240, "Back") +
                                Link(11, "Warp") + Page("a") + "ab" + FF + Page("never read");
    const Row rows[] = {
        {"over the menu", true, GuildController::kMainMenu, Housing(1, records), true, {"Rooms", "a"}, {10, 11}, true},
        {"over a housing page, two titles skipped", true, GuildController::kHousingView, Housing(2, records), true,
         {"Rooms", "a"}, {10, 11}, true},
        {"no back link", true, GuildController::kMainMenu, Housing(0, Link(10, "Rent")), true, {}, {10}, false},
        {"the window closed", false, GuildController::kMainMenu, Housing(1, records), false, {}, {}, false},
        {"another page", true, GuildController::kMembershipMenu, Housing(1, records), false, {}, {}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        morvane::test::GuildForm s;
        s.OpenWindow();
        GuildController& guild = s.Guild();
        guild.open = r.open ? 1 : 0;
        guild.mode = r.mode;
        // The reply carries a session of its own, 33. It belongs to the guild window and must not
        // replace the client's.
        const int session = s.form->Client->GetSessionId();
        s.Send(50, 34, r.reply);
        // In the row that starts on a housing page this holds before the packet too; there the
        // lines and links below are the real proof.
        EXPECT_EQ(guild.mode == GuildController::kHousingView, r.shown);
        EXPECT_EQ(s.form->Client->GetSessionId(), session) << "the client's session stays";
        EXPECT_EQ(s.Flow().dialog->open, 0);
        std::vector<std::string> lines;
        for (const System::AnsiString& l : guild.lines) lines.push_back(l.str());
        EXPECT_EQ(lines, r.lines);
        std::vector<int> links;
        for (const GuildController::HousingLink& l : guild.housingLinks) links.push_back(l.id);
        EXPECT_EQ(links, r.links);
        EXPECT_EQ(guild.backLink, r.backLink ? 1 : 0);
        if (!r.shown) continue;
        // Takes out whatever was sent so far, so that the next call returns only the frame of the
        // chosen link.
        s.Sent();
        guild.ChooseHousingLink(10);
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), 1u);
        // The numbers go back in another order than they came: session, B, 32767, A, where the
        // reply had A, 32767, session, B.
        EXPECT_EQ(sent[0].payload, N2(33) + N2(22) + N2(32767) + N2(11) + N1(2) + N1(10));
    }
}

}  // namespace
