/*
 * Follows typed chat lines from the edit box to the frames on the link, the status line and the
 * chat tabs. Some tests fill the box and call HandleChatLine directly; others hold a key down and
 * poll HandleEditKeys, which brings in focus and key delays. The form outlives the rows of a
 * table, so rights, delays and status are put back before a line runs. Sent empties the link as it
 * reads, so a call reports just the frames added since the previous one. Later tests poll the same
 * Enter key for the captcha and the login menus.
 */
#include "interface/ChatLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "data/StringContainer.h"
#include "input/KeyBoard.h"
#include "interface/ChatController.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "runtime/dx/TDIKeyboardState.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "windows/CaptchaController.h"
#include "world/Players.h"

namespace {

using morvane::test::Frame;
using morvane::test::HeadlessForm;
using morvane::test::RequestHarness;

// DirectInput scan codes, which serve as indexes into the keyboard state that Press writes.
constexpr int kTab = 0x0F, kEnter = 0x1C, kLeftAlt = 0x38;

// A connected form in game with the chat line focused and the keys up.
class ChatLineTest : public testing::Test {
protected:
    void SetUp() override {
        form.With<Config>().With<StringContainer>().With<AnimationController>().With<SfxController>();
        form.With<Edits>().With<Client>().With<KeyBoard>();
        form->client->SetActive(true);
        form->Client->sendMultiple = RequestHarness::kMultiple;
        // Lends the fixture's keys only when the form has no keyboard state yet, and notes it, so
        // TearDown takes back just what was lent.
        if (form->KeyboardState == nullptr) {
            form->KeyboardState = &keys;
            lentKeys = true;
        }
        form->Edits->AddEdit(ChatLine::kChatInputId, 3, 120, 309, 470, 20);
        form->Edits->SetMaxLength(ChatLine::kChatInputId, 128);
    }
    void TearDown() override {
        // keys is declared after form and so is destroyed before it; without this the form would
        // be torn down holding a pointer to a dead object.
        if (lentKeys) form->KeyboardState = nullptr;
    }
    std::vector<Frame> Sent() {
        std::vector<Frame> frames;
        // The link holds the frames end to end, each behind its two length bytes.
        const std::string& wire = form.Link().sent;
        std::size_t at = 0;
        // Fewer than two bytes cannot hold a length, so the loop stops there. The step counts the
        // length bytes in, so even an empty frame moves it on.
        while (at + 2 <= wire.size()) {
            const auto b0 = static_cast<unsigned char>(wire[at]);
            const auto b1 = static_cast<unsigned char>(wire[at + 1]);
            // The length is in base 253 with each digit raised by one, and 0xFE as the second byte
            // means there is no higher digit. Bytes 0x08 0xFE give 7; bytes 0x03 0x02 give 2 + 1 *
            // 253 = 255.
            const std::size_t length = (b0 - 1u) + (b1 == 0xFE ? 0u : (b1 - 1u) * 253u);
            frames.push_back(RequestHarness::Read(wire.substr(at, length + 2)));
            at += length + 2;
        }
        form.Link().sent.clear();
        return frames;
    }
    void Type(const char* line) { form->Edits->SetText(ChatLine::kChatInputId, line); }
    // DirectInput marks a held key by the high bit of its byte. The key stays down over later
    // polls until it is written as up.
    void Press(int dik, bool down) { (*form->KeyboardState)[dik] = down ? 0x80 : 0; }
    InterfaceController& panels() { return *form->AnimationController->panelOwner; }

    HeadlessForm form;
    TDIKeyboardState keys{nullptr};
    bool lentKeys = false;
};

// Lines that may not use their prefix end in two ways: '+', '@' and '&' go out as public chat with
// the prefix kept, while a party line or a whisper to a short name sends nothing. An accepted
// prefix is cut off, so '+hello' at level 1 carries 'hello'.
TEST_F(ChatLineTest, LinesGiveTheirRequests) {
    const std::string ff(1, '\xFF');
    const struct {
        const char* name;
        const char* line;
        // Level 1 is enough for '+' lines; '@' is refused at 1 and accepted at 2.
        int admin;
        int family, action;  // 0: nothing sent
        std::string payload;
        int statusText;  // 0: the status line untouched
    } rows[] = {
        {"public", "hello", 0, 18, 21, "hello", 0},
        {"whisper", "!alice hi", 0, 18, 20, "alice" + ff + "hi", 0},
        {"whisper_name_lower_cased", "!Alice hi", 0, 18, 20, "alice" + ff + "hi", 0},
        {"whisper_name_too_short", "!bob hi", 0, 0, 0, "", 0},
        {"whisper_without_space", "!alice", 0, 0, 0, "", ChatLine::kNoNameText},
        {"party_without_party", "'hello", 0, 0, 0, "", 0},
        {"admin_chat_without_rights_is_public", "+hello", 0, 18, 21, "+hello", 0},
        {"admin_chat", "+hello", 1, 18, 17, "hello", 0},
        {"global", "~hi all", 0, 18, 15, "hi all", 0},
        {"announcement", "@hear", 2, 18, 22, "hear", 0},
        {"announcement_without_rights_is_public", "@hear", 1, 18, 21, "@hear", 0},
        {"guild_without_guild_is_public", "&hi", 0, 18, 21, "&hi", 0},
        {"server_command_as_public", "$who", 0, 18, 21, "$who", 0},
        {"find_player", "/find alice", 0, 22, 2, "alice", 0},
        {"find_player_short_name", "/find bob", 0, 0, 0, "", 0},
        {"ping", "/ping", 0, 35, 240, morvane::test::N2(2), 0},
        {"item_not_found_sends_nothing", "#item nosuch", 0, 0, 0, "", 0},
        {"item_command_without_name_is_public", "#item ", 0, 18, 21, "#item ", 0},
        {"npc_not_found_sends_nothing", "#npc nosuch", 0, 0, 0, "", 0},
        {"npc_command_without_name_is_public", "#npc ", 0, 18, 21, "#npc ", 0},
        {"commands_match_case", "/PING", 0, 18, 21, "/PING", 0},
        {"played_time_stays_local", "/played", 0, 0, 0, "", 0},
        {"ghost_walk_stays_local", "/ghost", 0, 0, 0, "", 0},
        {"version_stays_local", "/version", 0, 0, 0, "", 0},
        {"captcha_test_stays_local", "/captcha", 0, 0, 0, "", 0},
        {"no_report_command", "/report", 0, 18, 21, "/report", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one form. A status kind left by the whisper without a space would fail
        // the next row, and a command delay started by '$who' could hold back a later command.
        form->Client->adminLevel = r.admin;
        panels().statusKind = 0;
        form->AnimationController->commandDelay = 0;
        Type(r.line);
        ChatLine().HandleChatLine();
        const std::vector<Frame> sent = Sent();
        if (r.family == 0) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].action, r.action);
            EXPECT_EQ(sent[0].family, r.family);
            EXPECT_EQ(sent[0].payload, r.payload);
        }
        if (r.statusText != 0) {
            EXPECT_EQ(panels().statusKind, ChatLine::kStatusKind);
            EXPECT_EQ(panels().statusText, "[ " + form->StringContainer->GetText(40) + " ] " +
                                               form->StringContainer->GetText(r.statusText));
        } else {
            EXPECT_EQ(panels().statusKind, 0);
        }
    }
}

// Whole days count as 1440 minutes, clock times are subtracted apart from them, and the minutes
// played before are added. From 23:50 to 0:10 the next day is 1440 - 1420 = 20, and 5 from before
// make 25.
TEST(ChatLinePlayedTime, DaysAndTimesOfDayCountApart) {
    using Sysutils::EncodeTime;
    const struct {
        const char* name;
        double start, now;
        int before, expected;
    } rows[] = {
        {"same_day", 100 + EncodeTime(10, 0, 0, 0), 100 + EncodeTime(11, 30, 59, 0), 0, 90},
        {"over_midnight", 100 + EncodeTime(23, 50, 0, 0), 101 + EncodeTime(0, 10, 0, 0), 5, 25},
        // The time-of-day part rounds toward zero, also when it is negative.
        {"short_of_a_day", 100 + EncodeTime(10, 0, 30, 0), 101 + EncodeTime(10, 0, 0, 0), 0, 1440},
    };
    // The last row spans 23 hours, 59 minutes and 30 seconds yet gives 1440: one day, plus minus
    // 30 seconds rounded to 0 minutes. Rounding the whole span down would give 1439.
    for (const auto& r : rows) EXPECT_EQ(ChatLine::PlayedMinutes(r.start, r.now, r.before), r.expected) << r.name;
}

// Nothing answers on the link here, so the lines shown come from the sending side itself, not from
// a reply.
TEST_F(ChatLineTest, LinesShowQuietlyInTheirTabsUnderTheOwnName) {
    using T = ChatController;
    struct Shown {
        T::Tab tab;
        int icon, colour;
        std::string sender, text;
        bool quiet;
        bool operator==(const Shown&) const = default;
    };
    form.With<Players>();
    // The id ties this entry to SetPlayerId below. The name is stored in lower case, and the tabs
    // show it with a capital.
    form->Players->list.emplace_back(7, "tamsin", 10, 10, 0, 0, 0, 0);
    form->Client->SetPlayerId(7);
    const struct {
        const char* name;
        const char* line;
        int admin;
        std::vector<Shown> shown;
    } rows[] = {
        {"public", "hello", 0, {{T::kLocalTab, -1, 0, "Tamsin", "hello", true}}},
        {"global", "~hi all", 0, {{T::kGlobalTab, -1, 0, "Tamsin", "hi all", true}}},
        {"admin_chat", "+hi", 1, {{T::kGroupTab, 12, 5, "Tamsin", "hi", true}}},
        {"announcement", "@hear", 2,
         {{T::kLocalTab, 4, 4, "Tamsin", "hear", true},
          {T::kGroupTab, 4, 4, "Tamsin", "hear", true},
          {T::kGlobalTab, 4, 4, "Tamsin", "hear", true}}},
        {"whisper_to_its_tab", "!alice hi", 0, {{T::kPrivate1Tab, -1, 1, "Tamsin", "hi", true}}},
        {"version_replies_twice", "/version", 0,
         {{T::kLocalTab, 7, 0, "Client", "Client version 0.3.35", true},
          {T::kLocalTab, 7, 0, "Client", "Drawing: surface copies", true}}},
    };
    for (const auto& r : rows) {
        ChatController& chat = *panels().chat;
        chat.ResetChat();
        form->Client->adminLevel = r.admin;
        form->AnimationController->globalCount = 0;
        Type(r.line);
        ChatLine().HandleChatLine();
        std::vector<Shown> shown;
        for (const auto& a : chat.added) shown.push_back({a.tab, a.icon, a.colour, a.sender.str(), a.text.str(), a.quiet});
        EXPECT_EQ(shown, r.shown) << r.name;
    }
}

TEST_F(ChatLineTest, ServerCommandsWaitForTheCommandDelay) {
    form->AnimationController->SetCommandDelay(2);
    form->AnimationController->commandDelay = 0;  // run out: the next command restarts it
    Type("$who");
    ChatLine().HandleChatLine();
    EXPECT_EQ(Sent().size(), 1u);
    Type("$who");
    ChatLine().HandleChatLine();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(panels().statusText,
              "[ " + form->StringContainer->GetText(40) + " ] " + form->StringContainer->GetText(ChatLine::kEmptyLineText));
    // "$v" lines are never held back.
    Type("$version");
    ChatLine().HandleChatLine();
    // One frame, not two: the '$who' held back before was dropped, not queued.
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ChatLineTest, EnterSendsOnceAndClearsTheLine) {
    Type("hello");
    Press(kEnter, true);
    EXPECT_TRUE(form->KeyBoard->HandleEditKeys());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(form->Edits->GetText(ChatLine::kChatInputId), "");
    EXPECT_EQ(form->KeyBoard->enterDelay, ChatLine::kKeyDelay);
    // Held down, the chat delay keeps the next line back.
    Type("again");
    EXPECT_TRUE(form->KeyBoard->HandleEditKeys());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(form->Edits->GetText(ChatLine::kChatInputId), "again");
    // Nothing happens while a modal box holds typing back.
    form->Edits->inputEnabled = 0;
    // With the delay at 0, an Enter that was acted on would load it again. A count still at 0
    // shows the key was passed over, not merely held back.
    form->KeyBoard->enterDelay = 0;
    EXPECT_TRUE(form->KeyBoard->HandleEditKeys());
    EXPECT_EQ(form->KeyBoard->enterDelay, 0);
}

// The captcha window takes the answer Enter gives while its box is focused;
// its test command opens the window with an answer of its own.
TEST_F(ChatLineTest, EnterGivesTheCaptchaItsAnswer) {
    CaptchaController& captcha = *form->AnimationController->captcha;
    Type("/captcha");
    ChatLine().HandleChatLine();
    EXPECT_EQ(captcha.open, 1);
    EXPECT_EQ(captcha.captchaId, 1);
    EXPECT_EQ(captcha.reward, 0);

    form->Edits->AddEdit(ChatLine::kCaptchaId, 3, 318, 176, 100, 20);
    form->Edits->FocusEdit(ChatLine::kCaptchaId);
    // Enter acts on the focused box, so the key that sends chat elsewhere now gives the captcha
    // its answer. Nothing was typed into the box, so the answer falls short of five characters and
    // is turned away with a status text.
    Press(kEnter, true);
    EXPECT_TRUE(form->KeyBoard->HandleEditKeys());
    EXPECT_NE(form->AnimationController->panelOwner->statusText.str().find("Please enter the 5 characters"),
              std::string::npos);
    EXPECT_FALSE(form->AnimationController->CanSendChat());
    EXPECT_TRUE(Sent().empty());
}

// The practice captcha takes the focus for its answer; the line that
// opened it still goes from the chat box, or it would lead the next line
// said aloud.
TEST_F(ChatLineTest, TheCaptchaLineLeavesTheChatBoxEmpty) {
    Type("/captcha");
    Press(kEnter, true);
    EXPECT_TRUE(form->KeyBoard->HandleEditKeys());
    ASSERT_EQ(form->AnimationController->captcha->open, 1);
    EXPECT_EQ(form->Edits->GetText(ChatLine::kChatInputId), "");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatLineTest, TabMovesTheFocusEverySixtyPolls) {
    form->Edits->AddEdit(12, 3, 0, 0, 100, 20);
    Press(kTab, true);
    form->KeyBoard->HandleEditKeys();
    EXPECT_TRUE(form->Edits->IsFocused(ChatLine::kChatInputId));
    // Tab stays down throughout. With a delay of 60, these 59 polls leave the focus alone and the
    // next one moves it to box 12.
    for (int poll = 1; poll < ChatLine::kKeyDelay; ++poll) form->KeyBoard->HandleEditKeys();
    EXPECT_TRUE(form->Edits->IsFocused(ChatLine::kChatInputId));
    form->KeyBoard->HandleEditKeys();
    EXPECT_TRUE(form->Edits->IsFocused(12));
    // With one box and Alt held the delay is loaded all the same.
    form->Edits->RemoveEdit(12);
    // Zeroed first, so finding the full delay afterwards shows that this poll loaded it, though
    // there was no other box to move to.
    form->KeyBoard->tabDelay = 0;
    Press(kLeftAlt, true);
    form->KeyBoard->HandleEditKeys();
    EXPECT_EQ(form->KeyBoard->tabDelay, ChatLine::kKeyDelay);
}

TEST_F(ChatLineTest, EnterSendsTheLoginOnlyWithBothBoxesFilled) {
    const struct {
        const char* name;
        const char* account;
        const char* password;
        bool allowed;
        bool sent;
    } rows[] = {
        {"both_filled", "alice", "secret", true, true},
        {"empty_password", "alice", "", true, false},
        {"empty_account", "", "secret", true, false},
        {"login_not_allowed", "alice", "secret", false, false},
    };
    AnimationController& flow = *form->AnimationController;
    flow.SetScreenMode(AnimationController::kMenus);
    flow.SetSubState(ChatLine::kLoginSubState);
    Press(kEnter, true);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Removes the chat box from SetUp as well as the previous row's boxes, leaving Enter just
        // the two login boxes.
        form->Edits->Clear();
        form->Edits->AddEdit(ChatLine::kAccountId, 2, 0, 0, 100, 20);
        form->Edits->SetText(ChatLine::kAccountId, r.account);
        form->Edits->AddEdit(ChatLine::kPasswordId, 2, 0, 30, 100, 20);
        form->Edits->SetText(ChatLine::kPasswordId, r.password);
        // Set again in each row, because the login sent by the first row clears it. Left at 0, it
        // alone would stop the next two rows, and their empty boxes would go untested.
        flow.menu->loginAllowed = r.allowed;
        form->KeyBoard->HandleEditKeys();
        const std::vector<Frame> sent = Sent();
        ASSERT_EQ(sent.size(), r.sent ? 1u : 0u);
        if (r.sent) {
            EXPECT_NE(sent[0].payload.find("alice"), std::string::npos);
            EXPECT_NE(sent[0].payload.find("secret"), std::string::npos);
            EXPECT_EQ(flow.menu->loginAllowed, 0);
        }
    }
}

TEST_F(ChatLineTest, EnterTakesTheAccountNameOnTheOnScreenKeys) {
    AnimationController& flow = *form->AnimationController;
    flow.SetScreenMode(AnimationController::kMenus);
    flow.SetSubState(ChatLine::kSoftpadAccountSubState);
    // The remembered name differs from the typed one only in case and still matches, so its
    // password ends up in padText. Taking the remembered login over also uses up its ticks, which
    // go from 1 to 0.
    flow.menu->rememberedLoginTicks = 1;
    flow.menu->rememberedAccountName = "ALICE";
    flow.menu->rememberedPassword = "kept";
    form->Edits->Clear();
    form->Edits->AddEdit(ChatLine::kAccountId, 2, 0, 0, 100, 20);
    form->Edits->SetText(ChatLine::kAccountId, "alice");
    Press(kEnter, true);
    form->KeyBoard->HandleEditKeys();
    EXPECT_EQ(flow.GetSubState(), ChatLine::kSoftpadPasswordSubState);
    EXPECT_EQ(flow.menu->padAccountName, "Alice");
    EXPECT_EQ(form->Edits->GetCount(), 0);
    EXPECT_EQ(form->KeyBoard->softpadDelay, ChatLine::kSoftpadDelay);
    // Column and row are held only to the range 1 to 4, so no particular starting cell can be
    // relied on.
    EXPECT_GE(flow.menu->padColumn, 1);
    EXPECT_LE(flow.menu->padColumn, 4);
    EXPECT_GE(flow.menu->padRow, 1);
    EXPECT_LE(flow.menu->padRow, 4);
    EXPECT_EQ(flow.menu->rememberedLoginTicks, 0);
    EXPECT_EQ(flow.menu->padText, "kept");
}

}  // namespace
