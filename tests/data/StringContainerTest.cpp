/*
 * Checks how texts are looked up by number or key in several languages. The fixture writes
 * numbered text files and, per test, tab-separated record files for messages, languages, credits
 * and keyboards; a StringContainer then reads them from the data folder. Lookups try a language's
 * own messages and file before the English ones. Further tests cover malformed records, number
 * limits, missing files and the conversion from UTF-8 to single-byte text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/StringContainer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextDataWriter.h"

namespace {

using morvane::test::CurrentFolder;
using morvane::test::TempFolder;
using morvane::test::TextDataWriter;

class Texts : public testing::Test {
protected:
    // Files 6 and 8 hold interface texts, 5 and 7 hold dialogs as pairs of title and body, and 4
    // holds song names. The empty lines in file 8 keep "Vijf" at number 5 and stand for texts
    // without a translation.
    void SetUp() override {
        // English and Dutch interface and dialog texts.
        TextDataWriter::WriteTextFile(folder.Path(), 6, {"Corner", "Two", "Three", "Four", "English five"});
        TextDataWriter::WriteTextFile(folder.Path(), 8, {"Hoek", "", "", "", "Vijf"});
        TextDataWriter::WriteTextFile(folder.Path(), 5, {"Title one", "Body one", "Title two", "Body two"});
        TextDataWriter::WriteTextFile(folder.Path(), 7, {"Titel een", "Tekst een"});
        TextDataWriter::WriteTextFile(folder.Path(), 4, {"Song one", "Song two"}, "\n");
    }
    // Tests write their localization or keyboard records before calling this, so the container
    // finds them whenever it reads them.
    StringContainer Make(int language = 0) { return StringContainer(language, "data"); }
    void Localization(const TextDataWriter& w) { w.Write(folder.PathOf("data/localization.data")); }
    void Keyboards(const TextDataWriter& w) { w.Write(folder.PathOf("data/keyboards.data")); }

    TempFolder folder;
    CurrentFolder inFolder{folder.Path()};
};

TEST_F(Texts, InterfaceAndDialogTextsByNumber) {
    StringContainer texts = Make();
    EXPECT_EQ(texts.GetText(1), "Corner");
    EXPECT_EQ(texts.GetText(5), "English five");
    EXPECT_EQ(texts.GetText(6), "");
    EXPECT_EQ(texts.GetDialogText(1, false), "Title one");
    EXPECT_EQ(texts.GetDialogText(2, true), "Body two");
    EXPECT_EQ(texts.GetDialogText(3, false), "");
    EXPECT_EQ(texts.GetSongName(2), "Song two");
    EXPECT_EQ(texts.GetSongName(0), "");
}

// Numbers a server names: worked in 32 bits, 2 * n - 2 for the lowest ints
// wrapped round onto the first lines.
TEST_F(Texts, NumbersAtTheIntEndsNameNoText) {
    StringContainer texts = Make();
    // For INT_MIN + 1 the sum 2 * n - 2 is exactly -2^32, whose low 32 bits are 0, the index of
    // the first line.
    for (const int n : {INT_MIN, INT_MIN + 1, INT_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(texts.GetText(n), "");
        EXPECT_EQ(texts.GetDialogText(n, false), "");
        EXPECT_EQ(texts.GetDialogText(n, true), "");
        EXPECT_EQ(texts.GetSongName(n), "");
    }
}

TEST_F(Texts, TextZeroIsEmptyEvenWithAMessage) {
    // The record exists under the right key, so an empty result shows that number 0 is refused
    // before messages are consulted.
    Localization(TextDataWriter().Record({"text", "0", "ui.0", "Zero"}));
    EXPECT_EQ(Make().GetText(0), "");
    EXPECT_EQ(Make().GetDialogText(0, true), "");
}

TEST_F(Texts, FallbackChainOfAnotherLanguage) {
    Localization(TextDataWriter()
                     .Record({"text", "0", "ui.2", "Hello"})
                     .Record({"text", "0", "ui.5", "Hello five"})
                     .Record({"text", "1", "ui.3", "Drie"}));
    // Number 4 reaches English because its line in the Dutch file is empty, and an empty line
    // counts as no text. Dialog 2 gets there because the Dutch file has only one pair of lines.
    StringContainer texts = Make(1);
    EXPECT_EQ(texts.GetText(3), "Drie");   // the language's own message first
    EXPECT_EQ(texts.GetText(5), "Vijf");   // then its own file
    EXPECT_EQ(texts.GetText(2), "Hello");  // then English messages
    EXPECT_EQ(texts.GetText(4), "Four");   // then the English file
    EXPECT_EQ(texts.GetDialogText(1, true), "Tekst een");
    EXPECT_EQ(texts.GetDialogText(2, false), "Title two");
}

TEST_F(Texts, EnglishMessageBeatsEnglishFile) {
    Localization(
        TextDataWriter().Record({"text", "0", "ui.5", "Hello"}).Record({"text", "0", "dialog.1.body", "Body"}));
    // Title and body are looked up separately: only the body has a message, so the title still
    // comes from the file.
    StringContainer texts = Make();
    EXPECT_EQ(texts.GetText(5), "Hello");
    EXPECT_EQ(texts.GetDialogText(1, true), "Body");
    EXPECT_EQ(texts.GetDialogText(1, false), "Title one");
}

TEST_F(Texts, LanguageRecordCanPointEnglishAtDutchFiles) {
    // After the number and name come the dialog file and then the interface file. The record
    // replaces the built-in entry for language 0.
    Localization(TextDataWriter().Record({"language", "0", "English", "7", "8"}));
    EXPECT_EQ(Make().GetText(1), "Hoek");
    EXPECT_EQ(Make().GetDialogText(1, false), "Titel een");
}

TEST_F(Texts, LanguagesAndNextLanguage) {
    // Only record 7 is usable. The others have too few fields, an empty name, file number 0 or a
    // field too many.
    Localization(TextDataWriter()
                     .Record({"language", "7", "Deutsch", "20", "21"})
                     .Record({"language", "8", "Broken", "20"})
                     .Record({"language", "9", "", "20", "21"})
                     .Record({"language", "10", "Zero", "0", "21"})
                     .Record({"language", "11", "Extra", "20", "21", "x"}));
    StringContainer texts = Make(3);
    EXPECT_EQ(texts.LanguageName(), "Portugu\xEAs");
    // The next language is the next number that exists, so 3 is followed by 7. After the last one
    // it starts again at 0, which also shows that 8 to 11 were not added.
    EXPECT_EQ(texts.NextLanguage(), 7);
    EXPECT_EQ(texts.SetLanguage(7), 7);
    EXPECT_EQ(texts.LanguageName(), "Deutsch");
    EXPECT_EQ(texts.NextLanguage(), 0);
    // An unknown language falls back to 0, both here and in the constructor.
    EXPECT_EQ(texts.SetLanguage(8), 0);
    EXPECT_EQ(texts.SetLanguage(11), 0);
    EXPECT_EQ(Make(42).current, 0);
}

TEST_F(Texts, MalformedRecordsAreSkipped) {
    // Each of the first six records breaks one rule: empty key, negative number, trailing letter,
    // number too large, missing text, unknown kind. The last two are valid and share a key, so the
    // later one wins and one message remains.
    Localization(TextDataWriter()
                     .Record({"text", "2", "", "Empty key"})
                     .Record({"text", "-1", "k", "Negative"})
                     .Record({"text", "1x", "k", "Not a number"})
                     .Record({"text", "99999999999", "k", "Too large"})
                     .Record({"text", "0", "k"})
                     .Record({"other", "0", "k", "Unknown kind"})
                     .Record({"text", "0", "k", "first"})
                     .Record({"text", "0", "k", "second"}));
    StringContainer texts = Make();
    EXPECT_EQ(texts.MessageFor(0, "k"), "second");
    EXPECT_EQ(texts.MessageFor(2, ""), "");
    EXPECT_EQ(texts.messages.size(), 1u);
}

TEST_F(Texts, MessagesFallBackToEnglishThenTheCallersText) {
    Localization(TextDataWriter().Record({"text", "0", "a", "English a"}).Record({"text", "2", "b", "Svensk b"}));
    StringContainer texts = Make(2);
    // "b" exists only in language 2 and "a" only in English, so each call stops at a different
    // step of the search.
    EXPECT_EQ(texts.Message("b", "fallback"), "Svensk b");
    EXPECT_EQ(texts.Message("a", "fallback"), "English a");
    EXPECT_EQ(texts.Message("c", "fallback"), "fallback");
}

TEST_F(Texts, CreditsOfOurEditionOnly) {
    Localization(TextDataWriter()
                     .Record({"credit", "0", "og", "h1", "Team"})
                     .Record({"credit", "0", "new", "h1", "Other edition"})
                     .Record({"credit", "0", "both", "theme", "-"})
                     .Record({"credit", "1", "og", "h1", "Ploeg"}));
    // Records marked og or both are kept and new is left out, which leaves two for English.
    StringContainer english = Make(0);
    ASSERT_EQ(english.Credits().size(), 2u);
    EXPECT_EQ(english.Credits()[0].text, "Team");
    EXPECT_EQ(english.Credits()[1].style, "theme");
    EXPECT_EQ(Make(1).Credits()[0].text, "Ploeg");
    // Language 2 has no credits of its own and gets the English list, while language 1 shows only
    // its own.
    EXPECT_EQ(Make(2).Credits().size(), 2u);
}

TEST_F(Texts, LineFormsParseAlike) {
    // The byte order mark stands at the start of the file, where it would otherwise become part of
    // the first field. A carriage return at the line's end is dropped, and fields after the
    // message text are ignored.
    Localization(TextDataWriter()
                     .Raw("\xEF\xBB\xBFtext\t0\tbom\tWith mark")
                     .Raw("text\t0\tcrlf\tWith return\r")
                     .Raw("text\t0\ttabs\tfirst\t\textra\t"));
    StringContainer texts = Make();
    EXPECT_EQ(texts.MessageFor(0, "bom"), "With mark");
    EXPECT_EQ(texts.MessageFor(0, "crlf"), "With return");
    EXPECT_EQ(texts.MessageFor(0, "tabs"), "first");
}

TEST(TextFields, SplitAtTabs) {
    using F = std::vector<std::string>;
    // An empty field between two tabs is kept, because later fields are found by position. A
    // trailing tab adds no field.
    EXPECT_EQ(StringContainer::Fields("a\t\tb"), (F{"a", "", "b"}));
    EXPECT_EQ(StringContainer::Fields("a\tb\t"), (F{"a", "b"}));
    // The literal is split because a hex escape takes in all hex digits that follow, and "a" is
    // one.
    EXPECT_EQ(StringContainer::Fields("\xEF\xBB\xBF"
                                      "a\r"),
              (F{"a"}));
    EXPECT_EQ(StringContainer::Fields(""), F{});
}

TEST_F(Texts, KeyboardRecords) {
    // Key codes 0 and 256 are refused, as is a record without a plain character. Missing shift or
    // AltGr fields stay empty, and a later compose record for the same pair replaces the earlier
    // one.
    Keyboards(TextDataWriter()
                  .Record({"4", "A", "30", "a", "A", "\xC3\xA1", "\xC3\x81"})
                  .Record({"4", "Q", "16", "q"})
                  .Record({"4", "x", "0", "zero"})
                  .Record({"4", "x", "256", "too large"})
                  .Record({"4", "x", "40"})
                  .Record({"compose", "dead:~", "n", "\xC3\xB1"})
                  .Record({"compose", "dead:~", "a", "first"})
                  .Record({"compose", "dead:~", "a", "\xC3\xA3"}));
    StringContainer texts = Make();
    ASSERT_EQ(texts.keyboardKeys.size(), 2u);
    EXPECT_EQ(texts.keyboardKeys[0].code, 30);
    EXPECT_EQ(texts.keyboardKeys[0].altGr, "\xE1");
    EXPECT_EQ(texts.keyboardKeys[0].shiftAltGr, "\xC1");
    EXPECT_EQ(texts.keyboardKeys[1].plain, "q");
    EXPECT_EQ(texts.keyboardKeys[1].shift, "");
    EXPECT_EQ(texts.keyboardKeys[1].shiftAltGr, "");
    EXPECT_EQ(texts.Compose("dead:~", "n"), "\xF1");
    EXPECT_EQ(texts.Compose("dead:~", "a"), "\xE3");
    // A pair without a record comes back as both parts joined, so no typed character is lost.
    EXPECT_EQ(texts.Compose("dead:^", "x"), "dead:^x");
}

TEST_F(Texts, MissingFilesGiveEmptyTextsAndAreTriedOnce) {
    StringContainer texts = Make();
    EXPECT_EQ(texts.GetDialogText(1, false), "Title one");
    EXPECT_TRUE(texts.ReadEdf(99).empty());
    // The file now exists, but the failed first attempt is remembered, so this container still
    // gives no lines.
    TextDataWriter::WriteTextFile(folder.Path(), 99, {"late"});
    EXPECT_TRUE(texts.ReadEdf(99).empty());
    EXPECT_TRUE(texts.keyboardKeys.empty());
    EXPECT_TRUE(texts.Credits().empty());
}

TEST_F(Texts, ReaderCutsLinesAtNul) {
    // The length 5 is given because a literal with a NUL would otherwise end at "ab".
    TextDataWriter::WriteTextFile(folder.Path(), 20, {"first", std::string("ab\0cd", 5)});
    // The cut happens in scrambled form, so the line keeps fewer bytes.
    std::vector<std::string> lines = Make().ReadEdf(20);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_LT(lines[1].size(), 5u);
}

struct LegacyCase {
    const char* name;
    std::string utf8;
    std::string legacy;
};

// The target is Windows-1252, where the euro sign is 0x80. Characters outside it become one
// question mark, whatever their length in UTF-8. Bytes that can't start a sequence pass through if
// they are 0xA0 or above, since they may already be single-byte text, while 0x81 becomes a
// question mark. After a broken sequence, reading goes on at the first byte that doesn't belong to
// it, so the A is kept.
const LegacyCase kLegacyCases[] = {
    {"Ascii", "plain", "plain"},
    {"TwoByteLatin", "\xC3\xA9", "\xE9"},
    {"EuroSign", "\xE2\x82\xAC", "\x80"},
    {"OutsideCodePage", "\xC4\x80", "?"},
    {"FourByteEmoji", "\xF0\x9F\x98\x80", "?"},
    {"StrayHighBytePassesThrough", "\xA0\xC1\xF5", "\xA0\xC1\xF5"},
    {"StrayControlRangeBecomesQuestion", "\x81", "?"},
    {"TruncatedSequenceResumes",
     "\xC3"
     "A",
     "?A"},
    {"MissingContinuationAtEnd", "a\xE2\x82", "a?"},
    {"Unassigned1252PositionNotProduced", "\xC2\x81", "?"},
};

class LegacyTexts : public testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyTexts, ConvertsUtf8) { EXPECT_EQ(StringContainer::LegacyText(GetParam().utf8), GetParam().legacy); }

// The row's name becomes part of the test name, for which GoogleTest accepts only letters, digits
// and underscores, without duplicates.
INSTANTIATE_TEST_SUITE_P(Texts, LegacyTexts, testing::ValuesIn(kLegacyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
