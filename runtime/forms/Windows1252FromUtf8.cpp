/*
 * Converts text one code point at a time: Decode reads a sequence and ByteOf finds its byte.
 * Malformed bytes and characters without a Windows-1252 byte become question marks.
 */
#include "runtime/forms/Windows1252FromUtf8.h"

#include <cstdint>

namespace morvane::legacy {

namespace {

// The code points of the bytes 0x80 to 0x9F; 0 where the byte is undefined.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ByteOf(char32_t c) {
    // These ranges have the same values in both sets: U+00E9 is byte 0xE9.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

bool Continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Decodes one well-formed sequence at text[i]; answers its length, or 0.
size_t Decode(std::string_view text, size_t i, char32_t& c) {
    const auto at = [&](size_t k) { return static_cast<uint8_t>(text[i + k]); };
    const uint8_t b = at(0);
    // Tested before any later byte is read, so a sequence cut off at the end is not read past.
    const size_t left = text.size() - i;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    // Leads 0xC0 and 0xC1 could only encode ASCII overlong. The bytes C3 A9 give 3 << 6 | 0x29 =
    // 0xE9.
    if (b >= 0xC2 && b <= 0xDF && left >= 2 && Continuation(at(1))) {
        c = (char32_t{b} & 0x1F) << 6 | (at(1) & 0x3F);
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF && left >= 3 && Continuation(at(1)) && Continuation(at(2))) {
        if ((b == 0xE0 && at(1) < 0xA0) || (b == 0xED && at(1) >= 0xA0)) return 0;  // overlong, surrogate
        c = (char32_t{b} & 0x0F) << 12 | char32_t{at(1) & 0x3Fu} << 6 | (at(2) & 0x3F);
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4 && left >= 4 && Continuation(at(1)) && Continuation(at(2)) && Continuation(at(3))) {
        // Rejects overlong forms and values above U+10FFFF.
        if ((b == 0xF0 && at(1) < 0x90) || (b == 0xF4 && at(1) >= 0x90)) return 0;
        c = (char32_t{b} & 0x07) << 18 | char32_t{at(1) & 0x3Fu} << 12 | char32_t{at(2) & 0x3Fu} << 6 | (at(3) & 0x3F);
        return 4;
    }
    return 0;
}

}  // namespace

std::string Windows1252FromUtf8(std::string_view utf8) {
    std::string out;
    // Each step consumes at least one byte and writes exactly one, so this capacity suffices.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const size_t n = Decode(utf8, i, c);
        if (n == 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(ByteOf(c));
        i += n;
    }
    return out;
}

}  // namespace morvane::legacy
