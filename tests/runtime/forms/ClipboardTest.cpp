/*
 * Checks the conversion from UTF-8 to Windows-1252, and the clipboard object that hands out text
 * in that form. The first test runs a table of inputs through the conversion alone. The second
 * puts text into a fake host and asks the clipboard for it several times, following which global
 * memory block is alive after each call.
 */
#include "runtime/forms/TClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/forms/Windows1252FromUtf8.h"
#include "runtime/win32/TextBlocks.h"
#include "tests/support/FakeHost.h"

namespace {

using morvane::legacy::Windows1252FromUtf8;

TEST(Clipboard, Utf8BecomesWindows1252) {
    struct Row {
        const char* name;
        std::string utf8;
        std::string expected;
    };
    // A well-formed character that has no Windows-1252 byte costs one question mark whatever its
    // length, but malformed input costs one per rejected byte: C0 AF gives two, ED A0 80 three.
    // The stray byte is a separate literal because \x80b would read as a single escape.
    const Row rows[] = {
        {"ascii", "abc 123", "abc 123"},
        {"latin-1 letter", "\xC3\xA9", "\xE9"},
        {"euro sign", "\xE2\x82\xAC", "\x80"},
        {"curly quotes and dash", "\xE2\x80\x9Cx\xE2\x80\x9D\xE2\x80\x94", "\x93x\x94\x97"},
        {"a letter it lacks", "\xC4\x80", "?"},
        {"outside the basic plane", "\xF0\x9F\x98\x80", "?"},
        {"C1 control has no byte", "\xC2\x81", "?"},
        {"truncated sequence", "a\xC3", "a?"},
        {"stray continuation",
         "\x80"
         "b",
         "?b"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate half", "\xED\xA0\x80", "???"},
    };
    for (const Row& row : rows) EXPECT_EQ(Windows1252FromUtf8(row.utf8), row.expected) << row.name;
}

TEST(Clipboard, EachTextGetsANewBlockAndFreesTheLast) {
    morvane::test::FakeHost host;
    auto* clipboard = Clipbrd::Clipboard();
    EXPECT_EQ(clipboard->GetAsHandle(2), nullptr) << "text only";
    host.SetClipboard("caf\xC3\xA9");
    HGLOBAL first = clipboard->GetAsHandle(Clipbrd::kFormatText);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(first)), "caf\xE9");
    HGLOBAL second = clipboard->GetAsHandle(Clipbrd::kFormatText);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(GlobalLock(first), nullptr) << "the first block was freed";
    // Empty text gives null without freeing the block from the request before.
    host.SetClipboard("");
    EXPECT_EQ(clipboard->GetAsHandle(Clipbrd::kFormatText), nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(second)), "caf\xE9") << "kept";
}

}  // namespace
