/*
 * Turns numbers into text and back, maps case and compares strings, working byte by byte on
 * single-byte text. Two case tables and a table of sort weights, all built at compile time, drive
 * the mapping and the collation; the weights build on the lower-case table, so changing a row
 * there can also move the sort order. Comparison runs in stages over the same two strings, each
 * deciding only what the one before left equal. Integer parsing goes through one routine that
 * reports failure as a position, which its callers turn into an exception or a default.
 */
#include "runtime/system/Sysutils.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runtime/system/Exception.h"

namespace Sysutils {

namespace {

// Starts from the identity, so bytes without a case pair map to themselves. 0xDF, the sharp s, has
// no capital in this code page and stays unchanged in both tables.
constexpr std::array<unsigned char, 256> MakeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<unsigned char>(c + 0x20);
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) table[c] = static_cast<unsigned char>(c + 0x20);  // not the multiplication sign
    }
    table[0x8A] = 0x9A;  // S caron
    table[0x8C] = 0x9C;  // OE
    table[0x8E] = 0x9E;  // Z caron
    table[0x9F] = 0xFF;  // Y diaeresis
    return table;
}

constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 0x20);
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7) table[c] = static_cast<unsigned char>(c - 0x20);  // not the division sign
    }
    // These four pairs lie outside the regular 0x20 offset and must mirror the lower-case table.
    // 0xFF is why the loop above stops at 0xFE: its capital is 0x9F, not 0xDF.
    table[0x9A] = 0x8A;
    table[0x9C] = 0x8C;
    table[0x9E] = 0x8E;
    table[0xFF] = 0x9F;
    return table;
}

constexpr auto kLower = MakeLowerTable();
constexpr auto kUpper = MakeUpperTable();

// Primary collation weight of a byte after lower-casing: accented letters
// weigh as their base letter, so symbols < digits < letters.
constexpr std::array<std::uint16_t, 256> MakeWeightTable() {
    // Digits land at 0x130 to 0x139 and letters at 0x261 to 0x27A, above every plain byte value. A
    // byte given no row, such as 0xE6, keeps its own value and so sorts among the symbols.
    std::array<std::uint16_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<std::uint16_t>(c);
    for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::uint16_t>(0x100 + c);
    for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint16_t>(0x200 + c);
    auto letter = [](char base) { return static_cast<std::uint16_t>(0x200 + base); };
    for (int c = 0xE0; c <= 0xE5; ++c) table[c] = letter('a');
    table[0xE7] = letter('c');
    for (int c = 0xE8; c <= 0xEB; ++c) table[c] = letter('e');
    for (int c = 0xEC; c <= 0xEF; ++c) table[c] = letter('i');
    table[0xF1] = letter('n');
    for (int c = 0xF2; c <= 0xF6; ++c) table[c] = letter('o');
    table[0xF8] = letter('o');
    for (int c = 0xF9; c <= 0xFC; ++c) table[c] = letter('u');
    table[0xFD] = letter('y');
    table[0xFF] = letter('y');
    table[0x9A] = letter('s');
    table[0x9E] = letter('z');
    // Capitals lower-case first, so their rows take the weights of the small letters.
    for (int c = 0; c < 256; ++c) table[c] = table[kLower[c]];
    return table;
}

constexpr auto kWeight = MakeWeightTable();

bool IsSkipped(unsigned char c) { return c == '-' || c == '\''; }

// One walk over both strings skipping hyphens and apostrophes, comparing the
// keys the projection gives.
template <typename Key>
int CollationPass(std::string_view a, std::string_view b, Key key) {
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        while (i < a.size() && IsSkipped(static_cast<unsigned char>(a[i]))) ++i;
        while (j < b.size() && IsSkipped(static_cast<unsigned char>(b[j]))) ++j;
        // The ends are tested after skipping, so trailing marks do not make a string longer here:
        // "ab-" and "ab" give 0. When only one string has run out, it sorts first.
        const bool endA = i == a.size();
        const bool endB = j == b.size();
        if (endA || endB) return endA && endB ? 0 : (endA ? -1 : 1);
        const int ka = key(static_cast<unsigned char>(a[i++]));
        const int kb = key(static_cast<unsigned char>(b[j++]));
        if (ka != kb) return ka < kb ? -1 : 1;
    }
}

std::size_t CountSkipped(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += IsSkipped(static_cast<unsigned char>(c)) ? 1 : 0;
    return n;
}

// Leaves value untouched when it returns false.
bool IsHexDigit(char c, unsigned& value) {
    if (c >= '0' && c <= '9')
        value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        value = static_cast<unsigned>(c - 'A' + 10);
    else
        return false;
    return true;
}

AnsiString MapBytes(const AnsiString& s, const std::array<unsigned char, 256>& table) {
    std::string out(s.view());
    for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return AnsiString(std::move(out));
}

// The cast matters where char is signed: bytes from 0x80 up would be negative and count as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

AnsiString IntToStr(int value) { return AnsiString(value); }
AnsiString IntToStr(long value) { return AnsiString(value); }
AnsiString IntToStr(unsigned int value) { return AnsiString(static_cast<std::int32_t>(value)); }
AnsiString IntToStr(unsigned long value) {
    // Drops the upper half first where long has 64 bits: 4294967297 prints as 1.
    return AnsiString(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}
AnsiString IntToStr(long long value) { return AnsiString(value); }

AnsiString IntToHex(int value, int digits) {
    constexpr int kMax = 31;
    char buffer[kMax + 1];
    // The cap keeps the padded digits and the closing NUL inside the buffer; a negative width
    // counts as 0. IntToHex(255, 4) gives "00FF".
    const int precision = digits <= 0 ? 0 : (digits > kMax ? kMax : digits);
    std::snprintf(buffer, sizeof buffer, "%.*X", precision, static_cast<unsigned>(value));
    return AnsiString(buffer);
}

AnsiString IntToHex(unsigned int value, int digits) { return IntToHex(static_cast<int>(value), digits); }

AnsiString IntToHex(long long value, int digits) {
    constexpr int kMax = 47;
    char buffer[kMax + 1];
    const int precision = digits <= 0 ? 0 : (digits > kMax ? kMax : digits);
    std::snprintf(buffer, sizeof buffer, "%.*llX", precision, static_cast<unsigned long long>(value));
    return AnsiString(buffer);
}

AnsiString IntToHex(long value, int digits) { return IntToHex(static_cast<long long>(value), digits); }
AnsiString IntToHex(unsigned long value, int digits) { return IntToHex(static_cast<long long>(value), digits); }
AnsiString IntToHex(unsigned long long value, int digits) { return IntToHex(static_cast<long long>(value), digits); }

// Skips leading spaces, then reads either hexadecimal after a prefix or signed decimal up to the
// end. Trailing spaces are not accepted, so "12 " gives code 3, and a sign cannot precede a
// hexadecimal prefix: "-$10" gives code 2.
int ValLong(const AnsiString& s, int& code) {
    const char* text = s.c_str();
    const std::size_t length = std::strlen(text);  // reading stops at the first NUL
    auto fail = [&code](std::size_t index) {
        code = static_cast<int>(index) + 1;
        return 0;
    };
    if (length == 0) return fail(0);
    std::size_t i = 0;
    while (i < length && text[i] == ' ') ++i;
    if (i == length) return fail(i);

    const bool hexPrefix = text[i] == '$' || text[i] == 'x' || text[i] == 'X';
    const bool hexPair = text[i] == '0' && i + 1 < length && (text[i + 1] == 'x' || text[i + 1] == 'X');
    if (hexPrefix || hexPair) {
        i += hexPair ? 2 : 1;
        if (i == length) return fail(i);
        std::uint32_t value = 0;
        for (; i < length; ++i) {
            unsigned digit = 0;
            // Checked before the shift, so no bits are lost from the 32-bit value. "$FFFFFFFF"
            // passes and returns -1, while "$100000000" stops at its ninth digit with code 10;
            // leading zeros cost nothing.
            if (!IsHexDigit(text[i], digit) || value >= 0x10000000u) return fail(i);
            value = value * 16 + digit;
        }
        code = 0;
        return static_cast<std::int32_t>(value);
    }

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
        if (i == length) return fail(i);
    }
    std::int64_t value = 0;
    for (; i < length; ++i) {
        const char c = text[i];
        // Another digit is taken only while value is at most 214748364, so it never exceeds
        // 2147483649 and the exact limit can be tested after the loop.
        if (c < '0' || c > '9' || value >= 214748365) return fail(i);
        value = value * 10 + (c - '0');
    }
    // The negative range reaches one further: "-2147483648" is valid, but "2147483648" fails at
    // its last digit with code 10.
    if (negative ? value > 2147483648LL : value > 2147483647LL) return fail(length - 1);
    code = 0;
    return static_cast<int>(negative ? -value : value);
}

int StrToInt(const AnsiString& s) {
    int code = 0;
    const int value = ValLong(s, code);
    if (code != 0) throw EConvertError("'" + s + "' is not a valid integer value");
    return value;
}

int StrToIntDef(const AnsiString& s, int def) {
    int code = 0;
    const int value = ValLong(s, code);
    // Tests the code and not the value, so a genuine "0" returns 0 and not def.
    return code != 0 ? def : value;
}

AnsiString LowerCase(const AnsiString& s) {
    std::string out(s.view());
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    }
    return AnsiString(std::move(out));
}

AnsiString UpperCase(const AnsiString& s) {
    std::string out(s.view());
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    }
    return AnsiString(std::move(out));
}

unsigned char AnsiLowerByte(unsigned char c) { return kLower[c]; }
unsigned char AnsiUpperByte(unsigned char c) { return kUpper[c]; }

AnsiString AnsiLowerCase(const AnsiString& s) { return MapBytes(s, kLower); }
AnsiString AnsiUpperCase(const AnsiString& s) { return MapBytes(s, kUpper); }

// Base letters decide first, then accents, then the number of hyphens and apostrophes, fewer
// first. An accent therefore counts only when all base letters agree, and "coop" sorts just before
// "co-op". A result of 0 does not mean identical text: case is ignored, and so is where the
// skipped marks stand.
int AnsiCompareText(const AnsiString& a, const AnsiString& b) {
    const std::string_view x = a.view();
    const std::string_view y = b.view();
    if (int r = CollationPass(x, y, [](unsigned char c) { return static_cast<int>(kWeight[c]); })) return r;
    if (int r = CollationPass(x, y, [](unsigned char c) { return static_cast<int>(kLower[c]); })) return r;
    const std::size_t hx = CountSkipped(x);
    const std::size_t hy = CountSkipped(y);
    return hx == hy ? 0 : (hx < hy ? -1 : 1);
}

// Breaks the ties of AnsiCompareText by raw byte value, so 0 means identical bytes. "A" (0x41)
// comes before "a" (0x61), yet both still sort before "b".
int AnsiCompareStr(const AnsiString& a, const AnsiString& b) {
    if (int r = AnsiCompareText(a, b)) return r;
    const std::string_view x = a.view();
    const std::string_view y = b.view();
    const std::size_t n = x.size() < y.size() ? x.size() : y.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto cx = static_cast<unsigned char>(x[i]);
        const auto cy = static_cast<unsigned char>(y[i]);
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

int AnsiPos(const AnsiString& sub, const AnsiString& s) { return s.Pos(sub); }

AnsiString Trim(const AnsiString& s) { return TrimRight(TrimLeft(s)); }

AnsiString TrimLeft(const AnsiString& s) {
    const std::string_view v = s.view();
    // For an all-blank string i ends at v.size(), where substr is still valid and gives an empty
    // view.
    std::size_t i = 0;
    while (i < v.size() && IsBlank(v[i])) ++i;
    return AnsiString(v.substr(i));
}

AnsiString TrimRight(const AnsiString& s) {
    std::string_view v = s.view();
    while (!v.empty() && IsBlank(v.back())) v.remove_suffix(1);
    return AnsiString(v);
}

// Positions are 1-based, with 0 for no match: "/" in "a/b/c" gives 4. An empty delimiter set
// matches nothing.
int LastDelimiter(const AnsiString& delimiters, const AnsiString& s) {
    const std::size_t at = s.view().find_last_of(delimiters.view());
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

bool IsDelimiter(const AnsiString& delimiters, const AnsiString& s, int index) {
    // Rejects positions outside the string before the 1-based index is turned into an offset.
    if (index < 1 || index > s.Length()) return false;
    return delimiters.view().find(s.view()[static_cast<std::size_t>(index - 1)]) != std::string_view::npos;
}

AnsiString FloatToStr(double value) {
    char buffer[64];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3. The decimal
    // point follows the C locale.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text(buffer);
    const std::size_t e = text.find('E');
    if (e == std::string::npos) return AnsiString(std::move(text));
    // The old framework writes the exponent bare: 1E20, 1.5E-7.
    std::string out = text.substr(0, e + 1);
    // Drops a plus sign and the leading zeros of the exponent but keeps its last digit, so "1E-07"
    // becomes "1E-7".
    std::size_t i = e + 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') out += '-';
        ++i;
    }
    while (i + 1 < text.size() && text[i] == '0') ++i;
    out += text.substr(i);
    return AnsiString(std::move(out));
}

}  // namespace Sysutils
