/*
 * Loads language data and serves texts from it with fallbacks. The constructor fills the maps from
 * built-in entries and two tab-separated files, then picks the current language; numbered text
 * files are read and unscrambled when first asked for, and stay cached. Numbered texts go through
 * TextLine, which tries keyed messages and file lines of the current language before those of
 * language 0. An empty text counts as missing throughout that search, so a blank line falls
 * through to the next source.
 */
#include "data/StringContainer.h"

#include <climits>

#include "data/ByteScrambler.h"
#include "data/DataFile.h"
#include "data/FileController.h"
#include "runtime/ProjectValues.h"
#include "runtime/classes/TStringList.h"
#include "runtime/system/Exception.h"

using System::AnsiString;

namespace {

// Windows-1252 places these code points at 0x80..0x9F; 0 marks the five
// unassigned positions, which are never produced.
constexpr unsigned short kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// ASCII and 160 to 255 are the same in both sets; the rest is found by its table position, so
// 0x20AC at index 0 gives 0x80. Codes 128 to 159 match no entry and become "?".
char CodePage1252(unsigned code) {
    if (code < 128 || (code >= 160 && code <= 255)) return static_cast<char>(code);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

// Strict where ReadInteger of the registry store is lenient: one sign, then digits to the end,
// within int range. A blank, a plus sign or trailing text fails, and value is written only on
// success.
bool ParseNumber(const std::string& field, int& value) {
    if (field.empty()) return false;
    std::size_t i = field[0] == '-' ? 1 : 0;
    if (i == field.size()) return false;
    long long v = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        v = v * 10 + (field[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (field[0] == '-') v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = static_cast<int>(v);
    return true;
}

// Calls `record` with the fields of every line of a tab-separated file.
template <class Record>
void ForEachRecord(const AnsiString& path, Record record) {
    std::optional<std::string> bytes = DataFile::Read(path);
    if (!bytes) return;
    std::size_t start = 0;
    while (start < bytes->size()) {
        std::size_t end = bytes->find('\n', start);
        if (end == std::string::npos) end = bytes->size();
        std::vector<std::string> fields = StringContainer::Fields(std::string_view(*bytes).substr(start, end - start));
        // Empty lines are skipped here, which is why the record handlers may read f[0] without a
        // size check.
        if (!fields.empty()) record(fields);
        start = end + 1;
    }
}

}  // namespace

// The built-in languages come first so that a file record with the same number replaces them.
// SetLanguage runs last, since the requested number may exist only through the file.
StringContainer::StringContainer(int language, const AnsiString& folder) : current(0) {
    languages[0] = {"English", 5, 6};
    languages[1] = {"Nederlands", 7, 8};
    languages[2] = {"Svenska", 9, 10};
    languages[3] = {LegacyText("Portugu\xC3\xAAs"), 11, 12};
    ReadLocalization(folder + "/localization.data");
    ReadKeyboards(folder + "/keyboards.data");
    SetLanguage(language);
}

AnsiString StringContainer::UnscrambleString(int multiple, const char* first, const char* last) {
    return ByteScrambler::Unscramble(multiple, first, last);
}

// Decodes by hand and does not fail on malformed input. For C3 AA the lead gives 3, shifted by 6
// bits to 192, plus 42 from the second byte: 234, the single byte EA.
AnsiString StringContainer::LegacyText(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        unsigned char lead = static_cast<unsigned char>(in[i]);
        if (lead >= 0xC2 && lead <= 0xF4) {
            int extra = lead < 0xE0 ? 1 : (lead < 0xF0 ? 2 : 3);
            unsigned code = lead & (extra == 1 ? 0x1F : (extra == 2 ? 0x0F : 0x07));
            std::size_t j = i + 1;
            bool ok = true;
            for (int k = 0; k < extra; ++k, ++j) {
                // A sequence that is cut short yields one "?" for the bytes read so far.
                if (j >= in.size() || (static_cast<unsigned char>(in[j]) & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                code = (code << 6) | (static_cast<unsigned char>(in[j]) & 0x3F);
            }
            if (!ok) {
                out.push_back('?');
                i = j;  // resume at the byte that did not fit
                continue;
            }
            out.push_back(CodePage1252(code));
            i = j;
            continue;
        }
        // Bytes that cannot start a sequence are taken as code points themselves, so a lone byte
        // from 160 up passes unchanged.
        out.push_back(CodePage1252(lead));
        ++i;
    }
    return AnsiString(std::move(out));
}

// An empty field between two tabs is kept, but a tab at the very end adds none: "a", tab, tab, "b"
// gives three fields and "a", tab gives one. Handlers therefore have to check the field count.
std::vector<std::string> StringContainer::Fields(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() >= 3 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) tab = line.size();
        fields.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

// Records that fail a check are skipped without a message. A repeated text or language replaces
// the earlier one, while credits pile up in file order.
void StringContainer::ReadLocalization(const AnsiString& path) {
    ForEachRecord(path, [this](const std::vector<std::string>& f) {
        int language = 0;
        if (f[0] == "text") {
            if (f.size() < 4 || !ParseNumber(f[1], language) || language < 0 || f[2].empty()) return;
            messages[language][f[2]] = LegacyText(f[3]);
        } else if (f[0] == "credit") {
            if (f.size() < 5 || !ParseNumber(f[1], language) || language < 0) return;
            if (f[2] != "og" && f[2] != "both") return;
            credits[language].push_back({AnsiString(f[3]), LegacyText(f[4])});
        } else if (f[0] == "language") {
            int dialog = 0;
            int interface = 0;
            if (f.size() != 5 || !ParseNumber(f[1], language) || language < 0 || f[2].empty()) return;
            if (!ParseNumber(f[3], dialog) || !ParseNumber(f[4], interface) || dialog <= 0 || interface <= 0) return;
            languages[language] = {LegacyText(f[2]), dialog, interface};
        }
    });
}

void StringContainer::ReadKeyboards(const AnsiString& path) {
    ForEachRecord(path, [this](const std::vector<std::string>& f) {
        if (f[0] == "4") {
            int code = 0;
            if (f.size() < 4 || !ParseNumber(f[2], code) || code < 1 || code > 255) return;
            auto text = [&f](std::size_t i) { return i < f.size() ? LegacyText(f[i]) : AnsiString(); };
            keyboardKeys.push_back({static_cast<unsigned char>(code), text(3), text(4), text(5), text(6)});
        } else if (f[0] == "compose") {
            if (f.size() < 4) return;
            // Both halves are converted to the code page before being joined into the key, because
            // Compose looks up the joined bytes of its arguments as they are.
            compositions[std::string(LegacyText(f[1] + f[2]).view())] = LegacyText(f[3]);
        }
    });
}

// An unknown number selects language 0, and the caller learns from the result which one is in
// force.
int StringContainer::SetLanguage(int n) {
    current = languages.count(n) ? n : 0;
    return current;
}

// Only names the following language; SetLanguage has to apply it. Gaps in the numbering are
// skipped and the last one wraps to 0.
int StringContainer::NextLanguage() const {
    auto next = languages.upper_bound(current);
    return next == languages.end() ? 0 : next->first;
}

AnsiString StringContainer::LanguageName() const {
    auto found = languages.find(current);
    return found == languages.end() ? AnsiString() : found->second.name;
}

const std::vector<std::string>& StringContainer::ReadEdf(int n) {
    auto found = textData.find(n);
    if (found != textData.end()) return found->second;
    // Map nodes stay in place when others are added, so the returned reference survives later
    // reads of other files.
    std::vector<std::string>& lines = textData[n];  // cached even when the file is missing
    Classes::TStringList file;
    try {
        file.LoadFromFile(FileController::GetDataFilePath(n));
    } catch (const Sysutils::Exception&) {
        return lines;
    }
    for (int i = 0; i < file.Count(); ++i) {
        std::string_view line = file.Get(i).view();
        // The line is cut at its first NUL before unscrambling; without a NUL it stays whole.
        line = line.substr(0, line.find('\0'));
        lines.push_back(ByteScrambler::Unscramble(morvane::values::kTextDataMultiple, line));
    }
    return lines;
}

AnsiString StringContainer::LineOf(int file, std::int64_t line) {
    const std::vector<std::string>& lines = ReadEdf(file);
    if (line < 0 || static_cast<std::uint64_t>(line) >= lines.size()) return AnsiString();
    return AnsiString(lines[static_cast<std::size_t>(line)]);
}

AnsiString StringContainer::Lookup(int language, const std::string& key) const {
    auto byLanguage = messages.find(language);
    if (byLanguage == messages.end()) return AnsiString();
    auto found = byLanguage->second.find(key);
    return found == byLanguage->second.end() ? AnsiString() : found->second;
}

// A negative line gives an empty text even when the key has a message.
AnsiString StringContainer::TextLine(int fileA, int fileB, std::int64_t line, const std::string& key) {
    if (line < 0) return AnsiString();
    if (!key.empty()) {
        AnsiString text = Lookup(current, key);
        if (!text.IsEmpty()) return text;
    }
    // When another language shares its file with language 0, that file holds no text of its own,
    // so language 0's keyed message gets its turn before the shared line.
    if (fileA != fileB || current == 0) {
        AnsiString text = LineOf(fileA, line);
        if (!text.IsEmpty()) return text;
    }
    if (!key.empty()) {
        AnsiString text = Lookup(0, key);
        if (!text.IsEmpty()) return text;
    }
    return LineOf(fileB, line);
}

AnsiString StringContainer::GetText(int n) {
    // Texts count from 1 and lines from 0. Widening before the subtraction keeps the lowest int
    // from overflowing.
    return TextLine(languages[current].interfaceFile, languages[0].interfaceFile, std::int64_t{n} - 1,
                    "ui." + std::to_string(n));
}

AnsiString StringContainer::GetDialogText(int n, bool body) {
    std::string key = "dialog." + std::to_string(n) + (body ? ".body" : ".title");
    return TextLine(languages[current].dialogFile, languages[0].dialogFile, 2 * std::int64_t{n} - (body ? 1 : 2), key);
}

AnsiString StringContainer::GetSongName(int n) { return LineOf(4, std::int64_t{n} - 1); }

// Tries the current language, then language 0, then the caller's fallback; MessageFor looks in the
// one language given and returns empty if it has nothing.
AnsiString StringContainer::Message(const AnsiString& key, const AnsiString& fallback) const {
    std::string k(key.view());
    AnsiString text = Lookup(current, k);
    if (!text.IsEmpty()) return text;
    text = Lookup(0, k);
    return text.IsEmpty() ? fallback : text;
}

AnsiString StringContainer::MessageFor(int language, const AnsiString& key) const {
    return Lookup(language, std::string(key.view()));
}

std::vector<StringContainer::Credit> StringContainer::Credits() const {
    auto found = credits.find(current);
    if (found != credits.end() && !found->second.empty()) return found->second;
    found = credits.find(0);
    if (found != credits.end()) return found->second;
    return {};
}

// Without a matching composition both characters come back side by side, so no typed input is
// lost.
AnsiString StringContainer::Compose(const AnsiString& dead, const AnsiString& key) const {
    AnsiString joined = dead + key;
    auto found = compositions.find(std::string(joined.view()));
    return found == compositions.end() ? joined : found->second;
}
