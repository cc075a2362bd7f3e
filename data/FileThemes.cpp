/*
 * Loads a theme, made of an ini file and two graphics files, over the built-in text colours.
 * LoadTheme checks the file name and the three files, then ReadThemeFile passes the ini text line
 * by line through ReadLine, which fills the fields and counts the header lines. Colour lines are
 * accepted only after six header lines, so the header has to come first in the file. colourTable
 * ties each key to its colour member and serves both the constructor and the reader.
 */
#include "data/FileThemes.h"

#include "data/DataFile.h"
#include "runtime/system/Exception.h"
#include "runtime/system/Sysutils.h"

using System::AnsiString;

namespace {

// Red lands in the lowest byte: Rgb(220, 200, 180) is 0x00B4C8DC. Components are not masked, so
// each must be at most 255.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Expects a character that IsHexDigit accepted; the last line takes whatever is left to be a
// capital A to F.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Empty text fails, and so does a sign. The length is not limited, so StrToInt can still throw on
// a number that passes here.
bool AllDigits(const AnsiString& text) {
    if (text.IsEmpty()) return false;
    for (char c : text.view())
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// A new colour needs a member, a row here and a larger array size in the header. The key must
// match the text after "FONTCOLOR" exactly.
const FileThemes::ColourRow FileThemes::colourTable[27] = {
    {"EDITS", &FileThemes::EDITS, Rgb(0, 0, 0)},
    {"CHATEDIT", &FileThemes::CHATEDIT, Rgb(0, 0, 0)},
    {"POPUPEDITS", &FileThemes::POPUPEDITS, Rgb(220, 200, 180)},
    {"MENU", &FileThemes::MENU, Rgb(220, 220, 220)},
    {"MENUVERSION", &FileThemes::MENUVERSION, Rgb(190, 170, 150)},
    {"TOPBAR", &FileThemes::TOPBAR, Rgb(200, 200, 200)},
    {"BOTTOMBAR", &FileThemes::BOTTOMBAR, Rgb(0, 0, 0)},
    {"PANEL", &FileThemes::PANEL, Rgb(200, 200, 200)},
    {"PANELLIST", &FileThemes::PANELLIST, Rgb(0, 0, 0)},
    {"DIALOG", &FileThemes::DIALOG, Rgb(200, 200, 200)},
    {"DIALOGSOFT", &FileThemes::DIALOGSOFT, Rgb(180, 180, 180)},
    {"DIALOGCAPTION", &FileThemes::DIALOGCAPTION, Rgb(240, 240, 200)},
    {"DIALOGLINKOVER", &FileThemes::DIALOGLINKOVER, Rgb(220, 220, 220)},
    {"DIALOGLINK", &FileThemes::DIALOGLINK, Rgb(180, 180, 180)},
    {"POPUPCAPTION", &FileThemes::POPUPCAPTION, Rgb(240, 240, 200)},
    {"POPUP", &FileThemes::POPUP, Rgb(220, 220, 200)},
    {"LOCKERITEM", &FileThemes::LOCKERITEM, Rgb(130, 130, 100)},
    {"LOCKERITEMHIGHLIGHT", &FileThemes::LOCKERITEMHIGHLIGHT, Rgb(200, 190, 190)},
    {"CHATDEFAULT", &FileThemes::CHATDEFAULT, Rgb(0, 0, 0)},
    {"CHATPRIVATE", &FileThemes::CHATPRIVATE, Rgb(205, 200, 165)},
    {"CHATSYSTEM", &FileThemes::CHATSYSTEM, Rgb(227, 227, 187)},
    {"CHATWARNING", &FileThemes::CHATWARNING, Rgb(240, 90, 80)},
    {"CHATGLOBAL", &FileThemes::CHATGLOBAL, Rgb(196, 195, 187)},
    {"CHATADMIN", &FileThemes::CHATADMIN, Rgb(226, 215, 187)},
    {"CHATTAB", &FileThemes::CHATTAB, Rgb(0, 0, 0)},
    {"CHATTABACTIVE", &FileThemes::CHATTABACTIVE, Rgb(255, 255, 255)},
    {"CHATTABHIGHLIGHT", &FileThemes::CHATTABHIGHLIGHT, Rgb(220, 200, 170)},
};

FileThemes::FileThemes(const AnsiString& themesFolder, short major, short minor)
    : loaded(0),
      outdated(0),
      folder(themesFolder),
      targetMajor(0),
      targetMinor(0),
      requiredMajor(major),
      requiredMinor(minor),
      lastInteger(0),
      lastColour(0) {
    // Runs through the table, so a colour member without a row would be left unset.
    for (const ColourRow& row : colourTable) this->*row.member = row.builtIn;
    AnsiString zeros = "00";
    // The suffixes become "000.ini", "001.mgf" and "002.mgf"; the three files of one theme share
    // the base name in front of them.
    iniSuffix = zeros + "0.ini";
    gfx1Suffix = zeros + "1.mgf";
    gfx2Suffix = zeros + "2.mgf";
}

AnsiString FileThemes::StripExtension(const AnsiString& file) const {
    if (file == "." || file == "..") return AnsiString();
    // SubString counts from 1. "Ocean000.ini" has 12 characters and the suffix 7, so keep is 5,
    // characters 6 to 12 are compared and "Ocean" is returned. A name shorter than the suffix
    // makes keep negative and gives an empty result.
    int keep = file.Length() - iniSuffix.Length();
    if (keep < 0 || file.SubString(keep + 1, iniSuffix.Length()) != iniSuffix) return AnsiString();
    return file.SubString(1, keep);
}

bool FileThemes::FileMissing(const AnsiString& path) const { return !DataFile::Exists(path); }

bool FileThemes::LoadTheme(const AnsiString& file) {
    loaded = 0;
    lastError = AnsiString();
    gfxFile1 = AnsiString();
    gfxFile2 = AnsiString();
    name = AnsiString();
    description = AnsiString();
    author = AnsiString();

    // Asking for no theme is not an error: these names return false with lastError empty.
    if (file.Length() <= 3 || file.LowerCase() == "default") return false;
    AnsiString base = StripExtension(file);
    // StripExtension gives an empty string for a wrong suffix, so this one test catches both that
    // and a base name of fewer than four characters.
    if (base.Length() <= 3) {
        lastError = "Wrong ini filename (" + file + ")";
        return false;
    }
    if (FileMissing(folder + base + iniSuffix)) {
        lastError = "Missing theme " + iniSuffix;
        return false;
    }
    gfxFile1 = folder + base + gfx1Suffix;
    if (FileMissing(gfxFile1)) {
        lastError = "Missing theme " + gfx1Suffix;
        return false;
    }
    gfxFile2 = folder + base + gfx2Suffix;
    if (FileMissing(gfxFile2)) {
        lastError = "Missing theme " + gfx2Suffix;
        return false;
    }
    // The suffix has already been matched, so this is the same path as the ini file checked above.
    return ReadThemeFile(folder + file);
}

bool FileThemes::ReadThemeFile(const AnsiString& path) {
    name = AnsiString();
    for (AnsiString& c : coAuthor) c = AnsiString();
    std::optional<std::string> bytes = DataFile::Read(path);
    if (!bytes) return false;

    // Passed down by reference, so the count reached before an exception still decides the result
    // below.
    int headerKeys = 0;
    try {
        ReadLines(*bytes, headerKeys);
    } catch (const Sysutils::Exception&) {
        // A number too large for 32 bits ends the reading; the rest still runs.
    }

    name = name.Trim();
    description = description.Trim();
    author = author.Trim();
    // Lower-casing undoes the capitals CleanThemeText left in the name; the author keeps them. A
    // name of three characters or fewer is left as it is and fails the final test.
    if (name.Length() > 3) name = name.SubString(1, 24).LowerCase();
    bool authorOk = author.Length() >= 4;
    if (authorOk) author = author.SubString(1, 24);
    for (AnsiString& c : coAuthor)
        if (c.Length() >= 4) c = c.SubString(1, 24);
    if (!description.IsEmpty()) description = description.SubString(1, 64).LowerCase();

    // The minor number matters only when the majors are equal: with 3.2 required, 3.1 is outdated
    // and 4.0 is not. An outdated theme still loads; the flag only records it.
    outdated = targetMajor < requiredMajor || (targetMajor == requiredMajor && targetMinor < requiredMinor);
    // A version must have exactly four characters, such as "1.20"; "1.2" is replaced.
    if (version.Length() != 4) version = "0.01";

    // Six is the number of header keys ReadLine counts: name, description, author, version and the
    // two target numbers. Co-authors are optional and do not count.
    if (headerKeys >= 6 && name.Length() > 3 && authorOk) {
        loaded = 1;
        return true;
    }
    return false;
}

void FileThemes::ReadLines(const std::string& bytes, int& headerKeys) {
    SetupLine::ForEach(bytes, [this, &headerKeys](const SetupLine& line) { ReadLine(line, headerKeys); });
}

// Each accepted header line adds one to headerKeys, a repeated key included, and the later value
// replaces the earlier one. Unknown keys are ignored.
void FileThemes::ReadLine(const SetupLine& line, int& headerKeys) {
    lineKey = line.key;
    lineValue = line.value;
    lineValueUpper = line.valueUpper;

    if (lineKey == "THEMENAME") {
        name = CleanThemeText(lineValue);
        ++headerKeys;
    } else if (lineKey == "THEMEDESC") {
        description = CleanThemeText(lineValue);
        ++headerKeys;
    } else if (lineKey == "THEMEAUTHOR") {
        author = CleanThemeText(lineValue);
        ++headerKeys;
    } else if (lineKey == "THEMEVERSION") {
        version = CleanThemeText(lineValue);
        ++headerKeys;
    } else if (lineKey == "TARGETMAJORVERSION" || lineKey == "TARGETMINORVERSION") {
        // A value that is not all digits leaves the target number as it was and does not count
        // towards the six.
        if (!AllDigits(lineValue)) return;
        lastInteger = Sysutils::StrToInt(lineValue);
        (lineKey == "TARGETMAJORVERSION" ? targetMajor : targetMinor) = static_cast<short>(lastInteger);
        ++headerKeys;
    } else if (lineKey == "THEMECOAUTHOR") {
        AnsiString cleaned = CleanThemeText(lineValue);
        // A slot with fewer than four characters counts as free, so a shorter name must not be
        // stored: the next co-author would overwrite it. Once three slots are full, further names
        // are dropped.
        if (cleaned.Length() < 4) return;
        for (AnsiString& c : coAuthor) {
            if (c.Length() < 4) {
                c = cleaned;
                return;
            }
        }
    } else if (headerKeys >= 6 && lineKey.SubString(1, 9) == "FONTCOLOR") {
        // "FONTCOLOR" has nine letters, so the colour's own key starts at 10: "FONTCOLORMENU"
        // gives "MENU".
        AnsiString member = lineKey.SubString(10, lineKey.Length());
        for (const ColourRow& row : colourTable) {
            if (member != row.key) continue;
            // The value is parsed into a copy, and the member is written only on success, so a
            // malformed value keeps the colour in force.
            lastColour = this->*row.member;
            if (ParseColour(lineValue, lastColour)) this->*row.member = lastColour;
            return;
        }
    }
}

// A comma anywhere selects the decimal form; without one the text is read as hexadecimal.
bool FileThemes::ParseColour(const AnsiString& value, std::uint32_t& colour) {
    std::string_view text = value.view();
    if (text.find(',') != std::string_view::npos) {
        unsigned component[3] = {0, 0, 0};
        bool hasDigit[3] = {false, false, false};
        int commas = 0;
        for (char c : text) {
            if (c == ',') {
                ++commas;
            } else if (c >= '0' && c <= '9') {
                // component has three elements; stopping after the third comma keeps the index
                // within it.
                if (commas >= 3) break;
                // The remainder is taken at each digit, so long numbers cannot overflow and the
                // result stays within a byte: 300 goes 3, 30, 44. Characters other than digits and
                // commas are skipped.
                component[commas] = (component[commas] * 10 + static_cast<unsigned>(c - '0')) % 256;
                hasDigit[commas] = true;
            }
        }
        // Each component needs at least one digit, so "10,,20" is refused instead of reading the
        // gap as 0.
        if (!hasDigit[0] || !hasDigit[1] || !hasDigit[2]) return false;
        colour = Rgb(component[0], component[1], component[2]);
        return true;
    }
    std::string digits;
    // Only the first eight characters are searched, and those that are not hexadecimal are
    // skipped. "#FF8000" leaves six digits and gives 0x000080FF; "0xFF8000" leaves seven, because
    // its leading 0 counts, and is refused.
    for (char c : text.substr(0, 8))
        if (IsHexDigit(c)) digits.push_back(c);
    if (digits.size() != 6) return false;
    std::uint32_t r = static_cast<std::uint32_t>(HexValue(digits[0]) * 16 + HexValue(digits[1]));
    std::uint32_t g = static_cast<std::uint32_t>(HexValue(digits[2]) * 16 + HexValue(digits[3]));
    std::uint32_t b = static_cast<std::uint32_t>(HexValue(digits[4]) * 16 + HexValue(digits[5]));
    colour = Rgb(r, g, b);
    return true;
}

AnsiString FileThemes::CleanThemeText(const AnsiString& text) {
    std::string kept;
    for (char c : text.view()) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool plain = letter || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '/';
        if (plain) {
            kept.push_back(c);
        } else if (c == ' ' || c == '_') {
            // In a run of spaces and underscores the first one stays and the rest are dropped: "a
            // _b" gives "a b". One at the very start is kept too; ReadThemeFile trims the spaces
            // later.
            if (kept.empty() || (kept.back() != ' ' && kept.back() != '_')) kept.push_back(c);
        }
    }
    if (kept.empty()) return AnsiString();
    // The first letter is made a capital before the counting, so it uses one of the three allowed.
    if (kept[0] >= 'a' && kept[0] <= 'z') kept[0] = static_cast<char>(kept[0] - 32);
    int allowance = 3;
    bool previousCounted = false;
    for (char& c : kept) {
        bool capital = c >= 'A' && c <= 'Z';
        // The character after a counted capital is lowered without using the allowance. In "MY
        // COOL THEME" M, C and the second O are counted, Y, the first O and L are lowered, and
        // with the allowance at 0 all of "THEME" is lowered.
        if (previousCounted || allowance == 0) {
            if (capital) c = static_cast<char>(c + 32);
            previousCounted = false;
        } else if (capital) {
            --allowance;
            previousCounted = true;
        }
    }
    return AnsiString(kept);
}
