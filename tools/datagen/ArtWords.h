#pragma once
// The words the interface's pictures carry: every button, menu entry and
// field label that the client cuts from a bitmap, by the cell it cuts, so
// that no caller shows a bare number. The drawings take their words from
// here and the folder's key lists them, so a test can tell a named cell
// from a filler.

#include <array>
#include <cstdint>
#include <span>

enum class WordLook : std::uint8_t {
    Button,  // a raised button with its word
    Lit,     // the same button lit, as hovered
    Label,   // a field's name on the picture's own ground
    Entry,   // a menu entry on the menu's ground
    LitEntry,
};

// (left, top)-(right, bottom) of bitmap `id` of graphics file `file`, right
// and bottom exclusive.
struct ArtWord {
    int file, id, left, top, right, bottom;
    const char* word;
    WordLook look;
};

namespace art_words {

constexpr WordLook B = WordLook::Button, L = WordLook::Lit, F = WordLook::Label, E = WordLook::Entry,
                  H = WordLook::LitEntry;

// clang-format off
inline constexpr ArtWord kWords[] = {
    // The main menu's buttons, 180 by 40 cells of which 179 by 39 are cut.
    {1, 113, 0, 0, 179, 39, "CREATE ACCOUNT", B},  {1, 113, 180, 0, 359, 39, "CREATE ACCOUNT", L},
    {1, 113, 0, 40, 179, 79, "PLAY GAME", B},      {1, 113, 180, 40, 359, 79, "PLAY GAME", L},
    {1, 113, 0, 80, 179, 119, "VIEW CREDITS", B},  {1, 113, 180, 80, 359, 119, "VIEW CREDITS", L},
    {1, 113, 0, 120, 179, 159, "EXIT GAME", B},    {1, 113, 180, 120, 359, 159, "EXIT GAME", L},
    // The wide buttons of the account screens and the character select.
    {1, 114, 0, 0, 119, 39, "CREATE", B},     {1, 114, 120, 0, 239, 39, "CREATE", L},
    {1, 114, 0, 40, 119, 79, "CANCEL", B},    {1, 114, 120, 40, 239, 79, "CANCEL", L},
    {1, 114, 0, 80, 119, 119, "BACK", B},     {1, 114, 120, 80, 239, 119, "BACK", L},
    {1, 114, 0, 120, 119, 159, "PASSWORD", B}, {1, 114, 120, 120, 239, 159, "PASSWORD", L},
    {1, 114, 0, 160, 119, 199, "OK", B},      {1, 114, 120, 160, 239, 199, "OK", L},
    // The small buttons, which are also every window's and box's buttons:
    // row 1 cancels or closes, row 4 accepts, 5 goes back, 6 adds (a post,
    // a friend), 7 turns a dialog's page, 8 and 9 switch the quest list.
    {1, 115, 0, 0, 90, 28, "LOGIN", B},       {1, 115, 91, 0, 181, 28, "LOGIN", L},
    {1, 115, 0, 29, 90, 57, "CANCEL", B},     {1, 115, 91, 29, 181, 57, "CANCEL", L},
    {1, 115, 0, 58, 90, 86, "PLAY", B},       {1, 115, 91, 58, 181, 86, "PLAY", L},
    {1, 115, 0, 87, 90, 115, "DELETE", B},    {1, 115, 91, 87, 181, 115, "DELETE", L},
    {1, 115, 0, 116, 90, 144, "OK", B},       {1, 115, 91, 116, 181, 144, "OK", L},
    {1, 115, 0, 145, 90, 173, "BACK", B},     {1, 115, 91, 145, 181, 173, "BACK", L},
    {1, 115, 0, 174, 90, 202, "ADD", B},      {1, 115, 91, 174, 181, 202, "ADD", L},
    {1, 115, 0, 203, 90, 231, "NEXT", B},     {1, 115, 91, 203, 181, 231, "NEXT", L},
    {1, 115, 0, 232, 90, 260, "HISTORY", B},  {1, 115, 91, 232, 181, 260, "HISTORY", L},
    {1, 115, 0, 261, 90, 289, "PROGRESS", B}, {1, 115, 91, 261, 181, 289, "PROGRESS", L},
    // The account forms' field labels and the e-mail's "@" button.
    {1, 112, 0, 0, 110, 13, "ACCOUNT NAME", F},  {1, 112, 0, 14, 61, 27, "PASSWORD", F},
    {1, 112, 0, 28, 124, 44, "PASSWORD AGAIN", F}, {1, 112, 0, 44, 124, 59, "REAL NAME", F},
    {1, 112, 0, 59, 124, 75, "LOCATION", F},     {1, 112, 0, 75, 70, 89, "E-MAIL", F},
    {1, 112, 3, 93, 23, 113, "@", B},
    {1, 104, 7, 1, 107, 13, "RECOVERY", F},      {1, 104, 7, 13, 80, 27, "CODE", F},
    // The menu's corner back button: only its upper right shows and takes
    // presses, so the word sits there.
    {1, 124, 5, 11, 36, 31, "BACK", B},          {1, 124, 5, 64, 36, 84, "BACK", L},
    // The login box: the names of its two fields (typed layout) or of the
    // account field (on-screen keys), left of where the boxes lie.
    {1, 102, 10, 24, 132, 44, "ACCOUNT", F},     {1, 102, 10, 55, 132, 75, "PASSWORD", F},
    {1, 200, 10, 69, 132, 89, "ACCOUNT", F},
    // The letter pad's panel: over the account name and the hidden password
    // the pad's screen writes right of the keys.
    {1, 201, 184, 62, 300, 76, "ACCOUNT", F},    {1, 201, 184, 106, 280, 120, "PASSWORD", F},
    // The character creation window: the name box, the skins, the hair
    // styles and the hair colours.
    {1, 120, 64, 38, 110, 58, "NAME", F},        {1, 120, 4, 89, 37, 107, "SKIN", F},
    {1, 120, 45, 112, 165, 126, "HAIR STYLE", F}, {1, 120, 4, 167, 55, 185, "COLOUR", F},
    // Its gender field, cut from the slot icons by the gender chosen.
    {1, 122, 0, 0, 32, 32, "WOMAN", B},          {1, 122, 32, 0, 64, 32, "MAN", B},

    // The HUD's exit button above the panel buttons on the right.
    {2, 139, 0, 0, 39, 22, "EXIT", B},           {2, 139, 0, 22, 39, 44, "EXIT", L},
    // The panel buttons: the plain column, the lit one.
    {2, 125, 0, 0, 35, 18, "MAP", B},       {2, 125, 36, 0, 71, 18, "MAP", L},
    {2, 125, 0, 19, 35, 37, "ITEMS", B},    {2, 125, 36, 19, 71, 37, "ITEMS", L},
    {2, 125, 0, 38, 35, 56, "SPELL", B},    {2, 125, 36, 38, 71, 56, "SPELL", L},
    {2, 125, 0, 57, 35, 75, "SKILL", B},    {2, 125, 36, 57, 71, 75, "SKILL", L},
    {2, 125, 0, 76, 35, 94, "CHAT", B},     {2, 125, 36, 76, 71, 94, "CHAT", L},
    {2, 125, 0, 95, 35, 113, "STATS", B},   {2, 125, 36, 95, 71, 113, "STATS", L},
    {2, 125, 0, 114, 35, 132, "GEAR", B},   {2, 125, 36, 114, 71, 132, "GEAR", L},
    {2, 125, 0, 133, 35, 151, "KEYS", B},   {2, 125, 36, 133, 71, 151, "KEYS", L},
    {2, 125, 0, 152, 35, 170, "WHO", B},    {2, 125, 36, 152, 71, 170, "WHO", L},
    {2, 125, 0, 171, 35, 189, "PARTY", B},  {2, 125, 36, 171, 71, 189, "PARTY", L},
    {2, 125, 0, 190, 35, 208, "OPTS", B},   {2, 125, 36, 190, 71, 208, "OPTS", L},
    // The control sheet (whose cut boxes also name the friend and ignore
    // lists' buttons): the settings' buttons and the spell and skill panels'
    // raise buttons.
    {2, 127, 0, 0, 19, 15, "SET", B},       {2, 127, 19, 0, 38, 15, "SET", L},
    {2, 127, 215, 386, 234, 401, "+", B},   {2, 127, 234, 386, 253, 401, "+", L},
    // The amount box's titles, by what the amount is for: destroying, a
    // kind no box asks for, a trade, buying, selling or the locker, the
    // bank's gold, training a stat.
    {2, 127, 39, 172, 281, 193, "DESTROY HOW MANY", F}, {2, 127, 39, 196, 281, 217, "HOW MANY", F},
    {2, 127, 39, 220, 281, 241, "TRADE HOW MANY", F},   {2, 127, 39, 244, 281, 265, "HOW MANY", F},
    {2, 127, 39, 268, 281, 289, "HOW MUCH GOLD", F},    {2, 127, 0, 411, 243, 433, "TRAIN BY", F},
    // The chat line's mode beside it, by the line's first character: none,
    // any other, "!", "@" or "~", a quote, "+", the locked line, "&", "$".
    {2, 131, 0, 0, 83, 21, "SAY", B},        {2, 131, 0, 21, 83, 42, "SAY", B},
    {2, 131, 0, 42, 83, 63, "WHISPER", B},   {2, 131, 0, 63, 83, 84, "GLOBAL", B},
    {2, 131, 0, 84, 83, 105, "PARTY", B},    {2, 131, 0, 105, 83, 126, "ADMIN", B},
    {2, 131, 0, 126, 83, 147, "WAIT", B},    {2, 131, 0, 147, 83, 168, "GUILD", B},
    {2, 131, 0, 168, 83, 189, "COMMAND", B},
    // The settings panel's help button.
    {2, 122, 0, 0, 31, 16, "HELP", B},      {2, 122, 0, 16, 31, 32, "HELP", L},
    // The player menu: its entries in the menu's picture, lit beside it.
    {2, 141, 205, 9, 265, 24, "PAPERDOLL", E},   {2, 141, 109, 9, 169, 24, "PAPERDOLL", H},
    {2, 141, 205, 24, 265, 39, "BOOK", E},       {2, 141, 109, 24, 169, 39, "BOOK", H},
    {2, 141, 205, 39, 265, 54, "JOIN PARTY", E}, {2, 141, 109, 39, 169, 54, "JOIN PARTY", H},
    {2, 141, 205, 54, 265, 69, "INVITE", E},     {2, 141, 109, 54, 169, 69, "INVITE", H},
    {2, 141, 205, 69, 265, 84, "TRADE", E},      {2, 141, 109, 69, 169, 84, "TRADE", H},
    {2, 141, 205, 84, 265, 99, "WHISPER", E},    {2, 141, 109, 84, 169, 99, "WHISPER", H},
    {2, 141, 205, 99, 265, 114, "FRIEND", E},    {2, 141, 109, 99, 169, 114, "FRIEND", H},
    {2, 141, 205, 114, 265, 129, "IGNORE", E},   {2, 141, 109, 114, 169, 129, "IGNORE", H},
    // The settings panel: each setting's name left of its value, rows 18
    // apart, in the panel's coordinates (it lies at 102, 330).
    {2, 147, 8, 24, 116, 40, "SOUND", F},        {2, 147, 248, 24, 356, 40, "SMOOTH WALK", F},
    {2, 147, 8, 42, 116, 58, "MUSIC", F},        {2, 147, 248, 42, 356, 58, "SHADOWS", F},
    {2, 147, 8, 60, 116, 76, "KEYBOARD", F},     {2, 147, 248, 60, 356, 76, "WORD FILTER", F},
    {2, 147, 8, 78, 116, 94, "LANGUAGE", F},     {2, 147, 248, 78, 356, 94, "CHAT LOG", F},
    {2, 147, 8, 96, 116, 112, "WHISPERS", F},    {2, 147, 248, 96, 356, 112, "REQUESTS", F},
    // The spell and skill panels: the selection's level and the points left.
    {2, 162, 3, 77, 31, 90, "LEVEL", F},         {2, 162, 3, 95, 31, 108, "POINTS", F},
    // The bank window: the gold kept, right of the label.
    {2, 153, 18, 19, 150, 35, "IN THE BANK", F},
};
// clang-format on

// The letter pad: thirty-six letter keys, A to Z and 0 to 9 a row of six
// after another, plain on the pad's upper panel where the screen lays them
// and lit in the key sheet, and the seven command keys, plain then lit.
inline constexpr const char* kPadLetters[36] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
};
struct PadCommand {
    int panelX, panelY, sheetLeft, sheetTop, sheetRight, sheetBottom;
    const char* word;
};
// clang-format off
inline constexpr PadCommand kPadCommands[] = {
    {198, 150, 154, 0, 177, 20, "UP"},    {198, 170, 154, 20, 177, 40, "DOWN"},
    {175, 170, 131, 20, 154, 40, "LEFT"}, {221, 170, 177, 20, 200, 40, "RIGHT"},
    {248, 150, 131, 41, 180, 61, "SPACE"}, {248, 170, 131, 61, 180, 81, "ADD"},
    {282, 99, 131, 81, 146, 96, "DEL"},
};
// clang-format on

constexpr std::array<ArtWord, 2 * 36 + 2 * 7 + 1> PadWords() {
    std::array<ArtWord, 2 * 36 + 2 * 7 + 1> out{};
    std::size_t n = 0;
    for (int k = 0; k < 36; ++k) {
        const int column = k % 6, row = k / 6;
        out[n++] = {1, 201, 28 + 22 * column, 66 + 20 * row, 49 + 22 * column, 85 + 20 * row, kPadLetters[k], B};
        out[n++] = {1, 202, 22 * column, 20 * row, 22 * column + 21, 20 * row + 19, kPadLetters[k], L};
    }
    for (const PadCommand& key : kPadCommands) {
        const int w = key.sheetRight - key.sheetLeft, h = key.sheetBottom - key.sheetTop;
        out[n++] = {1, 201, key.panelX, key.panelY, key.panelX + w, key.panelY + h, key.word, B};
        out[n++] = {1, 202, key.sheetLeft, key.sheetTop, key.sheetRight, key.sheetBottom, key.word, L};
    }
    // The message box's sign, which the pad's screens show beside a notice.
    out[n++] = {1, 202, 181, 41, 252, 99, "!", B};
    return out;
}
inline constexpr auto kPadWords = PadWords();

// Every table of words, for the drawings and the key.
inline constexpr std::span<const ArtWord> kTables[] = {kWords, kPadWords};

}  // namespace art_words
