/*
 * Maps each input byte to its code point, through a table for 0x80 to 0x9F, and appends that code
 * point as one to three UTF-8 bytes.
 */
#include "runtime/host/Windows1252.h"

#include <cstdint>

namespace morvane::host {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 88-8F
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

std::string Utf8FromWindows1252(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A plain char may be signed, so without the cast a byte from 0x80 up could fail the range
        // test.
        const uint8_t b = static_cast<uint8_t>(c);
        const uint32_t cp = b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : b;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Byte 0x80 becomes 0x20AC and is written as E2 82 AC.
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace morvane::host
