/*
 * Checks the text lines of the resume protocol in both directions: splitting a received line into
 * its first word, keys and positionals, building the lines the client sends, and reading decimal
 * numbers. Inputs stand in tables beside the exact result, so a changed separator, field order or
 * number rule fails at the case it breaks. Nothing here needs a connection or shared state.
 */
#include "net/resume/Line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace morvane::net::resume;

struct ParseCase {
    const char* name;
    const char* text;
    std::string word;
    std::map<std::string, std::string> keys;
    std::vector<std::string> positional;
};

TEST(ResumeLineTest, ParsesWordsKeysAndPositionals) {
    // A word splits at its first equals sign, so x=1=2 gives key x with value 1=2. A word that
    // starts with the sign, such as =y, has no key and lands in neither the keys nor the
    // positionals.
    const ParseCase cases[] = {
        {"result_with_odd_words",
         "resume-result ok account=bob character=12 x=1=2 =y z",
         "resume-result",
         {{"account", "bob"}, {"character", "12"}, {"x", "1=2"}},
         {"ok", "z"}},
        {"empty_line", "", "", {}, {}},
        {"only_whitespace", " \t\r\n\v\f", "", {}, {}},
        {"every_c_space_separates",
         "hello\tcompat=a\nwindow=5\r\x0bresume=on\x0cz",
         "hello",
         {{"compat", "a"}, {"window", "5"}, {"resume", "on"}},
         {"z"}},
        {"later_key_replaces", "token value=a value=b", "token", {{"value", "b"}}, {}},
        {"empty_value_is_kept", "token value=", "token", {{"value", ""}}, {}},
        {"first_word_is_never_a_key", "a=b c", "a=b", {}, {"c"}},
        {"leading_and_doubled_spaces", "  hello   ext=1  ", "hello", {{"ext", "1"}}, {}},
    };
    for (const auto& c : cases) {
        Line line = ParseLine(c.text);
        EXPECT_EQ(line.word, c.word) << c.name;
        EXPECT_EQ(line.keys, c.keys) << c.name;
        EXPECT_EQ(line.positional, c.positional) << c.name;
    }
}

TEST(ResumeLineTest, ClientLinesAreExact) {
    EXPECT_EQ(HelloLine(PageBuildId()), "hello ext=1 client=native");

    Grant grant{"alpha", "T0k", 30};
    Loaded loaded;
    // The numbers within each group differ, so swapping two fields of a group would change the
    // expected line.
    loaded.item = {1, 2, 300};
    loaded.npc = {4, 5, 6};
    loaded.spell = {7, 8, 9};
    loaded.classes = {10, 11, -12};
    loaded.map = {5, 65535, 0, 123456};
    // The window is not sent; numbers are signed decimal.
    EXPECT_EQ(ResumeLine(grant, loaded),
              "resume token=T0k compat=alpha item=1,2,300 npc=4,5,6 spell=7,8,9 class=10,11,-12 map=5,65535,0,123456");
}

TEST(ResumeLineTest, DecimalNumbersAreWholeOrNothing) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    } cases[] = {
        {"12", 12},
        {"-7", -7},
        {"0", 0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12abc", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"1.5", std::nullopt},
        // Far beyond the int range: saturates instead of wrapping.
        {"99999999999999999999", 2147483648LL},
        {"-99999999999999999999", -2147483648LL},
    };
    // The optionals are compared whole, so text that is no number must stay distinct from a parsed
    // 0.
    for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
