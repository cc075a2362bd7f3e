/*
 * Feeds step scripts to ParseSteps and compares the timed input it returns, or the message of the
 * error it throws. Good scripts go through Script, which turns each item into one line of text by
 * way of Describe, so a whole schedule can be compared as a list of strings. Bad scripts must
 * throw std::runtime_error with an exact message. TypedOf, the lookup from a character to a key
 * and its shift state, is checked on its own.
 */
#include "runtime/host/ParseSteps.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace morvane::host {
namespace {

// One item as text: "at kind detail", e.g. "40 up sc=11 shift=1".
std::string Describe(const ScriptedInput& item) {
    // The due time leads the text, so a wrong schedule fails a row just as a wrong event does.
    std::string s = std::to_string(item.atMs) + " ";
    // A shot is told by its file name alone; the item's event is left unread.
    if (item.kind == ScriptedInput::kShot) return s + "shot " + item.shotFile;
    const Event& e = item.event;
    switch (e.type) {
        case EventType::KeyDown:
            s += "down";
            break;
        case EventType::KeyUp:
            s += "up";
            break;
        case EventType::MouseMove:
            s += "move";
            break;
        case EventType::MouseDown:
            s += "press";
            break;
        case EventType::MouseUp:
            s += "release";
            break;
        case EventType::Close:
            // Returns early because a close is shown with neither a key nor a position nor a shift
            // state.
            return s + "close";
        default:
            // No row expects this word, so an event of another type shows up as a readable
            // mismatch.
            s += "other";
            break;
    }
    if (e.type == EventType::KeyDown || e.type == EventType::KeyUp)
        s += " vk=" + std::to_string(e.virtualKey) + " dik=" + std::to_string(e.dik);
    else
        s += " " + std::to_string(e.x) + "," + std::to_string(e.y) + " button=" + std::to_string(e.button);
    return s + " shift=" + std::to_string(e.shift);
}

// Keeps the parser's order and does not sort by time. An error thrown by ParseSteps passes
// straight through to the caller.
std::vector<std::string> Script(const std::string& text) {
    std::vector<std::string> out;
    for (const ScriptedInput& item : ParseSteps(text)) out.push_back(Describe(item));
    return out;
}

TEST(ParseSteps, StepsAndTheirEvents) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> want;
    };
    // A plain key goes down at t and up at t+40, and the next starts at t+80. With shift it takes
    // four events 40 ms apart: H presses shift at 0 and H at 40, lets them go at 80 and 120, and i
    // starts at 160. A click moves at t, presses at t+60, releases at t+100 and ends at t+140.
    // Waits add to the clock, while shots leave it alone.
    static const Row rows[] = {
        {"comments and blank lines with Windows ends", "# c\r\n\r\n  \t\r\n#wait:5\r\n", {}},
        {"unknown names are ignored", "Type:abc\npause:5\nclose:\n", {}},
        {"an empty type adds nothing", "type:\n", {}},
        {"close at the clock", "wait:7\nclose", {"7 close"}},
        {"a lower-case letter", "type:a", {"0 down vk=65 dik=30 shift=0", "40 up vk=65 dik=30 shift=0"}},
        {"Hi! with shifts and the clock after",
         "type:Hi!\nclose",
         {"0 down vk=16 dik=42 shift=1", "40 down vk=72 dik=35 shift=1", "80 up vk=72 dik=35 shift=1",
          "120 up vk=16 dik=42 shift=0", "160 down vk=73 dik=23 shift=0", "200 up vk=73 dik=23 shift=0",
          "240 down vk=16 dik=42 shift=1", "280 down vk=49 dik=2 shift=1", "320 up vk=49 dik=2 shift=1",
          "360 up vk=16 dik=42 shift=0", "400 close"}},
        {"trailing blanks are gone, leading ones typed",
         "type: a \t\r",
         {"0 down vk=32 dik=57 shift=0", "40 up vk=32 dik=57 shift=0", "80 down vk=65 dik=30 shift=0",
          "120 up vk=65 dik=30 shift=0"}},
        {"punctuation has no virtual key", "type:-", {"0 down vk=0 dik=12 shift=0", "40 up vk=0 dik=12 shift=0"}},
        {"named key", "key:Enter", {"0 down vk=13 dik=28 shift=0", "40 up vk=13 dik=28 shift=0"}},
        {"named F12", "key:F12", {"0 down vk=123 dik=88 shift=0", "40 up vk=123 dik=88 shift=0"}},
        {"key of a capital shifts",
         "key:A",
         {"0 down vk=16 dik=42 shift=1", "40 down vk=65 dik=30 shift=1", "80 up vk=65 dik=30 shift=1",
          "120 up vk=16 dik=42 shift=0"}},
        {"a click and the next step after it",
         "click:10,20\nclose",
         {"0 move 10,20 button=0 shift=0", "60 press 10,20 button=0 shift=8", "100 release 10,20 button=0 shift=0",
          "140 close"}},
        {"clicks are not clamped",
         "click:0999,999999999\n",
         {"0 move 999,999999999 button=0 shift=0", "60 press 999,999999999 button=0 shift=8",
          "100 release 999,999999999 button=0 shift=0"}},
        {"a shot keeps the clock", "wait:3000\nshot:menu-1_A\nclose", {"3000 shot menu-1_A.bmp", "3000 close"}},
        {"a final line without a line feed", "wait:1\nwait:2\nclose", {"3 close"}},
    };
    // Compares whole lists, so a missing, extra or reordered event fails the row.
    for (const Row& r : rows) EXPECT_EQ(Script(r.text), r.want) << r.name;
}

TEST(ParseSteps, TheFirstBadLineStopsWithItsMessage) {
    struct Row {
        const char* text;
        const char* message;
    };
    // Blanks around a line are cut before it is quoted, but those after the colon stay, which is
    // why "wait: 5" is no number. A number of ten digits is refused, while the nine-digit
    // 999999999 is accepted in a click above. A bare unknown word is an error, although an unknown
    // name with a colon is ignored. The last row has two bad lines and must report the first.
    static const Row rows[] = {
        {"Close", "MORVANE_STEPS: not a step: Close"},
        {"  close now  \r", "MORVANE_STEPS: not a step: close now"},
        {"wait:1000000000", "MORVANE_STEPS: not a number in: wait:1000000000"},
        {"wait:", "MORVANE_STEPS: not a number in: wait:"},
        {"wait:-5", "MORVANE_STEPS: not a number in: wait:-5"},
        {"wait:+5", "MORVANE_STEPS: not a number in: wait:+5"},
        {"wait: 5", "MORVANE_STEPS: not a number in: wait: 5"},
        {"key:enter", "MORVANE_STEPS: an unknown key: key:enter"},
        {"key:Return", "MORVANE_STEPS: an unknown key: key:Return"},
        {"key:", "MORVANE_STEPS: an unknown key: key:"},
        {"key:ab", "MORVANE_STEPS: an unknown key: key:ab"},
        {"key:\"", "MORVANE_STEPS: an unknown key: key:\""},
        {"click:10;20", "MORVANE_STEPS: click needs X,Y: click:10;20"},
        {"click:,5", "MORVANE_STEPS: not a number in: click:,5"},
        {"click:1,2,3", "MORVANE_STEPS: not a number in: click:1,2,3"},
        {"click:1,", "MORVANE_STEPS: not a number in: click:1,"},
        {"shot:a.b", "MORVANE_STEPS: a shot is named with letters, digits, - and _: shot:a.b"},
        {"shot:", "MORVANE_STEPS: a shot is named with letters, digits, - and _: shot:"},
        {"shot:../x", "MORVANE_STEPS: a shot is named with letters, digits, - and _: shot:../x"},
        {"type:\"", "MORVANE_STEPS: a character no key types: type:\""},
        {"type:ok\\", "MORVANE_STEPS: a character no key types: type:ok\\"},
        {"type:a\tb", "MORVANE_STEPS: a character no key types: type:a\tb"},
        {"type:caf\xE9", "MORVANE_STEPS: a character no key types: type:caf\xE9"},
        {"wait:5\nbogus\nwait:x", "MORVANE_STEPS: not a step: bogus"},
    };
    for (const Row& r : rows) {
        try {
            ParseSteps(r.text);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "no error for " << r.text;
        } catch (const std::runtime_error& e) {
            // Compares the characters of the two C strings, where EXPECT_EQ would compare their
            // addresses.
            EXPECT_STREQ(e.what(), r.message);
        }
    }
}

TEST(ParseSteps, TypedOfCoversTheTable) {
    struct Row {
        char c;
        int scancode;
        bool shift;
    };
    // Pairs such as '=' and '+' share one scancode and differ only in shift, so both fields have
    // to be checked.
    static const Row rows[] = {
        {'a', 4, false},  {'z', 29, false}, {'Q', 20, true}, {'1', 30, false},  {'9', 38, false}, {'0', 39, false},
        {' ', 44, false}, {'~', 53, true},  {'_', 45, true}, {'=', 46, false},  {'+', 46, true},  {'[', 47, false},
        {']', 48, false}, {';', 51, false}, {':', 51, true}, {'\'', 52, false}, {',', 54, false}, {'.', 55, false},
        {'/', 56, false}, {'?', 56, true},  {'!', 30, true}, {'@', 31, true},   {'#', 32, true},  {'$', 33, true},
        {'%', 34, true},  {'&', 36, true},  {'*', 37, true}, {'(', 38, true},   {')', 39, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TypedOf(r.c).scancode, r.scancode) << r.c;
        EXPECT_EQ(TypedOf(r.c).shift, r.shift) << r.c;
    }
    // Scancode 0 means that no key types the character. The last two bytes are negative where char
    // is signed, so they also check that such values are not used as a table index. Printing the
    // number keeps control characters out of the failure text.
    for (const char c : std::string("\"\\`^{}<>|\t\n\x7F\x80\xFF")) EXPECT_EQ(TypedOf(c).scancode, 0) << int(c);
}

}  // namespace
}  // namespace morvane::host
