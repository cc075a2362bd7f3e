#pragma once
// The four built-in keyboard layouts: for each key of the punctuation and
// digit rows, its repeat slot and what it types in layouts 0 to 3 without
// and with Shift ('\0': nothing). Characters are Windows-1252. The letters
// follow their own rule (LegacyLayouts::kLetters).

namespace LegacyLayouts {

struct KeyRow {
    unsigned char code;
    unsigned char slot;
    char typed[4][2];  // [layout][shift]
};

inline constexpr int kLayoutCount = 4;

inline constexpr KeyRow kKeys[] = {
    {0x29, 1, {{'~', '~'}, {'~', '~'}, {'~', '~'}, {'~', '~'}}},
    {0x02, 2, {{'1', '!'}, {'1', '!'}, {'1', '!'}, {'&', '1'}}},
    {0x03, 3, {{'2', '@'}, {'2', '\''}, {'2', '@'}, {'\xE9', '2'}}},
    {0x04, 4, {{'3', '#'}, {'3', '#'}, {'3', '#'}, {'"', '3'}}},
    {0x05, 5, {{'4', '$'}, {'4', '$'}, {'4', '$'}, {'\'', '4'}}},
    {0x06, 6, {{'5', '%'}, {'5', '%'}, {'5', '%'}, {'(', '5'}}},
    {0x07, 7, {{'6', '^'}, {'6', '&'}, {'6', '&'}, {'\xA7', '6'}}},
    {0x08, 8, {{'7', '&'}, {'7', '_'}, {'7', '/'}, {'\xE8', '7'}}},
    {0x09, 9, {{'8', '*'}, {'8', '('}, {'8', '('}, {'!', '8'}}},
    {0x0A, 10, {{'9', '('}, {'9', ')'}, {'9', ')'}, {'\xE7', '9'}}},
    {0x0B, 11, {{'0', ')'}, {'0', '\''}, {'0', '='}, {'\xE0', '0'}}},
    {0x0C, 12, {{'-', '_'}, {'/', '?'}, {'+', '?'}, {')', ')'}}},
    {0x0D, 13, {{'=', '+'}, {'\'', '~'}, {'\'', '\''}, {'-', '-'}}},
    {0x1A, 14, {{'[', '['}, {'*', '^'}, {'\xE5', '\xC5'}, {'[', '^'}}},
    {0x1B, 15, {{']', ']'}, {'*', '|'}, {'\\', '^'}, {']', '*'}}},
    {0x27, 16, {{';', ':'}, {'+', '+'}, {'\xF6', '\xD6'}, {'-', 'M'}}},
    {0x28, 17, {{'\'', '"'}, {'\'', '"'}, {'\xE4', '\xC4'}, {'\'', '%'}}},
    {0x2B, 18, {{'\\', '|'}, {'<', '>'}, {'\'', '*'}, {'?', '\xA3'}}},
    {0x33, 19, {{',', '<'}, {',', ';'}, {',', ';'}, {';', '.'}}},
    {0x34, 20, {{'.', '>'}, {'.', ':'}, {'.', ':'}, {'/', ':'}}},
    {0x35, 59, {{'/', '?'}, {'.', '='}, {'-', '_'}, {'=', '+'}}},
};

struct LetterRow {
    unsigned char code;
    unsigned char slot;
    char letter;         // lower case; Shift types the upper case
    char layout3Letter;  // layout 3 exchanges A with Q and W with Z
};

inline constexpr LetterRow kLetters[] = {
    {0x1E, 21, 'a', 'q'}, {0x30, 22, 'b', 'b'}, {0x2E, 23, 'c', 'c'}, {0x20, 24, 'd', 'd'}, {0x12, 25, 'e', 'e'},
    {0x21, 26, 'f', 'f'}, {0x22, 27, 'g', 'g'}, {0x23, 28, 'h', 'h'}, {0x17, 29, 'i', 'i'}, {0x24, 30, 'j', 'j'},
    {0x25, 31, 'k', 'k'}, {0x26, 32, 'l', 'l'}, {0x32, 33, 'm', 'm'}, {0x31, 35, 'n', 'n'}, {0x18, 36, 'o', 'o'},
    {0x19, 37, 'p', 'p'}, {0x10, 38, 'q', 'a'}, {0x13, 39, 'r', 'r'}, {0x1F, 40, 's', 's'}, {0x14, 41, 't', 't'},
    {0x16, 42, 'u', 'u'}, {0x2F, 43, 'v', 'v'}, {0x11, 44, 'w', 'z'}, {0x2D, 45, 'x', 'x'}, {0x15, 46, 'y', 'y'},
    {0x2C, 47, 'z', 'w'},
};

}  // namespace LegacyLayouts
