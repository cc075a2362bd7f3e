/*
 * Checks what the client does to chat text (word filter, capitals, drunk speech) and its tile
 * distance and direction functions. The filter words come from a file read while the client is
 * constructed, or are added to its word list by the test. The filter's switches come from an
 * attached Config, and drunk speech takes its random draws from a state installed for the thread.
 * The tile functions are static and use none of this.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "data/Config.h"
#include "net/Client.h"
#include "runtime/compat/RandomState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WordFilterWriter.h"

namespace {

using morvane::test::CurrentFolder;
using morvane::test::TempFolder;
using morvane::test::WordFilterWriter;

// A client made in a data folder whose word filter holds the given text.
class ClientTextTest : public ::testing::Test {
protected:
    // The client is given no path, so it has to be constructed while the current folder is the one
    // holding the filter file. With no filter text no file is written, which is a different case
    // from an empty file.
    static std::unique_ptr<Client> MakeClientIn(const TempFolder& folder, const std::optional<std::string>& filter) {
        if (filter) WordFilterWriter::Write(folder.Path(), *filter);
        CurrentFolder inside(folder.Path());
        return std::make_unique<Client>();
    }
    std::unique_ptr<Client> MakeClient(const std::optional<std::string>& filter) {
        return MakeClientIn(folder_, filter);
    }
    // Copies the list out in its stored order, which matters because the filter applies the words
    // in that order.
    static std::vector<std::string> Words(const Client& client) {
        std::vector<std::string> words;
        for (int i = 0; i < client.wordList->Count(); ++i) words.push_back(client.wordList->Get(i).str());
        return words;
    }
    // Shared by all MakeClient calls of one test, so a filter file written by one call is still
    // there for the next.
    TempFolder folder_;
};

TEST_F(ClientTextTest, WordFilterFileGivesTheWordsUpToAnEmptyOne) {
    // An empty word ends the list. "a:b:" therefore loses nothing, "a::b" loses its "b", and ":a"
    // gives no words at all.
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::vector<std::string> words;
    } cases[] = {
        {"trailing_separator", "a:b:", {"a", "b"}},
        {"doubled_separator_ends_the_list", "a::b", {"a"}},
        {"last_word_without_separator", "darn:heck", {"darn", "heck"}},
        {"leading_separator_gives_nothing", ":a", {}},
        {"empty_file", "", {}},
        {"no_file", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // Each row needs its own folder, or the "no_file" row would find the file left by the row
        // before it.
        TempFolder fresh;
        auto client = MakeClientIn(fresh, c.file);
        EXPECT_EQ(Words(*client), c.words) << c.name;
    }
}

// One run of the filter. The words go straight into the list without passing through a file,
// filter and strict are the two Config switches, and censored is the whole text expected back.
struct CensorCase {
    const char* name;
    std::vector<std::string> words;
    bool filter;
    bool strict;
    const char* text;
    const char* censored;
};

TEST_F(ClientTextTest, CensorReplacesEveryHitWithStars) {
    // A hit becomes four stars whatever the length of the word, so "d" turns "dad" into
    // "****a****". The text is compared without regard to case but the words are taken as they
    // are, so a word stored with a capital never matches. Each word runs over the result of the
    // ones before it: "ab" takes the b of "abc" and leaves nothing for "bc". In the last row "a*"
    // does not match the star that "b" put in, as a match would have replaced the "a" too.
    const CensorCase cases[] = {
        {"hit_keeps_the_rest", {"darn"}, true, false, "Darn it", "**** it"},
        {"strict_filter_drops_the_line", {"darn"}, true, true, "Darn it", ""},
        {"strict_filter_without_hit", {"darn"}, true, true, "fine", "fine"},
        {"filter_off", {"darn"}, false, true, "Darn it", "Darn it"},
        {"twice", {"darn"}, true, false, "darn, DARN", "****, ****"},
        {"inside_a_word", {"darn"}, true, false, "undarned", "un****ed"},
        {"word_with_capitals_never_matches", {"Darn"}, true, false, "Darn darn", "Darn darn"},
        {"word_longer_than_text", {"darnit"}, true, false, "darn", "darn"},
        {"word_at_the_very_end", {"darn"}, true, false, "oh darn", "oh ****"},
        {"short_word_grows_the_text", {"d"}, true, false, "dad", "****a****"},
        {"words_in_list_order", {"ab", "bc"}, true, false, "abc", "****c"},
        // A word with '*' matches only stars the player typed, never the ones
        // a hit put in, so the search ends and the text grows at most
        // fourfold.
        {"star_word_ends", {"*"}, true, false, "a*b", "a****b"},
        {"star_pair", {"**"}, true, false, "**", "****"},
        {"star_word_skips_earlier_stars", {"darn", "**"}, true, false, "darn", "****"},
        {"star_word_after_earlier_stars", {"darn", "**"}, true, false, "darn **", "**** ****"},
        {"repeated_star_words_do_not_multiply", {"*", "*", "*", "*"}, true, false, "*", "****"},
        {"hit_stars_never_start_a_word", {"a", "*b"}, true, false, "ab", "****b"},
        {"star_word_right_after_hit_stars", {"a", "**"}, true, false, "a**", "********"},
        {"star_word_between_hits", {"a", "*"}, true, false, "a*a", "************"},
        // After a near miss the search goes on inside the characters it
        // already compared.
        {"partial_match_falls_back", {"aab"}, true, false, "aaab", "a****"},
        {"repeated_halves", {"abab"}, true, false, "abababab", "********"},
        {"overlap_takes_the_leftmost", {"aa"}, true, false, "aaa", "****a"},
        {"hit_ends_the_overlap", {"aba"}, true, false, "ababa", "****ba"},
        {"later_word_sees_earlier_stars_as_text", {"b", "a*"}, true, false, "ab", "a****"},
    };
    for (const auto& c : cases) {
        // A new client for each row keeps the words of earlier rows out of the list.
        auto client = MakeClient(std::nullopt);
        for (const auto& w : c.words) client->wordList->Add(w.c_str());
        // The client is given a pointer to this object, so it has to stay alive through the
        // CensorText call below.
        Config config("");
        config.SetFilterEnabled(c.filter);
        config.SetStrictFilter(c.strict);
        client->AttachConfig(&config);
        EXPECT_EQ(client->CensorText(c.text).str(), c.censored) << c.name;
    }
}

// Chat lines also come from the server, so a long one full of hits must not
// stall the game thread: every hit in it is still found.
TEST_F(ClientTextTest, CensorLongLineFullOfWords) {
    // Both words hit in each "dan ", so 65536 characters hold 32768 hits and grow to 147456. Work
    // that rescanned or moved the whole line for each hit would grow with the square of its
    // length.
    auto client = MakeClient(std::nullopt);
    client->wordList->Add("d");
    client->wordList->Add("an");
    std::string line;
    for (int i = 0; i < 16384; ++i) line += "dan ";
    std::string want;
    for (int i = 0; i < 16384; ++i) want += "******** ";
    EXPECT_EQ(client->CensorText(line.c_str()).str(), want);
}

TEST_F(ClientTextTest, CensorWithoutSettingsUsesTheDefaults) {
    // No Config is attached. The stars in the result show that the filter is then on and that
    // strict mode, which would return an empty text, is off.
    auto client = MakeClient("darn:");
    EXPECT_EQ(client->CensorText("darn").str(), "****");
}

TEST_F(ClientTextTest, CapitalizeOnlyTextsOfTwoOrMore) {
    // A single letter stays small because the function leaves texts shorter than two characters
    // alone. The byte 0xE9 in first place also stays, so letters outside ASCII are not raised.
    const std::pair<const char*, const char*> cases[] = {
        {"bob", "Bob"}, {"b", "b"}, {"", ""}, {"Bob", "Bob"}, {"1st", "1st"}, {"\xE9t\xE9", "\xE9t\xE9"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(Client::Capitalize(text).str(), want) << text;
}

// Drunk speech draws from the game thread's generator; whatever it draws,
// the text keeps its letters in order (a vowel may become '*') and is cut
// to 126 characters and ".." from 128 on.
TEST_F(ClientTextTest, DrunkTextGarblesWithoutLosingLetters) {
    auto client = MakeClient(std::nullopt);
    compat::borland::RandomState state;
    // The thread keeps a pointer to this local state, so it has to be taken out again before the
    // function returns.
    compat::borland::SetThreadState(&state);
    EXPECT_EQ(client->MakeDrunkText("").str(), "");
    const std::string plain = "Hello, what a fine day";
    // A function that returned its text untouched would pass every check inside the loop, so at
    // least one of the 300 seeds has to change something.
    bool changed = false;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        // Setting both halves makes each run depend on its seed alone, so a failing seed can be
        // repeated.
        state.Low = seed;
        state.High = 0;
        const std::string drunk = client->MakeDrunkText(plain.c_str()).str();
        // Below 128 characters the text was not cut, so a letter missing in the search that
        // follows was really lost.
        ASSERT_LT(drunk.size(), 128u) << seed;
        changed = changed || drunk != plain;
        // Walks the drunk text once, moving forward to each plain character in turn. Extra
        // characters in between are skipped, and a star counts as a match only where the plain
        // character is a vowel. Stopping at the first match is enough, as it leaves the longest
        // rest for the characters still to come.
        std::size_t at = 0;
        for (char c : plain) {
            const bool vowel = std::string("uoUOeaEAIi").find(c) != std::string::npos;
            while (at < drunk.size() && drunk[at] != c && !(vowel && drunk[at] == '*')) ++at;
            ASSERT_LT(at, drunk.size()) << seed << ": '" << c << "' lost from " << drunk;
            ++at;
        }
    }
    EXPECT_TRUE(changed);
    // The text has no vowels and is longer than the limit before any garbling, so each seed has to
    // give 126 characters and the two dots.
    const std::string longText(130, 'x');
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        state.Low = seed;
        const std::string drunk = client->MakeDrunkText(longText.c_str()).str();
        EXPECT_EQ(drunk.size(), 128u) << seed;
        EXPECT_EQ(drunk.substr(126), "..") << seed;
    }
    compat::borland::SetThreadState(nullptr);
}

// Two tiles and the expected answer of the six range functions, in the order in which the loop
// calls them.
struct RangeCase {
    const char* name;
    int x1, y1, x2, y2;
    bool reach, draw, sound, object, tall, wall;
};

TEST_F(ClientTextTest, TileRangesReachFurtherToTheLowerRight) {
    // Distance is the sum of both axis differences: 10,10 to 17,18 is 7 + 8 = 15. The longer
    // limits apply only when the second tile is greater on both axes, so 14 to the right alone is
    // out of sound range while 7 + 7 is in it. To the lower right the limits are 14 for sound, 24
    // for objects, 32 for tall objects and 40 for walls; reach ends at 2 and drawing at 14 on all
    // sides tried. In the INT_MIN row a difference wrapped to 32 bits would be -1 and look like a
    // neighbour.
    const RangeCase cases[] = {
        {"same_cell", 10, 10, 10, 10, true, true, true, true, true, true},
        {"two_steps", 10, 10, 12, 10, true, true, true, true, true, true},
        {"three_steps", 10, 10, 13, 10, false, true, true, true, true, true},
        {"lower_right_14", 10, 10, 17, 17, false, true, true, true, true, true},
        {"upper_left_14", 10, 10, 3, 3, false, true, false, true, true, false},
        {"upper_left_13", 10, 10, 3, 4, false, true, false, true, true, true},
        {"upper_left_12", 10, 10, 4, 4, false, true, true, true, true, true},
        {"lower_right_15", 10, 10, 17, 18, false, false, false, true, true, true},
        {"right_only_is_not_lower_right", 10, 10, 24, 10, false, true, false, true, true, false},
        {"lower_right_24", 10, 10, 22, 22, false, false, false, true, true, true},
        {"lower_right_25", 10, 10, 22, 23, false, false, false, false, true, true},
        {"lower_left_16", 10, 10, 2, 18, false, false, false, false, false, false},
        {"lower_right_32", 10, 10, 26, 26, false, false, false, false, true, true},
        {"lower_right_33", 10, 10, 26, 27, false, false, false, false, false, true},
        {"lower_right_40", 10, 10, 30, 30, false, false, false, false, false, true},
        {"lower_right_41", 10, 10, 30, 31, false, false, false, false, false, false},
        {"wall_near_the_map_corner", 0, 0, 20, 20, false, false, false, false, false, true},
        {"far_apart_without_overflow", INT_MIN, 0, INT_MAX, 0, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Client::IsWithinReach(c.x1, c.y1, c.x2, c.y2), c.reach) << c.name;
        EXPECT_EQ(Client::IsInDrawRange(c.x1, c.y1, c.x2, c.y2), c.draw) << c.name;
        EXPECT_EQ(Client::IsInSoundRange(c.x1, c.y1, c.x2, c.y2), c.sound) << c.name;
        EXPECT_EQ(Client::IsObjectInDrawRange(c.x1, c.y1, c.x2, c.y2), c.object) << c.name;
        EXPECT_EQ(Client::IsTallObjectInDrawRange(c.x1, c.y1, c.x2, c.y2), c.tall) << c.name;
        EXPECT_EQ(Client::IsWallInDrawRange(c.x1, c.y1, c.x2, c.y2), c.wall) << c.name;
    }
}

TEST_F(ClientTextTest, AdjacentDirectionNamesTheSide) {
    // From 5,5 the answer is 1 for y - 1, 2 for x + 1, 3 for y + 1 and 4 for x - 1. Zero covers
    // the same tile, diagonals and anything two steps away, so callers have to treat it as "not
    // adjacent".
    const struct {
        int x2, y2, direction;
    } cases[] = {{6, 5, 2}, {4, 5, 4}, {5, 6, 3}, {5, 4, 1}, {6, 6, 0}, {5, 5, 0}, {7, 5, 0}, {5, 3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Client::GetAdjacentDirection(5, 5, c.x2, c.y2), c.direction) << c.x2 << "," << c.y2;
}

}  // namespace
