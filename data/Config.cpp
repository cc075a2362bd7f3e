/*
 * Turns the lines of the setup file into the fields of Config and writes changed keys back into
 * that file. Loading runs from LoadSettings through ReadLine to AcceptLine, which goes by the kind
 * in the key's table row, lets a value reader fill lastSwitch or lastInteger and copies the result
 * into the field. FinishSettings then brings values into range and settles what depends on more
 * than one line. The savers go the other way: they hand a short list of keys and values to
 * WriteSetup, which replaces those values and keeps the other lines as they stand.
 */
#include "data/Config.h"

#include <cstdio>
#include <string>

#include "data/DataFile.h"
#include "runtime/ProjectValues.h"
#include "runtime/forms/TApplication.h"
#include "runtime/system/Exception.h"
#include "runtime/system/Sysutils.h"

using System::AnsiString;

// Ties a file key to its kind and the field it fills. AcceptLine follows the member pointer that
// belongs to the kind without a null check, so a new row must set that one; the rest stay null.
// Server and Remember store their value without using a pointer.
struct Config::KeyRow {
    const char* key;
    Kind kind;
    unsigned char Config::*byteField;
    int Config::*intField;
    AnsiString Config::*textField;
};

// Tried in this order; the first key that accepts a line takes it.
const Config::KeyRow Config::keyTable[] = {
    {"BUILDVERSION", Kind::Digits, nullptr, &Config::BUILDVERSION, nullptr},
    {"SERVER", Kind::Server, nullptr, &Config::SERVER, nullptr},
    {"AUTOACCOUNTNAME", Kind::Text, nullptr, nullptr, &Config::AUTOACCOUNTNAME},
    {"REMEMBERACCOUNTNAME", Kind::Remember, nullptr, nullptr, nullptr},
    {"DDRAWHARDWARE", Kind::Switch, &Config::DDRAWHARDWARE, nullptr, nullptr},
    {"FULLSCREEN", Kind::Switch, &Config::FULLSCREEN, nullptr, nullptr},
    {"LIGHTING", Kind::Lighting, &Config::LIGHTING, nullptr, nullptr},
    {"SKIPINTRO", Kind::Switch, &Config::SKIPINTRO, nullptr, nullptr},
    {"SKIPSOFTPAD", Kind::Switch, &Config::SKIPSOFTPAD, nullptr, nullptr},
    {"PAGEFLIPPING", Kind::Switch, &Config::PAGEFLIPPING, nullptr, nullptr},
    {"BLOCKTRANSFER", Kind::Switch, &Config::BLOCKTRANSFER, nullptr, nullptr},
    {"FORCEBUFFER", Kind::Switch, &Config::FORCEBUFFER, nullptr, nullptr},
    {"STAYONTOP", Kind::Switch, &Config::STAYONTOP, nullptr, nullptr},
    {"FORCECLIENTSIZE", Kind::Switch, &Config::FORCECLIENTSIZE, nullptr, nullptr},
    {"SIZEABLE", Kind::Switch, &Config::SIZEABLE, nullptr, nullptr},
    {"SCALE", Kind::Digits, nullptr, &Config::SCALE, nullptr},
    {"POSITION", Kind::Ignored, nullptr, nullptr, nullptr},
    {"STATICSPRITES", Kind::Switch, &Config::STATICSPRITES, nullptr, nullptr},
    {"STATICOBJECTS", Kind::Switch, &Config::STATICOBJECTS, nullptr, nullptr},
    {"STATICTILES", Kind::Switch, &Config::STATICTILES, nullptr, nullptr},
    {"LANGUAGE", Kind::Digits, nullptr, &Config::LANGUAGE, nullptr},
    {"KEYBOARD", Kind::Digits, nullptr, &Config::KEYBOARD, nullptr},
    {"WASDKEYS", Kind::Switch, &Config::WASDKEYS, nullptr, nullptr},
    {"ALWAYSGHOST", Kind::Switch, &Config::ALWAYSGHOST, nullptr, nullptr},
    {"FILTER", Kind::Switch, &Config::FILTER, nullptr, nullptr},
    {"FILTERALL", Kind::Switch, &Config::FILTERALL, nullptr, nullptr},
    {"THEMEFILE", Kind::Text, nullptr, nullptr, &Config::THEMEFILE},
    {"SOUND", Kind::Volume, nullptr, &Config::SOUND, nullptr},
    {"MUSIC", Kind::Volume, nullptr, &Config::MUSIC, nullptr},
    {"SOUNDBUFFERS", Kind::Volume, nullptr, &Config::SOUNDBUFFERS, nullptr},
    {"SHOWBALOONS", Kind::Switch, &Config::SHOWBALOONS, nullptr, nullptr},
    {"SMOOTHWALKING", Kind::Switch, &Config::SMOOTHWALKING, nullptr, nullptr},
    {"SHOWBALOONNAME", Kind::Switch, &Config::SHOWBALOONNAME, nullptr, nullptr},
    {"AUTOOPENINVENTORY", Kind::Switch, &Config::AUTOOPENINVENTORY, nullptr, nullptr},
    {"EXTENDEDTOOLTIP", Kind::Switch, &Config::EXTENDEDTOOLTIP, nullptr, nullptr},
    {"ELEMENTALICONS", Kind::Switch, &Config::ELEMENTALICONS, nullptr, nullptr},
    {"HOTKEYNOTIFICATIONS", Kind::Switch, &Config::HOTKEYNOTIFICATIONS, nullptr, nullptr},
    {"STATUSWIDGET", Kind::Colour, nullptr, &Config::STATUSWIDGET, nullptr},
    {"AUTODROPGAMEBARSDAMAGE", Kind::Switch, &Config::AUTODROPGAMEBARSDAMAGE, nullptr, nullptr},
    {"AUTODROPGAMEBARSRECOVER", Kind::Switch, &Config::AUTODROPGAMEBARSRECOVER, nullptr, nullptr},
    {"AUTODROPGAMEBARSEXP", Kind::Switch, &Config::AUTODROPGAMEBARSEXP, nullptr, nullptr},
    {"MINIMAPMODE", Kind::Digits, nullptr, &Config::MINIMAPMODE, nullptr},
    {"RADARPOSITION", Kind::Digits, nullptr, &Config::RADARPOSITION, nullptr},
    {"RADARCOORDS", Kind::Switch, &Config::RADARCOORDS, nullptr, nullptr},
    {"MINIMAPICONS", Kind::Switch, &Config::MINIMAPICONS, nullptr, nullptr},
    {"MINIMAPGRID", Kind::Switch, &Config::MINIMAPGRID, nullptr, nullptr},
    {"SHOWSHADOWS", Kind::Switch, &Config::SHOWSHADOWS, nullptr, nullptr},
    {"HEARWHISPER", Kind::Switch, &Config::HEARWHISPER, nullptr, nullptr},
    {"INTERACTION", Kind::Switch, &Config::INTERACTION, nullptr, nullptr},
    {"IDLEDISCONNECT", Kind::Switch, &Config::IDLEDISCONNECT, nullptr, nullptr},
    {"LOGCHAT", Kind::Switch, &Config::LOGCHAT, nullptr, nullptr},
    {"LOGFILE", Kind::Text, nullptr, nullptr, &Config::LOGFILE},
    {"DEFAULTCOLOR", Kind::Colour, nullptr, &Config::DEFAULTCOLOR, nullptr},
    {"NPCCOLOR", Kind::Colour, nullptr, &Config::NPCCOLOR, nullptr},
    {"GROUPCOLOR", Kind::Colour, nullptr, &Config::GROUPCOLOR, nullptr},
    {"DEBUG", Kind::Switch, &Config::DEBUG, nullptr, nullptr},
    {"SHOWGRIDCURSOR", Kind::Switch, &Config::SHOWGRIDCURSOR, nullptr, nullptr},
};

namespace {

// Cuts a value to the nearer bound; low must not be above high.
int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Empty text needs its own test, because the loop alone would let it pass. A sign or a space fails
// as well, so "-5" does not count as a number.
bool AllDigits(const AnsiString& text) {
    if (text.IsEmpty()) return false;
    for (char c : text.view())
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

Config::Config() : Config(Forms::Application.GetExeName()) {}

// The order matters: defaults first, because loading touches only the fields whose keys the file
// holds; then the availability values, which start as copies of the loaded volumes; then the path
// split, because the folder test needs programFolder.
Config::Config(const AnsiString& programPath) {
    SetDefaults();
    LoadSettings();
    musicAvailable = MUSIC;
    soundAvailable = SOUND;
    SplitProgramPath(programPath);
    screenFolderExists = DataFile::FolderExists(programFolder + "screen");
}

// Gives each field a value before the file is read. These values stay when the file is missing,
// when a key is absent and when a line's value is refused.
void Config::SetDefaults() {
    DDRAWHARDWARE = 0;
    FULLSCREEN = 0;
    LIGHTING = 2;
    SKIPINTRO = 1;
    SKIPSOFTPAD = 1;
    PAGEFLIPPING = 1;
    BLOCKTRANSFER = 0;
    MUSIC = 50;
    SOUND = 100;
    SOUNDBUFFERS = 6;
    screenFolderExists = 0;
    STAYONTOP = 0;
    FORCECLIENTSIZE = 0;
    SIZEABLE = 1;
    SCALE = 1;
    POSITIONX = -1;
    POSITIONY = -1;
    AUTOOPENINVENTORY = 1;
    EXTENDEDTOOLTIP = 1;
    ELEMENTALICONS = 1;
    HOTKEYNOTIFICATIONS = 1;
    STATUSWIDGET = 0;
    AUTODROPGAMEBARSDAMAGE = 1;
    AUTODROPGAMEBARSRECOVER = 1;
    AUTODROPGAMEBARSEXP = 0;
    MINIMAPMODE = 0;
    RADARPOSITION = 0;
    MINIMAPICONS = 1;
    MINIMAPGRID = 0;
    RADARCOORDS = 0;
    STATICSPRITES = 1;
    STATICOBJECTS = 1;
    STATICTILES = 1;
    LANGUAGE = 0;
    KEYBOARD = 0;
    WASDKEYS = 0;
    ALWAYSGHOST = 0;
    FILTER = 1;
    FILTERALL = 0;
    THEMEFILE = AnsiString();
    DEFAULTCOLOR = 0;
    NPCCOLOR = 4;
    GROUPCOLOR = 2;
    LOGCHAT = 0;
    LOGFILE = "chatlog.txt";
    HEARWHISPER = 1;
    INTERACTION = 1;
    SHOWBALOONS = 1;
    SMOOTHWALKING = 0;
    SHOWBALOONNAME = 1;
    SHOWSHADOWS = 1;
    IDLEDISCONNECT = 0;
    musicAvailable = 0;
    soundAvailable = 0;
    // The file cannot produce -1, since only digits are accepted, so -1 means that no build
    // version was read.
    BUILDVERSION = -1;
    SERVER = 0;
    AUTOACCOUNTNAME = AnsiString();
    rememberAccountName = 0;
    FORCEBUFFER = 0;
    DEBUG = 0;
    SHOWGRIDCURSOR = 1;
    lastInteger = 0;
    lastSwitch = 0;
    rememberSeen = false;
    rememberValue = 0;
}

// Only server 2 has the test host. Servers 0 and 1 share the main host and differ in the port that
// GetPort returns.
AnsiString Config::GetHost() const {
    return SERVER == 2 ? AnsiString(morvane::values::kTestServerHost) : AnsiString(morvane::values::kMainServerHost);
}

// Without a readable file it returns before FinishSettings, so the fields keep exactly what they
// held. After a number that is too large, FinishSettings still runs on the part that was read.
bool Config::LoadSettings() {
    if (DataFile::Probe(SetupPath) == DataFile::State::Missing) return false;
    std::optional<std::string> bytes = DataFile::Read(SetupPath);
    if (!bytes) return false;
    rememberSeen = false;
    try {
        ReadLines(*bytes);
    } catch (const Sysutils::Exception&) {
        // A number too large for 32 bits ends the reading; what was read stays.
    }
    FinishSettings();
    return true;
}

void Config::ReadLines(const std::string& bytes) {
    SetupLine::ForEach(bytes, [this](const SetupLine& line) { ReadLine(line); });
}

// Keys are compared as they come, so line.key must already be in the upper case of the table. A
// refused value leaves its field alone, and when a key appears twice the later accepted line wins:
// SOUND=40, SOUND=70, SOUND=abc ends at 70.
void Config::ReadLine(const SetupLine& line) {
    lineKey = line.key;
    lineValue = line.value;
    lineValueUpper = line.valueUpper;
    for (const KeyRow& row : keyTable)
        if (lineKey == row.key && AcceptLine(row, line.equalsSigns)) return;
}

// Accepts only ON, 1, OFF and 0. A text such as "NO" passes the letter test but matches none of
// the four and is refused too. lastSwitch changes only on success.
bool Config::ReadSwitch() {
    for (char c : lineValueUpper.view())
        if (c != 'O' && c != 'N' && c != 'F' && c != '0' && c != '1') return false;
    if (lineValueUpper == "ON" || lineValueUpper == "1") {
        lastSwitch = 1;
        return true;
    }
    if (lineValueUpper == "OFF" || lineValueUpper == "0") {
        lastSwitch = 0;
        return true;
    }
    return false;
}

// Leaves lastInteger alone when the text is refused. An exception from here passes through
// AcceptLine and ReadLine up to LoadSettings, so the lines after it are not read.
bool Config::ReadDigits() {
    if (!AllDigits(lineValue)) return false;
    lastInteger = Sysutils::StrToInt(lineValue);  // throws past 2147483647
    return true;
}

// The switch words are tried first, so a bare "1" means on and gives 100, not 1, while "0" and OFF
// give 0. Other numbers are taken as they are up to 100: "2" stays 2 and "250" becomes 100.
bool Config::ReadVolume() {
    if (ReadSwitch()) {
        lastInteger = lastSwitch ? 100 : 0;
        return true;
    }
    if (!ReadDigits()) return false;
    if (lastInteger > 100) lastInteger = 100;
    return true;
}

// Returns true when the line is taken and false when its value does not fit the kind. The value
// readers run before the store, so a refused line changes no setting.
bool Config::AcceptLine(const KeyRow& row, int equalsSigns) {
    switch (row.kind) {
        case Kind::Switch:
            if (!ReadSwitch()) return false;
            this->*row.byteField = lastSwitch;
            return true;
        case Kind::Remember:
            if (!ReadSwitch()) return false;
            // Only noted here, because the account name may stand on a later line; FinishSettings
            // decides.
            rememberSeen = true;
            rememberValue = lastSwitch;
            return true;
        case Kind::Digits:
            if (!ReadDigits()) return false;
            this->*row.intField = lastInteger;
            return true;
        case Kind::Lighting:
            if (!ReadDigits()) return false;
            // The field is one byte wide, so only the low eight bits are kept: 258 is stored as 2.
            this->*row.byteField = static_cast<unsigned char>(lastInteger & 0xFF);
            return true;
        case Kind::Volume:
            if (!ReadVolume()) return false;
            this->*row.intField = lastInteger;
            return true;
        case Kind::Colour:
            // The word DEFAULT stands for colour 0. Replacing the working copy lets it go through
            // the same digit test as a number.
            if (lineValueUpper == "DEFAULT") lineValue = "0";
            if (!ReadDigits()) return false;
            this->*row.intField = lastInteger;
            return true;
        case Kind::Text:
            // Text is taken unchecked, so an empty value clears the field.
            this->*row.textField = lineValue;
            return true;
        case Kind::Server:
            // AnsiString counts characters from 1, so the length must be tested before
            // lineValue[1] is read. The value must be a single character from 0 to 2, and a line
            // with a second equals sign is refused.
            if (equalsSigns != 1 || lineValue.Length() != 1 || lineValue[1] < '0' || lineValue[1] > '2') return false;
            SERVER = lineValue[1] - '0';
            return true;
        case Kind::Ignored:
            // Takes the line without storing anything, so POSITIONX and POSITIONY keep their -1.
            return true;
    }
    return false;
}

// Must run after the last line. If the file has no REMEMBERACCOUNTNAME, remembering is on exactly
// when an account name was read. If it is off, the name is dropped from memory here, but the file
// keeps its line.
void Config::FinishSettings() {
    rememberAccountName = rememberSeen ? rememberValue : static_cast<unsigned char>(!AUTOACCOUNTNAME.IsEmpty());
    if (!rememberAccountName) AUTOACCOUNTNAME = AnsiString();
    if (THEMEFILE.Pos(".ini") == 0) THEMEFILE += ".ini";
    if (LANGUAGE < 0) LANGUAGE = 0;
    // An unknown layout falls back to 0 instead of the nearest bound: 7 becomes 0, not 4. The
    // values below are cut to their range, so a MINIMAPMODE of 7 becomes 2.
    if (KEYBOARD < 0 || KEYBOARD > 4) KEYBOARD = 0;
    MINIMAPMODE = Clamp(MINIMAPMODE, 0, 2);
    RADARPOSITION = Clamp(RADARPOSITION, 0, 3);
    STATUSWIDGET = Clamp(STATUSWIDGET, 0, 3);
    SOUNDBUFFERS = Clamp(SOUNDBUFFERS, 2, 6);
    SCALE = Clamp(SCALE, 1, 4);
}

void Config::SplitProgramPath(const AnsiString& programPath) {
    int separator = programPath.LastDelimiter("\\/");
    if (separator == 0) {
        programFolder = programPath;
        programFile = AnsiString();
        return;
    }
    programFolder = programPath.SubString(1, separator);
    programFile = programPath.SubString(separator + 1, programPath.Length() - separator);
    if (programFolder.IsEmpty()) programFolder = ".\\";
}

// Rewrites the whole file from its old content with the given values put in. Entries must arrive
// with written false and with different keys: a line takes the first matching entry, so a second
// one with the same key would be appended as a new line.
bool Config::WriteSetup(std::vector<SetupValue>& values) {
    std::string old;
    switch (DataFile::Probe(SetupPath)) {
        case DataFile::State::Missing:
            break;
        case DataFile::State::File: {
            std::optional<std::string> bytes = DataFile::Read(SetupPath);
            // Stopping here protects the user's file: going on with empty old content would
            // replace it with only the few keys being saved. A missing file is different and
            // simply starts empty.
            if (!bytes) {
                std::fprintf(stderr, "Morvane: could not read %s; settings not saved\n", SetupPath);
                return false;
            }
            old = std::move(*bytes);
            break;
        }
        case DataFile::State::Other:
            std::fprintf(stderr, "Morvane: %s is not a readable file; settings not saved\n", SetupPath);
            return false;
    }

    // Runs parallel to values, so index r means the same entry in both.
    std::vector<AnsiString> upperKeys;
    for (const SetupValue& v : values) upperKeys.push_back(v.key.UpperCase());

    std::string lineEnding = "\n";
    std::string content;
    std::size_t start = 0;
    while (start < old.size()) {
        std::size_t end = old.find('\n', start);
        // A last line without a line feed is still handled, and gets none added in the copy. start
        // then moves past the end of old, which ends the loop.
        bool lastWithoutFeed = end == std::string::npos;
        if (lastWithoutFeed) end = old.size();
        std::string line = old.substr(start, end - start);
        bool endsWithReturn = !line.empty() && line.back() == '\r';
        if (endsWithReturn) {
            // Remembered for the lines added at the end, so that a file with Windows line endings
            // gets more of the same.
            lineEnding = "\r\n";
            line.pop_back();
        }
        std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            std::string key;
            // Spaces are left out and case is ignored for the comparison, so "Sound Buffers =4"
            // matches SoundBuffers. A line without an equals sign is copied unchanged.
            for (std::size_t i = 0; i < equals; ++i)
                if (line[i] != ' ') key.push_back(line[i]);
            AnsiString upper = AnsiString(key).UpperCase();
            for (std::size_t r = 0; r < values.size(); ++r) {
                if (upper != upperKeys[r]) continue;
                // Keeps the key as the user typed it, up to the first equals sign, and replaces
                // everything after it: "Sound = 40" saved with 70 becomes "Sound =70". Each
                // repeated line of the key is changed, so no old value is left to win at the next
                // load.
                line = line.substr(0, equals + 1) + values[r].value.str();
                values[r].written = true;
                break;
            }
        }
        if (endsWithReturn) line.push_back('\r');
        content += line;
        if (!lastWithoutFeed) content.push_back('\n');
        start = end + 1;
    }

    for (const SetupValue& v : values) {
        if (v.written) continue;
        // Without this the new key would be glued to an unfinished last line.
        if (!content.empty() && content.back() != '\n') content += lineEnding;
        content += v.key.str() + "=" + v.value.str() + lineEnding;
    }
    return DataFile::Replace(SetupPath, content);
}

// Touches the file only; the value in memory is changed by the matching setter.
bool Config::SaveSetting(const AnsiString& key, int value) {
    std::vector<SetupValue> values{{key, AnsiString(value)}};
    return WriteSetup(values);
}

// Saves what the two fields hold now, so the setters must be called first.
bool Config::SaveWordFilter() {
    std::vector<SetupValue> values{{"Filter", FILTER ? "1" : "0"}, {"FilterAll", FILTERALL ? "1" : "0"}};
    return WriteSetup(values);
}

// A line break in the name would start a new line in the file, so such a name is refused before
// anything is written, as is one with an equals sign. The field changes only after the write has
// succeeded, which keeps memory and file in step.
bool Config::SaveAutoAccountName(const AnsiString& name) {
    for (char c : name.view())
        if (c == '\n' || c == '\r' || c == '=') return false;
    std::vector<SetupValue> values{{"AutoAccountName", name}};
    if (!WriteSetup(values)) return false;
    AUTOACCOUNTNAME = name;
    return true;
}

// Turning it off also empties the saved name in the same write, so the file does not hold a name
// that is no longer to be remembered. After a failed write, memory stays as it was.
bool Config::SaveRememberAccountName(bool on) {
    std::vector<SetupValue> values{{"RememberAccountName", on ? "1" : "0"}};
    if (!on) values.push_back({"AutoAccountName", AnsiString()});
    if (!WriteSetup(values)) return false;
    rememberAccountName = on;
    if (!on) AUTOACCOUNTNAME = AnsiString();
    return true;
}
