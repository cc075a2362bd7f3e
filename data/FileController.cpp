/*
 * Builds the paths of numbered game files from scrambled templates and checks at start-up that a
 * fixed list of them exists. A path getter pads its number, then BuildPath unscrambles the
 * template, turns its '!' marks into backslashes and puts the number in place of '#'. The
 * constructor fills two parallel lists, paths and kinds, which VerifyFiles later walks by index,
 * leaving the first failure in failureText and failureKind.
 */
#include "data/FileController.h"

#include <string>

#include "data/ByteScrambler.h"
#include "data/DataFile.h"
#include "runtime/ProjectValues.h"
#include "runtime/compat/RandomState.h"

using System::AnsiString;
namespace values = morvane::values;

namespace {

constexpr int kMultiple = values::kPathTemplateMultiple;

// Only the scrambled forms of the templates end up in the program.
constexpr auto kDataFile = ByteScrambler::ScrambleLiteral(kMultiple, values::kDataFileTemplate);
constexpr auto kGfxFile = ByteScrambler::ScrambleLiteral(kMultiple, values::kGfxFileTemplate);
constexpr auto kMusicFile = ByteScrambler::ScrambleLiteral(kMultiple, values::kMusicFileTemplate);
constexpr auto kJukeboxFile = ByteScrambler::ScrambleLiteral(kMultiple, values::kJukeboxFileTemplate);
constexpr auto kClientSound = ByteScrambler::ScrambleLiteral(kMultiple, values::kClientSoundTemplate);
constexpr auto kControlSound = ByteScrambler::ScrambleLiteral(kMultiple, values::kControlSoundTemplate);
constexpr auto kInstrumentSound = ByteScrambler::ScrambleLiteral(kMultiple, values::kInstrumentSoundTemplate);
constexpr auto kGameSound = ByteScrambler::ScrambleLiteral(kMultiple, values::kGameSoundTemplate);
constexpr auto kEffectSound = ByteScrambler::ScrambleLiteral(kMultiple, values::kEffectSoundTemplate);
constexpr auto kAmbientSound = ByteScrambler::ScrambleLiteral(kMultiple, values::kAmbientSoundTemplate);

// A template because each scrambled literal is an array of its own length; the size is passed on
// as an end pointer, so no terminator is needed.
template <std::size_t N>
AnsiString BuildPath(const std::array<char, N>& scrambled, const AnsiString& number) {
    AnsiString path = FileController::RestorePathSeparators(
        FileController::UnscrambleString(kMultiple, scrambled.data(), scrambled.data() + scrambled.size()));
    // Pos counts from 1 and gives 0 when there is no mark, in which case the path is returned
    // without a number. Only the first '#' is replaced.
    int mark = path.Pos("#");
    if (mark > 0) {
        path.Delete(mark, 1);
        // Once the mark is deleted, its position is where the number belongs: "a#b" with "007" has
        // its mark at 2, becomes "ab", then "a007b".
        path.Insert(number, mark);
    }
    return path;
}

}  // namespace

FileController::FileController() { BuildFileList(); }

AnsiString FileController::UnscrambleString(int multiple, const char* first, const char* last) {
    return ByteScrambler::Unscramble(multiple, first, last);
}

AnsiString FileController::PadFileNumber(int n) {
    // Widened before negating, because the lowest int has no positive counterpart in 32 bits.
    std::string digits = std::to_string(n < 0 ? -static_cast<long long>(n) : static_cast<long long>(n));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    // The sign goes in front of the padded digits, so -7 gives "-007". Numbers of more than three
    // digits are not cut.
    return AnsiString(n < 0 ? "-" + digits : digits);
}

AnsiString FileController::RestorePathSeparators(const AnsiString& path) {
    std::string text(path.view());
    for (char& c : text)
        if (c == '!') c = '\\';
    return AnsiString(std::move(text));
}

AnsiString FileController::GetDataFilePath(int n) { return BuildPath(kDataFile, PadFileNumber(n)); }
AnsiString FileController::GetGfxPath(int n) { return BuildPath(kGfxFile, PadFileNumber(n)); }
AnsiString FileController::GetMusicPath(int n) { return BuildPath(kMusicFile, PadFileNumber(n)); }
AnsiString FileController::GetJukeboxPath(int n) { return BuildPath(kJukeboxFile, PadFileNumber(n)); }
AnsiString FileController::GetClientSoundPath(int n) { return BuildPath(kClientSound, PadFileNumber(n)); }
AnsiString FileController::GetInstrumentSoundPath(int n) { return BuildPath(kInstrumentSound, PadFileNumber(n)); }
AnsiString FileController::GetSoundPath(int n) { return BuildPath(kGameSound, PadFileNumber(n)); }
AnsiString FileController::GetEffectSoundPath(int n) { return BuildPath(kEffectSound, PadFileNumber(n)); }
AnsiString FileController::GetAmbientSoundPath(int n) { return BuildPath(kAmbientSound, PadFileNumber(n)); }

AnsiString FileController::GetControlSoundPath(int n) {
    // Random(4) gives 0 to 3, hence the 1 added. Two calls with the same n can return different
    // paths, so a caller that needs the same file again must keep the result.
    int variant = compat::borland::ThreadState()->Random(4) + 1;
    return BuildPath(kControlSound, PadFileNumber(n) + "-" + AnsiString(variant));
}

// The only place that adds to the lists. Both must grow together, since VerifyFiles uses one index
// for the path and its kind.
void FileController::AddEntry(const AnsiString& path, const char* kind) {
    paths.Add(path);
    kinds.Add(kind);
}

// Adds 1 + 13 + 25 + 41 + 3 = 83 entries, the value of kCatalogueSize; a change to a range here
// must be matched there.
void FileController::BuildFileList() {
    AddEntry("Morvane.exe", "D");
    for (int n = 1; n <= 13; ++n) AddEntry(GetDataFilePath(n), "D");
    for (int n = 1; n <= 25; ++n) AddEntry(GetGfxPath(n), "G");
    for (int n = 1; n <= 41; ++n) AddEntry(GetMusicPath(n), "M");
    AddEntry(GetClientSoundPath(1), "V3");
    // This draws a variant once, so the list holds one of the four paths for number 1, and
    // building the list advances the generator by one step.
    AddEntry(GetControlSoundPath(1), "V3");
    AddEntry(GetInstrumentSoundPath(1), "V3");
}

// Stops at the first missing entry, so list order decides which file is reported. Only existence
// is tested, not contents, and the failure fields are written only when the result is false.
bool FileController::VerifyFiles() {
    for (int i = 0; i < paths.Count(); ++i) {
        if (DataFile::Exists(paths.Get(i))) continue;
        failureText = "Corrupt file : " + paths.Get(i);
        failureKind = kinds.Get(i);
        return false;
    }
    return true;
}
