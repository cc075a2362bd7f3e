/*
 * Feeds family 18 packets to the game's dispatcher and checks what the chat panel was given: the
 * tab, icon, colour, sender and text of each line. ChatForm builds the world the handlers consult,
 * Send hands over a packet, Lines reads back the panel's record and Sent shows the requests
 * written in answer. Both records grow for the life of a form, so table rows build a form apiece,
 * and a test that keeps one form compares its whole history. Settings such as the filter or the
 * ignore list must be in place before the Send they are meant to affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "data/Config.h"
#include "interface/ChatController.h"
#include "interface/Edits.h"
#include "interface/GroupController.h"
#include "net/Client.h"
#include "tests/dispatch/DispatchForm.h"
#include "windows/SocialController.h"
#include "world/Players.h"

namespace {

using morvane::test::DispatchForm;
using morvane::test::Frame;
using Tab = ChatController::Tab;

// Separates the text fields of a payload. An encoded number uses bytes 1 to 253 and the pad 254,
// so this byte cannot occur inside one.
constexpr char kSep = '\xFF';
constexpr int kBob = 5, kStranger = 9;

// A line as the panel was given it.
struct Given {
    Tab tab;
    int icon, colour;
    std::string sender, text;
    // Compares all five fields in order, which lets a whole vector of lines be checked with one
    // EXPECT_EQ.
    bool operator==(const Given&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Given& g) {
    return out << "{" << g.tab << "," << g.icon << "," << g.colour << ",'" << g.sender << "','" << g.text << "'}";
}
using Givens = std::vector<Given>;

// Speech and party packets start with this two-byte id and the text follows with no separator, so
// a one-byte payload is already cut short.
std::string Id(int id) { return Client::EncodeNumber(static_cast<unsigned>(id), 2).str(); }
std::string Pair(const std::string& name, const std::string& text) { return name + kSep + text; }

// Player Bob on the map, "darn" in the word filter, whispers heard, and
// "mallory" on the ignore list.
struct ChatForm : DispatchForm {
    // Config has to be added before its setters are used, and the switch to the game screen comes
    // last because the base form leaves the flow in the menus.
    ChatForm() {
        form.With<Config>();
        form->Config->SetAcceptPrivateMessages(true);
        form->Client->wordList->Add("darn");
        form->Players->list.emplace_back(kBob, "Bob", 10, 10, 0, 0, 0, 0);
        Flow().social->ignored.names.push_back("mallory");
        Flow().SetScreenMode(AnimationController::kGame);
    }
    ChatController& Chat() { return *Panels().chat; }
    // Copies the panel's lines since the form was built, oldest first. Nothing is cleared, so a
    // second call returns the earlier lines too.
    Givens Lines() {
        Givens out;
        for (const auto& l : Chat().added) out.push_back({l.tab, l.icon, l.colour, l.sender.str(), l.text.str()});
        return out;
    }
};

// Named packets carry the sender as text and show it with a capital, "ann" as "Ann", while the
// single letter "x" stays as it came. The filter stars only the matching part, so "darned" becomes
// "****ed". Actions 5 and 250 carry no sender: the local tab shows a fixed one and the system tab
// an empty one.
TEST(ChatReplies, SaidLinesReachTheirTabsPastTheFilterAndTheIgnoreList) {
    const Tab L = ChatController::kLocalTab, G = ChatController::kGlobalTab, P = ChatController::kGroupTab;
    const struct {
        const char* name;
        int action;
        std::string payload;
        Givens expected;
    } rows[] = {
        {"guild", 1, Pair("ann", "hi"), {{P, 19, 1, "Ann", "hi"}}},
        {"global", 15, Pair("ann", "hi"), {{G, 4, 0, "Ann", "hi"}}},
        {"staff_chat", 17, Pair("ann", "hi"), {{P, 12, 5, "Ann", "hi"}}},
        {"whisper", 20, Pair("ann", "hi"), {{L, 1, 1, "Ann", "hi"}}},
        {"announcement",
         22,
         Pair("ann", "hi"),
         {{G, 4, 4, "Ann", "hi"}, {L, 4, 4, "Ann", "hi"}, {P, 4, 4, "Ann", "hi"}}},
        {"filtered_word_starred", 15, Pair("ann", "so darned"), {{G, 4, 0, "Ann", "so ****ed"}}},
        {"ignored_in_other_case", 15, Pair("Mallory", "hi"), {}},
        {"missing_text", 1, "ann", {}},
        {"one_letter_name_kept", 15, Pair("x", "hi"), {{G, 4, 0, "x", "hi"}}},
        {"missing_sender_shown_empty", 17, Pair("", "hi"), {{P, 12, 5, "", "hi"}}},
        {"speech_of_a_player_on_the_map", 8, Id(kBob) + "hello", {{L, 0, 0, "Bob", "hello"}}},
        {"speech_cut_short", 8, "\x01", {}},
        {"staff_notice_unfiltered",
         5,
         "darn",
         {{L, 3, 1, "Admin.cmd", "darn"}, {ChatController::kSystemTab, 3, 1, "", "darn"}}},
        {"staff_broadcast", 250, "up", {{L, 2, 1, "Admin.cmd", "up"}, {ChatController::kSystemTab, 2, 1, "", "up"}}},
    };
    for (const auto& r : rows) {
        // A new form for each row keeps the lines of one packet out of the next row's comparison.
        ChatForm f;
        f.Send(18, r.action, r.payload);
        EXPECT_EQ(f.Lines(), r.expected) << r.name;
    }
}

// With the strict filter a matching word removes the line instead of starring it. The second
// packet comes from an unknown id, which would otherwise cause a 27/1 request, so the filter must
// act before the question is sent.
TEST(ChatReplies, StrictFilterDropsTheLineAndTheQuestion) {
    ChatForm f;
    f.form->Config->SetStrictFilter(true);
    f.Send(18, 15, Pair("ann", "darn"));
    f.Send(18, 8, Id(kStranger) + "darn it");
    EXPECT_TRUE(f.Lines().empty());
    EXPECT_TRUE(f.Sent().empty());
}

// Speech from an id that is not in the player list cannot be given a name, so no line is shown and
// 27/1 asks for that id. Without text there is nothing to show and no question either.
TEST(ChatReplies, SpeechFromSomeoneNotOnTheMapAsksWhoItIs) {
    const struct {
        const char* name;
        std::string payload;
        bool asked;
    } rows[] = {
        {"unknown_speaker", Id(kStranger) + "hi", true},
        {"empty_text", Id(kStranger), false},
        {"known_speaker", Id(kBob) + "hi", false},
    };
    for (const auto& r : rows) {
        ChatForm f;
        f.Send(18, 8, r.payload);
        const auto sent = f.Sent();
        // Fatal on a mismatch, because the checks below index the first frame.
        ASSERT_EQ(sent.size(), r.asked ? 1u : 0u) << r.name;
        if (!r.asked) continue;
        EXPECT_EQ(sent[0].family, 27);
        EXPECT_EQ(sent[0].action, 1);
        EXPECT_EQ(sent[0].payload, Id(kStranger));
        EXPECT_TRUE(f.Lines().empty()) << r.name;
    }
    // An ignored speaker leaves no trace.
    ChatForm f;
    // The ignore entry is lower case while the player list holds "Bob", so the match has to
    // disregard case after the id was turned into a name.
    f.Flow().social->ignored.names.push_back("bob");
    f.Send(18, 8, Id(kBob) + "hi");
    EXPECT_TRUE(f.Lines().empty());
    EXPECT_TRUE(f.Sent().empty());
}

TEST(ChatReplies, SpeechShowsABalloonOverTheSpeaker) {
    ChatForm f;
    f.form->Config->SetShowBalloons(true);
    f.Send(18, 8, Id(kBob) + "hello");
    // Bob is the only player the form adds, so index 0 is the speaker.
    EXPECT_TRUE(f.form->Players->list[0].balloonShown);
}

// One party line goes to two tabs with the same icon but different colours, 0 in the group tab and
// 1 in the local one. Bob is on the map in all rows, yet without a party his line is dropped, so
// being on the map does not stand in for membership.
TEST(ChatReplies, PartyChatNamesTheMemberAndNeedsAParty) {
    const Tab L = ChatController::kLocalTab, P = ChatController::kGroupTab;
    const struct {
        const char* name;
        bool party;
        std::string payload;
        Givens expected;
    } rows[] = {
        {"member", true, Id(kBob) + "go", {{P, 11, 0, "Bob", "go"}, {L, 11, 1, "Bob", "go"}}},
        {"not_a_member_shows_no_name", true, Id(kStranger) + "go", {{P, 11, 0, "", "go"}, {L, 11, 1, "", "go"}}},
        {"no_party", false, Id(kBob) + "go", {}},
        {"cut_short", true, "\x01", {}},
    };
    for (const auto& r : rows) {
        ChatForm f;
        if (r.party) f.Panels().group->members.emplace_back(kBob, "bob");
        f.Send(18, 13, r.payload);
        EXPECT_EQ(f.Lines(), r.expected) << r.name;
    }
}

// An open private tab gets its own copy with icon -1 and colour 0, beside the one in the local
// tab. The tab was opened as "ann" and is found for "Ann".
TEST(ChatReplies, WhispersGoToTheSendersPrivateTabAndNeedHearing) {
    ChatForm f;
    f.Chat().OpenPrivateTab("ann");
    f.Send(18, 20, Pair("Ann", "psst"));
    const Givens both = {{ChatController::kLocalTab, 1, 1, "Ann", "psst"},
                         {ChatController::kPrivate1Tab, -1, 0, "Ann", "psst"}};
    EXPECT_EQ(f.Lines(), both);
    // The tab stays open here, so an unchanged list shows that the setting stops both copies.
    f.form->Config->SetAcceptPrivateMessages(false);
    f.Send(18, 20, Pair("ann", "again"));
    EXPECT_EQ(f.Lines(), both) << "not heard with whispers off";
}

// The payload is a two-byte code and then the partner's name. Only code 1 of the two tried has an
// effect, and its system line appears even when no tab bears the name.
TEST(ChatReplies, TabClosingNoticeClosesThePartnersTab) {
    const struct {
        const char* name;
        std::string payload;
        bool line;
        bool closed;
    } rows[] = {
        {"closes", Id(1) + "ANN", true, true},
        {"other_code", Id(2) + "ann", false, false},
        {"no_such_tab", Id(1) + "zed", true, false},
        {"cut_short", "\x01", false, false},
    };
    for (const auto& r : rows) {
        ChatForm f;
        f.Chat().OpenPrivateTab("ann");
        f.Send(18, 3, r.payload);
        EXPECT_EQ(f.Lines().size(), r.line ? 1u : 0u) << r.name;
        if (r.line) {
            EXPECT_EQ(f.Lines()[0].tab, ChatController::kSystemTab) << r.name;
        }
        // FindPrivateTab gives -1 when no tab is open for the name, so the comparison reads as
        // "closed".
        EXPECT_EQ(f.Chat().FindPrivateTab("ann") == -1, r.closed) << r.name;
    }
}

TEST(ChatReplies, ChatLockIsNotRestartedWhileItRuns) {
    ChatForm f;
    f.Boxes().AddEdit(11, 3, 100, 310, 480, 14);
    f.Send(18, 16, "bob");
    ASSERT_EQ(f.Lines().size(), 1u);
    EXPECT_EQ(f.Lines()[0].sender, f.Text(119));
    EXPECT_EQ(f.Lines()[0].text, f.Text(84) + " Bob");
    EXPECT_EQ(f.Panels().GetStatusMessage().str().find("5 " + f.Text(85)) != std::string::npos, true);
    ASSERT_EQ(f.Boxes().chatLockActive, 1);
    // A value other than the starting one makes a restart visible: if the second packet began the
    // lock anew, 40 would be overwritten.
    f.Boxes().chatLockCountdown = 40;
    f.Send(18, 16, "bob");
    EXPECT_EQ(f.Lines().size(), 1u);
    EXPECT_EQ(f.Boxes().chatLockCountdown, 40);
}

TEST(ChatReplies, BacklogReadsSevenPairsAndSkipsRepeats) {
    // Builds name and text pairs with a separator between pairs but none at the end; two pairs
    // give p1, t1, p2, t2. Counting starts at 1, so 0 for ignored or emptyText selects no pair.
    auto backlog = [](int pairs, int ignored, int emptyText) {
        std::string p;
        for (int i = 1; i <= pairs; ++i) {
            if (i > 1) p += kSep;
            const std::string name = i == ignored ? "mallory" : "p" + std::to_string(i);
            p += Pair(name, i == emptyText ? "" : "t" + std::to_string(i));
        }
        return p;
    };
    // The limit counts pairs read, not lines shown: with the second sender ignored, pair 8 does
    // not move up to fill the gap. An empty text ends the reading, so pairs after it are lost as
    // well.
    const struct {
        const char* name;
        std::string payload;
        std::vector<int> shown;
    } rows[] = {
        {"nine_pairs_read_seven", backlog(9, 0, 0), {1, 2, 3, 4, 5, 6, 7}},
        {"ignored_second_still_counts", backlog(9, 2, 0), {1, 3, 4, 5, 6, 7}},
        {"empty_third_text_ends_it", backlog(9, 0, 3), {1, 2}},
        {"empty", "", {}},
    };
    for (const auto& r : rows) {
        ChatForm f;
        f.Send(18, 18, r.payload);
        std::vector<int> shown;
        // The digits after the leading "t" give the pair's number, "t3" becoming 3, so order and
        // gaps show in a plain list.
        for (const Given& g : f.Lines()) shown.push_back(std::stoi(g.text.substr(1)));
        EXPECT_EQ(shown, r.shown) << r.name;
    }
}

// The system tab gets the text with an empty sender, and the global tab differs from the other two
// in colour, 4 against 2.
TEST(ChatReplies, ServerNoticeGoesToThreeTabs) {
    ChatForm f;
    f.Send(18, 23, "restart");
    const std::string speaker = f.Text(119);
    EXPECT_EQ(f.Lines(), (Givens{{ChatController::kLocalTab, 6, 2, speaker, "restart"},
                                 {ChatController::kGlobalTab, 6, 4, speaker, "restart"},
                                 {ChatController::kSystemTab, 6, 2, "", "restart"}}));
}

}  // namespace
