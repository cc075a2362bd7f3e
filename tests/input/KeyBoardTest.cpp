/*
 * Feeds key events to the keyboard chain and polls it by hand, then checks what was typed, pasted,
 * deleted, walked or opened. The Keys class builds a headless form with one focused box; Press and
 * Release change the shared key state, and nothing comes of it until Poll runs PollKeyboard.
 * Timings are therefore counted in polls, not in seconds. The parameterised suites cover layouts,
 * walking, dead keys and the softpad warning, and build their Keys from the layout, screen and key
 * list a case needs.
 */
#include "input/KeyBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "data/ScreenModes.h"
#include "data/StringContainer.h"
#include "input/KeyCodes.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "runtime/dx/TDx_Input.h"
#include "runtime/dx/TDx_InputDevice.h"
#include "runtime/host/Event.h"
#include "runtime/legacy/Keyboard.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "tests/support/TextDataWriter.h"
#include "world/MapController.h"
#include "world/Players.h"

using morvane::test::HeadlessForm;
using morvane::test::TextDataWriter;
namespace K = KeyCodes;

namespace {

// Edit box ids. The game screen gets the chat box, other screens the name box, and some game keys
// act differently once the chat box holds text.
constexpr int kNameBox = 2;
constexpr int kChatBox = 11;

// A form with the members the keyboard chain reads, an active window, a
// created keyboard device and one focused box on the given screen.
class Keys {
public:
    explicit Keys(int layout, int screen = ScreenModes::kMenus, const TextDataWriter& keyboards = {},
                  morvane::test::Settings settings = {})
        : form(WithLayout(layout, std::move(settings))), box(screen == ScreenModes::kGame ? kChatBox : kNameBox) {
        // The key list is written before the form members are created, so a member that loads it
        // on creation finds it. Without an argument the list has no records.
        keyboards.Write(form.Folder().PathOf("data/keyboards.data"));
        form.With<Config>().With<StringContainer>().With<AnimationController>().With<Edits>().With<Client>();
        form.With<MapController>().With<Mouser>().With<KeyBoard>();
        // Start-up puts a layout without keys back to 0; tests may ask for it anyway.
        form->Config->SetKeyboardLayout(layout);
        form->active = 1;
        // The device is created from Dx_Input1, so that has to exist first; the destructor takes
        // them down in the reverse order.
        form->Dx_Input1->Create();
        form->Dx_InputDevice1->Create(nullptr, form->Dx_Input1);
        form->Dx_InputDevice1->Acquire();
        form->AnimationController->SetScreenMode(screen);
        form->Edits->inputEnabled = 1;
        form->Edits->AddEdit(box, screen, 10, 10, 100, 14);
        // Boxes take 64 characters unless told otherwise; the paste limits,
        // not the box, are what these tests measure.
        form->Edits->SetMaxLength(box, 255);
    }

    // Gone before the form is, as the form's own teardown does: the device's
    // destroy event calls back into the form.
    ~Keys() {
        form->Dx_InputDevice1->Destroy();
        form->Dx_Input1->Destroy();
    }
    // A copy would run the destructor's teardown a second time on the same devices.
    Keys(const Keys&) = delete;
    Keys& operator=(const Keys&) = delete;

    KeyBoard& keys() { return *form->KeyBoard; }
    // The first box's text unless another id is given.
    std::string Typed(int id = 0) { return std::string(form->Edits->GetText(id == 0 ? box : id).view()); }

    // Marks the key as down until Release; held over several polls it goes through the repeat
    // timing.
    void Press(int dik) { Send(morvane::host::EventType::KeyDown, dik); }
    void Release(int dik) { Send(morvane::host::EventType::KeyUp, dik); }
    void Poll(int times = 1) {
        for (int i = 0; i < times; ++i) keys().PollKeyboard();
    }
    // Presses the keys together for one poll, then releases them.
    std::string Stroke(std::initializer_list<int> diks) {
        // Returns the text added by the stroke, cut off at the old length. The box must not get
        // shorter meanwhile: substr throws when the start lies past the end, so a key that only
        // deletes is tested with Press and Poll instead.
        const std::string before = Typed();
        for (int dik : diks) Press(dik);
        Poll();
        for (int dik : diks) Release(dik);
        // The extra poll lets the release be noticed, so the same key in the next stroke counts as
        // a new press and not as one held on.
        Poll();
        return Typed().substr(before.size());
    }

    HeadlessForm form;
    int box;

private:
    // Static because it runs in the initialiser list, before the form it configures exists. The
    // layout goes in after the caller's own settings.
    static morvane::test::Settings WithLayout(int layout, morvane::test::Settings settings) {
        settings.push_back({"KEYBOARD", std::to_string(layout)});
        return settings;
    }
    // Events go to the shared Keyboard instance and not to the form, which is why no Keys object
    // is needed here.
    static void Send(morvane::host::EventType type, int dik) {
        morvane::host::Event event;
        event.type = type;
        event.dik = dik;
        morvane::legacy::Keyboard::Instance().Apply(event);
    }
};

// One layout check. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. A leading kLeftShift in keys is not a stroke of its own but
// shifts all the keys after it.
struct LayoutCase {
    const char* name;
    int layout;
    std::vector<int> keys;
    std::string typed;
};

class BuiltInLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BuiltInLayouts, TypeTheTablesCharacters) {
    const LayoutCase& c = GetParam();
    Keys keys(c.layout);
    std::string typed;
    // Strokes the keys one at a time so the result follows the order of the list; pressed together
    // they would come out in table order. For {kLeftShift, kA, kZ} the shift itself is skipped and
    // two strokes follow, shift with A and shift with Z.
    for (int dik : c.keys) {
        if (dik == K::kLeftShift) continue;
        const bool shifted = c.keys.front() == K::kLeftShift;
        typed += shifted ? keys.Stroke({K::kLeftShift, dik}) : keys.Stroke({dik});
    }
    EXPECT_EQ(typed, c.typed);
}

// Scan codes of the digit row from left to right, 1 to 9 and then 0.
const std::vector<int> kDigitRow = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B};
// Takes its list by value, so kDigitRow itself stays without the shift.
std::vector<int> Shifted(std::vector<int> keys) {
    keys.insert(keys.begin(), K::kLeftShift);
    return keys;
}

// Expected text has one byte per character, so "\xE5" is a single letter. On layout 0 the key 0x29
// gives ~ with and without shift. Layout 3 turns the digit row around: digits need shift there,
// and A and Q as well as W and Z trade places while M stays. The layout 4 rows run on an empty key
// list.
INSTANTIATE_TEST_SUITE_P(
    Keys, BuiltInLayouts,
    ::testing::Values(
        LayoutCase{"UsShift2IsAt", 0, {K::kLeftShift, 0x03}, "@"}, LayoutCase{"UsGraveIsTilde", 0, {0x29}, "~"},
        LayoutCase{"UsShiftGraveIsTilde", 0, {K::kLeftShift, 0x29}, "~"},
        LayoutCase{"UsPunctuation", 0, {0x0C, 0x0D, 0x1A, 0x1B, 0x27, 0x28, 0x2B, 0x33, 0x34, 0x35}, "-=[];'\\,./"},
        LayoutCase{"UsDigitRowShifted", 0, Shifted(kDigitRow), "!@#$%^&*()"},
        LayoutCase{"Layout1DigitRowShifted", 1, Shifted(kDigitRow), "!'#$%&_()'"},
        LayoutCase{"Layout2BracketsAreRingA", 2, {0x1A}, "\xE5"},
        LayoutCase{"Layout2ShiftBracketIsCapitalRingA", 2, {K::kLeftShift, 0x1A}, "\xC5"},
        LayoutCase{"Layout3DigitRow", 3, kDigitRow, "&\xE9\"'(\xA7\xE8!\xE7\xE0"},
        LayoutCase{"Layout3ShiftedDigitsAreDigits", 3, Shifted(kDigitRow), "1234567890"},
        LayoutCase{"Layout3ExchangesAqWz", 3, {K::kA, K::kQ, K::kW, K::kZ, K::kM}, "qazwm"},
        LayoutCase{"Layout3ShiftedExchange", 3, {K::kLeftShift, K::kA, K::kZ}, "QW"},
        LayoutCase{"Layout0Letters", 0, {K::kA, K::kQ, K::kW, K::kZ}, "aqwz"},
        // Layout 4 without a key list: only what every keyboard shares.
        LayoutCase{"FileLayoutWithoutKeysTypesDigits", 4, kDigitRow, "1234567890"},
        LayoutCase{"FileLayoutWithoutKeysShiftDigitsNothing", 4, Shifted(kDigitRow), ""},
        LayoutCase{"FileLayoutWithoutKeysGrave", 4, {0x29}, "~"},
        LayoutCase{"FileLayoutWithoutKeysPunctuationNothing", 4, {0x0C, 0x1A, 0x27, 0x2B, 0x33, 0x35}, ""},
        LayoutCase{"FileLayoutWithoutKeysLetters", 4, {K::kLeftShift, K::kA, K::kQ}, "AQ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyBoardTyping, KeysDownTogetherComeInTableOrder) {
    Keys keys(0);
    // All three keys arrive in one poll, so the order of pressing is lost: Z, A, 1 comes out as 1,
    // a, z.
    EXPECT_EQ(keys.Stroke({K::kZ, K::kA, 0x02}), "1az");
}

// Counts which of `polls` polls typed or deleted something while a key is held.
std::vector<int> ActingPolls(Keys& keys, int polls) {
    std::vector<int> acted;
    for (int poll = 1; poll <= polls; ++poll) {
        const std::string before = keys.Typed();
        keys.Poll();
        if (keys.Typed() != before) acted.push_back(poll);
    }
    return acted;
}

TEST(KeyBoardTyping, HeldLetterRepeatsAfter74RunsThenEvery10) {
    Keys keys(0);
    keys.Press(K::kE);
    // The press acts on poll 1, the first repeat comes 74 polls later on 75, then one each 10
    // polls. The next would be 105, past the 100 polled, which leaves four letters.
    EXPECT_EQ(ActingPolls(keys, 100), (std::vector<int>{1, 75, 85, 95}));
    EXPECT_EQ(keys.Typed(), "eeee");
}

TEST(KeyBoardTyping, ReleasedForOnePollActsAtOnce) {
    Keys keys(0);
    keys.Press(K::kE);
    keys.Poll(3);
    // After three polls the long first wait is still running; one poll with the key up is enough
    // to end it, and the second press types at once.
    keys.Release(K::kE);
    keys.Poll();
    keys.Press(K::kE);
    keys.Poll();
    EXPECT_EQ(keys.Typed(), "ee");
}

TEST(KeyBoardTyping, HeldBackspaceDeletesAfter62RunsThenEvery14) {
    Keys keys(0);
    // Ten characters outlast the four deletions expected, so no deletion goes unseen for want of
    // text.
    keys.form->Edits->TypeText(std::string(10, 'x'));
    keys.Press(K::kBackspace);
    // Backspace has its own timing: 1 + 62 = 63, then steps of 14 to 77 and 91.
    EXPECT_EQ(ActingPolls(keys, 100), (std::vector<int>{1, 63, 77, 91}));
}

TEST(KeyBoardTyping, TypingInTheSamePollHoldsBackspaceBack) {
    Keys keys(0);
    keys.form->Edits->TypeText("ab");
    // Had both keys acted, the b would be gone; the typed letter wins and the deletion is left out
    // for that poll.
    EXPECT_EQ(keys.Stroke({K::kBackspace, K::kC}), "c");
    EXPECT_EQ(keys.Typed(), "abc");
}

TEST(KeyBoardTyping, KeypadTypesDigitsInTheMenusOnly) {
    Keys menus(0);
    // The decimal key comes first in the table, ahead of the digits, whatever the order of
    // pressing.
    EXPECT_EQ(menus.Stroke({K::kPad0, K::kPad1, K::kPad9, K::kPadDecimal}), ".019");
    Keys game(0, ScreenModes::kGame);
    // Text in the chat line rules out the special handling of keys on an empty line, so the
    // missing 1 is down to the screen alone.
    game.form->Edits->TypeText("say ");
    game.Stroke({K::kPad1});
    EXPECT_EQ(game.Typed(kChatBox), "say ");
}

TEST(KeyBoardTyping, ChatDelayStopsTypingButCountersRun) {
    Keys keys(0);
    keys.Press(K::kE);
    keys.Poll();
    keys.form->AnimationController->StartChatDelay();
    keys.Poll(10);
    EXPECT_EQ(keys.Typed(), "e");
    // The slot of the held E has moved on during the delay, so a held key keeps its repeat timing
    // instead of starting over when typing is allowed again.
    EXPECT_EQ(keys.keys().repeatCounters[25], 70);
}

TEST(KeyBoardTyping, ShortcutDelayEndsWithTheGame) {
    Keys keys(0, ScreenModes::kGame);
    keys.Press(K::kLeftAlt);
    keys.Press(K::kO);
    keys.Poll();
    keys.Release(K::kO);
    keys.Release(K::kLeftAlt);
    // The delay has to be running at this point, or typing a letter afterwards would prove
    // nothing.
    ASSERT_NE(keys.keys().shortcutDelay, 0);
    // A box closed the game: back in the menus, a name can be typed.
    keys.form->AnimationController->SetScreenMode(ScreenModes::kMenus);
    keys.form->Edits->AddEdit(kNameBox, ScreenModes::kMenus, 10, 30, 100, 14);
    // The result of Stroke is ignored because it reads the chat box the constructor added; the
    // letter goes to the new name box, which has to be asked for by id.
    keys.Stroke({K::kN});
    EXPECT_EQ(keys.Typed(kNameBox), "n");
}

TEST(KeyBoardGameKeys, SecondAltShortcutWithin48PollsIsSwallowed) {
    Keys keys(0, ScreenModes::kGame);
    keys.Press(K::kLeftAlt);
    keys.Press(K::kO);
    keys.Poll();
    // The first shortcut loads 48 and later polls count it down by one.
    EXPECT_EQ(keys.keys().shortcutDelay, 48);
    keys.Release(K::kO);
    keys.Poll(10);
    keys.Press(K::kO);
    keys.Poll();
    // Ten polls with O released and one with it pressed again give 48 - 11 = 37; a shortcut that
    // took effect would have put it back to 48.
    EXPECT_EQ(keys.keys().shortcutDelay, 37) << "the second press reloads nothing";
    EXPECT_EQ(keys.Typed(kChatBox), "") << "nor is it typed";
}

TEST(KeyBoardGameKeys, RightAltIsAltGrUnderTheFileLayout) {
    // A record holds the layout, a label, the scan code in decimal, then the plain, shifted and
    // AltGr text. The file is UTF-8 and the box gets single bytes, so "\xC3\xB8" arrives as
    // "\xF8".
    Keys keys(4, ScreenModes::kGame, TextDataWriter().Record({"4", "o", "24", "o", "O", "\xC3\xB8"}));
    keys.Press(K::kRightAlt);
    keys.Press(K::kO);
    keys.Poll();
    // Left Alt with O would have loaded the shortcut delay; at 0 the chord was taken as text.
    EXPECT_EQ(keys.keys().shortcutDelay, 0);
    EXPECT_EQ(keys.Typed(kChatBox), "\xF8");
}

// One walk, poll by poll. Direction 0 is down and 3 is right; the WASD test shows 1 for left.
struct WalkCase {
    const char* name;
    std::vector<std::vector<int>> polls;  // the arrow keys held in each poll
    int direction;
};

class WalkDirection : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkDirection, FollowsTheLastKeyPressed) {
    Keys keys(0, ScreenModes::kGame);
    std::vector<int> held;
    for (const auto& poll : GetParam().polls) {
        // Releases and presses fall between the same two polls, so a key in both lists counts as
        // held on and not as newly pressed. That is how Right, added to a held Down, becomes the
        // last key.
        for (int dik : held) keys.Release(dik);
        for (int dik : poll) keys.Press(dik);
        held = poll;
        keys.Poll();
    }
    EXPECT_EQ(keys.keys().walkDirection, GetParam().direction);
    EXPECT_EQ(keys.keys().walking, 1);
}

// For keys that go down in the same poll there is no last one, and a fixed order decides: Right
// wins over Left and Up, and Down wins over all three.
INSTANTIATE_TEST_SUITE_P(
    Keys, WalkDirection,
    ::testing::Values(WalkCase{"Down", {{K::kDown}}, 0},
                      WalkCase{"DownThenRightTurnsRight", {{K::kDown}, {K::kDown, K::kRight}}, 3},
                      WalkCase{"RightThenDownTurnsDown", {{K::kRight}, {K::kDown, K::kRight}}, 0},
                      WalkCase{"ReleasingRightWalksDownAgain", {{K::kDown}, {K::kDown, K::kRight}, {K::kDown}}, 0},
                      WalkCase{"LeftUpRightGoesRight", {{K::kLeft, K::kUp, K::kRight}}, 3},
                      WalkCase{"AllFourGoDown", {{K::kLeft, K::kUp, K::kRight, K::kDown}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyBoardGameKeys, WasdWalksOnlyWhileTheChatLineIsEmpty) {
    Keys keys(0, ScreenModes::kGame, {}, {{"WASDKEYS", "1"}});
    keys.Stroke({K::kA});
    // Stroke has released the key by now; walkDirection keeps its last value, which is also why it
    // still reads 1 after the D below.
    EXPECT_EQ(keys.keys().walkDirection, 1);
    EXPECT_EQ(keys.Typed(kChatBox), "") << "a walk key types nothing";
    // Any text in the chat line turns the walk keys back into letters, so a player can write words
    // with them.
    keys.form->Edits->TypeText("hi ");
    keys.Stroke({K::kD});
    EXPECT_EQ(keys.Typed(kChatBox), "hi d");
    EXPECT_EQ(keys.keys().walkDirection, 1);
}

TEST(KeyBoardGameKeys, SpaceAttacksOnAnEmptyChatLineAndTypesOtherwise) {
    Keys keys(0, ScreenModes::kGame);
    // What is checked is the chat line: on an empty one the space must leave no character behind.
    keys.Stroke({K::kSpace});
    EXPECT_EQ(keys.Typed(kChatBox), "");
    keys.form->Edits->TypeText("a");
    keys.Stroke({K::kSpace});
    EXPECT_EQ(keys.Typed(kChatBox), "a ");
}

TEST(KeyBoardGameKeys, AnOpenWindowStopsWalking) {
    Keys keys(0, ScreenModes::kGame);
    keys.form->AnimationController->game->inputBoxOpen = 1;
    // A static call without arguments, so it finds the open input box through shared state and not
    // through this form pointer.
    EXPECT_TRUE(KeyBoard::IsAnyWindowOpen());
    keys.Stroke({K::kRight});
    EXPECT_EQ(keys.keys().walking, 0);
    // Right would have set 3, so the direction is left alone as well as the walking.
    EXPECT_EQ(keys.keys().walkDirection, 0);
}

TEST(KeyBoardPaste, MenusTakeTheFirst64Characters) {
    Keys keys(0);
    // 200 characters lie above the limit of 64 and below the 255 the box takes, so the cut can
    // come only from the paste.
    keys.form.Host().SetClipboard(std::string(200, 'p'));
    EXPECT_EQ(keys.Stroke({K::kLeftCtrl, K::kV}), std::string(64, 'p')) << "and the chord's V is not typed";
}

TEST(KeyBoardPaste, AHeldChordInTheMenusIsRefusedOnceTheFloodLimitIsReached) {
    Keys keys(0);
    keys.form.Host().SetClipboard("x");
    AnimationController& flow = *keys.form->AnimationController;
    flow.chatCount = 5;  // the paste is the last line the limit lets through
    keys.Press(K::kLeftCtrl);
    keys.Press(K::kV);
    keys.Poll();
    EXPECT_EQ(keys.Typed(), "x");
    EXPECT_TRUE(flow.panelOwner->statusText.IsEmpty());
    // The two polls are checked apart: the first pastes without a refusal, the second refuses
    // without pasting. Looking at the end state alone would not tell which poll did what.
    keys.Poll();  // still held, before the paste's repeat comes round
    EXPECT_EQ(keys.Typed(), "x");
    EXPECT_FALSE(flow.panelOwner->statusText.IsEmpty()) << "the limit tells its refusal while the chord is held";
}

TEST(KeyBoardPaste, GameTakes128IntoTheEmptyFocusedChatLineOnly) {
    Keys keys(0, ScreenModes::kGame);
    keys.form.Host().SetClipboard(std::string(200, 'p'));
    EXPECT_EQ(keys.Stroke({K::kLeftCtrl, K::kV}).size(), 128u);
    EXPECT_EQ(keys.Typed(kChatBox), std::string(128, 'p'));
    // The box still has room for 255 - 128 = 127 characters, so an unchanged size means the paste
    // was refused, not cut.
    keys.Stroke({K::kLeftCtrl, K::kV});
    EXPECT_EQ(keys.Typed(kChatBox).size(), 128u) << "a line with text takes no paste";
}

// A file layout with an acute dead key on the apostrophe key.
TextDataWriter DeadKeys() {
    TextDataWriter w;
    // The prefix dead: marks text that waits for the next key instead of being typed. Scan code 40
    // is the 0x28 used in the cases, with the acute plain and the diaeresis on shift.
    w.Record({"4", "acute", "40", "dead:\xC2\xB4", "dead:\xC2\xA8"});
    w.Record({"4", "e", "18", "e", "E", "\xE2\x82\xAC"});
    w.Record({"4", "x", "45", "x", "X"});
    // The one pair that composes, acute with e. The key x is listed without a pair so that the
    // uncomposed path can be tested too.
    w.Record({"compose", "\xC2\xB4", "e", "\xC3\xA9"});
    return w;
}

// Each inner list is pressed together for one poll and released for the next; typed is what must
// follow the "ab" already in the box.
struct DeadKeyCase {
    const char* name;
    std::vector<std::vector<int>> strokes;
    std::string typed;
};

class DeadKeyState : public ::testing::TestWithParam<DeadKeyCase> {};

TEST_P(DeadKeyState, ComposesOrTypesTheDeadKey) {
    Keys keys(4, ScreenModes::kMenus, DeadKeys());
    // The two letters give Backspace something to delete: if it did more than cancel the dead key,
    // the b would be missing.
    keys.form->Edits->TypeText("ab");
    for (const auto& stroke : GetParam().strokes) {
        for (int dik : stroke) keys.Press(dik);
        keys.Poll();
        for (int dik : stroke) keys.Release(dik);
        keys.Poll();
        // Enter starts the chat delay, which holds typing back for a few game
        // steps; the next key comes after it, as a person's would.
        keys.form->AnimationController->chatDelay = 0;
    }
    EXPECT_EQ(keys.Typed(), "ab" + GetParam().typed);
}

// In the case with two dead keys the second press types one accent and leaves one pending, which
// then composes with the e, giving "\xB4\xE9". A pair missing from the map types both parts,
// accent first. The AltGr text of e, three bytes in the file, arrives as the single byte "\x80",
// also with shift held, since the record has no fourth text.
INSTANTIATE_TEST_SUITE_P(
    Keys, DeadKeyState,
    ::testing::Values(DeadKeyCase{"ThenPairInTheMap", {{0x28}, {K::kE}}, "\xE9"},
                      DeadKeyCase{"ThenPairNotInTheMap", {{0x28}, {0x2D}}, "\xB4x"},
                      DeadKeyCase{"ThenSpaceTypesItsOwnText", {{0x28}, {K::kSpace}}, "\xB4"},
                      DeadKeyCase{"ThenBackspaceCancelsAndDeletesNothing", {{0x28}, {K::kBackspace}, {K::kE}}, "e"},
                      DeadKeyCase{"TwiceThenLetter", {{0x28}, {0x28}, {K::kE}}, "\xB4\xE9"},
                      DeadKeyCase{"ShiftedDeadKey", {{K::kLeftShift, 0x28}, {0x2D}}, "\xA8x"},
                      DeadKeyCase{"EnterDropsIt", {{0x28}, {K::kEnter}, {K::kE}}, "e"},
                      DeadKeyCase{"LeftCtrlTypesNothing", {{K::kLeftCtrl, K::kE}}, ""},
                      DeadKeyCase{"LeftAltTypesNothing", {{K::kLeftAlt, 0x2D}}, ""},
                      DeadKeyCase{"AltGrText", {{K::kRightAlt, K::kE}}, "\x80"},
                      DeadKeyCase{"ShiftAltGrFallsBackToAltGr", {{K::kRightAlt, K::kLeftShift, K::kE}}, "\x80"},
                      DeadKeyCase{"UnlistedKeyTypesNothing", {{K::kA}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyBoardDeadKeys, ANewBoxDropsThePendingDeadKeyWithoutADrawingPass) {
    Keys keys(4, ScreenModes::kMenus, DeadKeys());
    keys.Stroke({0x28});
    ASSERT_EQ(keys.keys().deadKeyText, "\xB4");
    // The new box takes the focus. Had the accent stayed pending, the next key would leave "\xE9"
    // in box 3 instead of a plain e.
    keys.form->Edits->AddEdit(3, ScreenModes::kMenus, 10, 30, 100, 14);
    keys.Stroke({K::kE});
    EXPECT_EQ(keys.Typed(3), "e");
}

TEST(KeyBoardDeadKeys, DisabledInputDropsThePendingDeadKey) {
    Keys keys(4, ScreenModes::kMenus, DeadKeys());
    keys.Stroke({0x28});
    keys.form->Edits->inputEnabled = 0;
    // No key is pressed here; a poll with typing disabled is enough to drop the accent.
    keys.Poll();
    EXPECT_EQ(keys.keys().deadKeyText, "");
}

}  // namespace

namespace {

struct SoftpadCase {
    const char* name;
    int key;
    bool warns;
};

class SoftpadWarning : public ::testing::TestWithParam<SoftpadCase> {};

// Sub-state 8 shows the softpad. A key that warns opens the message box and turns typing off, and
// both must still hold after the second poll that Stroke makes for the release.
TEST_P(SoftpadWarning, RealKeysBringUpTheWarningBox) {
    Keys keys(0);
    keys.form->AnimationController->SetSubState(8);
    keys.Stroke({GetParam().key});
    EXPECT_EQ(keys.form->AnimationController->menu->messageBoxOpen, GetParam().warns ? 1 : 0);
    EXPECT_EQ(keys.form->Edits->inputEnabled, GetParam().warns ? 0 : 1);
}

// Not all digits warn: 3 and 0 do, while 2 and 8 pass silently, as the arrow does.
INSTANTIATE_TEST_SUITE_P(Keys, SoftpadWarning,
                         ::testing::Values(SoftpadCase{"Letter", K::kQ, true}, SoftpadCase{"Digit3", 0x04, true},
                                           SoftpadCase{"Digit0", 0x0B, true}, SoftpadCase{"Digit2", 0x03, false},
                                           SoftpadCase{"Digit8", 0x09, false}, SoftpadCase{"Arrow", K::kLeft, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyBoardMenuKeys, SoftpadArrowsRepeatEvery16PollsAndStopAtTheEdge) {
    Keys keys(0);
    keys.form->AnimationController->SetSubState(8);
    MenuController& menu = *keys.form->AnimationController->menu;
    menu.padColumn = 3;
    keys.Press(K::kRight);
    std::vector<int> columns;
    for (int poll = 0; poll < 40; ++poll) {
        keys.Poll();
        columns.push_back(menu.padColumn);
    }
    // Index 0 is the first poll, so the press acts at once, 3 to 4, and the repeat 16 polls later
    // at index 16 gives 5. Another repeat falls due at index 32, within the 40 polls, and must
    // stay at 5, the last column counted from zero.
    EXPECT_EQ(columns[0], 4);
    EXPECT_EQ(columns[15], 4);
    EXPECT_EQ(columns[16], 5);
    EXPECT_EQ(columns[39], 5) << "the grid has six columns";
}

TEST(KeyBoardMenuKeys, HeldEnterClosesTheMessageBoxOncePerPressThenEvery200Polls) {
    Keys keys(0);
    MenuController& menu = *keys.form->AnimationController->menu;
    keys.Press(K::kEnter);
    std::vector<int> closed;
    for (int poll = 1; poll <= 401; ++poll) {
        // The box is opened again before each poll, so a closed box afterwards means that Enter
        // acted in that very poll.
        menu.messageBoxOpen = 1;
        keys.form->Edits->inputEnabled = 0;
        keys.Poll();
        if (menu.messageBoxOpen == 0) closed.push_back(poll);
    }
    EXPECT_EQ(closed, (std::vector<int>{1, 201, 401}));
    // Holds because poll 401, the last one, is a closing one; closing the box turns typing back
    // on.
    EXPECT_EQ(keys.form->Edits->inputEnabled, 1);
}

TEST(KeyBoardMenuKeys, EnterOnTheMainMenuOpensTheLoginScreen) {
    Keys keys(0);
    keys.form->AnimationController->SetSubState(1);
    keys.Stroke({K::kEnter});
    // Still 1 after the two polls of Stroke, so polling the keyboard does not count it down.
    EXPECT_EQ(keys.form->loginCountdown, 1);
}

TEST(KeyBoardMenuKeys, NumberKeysEnterTheGameWithTheirSlot) {
    // The keypad counts slots from 0 and the main row from 1, so keypad 0 sends the first
    // character, 41, and main-row 2 the second, 42. Only two slots are filled, so keypad 3 finds
    // none.
    const struct {
        const char* name;
        int key;
        bool boxOpen;
        int sentId;  // 0: nothing sent
    } rows[] = {
        {"keypad 0 is the first slot", K::kPad0, false, 41},
        {"main-row 2", K::kMain1 + 1, false, 42},
        {"an empty slot", K::kPad3, false, 0},
        {"not under the message box", K::kMain1, true, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Keys keys(0);
        TMainForm& form = keys.form.Form();
        // The slots live in Players, which the Keys constructor leaves out.
        keys.form.With<Players>();
        form.client->SetActive(true);
        // Read is handed nothing but the bytes sent, so the client has to send with the multiple
        // the harness knows.
        form.Client->sendMultiple = morvane::test::RequestHarness::kMultiple;
        form.AnimationController->SetSubState(5);
        form.Players->AddCharacterSlots();
        // The slots are players 999991 and 999992. They must have been added above before they can
        // be given the character ids 41 and 42.
        for (int slot : {1, 2}) {
            form.Players->SetCharacterId(999990 + slot, 40 + slot);
            form.Players->SetDrawGroup(999990 + slot, 0);
        }
        form.AnimationController->menu->messageBoxOpen = r.boxOpen ? 1 : 0;
        keys.Stroke({r.key});
        const std::string& wire = keys.form.Link().sent;
        if (r.sentId == 0) {
            EXPECT_TRUE(wire.empty());
        } else {
            const morvane::test::Frame frame = morvane::test::RequestHarness::Read(wire);
            EXPECT_EQ(frame.family, 5);
            // The character id is the first four characters of the payload, in the encoding N4
            // produces.
            EXPECT_EQ(frame.payload.substr(0, 4), morvane::test::N4(static_cast<unsigned>(r.sentId)));
        }
    }
}

TEST(KeyBoardMenuKeys, EscapeClearsTheFocusedBox) {
    Keys keys(0);
    keys.form->Edits->TypeText("name");
    // Press and Poll instead of Stroke: the text shrinks from four characters to none, and
    // Stroke's substr would throw.
    keys.Press(K::kEscape);
    keys.Poll();
    EXPECT_EQ(keys.Typed(), "");
}

}  // namespace

namespace {

struct ChordCase {
    const char* name;
    int layout;
};

class PasteChord : public ::testing::TestWithParam<ChordCase> {};

// Once Ctrl is up, the V still held looks like a plain letter key. It must stay silent for the
// three polls that follow, and the paste must not come a second time.
TEST_P(PasteChord, LettingGoOfCtrlFirstTypesNoV) {
    // Layout 4 needs V in its list: an unlisted key types nothing there, and the test would pass
    // without checking anything.
    Keys keys(GetParam().layout, ScreenModes::kMenus, TextDataWriter().Record({"4", "v", "47", "v", "V"}));
    keys.form.Host().SetClipboard("pasted");
    keys.Press(K::kLeftCtrl);
    keys.Press(K::kV);
    keys.Poll();
    keys.Release(K::kLeftCtrl);
    keys.Poll(3);
    EXPECT_EQ(keys.Typed(), "pasted");
}

INSTANTIATE_TEST_SUITE_P(Keys, PasteChord, ::testing::Values(ChordCase{"BuiltInLayout", 0}, ChordCase{"FileLayout", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(KeyBoardGameKeys, F12StartsTheRefreshDelay) {
    Keys keys(0, ScreenModes::kGame);
    keys.Stroke({K::kF12});
    EXPECT_TRUE(keys.form->AnimationController->IsRefreshDelayed());
}

TEST(KeyBoardGameKeys, DeleteIsRememberedUntilAsked) {
    Keys keys(0, ScreenModes::kGame);
    keys.Stroke({K::kDelete});
    // The press outlasts its own release, since Stroke has already let go of the key. Asking
    // clears it, so one press is reported once.
    EXPECT_TRUE(keys.keys().WasDeletePressed());
    EXPECT_FALSE(keys.keys().WasDeletePressed());
}

}  // namespace
