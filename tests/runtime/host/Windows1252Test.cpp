/*
 * Checks the conversion of single-byte Windows-1252 text to UTF-8 byte by byte. Bytes without a
 * character, such as 0x81, must come out as the replacement character EF BF BD.
 */
#include "runtime/host/Windows1252.h"

#include <gtest/gtest.h>

namespace morvane::host {
namespace {

TEST(Windows1252, ToUtf8) {
    struct Row {
        const char* name;
        std::string in, want;
    };
    // The zero-byte row passes a length of 3, because a string built from the bare literal would
    // end at the zero.
    static const Row rows[] = {
        {"ASCII unchanged", "Tavrin 0.3", "Tavrin 0.3"},
        {"e acute, euro, undefined", "\xE9\x80\x81", "\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBD"},
        {"every undefined byte", "\x81\x8D\x8F\x90\x9D",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"typographic quotes and trade mark", "\x93\x94\x99", "\xE2\x80\x9C\xE2\x80\x9D\xE2\x84\xA2"},
        {"y diaeresis at 9F and at FF", "\x9F\xFF", "\xC5\xB8\xC3\xBF"},
        {"no-break space", "\xA0", "\xC2\xA0"},
        {"a zero byte stays", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Row& r : rows) EXPECT_EQ(Utf8FromWindows1252(r.in), r.want) << r.name;
}

}  // namespace
}  // namespace morvane::host
