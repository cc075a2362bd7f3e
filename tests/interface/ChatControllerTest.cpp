/*
 * Drives a chat panel on a form without a window and checks how text becomes lines, and how lines
 * are scrolled, marked unread, stamped, logged and answered. A message is wrapped by glyph widths,
 * stored in its tab, and then read back through the panel's getters, the edit box, the bytes
 * queued for the server, the log file or the pixels of the screen buffer. The fixture fixes the
 * font and the clock, which makes line breaks and times exact. Mouse positions are screen
 * coordinates, and held arrows and drunkenness advance with the timer calls a test makes.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/FFileLog.h"
#include "interface/ChatController.h"
#include "interface/Edits.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/system/DateTime.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::RequestHarness;
using System::AnsiString;
using Lines = std::vector<std::string>;

constexpr int kAdvance = 6;  // every glyph of the test face: 70 characters fill a line

// Indexed by character code and returned by value, so a test can widen one glyph in its own copy.
std::array<int, 256> EvenAdvances() {
    std::array<int, 256> a{};
    a.fill(kAdvance);
    return a;
}

Lines Wrap(const std::string& text, int indent, int maxLines, std::array<int, 256> advances = EvenAdvances()) {
    Lines out;
    for (const AnsiString& line : ChatController::WrapChatLines(advances, 0, AnsiString(text), indent, maxLines))
        out.push_back(line.str());
    return out;
}

// n must not be negative: the cast would turn it into a huge length.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// The limit is 70 glyphs of 6 pixels. A space in the 65th place is late enough to end the line
// there; one in the 60th is not, so the word behind it is cut at 70. An indent of 60 pixels takes
// ten glyphs from each later line, so 200 characters give 70, 60, 60 and 10. A glyph of 500 pixels
// still gets a line to itself, or wrapping could never move forward.
TEST(ChatWrap, BreaksAfterASpaceOnlyWhenTheLineIsNearlyFull) {
    auto wide = EvenAdvances();
    wide['W'] = 500;
    const struct {
        const char* name;
        std::string text;
        int indent, maxLines;
        std::array<int, 256> advances;
        Lines expected;
    } rows[] = {
        {"fits_whole", Repeat('a', 70), 0, 6, EvenAdvances(), {Repeat('a', 70)}},
        {"no_space_cuts_at_the_limit", Repeat('a', 71), 0, 6, EvenAdvances(), {Repeat('a', 70), "a"}},
        {"late_space_breaks_after_it",
         Repeat('a', 64) + " " + Repeat('b', 10),
         0,
         6,
         EvenAdvances(),
         {Repeat('a', 64) + " ", Repeat('b', 10)}},
        {"early_space_breaks_inside_the_word",
         Repeat('a', 59) + " " + Repeat('b', 20),
         0,
         6,
         EvenAdvances(),
         {Repeat('a', 59) + " " + Repeat('b', 10), Repeat('b', 10)}},
        {"indent_narrows_later_lines",
         Repeat('a', 200),
         60,
         6,
         EvenAdvances(),
         {Repeat('a', 70), Repeat('a', 60), Repeat('a', 60), Repeat('a', 10)}},
        {"rest_dropped_past_the_line_count", Repeat('a', 1000), 0, 6, EvenAdvances(), Lines(6, Repeat('a', 70))},
        {"a_glyph_wider_than_the_line_takes_one", "WWa", 0, 6, wide, {"W", "W", "a"}},
    };
    for (const auto& r : rows) EXPECT_EQ(Wrap(r.text, r.indent, r.maxLines, r.advances), r.expected) << r.name;
}

// A panel on a headless form whose MS Sans Serif 8 is a face of even
// 6-pixel glyphs, with a clock stopped at 3:05 PM.
class ChatPanel : public testing::Test {
protected:
    void SetUp() override {
        auto face = std::make_unique<morvane::text::FontFace>();
        face->height = 13;
        face->ascent = 10;
        for (auto& g : face->glyphs) g.advance = kAdvance;
        morvane::text::FontLibrary::Instance().Add("MS Sans Serif", 8, false, std::move(face));
        // The same instant shows as 3:05 PM beside a line and as 7/4/2025 3:05:09 PM in the log.
        Sysutils::SetLocalClock([](int& y, int& mo, int& d, int& h, int& mi, int& s, int& ms) {
            y = 2025, mo = 7, d = 4, h = 15, mi = 5, s = 9, ms = 0;
        });
        form.WithSurfaces(640, 480).With<Client>().With<Edits>();
        form->client->SetActive(true);
        // SentPairs reads the frames back with RequestHarness, so the client has to send with the
        // harness's multiple.
        form->Client->sendMultiple = RequestHarness::kMultiple;
        form->Fonts = &fonts;
        form->Edits->AddEdit(11, 3, 100, 310, 480, 14);
        form->Edits->SetMaxLength(11, 20);
    }
    // The fonts are a member declared after the form and so destroyed before it, and the log is
    // local to its test; the form must not keep a pointer to either. The clock is set outside the
    // fixture and would stay stopped for later tests.
    void TearDown() override {
        form->Fonts = nullptr;
        form->FFileLog = nullptr;
        Sysutils::SetLocalClock(nullptr);
    }

    // Splits the bytes sent so far into frames and returns the family and action of each. Nothing
    // is consumed, so a test clears the link itself when it wants only the newest.
    std::vector<std::pair<int, int>> SentPairs() {
        std::vector<std::pair<int, int>> pairs;
        const std::string& wire = form.Link().sent;
        std::size_t at = 0;
        while (at + 2 <= wire.size()) {
            const auto b0 = static_cast<unsigned char>(wire[at]);
            const auto b1 = static_cast<unsigned char>(wire[at + 1]);
            // The two length bytes count what follows them, in base 253 with each digit raised by
            // one, and 0xFE marks an empty high digit: 5 and 0xFE give 4, 5 and 2 give 4 + 253 =
            // 257. The whole frame is two bytes longer.
            const std::size_t length = (b0 - 1u) + (b1 == 0xFE ? 0u : (b1 - 1u) * 253u);
            const auto frame = RequestHarness::Read(wire.substr(at, 2 + length));
            pairs.emplace_back(frame.family, frame.action);
            at += 2 + length;
        }
        return pairs;
    }
    static Lines Texts(const ChatController& chat, int tab) {
        Lines out;
        for (const auto& l : chat.GetLines(tab)) out.push_back(l.text.str());
        return out;
    }
    // n local messages of one line each, "m0", "m1", ...
    void Fill(int n, int tab = ChatController::kLocalTab) {
        // Numbering starts at 0 on each call, so a second Fill repeats the texts of the first.
        for (int i = 0; i < n; ++i) {
            if (tab == ChatController::kSystemTab)
                chat.AddSystemMessage(0, 0, "m" + std::to_string(i), true);
            else
                chat.AddLocalMessage(0, 0, "a", "m" + std::to_string(i), true);
        }
    }

    // Declared first, so it outlives the fonts and the panel. All three are built before SetUp
    // runs, so the panel is constructed before the form is given these fonts.
    HeadlessForm form;
    Fonts fonts{1};
    ChatController chat;
};

TEST_F(ChatPanel, AMessageWrapsUnderItsSenderWithTheFirstLineStamped) {
    chat.AddLocalMessage(5, 2, "bob", Repeat('x', 80), false);
    const auto& lines = chat.GetLines(ChatController::kLocalTab);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.str(), "bob  " + Repeat('x', 65));
    EXPECT_EQ(lines[1].text.str(), Repeat('x', 15));
    // The continuation starts where the name's width ends: "Bob  " is 5 glyphs.
    EXPECT_EQ(lines[0].indent, 0);
    EXPECT_EQ(lines[1].indent, 5 * kAdvance);
    EXPECT_EQ(lines[0].timestamp.str(), "3:05 PM");
    EXPECT_EQ(lines[1].timestamp.str(), "");
    EXPECT_EQ(lines[1].sender.str(), "bob");
    EXPECT_EQ(chat.GetLineIcon(0), 5);
    EXPECT_EQ(chat.GetLineIcon(1), -1);
    EXPECT_EQ(chat.GetLineIcon(2), -1);
    // A line added without an icon shows the tab's own.
    chat.AddLocalMessage(-1, 0, "bob", "hi", true);
    EXPECT_EQ(chat.GetLineIcon(2), 0);
}

// Two limits meet here. One message is wrapped into a limited number of lines, 100 for system and
// 6 for private text, and a tab is cut before the new lines go in, not after. So 305 local
// messages leave 300 + 1 lines, and 150 system messages leave 100 + 1.
TEST_F(ChatPanel, EachTabKeepsItsLineCountAndAMessageItsLines) {
    const struct {
        const char* name;
        void (*add)(ChatController&, int lines);
        int tab;
        int times;
        int linesEach;
        std::size_t kept;
    } rows[] = {
        {"system_message_keeps_100_lines",
         [](ChatController& c, int n) { c.AddSystemMessage(0, 0, Repeat('s', 70 * n), true); },
         ChatController::kSystemTab, 1, 120, 100},
        {"private_message_keeps_6_lines",
         [](ChatController& c, int n) { c.AddPrivateMessage(0, 0, "a", Repeat('p', 60 * n), true); },
         ChatController::kPrivate1Tab, 1, 10, 6},
        {"local_cut_before_adding_holds_one_more",
         [](ChatController& c, int) { c.AddLocalMessage(0, 0, "a", "l", true); }, ChatController::kLocalTab, 305, 1,
         301},
        {"system_cut_before_adding_holds_one_more", [](ChatController& c, int) { c.AddSystemMessage(0, 0, "s", true); },
         ChatController::kSystemTab, 150, 1, 101},
    };
    for (const auto& r : rows) {
        ChatController panel;
        panel.OpenPrivateTab("anna");
        for (int i = 0; i < r.times; ++i) r.add(panel, r.linesEach);
        EXPECT_EQ(panel.GetLines(r.tab).size(), r.kept) << r.name;
    }
}

TEST_F(ChatPanel, NewLinesKeepTheViewAtTheBottomUnlessScrolledUp) {
    // Follow on: always the newest.
    Fill(20);
    // Seven rows are visible, so the newest of 20 lines is in view at offset 13. The thumb runs
    // from 0 to 50.
    EXPECT_EQ(chat.GetScrollOffset(), 13);
    EXPECT_EQ(chat.GetScrollbarPosition(), 50);
    // Follow off with the thumb at the bottom: still the newest.
    chat.OnMouseClick(580, 440, 0);
    ASSERT_FALSE(chat.IsFollowingNewest());
    Fill(1);
    EXPECT_EQ(chat.GetScrollOffset(), 14);
    // Scrolled up: the view stays.
    chat.ScrollUp();
    chat.ScrollUp();
    EXPECT_EQ(chat.GetScrollOffset(), 12);
    Fill(3);
    EXPECT_EQ(chat.GetScrollOffset(), 12);
    EXPECT_EQ(Texts(chat, ChatController::kLocalTab)[12], "a  m12");
}

TEST_F(ChatPanel, AFullTabScrolledUpFollowsTheLinesItShows) {
    chat.OnMouseClick(580, 440, 0);  // follow off
    Fill(301);                       // the cap and the one more the cut allows
    chat.ScrollUp();
    // With 301 lines the bottom is offset 294, and one step up gives 293, the line m293. Two more
    // messages push out m0 and m1, so the same line is then found at 291.
    const int before = chat.GetScrollOffset();
    const std::string shown = Texts(chat, ChatController::kLocalTab)[static_cast<std::size_t>(before)];
    Fill(2);
    // Each message drops the oldest line under the view, and the view steps
    // back with it.
    EXPECT_EQ(chat.GetScrollOffset(), before - 2);
    EXPECT_EQ(Texts(chat, ChatController::kLocalTab)[static_cast<std::size_t>(chat.GetScrollOffset())], shown);
}

TEST_F(ChatPanel, TheThumbFollowsTheScrollInFractionsOfTheRange) {
    Fill(27);  // a range of 20 lines
    chat.OnMouseClick(580, 440, 0);
    for (int i = 0; i < 20; ++i) chat.ScrollUp();
    ASSERT_EQ(chat.GetScrollOffset(), 0);
    EXPECT_EQ(chat.GetScrollbarPosition(), 0);
    chat.ScrollDown();
    // One line of twenty is 2.5 thumb positions: cut after dividing in
    // floating point, not 0 from an integer quotient.
    EXPECT_EQ(chat.GetScrollbarPosition(), 2);
    for (int i = 0; i < 9; ++i) chat.ScrollDown();
    EXPECT_EQ(chat.GetScrollbarPosition(), 25);
    for (int i = 0; i < 15; ++i) chat.ScrollDown();
    EXPECT_EQ(chat.GetScrollOffset(), 20) << "no scrolling past the newest line";
    EXPECT_EQ(chat.GetScrollbarPosition(), 50);
}

TEST_F(ChatPanel, ArrowsThumbAndWheel) {
    Fill(27);
    chat.OnMouseClick(580, 440, 0);
    // The up arrow: one line at once, then a held arrow waits four steps.
    chat.OnMouseMove(575, 340);
    EXPECT_TRUE(chat.IsUpArrowHovered());
    chat.OnMouseClick(575, 340, 0);
    EXPECT_EQ(chat.GetScrollOffset(), 19);
    // Four steps pass without a move; the fifth and sixth each scroll one line, from 19 to 17.
    for (int i = 0; i < 4; ++i) chat.OnTimer();
    EXPECT_EQ(chat.GetScrollOffset(), 19);
    chat.OnTimer();
    chat.OnTimer();
    EXPECT_EQ(chat.GetScrollOffset(), 17);
    // Leaving the arrow lets go of it.
    chat.OnMouseMove(300, 340);
    EXPECT_FALSE(chat.IsUpArrowHovered());
    chat.OnTimer();
    EXPECT_EQ(chat.GetScrollOffset(), 17);
    // The thumb dragged to the top shows the first lines.
    const int thumb = chat.GetScrollbarPosition();
    // At offset 17 of 20 the thumb stands at 42, so this press lands at y 392. Drags beyond either
    // end are clamped to 0 and 50.
    chat.OnMouseClick(575, 350 + thumb, 0);
    chat.OnMouseMove(575, 300);
    EXPECT_EQ(chat.GetScrollbarPosition(), 0);
    EXPECT_EQ(chat.GetScrollOffset(), 0);
    chat.OnMouseMove(575, 500);
    EXPECT_EQ(chat.GetScrollbarPosition(), 50);
    EXPECT_EQ(chat.GetScrollOffset(), 20);
    chat.StopScrolling();
    chat.OnMouseMove(575, 300);
    EXPECT_EQ(chat.GetScrollOffset(), 20);
    // Seven lines or fewer do not scroll.
    ChatController shortTab;
    shortTab.AddLocalMessage(0, 0, "a", "one", true);
    shortTab.ScrollDown();
    shortTab.ScrollUp();
    EXPECT_EQ(shortTab.GetScrollOffset(), 0);
}

TEST_F(ChatPanel, TabBarPressesPickTabsAndKeepGlobalChatWithTheGlobalTab) {
    using Pairs = std::vector<std::pair<int, int>>;
    const Pairs open = {{17, 13}}, close = {{17, 14}};
    const struct {
        const char* name;
        int x;
        int tab;
        Pairs sent;
    } rows[] = {
        {"global_subscribes", 450, ChatController::kGlobalTab, open},
        {"group_unsubscribes", 500, ChatController::kGroupTab, close},
        {"system", 540, ChatController::kSystemTab, {}},
        {"local", 400, ChatController::kLocalTab, {}},
        {"private_without_partner_does_nothing", 200, ChatController::kLocalTab, {}},
        {"gap_between_tabs_does_nothing", 434, ChatController::kLocalTab, {}},
    };
    // The rows share one panel and run in order, each starting from the tab the last one left.
    // Group unsubscribes because global was shown before it, and system sends nothing because that
    // has already happened.
    for (const auto& r : rows) {
        form.Link().sent.clear();
        chat.OnMouseClick(r.x, 440, 0);
        EXPECT_EQ(chat.GetCurrentTab(), r.tab) << r.name;
        EXPECT_EQ(SentPairs(), r.sent) << r.name;
    }
    chat.ShowGlobalTab();
    // Drops the request that ShowGlobalTab has just sent, so the check sees only what the sync
    // adds.
    form.Link().sent.clear();
    chat.SyncGlobalSubscription();
    EXPECT_TRUE(SentPairs().empty()) << "already subscribed";
    chat.ShowLocalTab();
    EXPECT_EQ(SentPairs(), close);
}

TEST_F(ChatPanel, PrivateTabsBindTwoPartners) {
    chat.OpenPrivateTab("anna");
    chat.OpenPrivateTab("bert");
    chat.OpenPrivateTab("carl");  // no third tab
    // Partners and tabs are counted from 1, while FindPrivateTab and AddPrivateMessage use slots
    // counted from 0, so anna is partner 1 and slot 0. Names are compared without regard to case.
    EXPECT_EQ(chat.GetPrivatePartner(1).str(), "anna");
    EXPECT_EQ(chat.GetPrivatePartner(2).str(), "bert");
    EXPECT_EQ(chat.FindPrivateTab("ANNA"), 0);
    EXPECT_EQ(chat.FindPrivateTab("Bert"), 1);
    EXPECT_EQ(chat.FindPrivateTab("carl"), -1);
    EXPECT_EQ(chat.FindPrivateTab(""), -1);
    EXPECT_EQ(chat.GetCurrentTab(), ChatController::kLocalTab) << "opening a tab does not show it";

    chat.AddPrivateMessage(0, 0, "anna", "hello", false);
    chat.AddPrivateMessage(2, 0, "anna", "nowhere", false);  // no third slot
    EXPECT_EQ(chat.GetLines(1).size(), 1u);
    EXPECT_TRUE(chat.IsUnread(1));
    chat.OnMouseClick(200, 440, 0);  // the label, not the close box
    EXPECT_EQ(chat.GetCurrentTab(), 1);
    EXPECT_FALSE(chat.IsUnread(1));
    EXPECT_EQ(chat.GetLineIcon(0), 1) << "a private tab always shows its own icon";

    // Closing tab 1 shows tab 2 while it has a partner, then the local tab.
    chat.OnMouseClick(130, 440, 0);
    EXPECT_EQ(chat.GetPrivatePartner(1).str(), "");
    EXPECT_TRUE(chat.GetLines(1).empty());
    EXPECT_EQ(chat.GetCurrentTab(), 2);
    chat.ClosePrivateTab(2);
    EXPECT_EQ(chat.GetCurrentTab(), ChatController::kLocalTab);
    chat.ClosePrivateTab(3);  // nothing
    chat.OpenPrivateTab("carl");
    EXPECT_EQ(chat.FindPrivateTab("carl"), 0) << "a freed tab takes the next partner";
}

TEST_F(ChatPanel, LinesForAHiddenTabMarkItUnreadUnlessQuiet) {
    chat.AddGroupMessage(0, 0, "a", "quiet", true);
    EXPECT_FALSE(chat.IsUnread(ChatController::kGroupTab));
    chat.AddGroupMessage(0, 0, "a", "loud", false);
    EXPECT_TRUE(chat.IsUnread(ChatController::kGroupTab));
    // Clears a flag the earlier messages may have set, so the check below is about the shown line
    // alone.
    chat.TakeTextDirty();
    chat.AddLocalMessage(0, 0, "a", "shown", false);
    EXPECT_FALSE(chat.IsUnread(ChatController::kLocalTab));
    EXPECT_TRUE(chat.TakeTextDirty());
    chat.ShowGroupTab();
    EXPECT_FALSE(chat.IsUnread(ChatController::kGroupTab));
}

TEST_F(ChatPanel, GlobalBacklogSkipsLinesTheTabHolds) {
    // The last argument marks backlog. Only backlog is compared with the lines held: the second hi
    // is dropped, while the fourth message is live and is added although it repeats the first.
    chat.AddGlobalMessage(4, 0, "ann", "hi", false, false);
    chat.AddGlobalMessage(4, 0, "ann", "hi", false, true);
    chat.AddGlobalMessage(4, 0, "ann", "new", false, true);
    chat.AddGlobalMessage(4, 0, "ann", "hi", false, false);
    EXPECT_EQ(Texts(chat, ChatController::kGlobalTab), (Lines{"ann  hi", "ann  new", "ann  hi"}));
}

TEST_F(ChatPanel, RightClickOnASenderStartsAWhisperWithACleanName) {
    // The box takes 20 characters. The mark and a name of 21 letters exceed that, so two letters
    // and the closing space are lost. The odd sender is split into two literals because a b
    // straight after \xFF would be read as another hex digit.
    const struct {
        const char* name;
        std::string sender;
        int tab;
        std::string expected;
    } rows[] = {
        {"plain_name", "bob", ChatController::kLocalTab, "!bob "},
        {"control_bytes_and_separator_dropped",
         std::string("b\x01o\xFF"
                     "b\r\n"),
         ChatController::kGroupTab, "!bob "},
        {"cut_to_the_box", "averyveryverylongname", ChatController::kGlobalTab, "!averyveryverylongna"},
        {"system_tab_has_no_senders", "bob", ChatController::kSystemTab, ""},
    };
    for (const auto& r : rows) {
        ChatController panel;
        form->Edits->SetText(11, "");
        if (r.tab == ChatController::kSystemTab) {
            panel.AddSystemMessage(0, 0, "line", false);
            panel.ShowSystemTab();
        } else if (r.tab == ChatController::kGroupTab) {
            panel.AddGroupMessage(0, 0, AnsiString(r.sender), "hi", false);
            panel.ShowGroupTab();
        } else if (r.tab == ChatController::kGlobalTab) {
            panel.AddGlobalMessage(0, 0, AnsiString(r.sender), "hi", false, false);
            panel.ShowGlobalTab();
        } else {
            panel.AddLocalMessage(0, 0, AnsiString(r.sender), "hi", false);
        }
        // Button 1 is the right button, and y 336 lies in the first row, where the only line of
        // each panel stands.
        panel.OnMouseClick(200, 336, 1);
        EXPECT_EQ(form->Edits->GetText(11).str(), r.expected) << r.name;
    }
    // An empty row or the left button leaves the box alone.
    form->Edits->SetText(11, "");
    chat.AddLocalMessage(0, 0, "bob", "hi", false);
    // Rows are 14 pixels high from y 332, so 360 is the third row, which a single message leaves
    // empty.
    chat.OnMouseClick(200, 360, 1);
    chat.OnMouseClick(200, 336, 0);
    EXPECT_EQ(form->Edits->GetText(11).str(), "");
}

TEST_F(ChatPanel, TimestampShowsOverTheIconOfAMessagesFirstLine) {
    chat.AddLocalMessage(0, 0, "bob", Repeat('x', 80), false);  // two lines
    Fill(5);
    // The two wrapped lines and the five from Fill take all seven rows. The first row runs from y
    // 332 to 345, and 349 falls in the second, a continuation without a stamp. The last row starts
    // at 416, so its time stands at 402.
    const struct {
        const char* name;
        int x, y;
        bool shown;
        int baseY;
    } rows[] = {
        {"first_line_icon", 110, 335, true, 332},
        {"continuation_has_none", 110, 349, false, 0},
        {"below_the_icon_ink", 110, 345, false, 0},
        {"right_of_the_icons", 122, 335, false, 0},
        {"last_row_stands_a_row_higher", 110, 420, true, 402},
        {"hidden_off_the_panel", -1, -1, false, 0},
    };
    for (const auto& r : rows) {
        chat.UpdateTimestampTooltip(r.x, r.y);
        EXPECT_EQ(chat.IsTimestampShown(), r.shown) << r.name;
        if (!r.shown) continue;
        EXPECT_EQ(chat.GetShownTimestamp().str(), "3:05 PM") << r.name;
        EXPECT_EQ(chat.GetTimestampBaseY(), r.baseY) << r.name;
    }
}

// The time is the panel's tooltip: its dark back is blended over the panel
// at the tooltip's own size, not painted as a plate of its own.
TEST_F(ChatPanel, TimestampIsDrawnAsTheTooltipBesideTheIcon) {
    form.With<ExtBlts>().With<GfxController>();
    InterfaceGraphics hud;
    hud.ClearChatPanel();
    // The HUD is local to this test, so the pointer is taken back at the end, before the object
    // goes out of scope.
    form->GfxController->interfaceGraphics = &hud;
    constexpr std::uint32_t kGround = 0xC0C0C0;
    auto& buffer = *form.Offscreen().Buffer;
    buffer.Fill(0, 0, 640, 480, morvane::gfx::FromColorRef(kGround, buffer.format));
    const auto at = [&](int x, int y) { return morvane::gfx::ToColorRef(buffer.Get(x, y), buffer.format) & 0xFF; };

    chat.AddLocalMessage(0, 0, "bob", "hi", false);
    chat.UpdateTimestampTooltip(110, 335);
    chat.DrawTimestampTooltip();
    // "3:05 PM" is 42 px of text with 10 px of inset each side, in a box of
    // one 15-px row and 4 px above and below.
    constexpr int kRight = ChatController::kTimestampX + 42 + 20, kBottom = 332 + 23;
    const std::uint32_t back = at(ChatController::kTimestampX, 332);
    EXPECT_GT(back, 0x0Cu) << "blended, not a solid plate";
    EXPECT_LT(back, 0x80u);
    // The reads come in pairs across an edge: the last pixel inside has the back's shade, the
    // first one outside is still ground.
    EXPECT_EQ(at(kRight - 1, 333), back);
    EXPECT_EQ(at(kRight, 333), 0xC0u) << "the box ends with the text's inset";
    EXPECT_EQ(at(130, kBottom - 1), back);
    EXPECT_EQ(at(130, kBottom), 0xC0u);
    EXPECT_EQ(at(ChatController::kTimestampX - 1, 333), 0xC0u);
    form->GfxController->interfaceGraphics = nullptr;
}

TEST_F(ChatPanel, DrunkForTenStepsAUnitAndAHundredMore) {
    chat.SetDrunkTime(3);
    // 3 * 10 + 100 makes 130 steps: after 129 the effect still holds, and the next one ends it.
    for (int i = 0; i < 129; ++i) chat.OnTimer();
    EXPECT_TRUE(chat.IsDrunk());
    chat.OnTimer();
    EXPECT_FALSE(chat.IsDrunk());
}

TEST_F(ChatPanel, EveryMessageGoesToTheLogUnderItsTag) {
    form.Folder().Write("chatlog.txt", "");
    FFileLog log(true, "chatlog.txt");
    form->FFileLog = &log;
    chat.OpenPrivateTab("anna");
    chat.AddLocalMessage(0, 0, "bob", "said", true);
    // Goes through the same method as the line before, but icon 4 changes the tag from [P] to [G].
    // Quiet messages are logged too.
    chat.AddLocalMessage(4, 0, "bob", "shouted", true);
    chat.AddPrivateMessage(0, 0, "anna", "whisper", true);
    chat.AddGroupMessage(0, 0, "cid", "party", true);
    chat.AddGlobalMessage(0, 0, "dan", "world", true, false);
    chat.AddSystemMessage(0, 0, "notice", true);
    log.Close();
    const std::string day = "7/4/2025 3:05:09 PM ";
    EXPECT_EQ(form.Folder().Read("chatlog.txt"), day + "[P] bob  said\n" + day + "[G] bob  shouted\n" + day +
                                                     "[W] anna  whisper\n" + day + "[G] cid  party\n" + day +
                                                     "[G] dan  world\n" + day + "[S] notice\n");
}

TEST_F(ChatPanel, WithoutFontsOnlySystemLinesStayWhole) {
    form->Fonts = nullptr;
    chat.AddLocalMessage(0, 0, "bob", "lost", false);
    // Without widths there is nothing to wrap by: the local message is dropped altogether, while
    // the 500 system characters stay one line, although 70 would normally fill it.
    chat.AddSystemMessage(0, 0, Repeat('s', 500), false);
    EXPECT_TRUE(chat.GetLines(ChatController::kLocalTab).empty());
    EXPECT_EQ(Texts(chat, ChatController::kSystemTab), Lines{Repeat('s', 500)});
}

TEST_F(ChatPanel, ResetLeavesAnEmptyLocalTab) {
    chat.OpenPrivateTab("anna");
    Fill(20);
    chat.ShowSystemTab();
    // Turns follow off, so that the reset has this to undo as well as the tab, the partner and the
    // lines.
    chat.OnMouseClick(580, 440, 0);
    chat.ResetChat();
    EXPECT_EQ(chat.GetCurrentTab(), ChatController::kLocalTab);
    EXPECT_TRUE(chat.IsFollowingNewest());
    EXPECT_EQ(chat.GetPrivatePartner(1).str(), "");
    EXPECT_TRUE(chat.GetLines(ChatController::kLocalTab).empty());
    EXPECT_EQ(chat.GetScrollbarPosition(), 50);
}

}  // namespace
