// Clipboard text comes from other programs as UTF-8 of any shape: every
// input converts to no more bytes than it had, and Windows-1252 text sent
// through UTF-8 comes back as it was (but for the five bytes the code page
// leaves undefined, which have no character to come back as).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/forms/Windows1252FromUtf8.h"

namespace {

// The characters of the bytes 0x80 to 0x9F, written out here on their own so
// that the check does not lean on the table it checks; 0 where undefined.
constexpr char32_t kHighBytes[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void PutUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string converted = morvane::legacy::Windows1252FromUtf8(bytes);
    if (converted.size() > size) std::abort();
    bool ascii = true;
    for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii && converted != bytes) std::abort();

    std::string utf8, expected;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char32_t ch = b >= 0x80 && b < 0xA0 ? kHighBytes[b - 0x80] : b;
        // An undefined byte stands for the control character of its value, which the code page lacks.
        PutUtf8(utf8, ch == 0 && b != 0 ? b : ch);
        expected.push_back(ch == 0 && b != 0 ? '?' : c);
    }
    if (morvane::legacy::Windows1252FromUtf8(utf8) != expected) std::abort();
    return 0;
}
