/*
 * Runs Config against a real config/setup.ini in a temporary folder that is made the current
 * folder, since Config is given no path to its settings. Reading is checked by writing lines,
 * constructing a Config and asking its getters; saving is checked by comparing the whole file byte
 * for byte. The failure tests also pin that a refused or failed save leaves both the file and the
 * values in memory as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/Config.h"
#include "runtime/ProjectValues.h"
#include "tests/support/SettingsWriter.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::test::CurrentFolder;
using morvane::test::SettingsWriter;
using morvane::test::TempFolder;

class ConfigFile : public testing::Test {
protected:
    // The file has to be written first, because the Config constructor already reads it. EXPECT is
    // used as gtest's ASSERT macros can only return from void functions.
    Config Load(const SettingsWriter& settings) {
        EXPECT_TRUE(settings.Write(folder.Path()));
        return Config();
    }
    Config LoadLines(std::initializer_list<const char*> lines) {
        SettingsWriter settings;
        for (const char* line : lines) settings.Line(line);
        return Load(settings);
    }
    std::string Saved() const { return folder.Read("config/setup.ini"); }

    // Declaration order matters: inFolder is built from folder.Path(), so folder must come first.
    // Destruction runs the other way, so the current folder object goes before the temporary
    // folder does.
    TempFolder folder;
    CurrentFolder inFolder{folder.Path()};
};

// The theme name tells a missing file from a read one: it stays empty here, while a file that was
// read without a theme line yields ".ini".
TEST_F(ConfigFile, MissingFileKeepsEveryDefault) {
    Config config;
    EXPECT_FALSE(config.LoadSettings());
    EXPECT_EQ(config.GetThemeFile(), "");
    EXPECT_FALSE(config.GetRememberAccountName());
    EXPECT_EQ(config.GetSoundVolume(), 100);
    EXPECT_EQ(config.GetMusicVolume(), 50);
    EXPECT_EQ(config.GetSoundAvailable(), 100);
    EXPECT_EQ(config.GetMusicAvailable(), 50);
    EXPECT_EQ(config.GetSoundBuffers(), 6);
    EXPECT_EQ(config.GetLighting(), 2);
    EXPECT_TRUE(config.GetSkipIntro());
    EXPECT_TRUE(config.GetFilterEnabled());
    EXPECT_FALSE(config.GetStrictFilter());
    EXPECT_EQ(config.GetNpcColor(), 4);
    EXPECT_EQ(config.GetGroupColor(), 2);
    EXPECT_EQ(config.GetChatLogPath(), "chatlog.txt");
    EXPECT_EQ(config.GetBuildVersion(), -1);
    EXPECT_EQ(config.GetPort(), 8078);
    EXPECT_EQ(config.GetHost(), morvane::values::kMainServerHost);
    EXPECT_TRUE(config.GetForceClientSize());
    EXPECT_EQ(config.GetScale(), 1);
    EXPECT_EQ(config.GetWindowPosition(), std::make_pair(-1, -1));
}

struct LineCase {
    const char* name;
    std::vector<const char*> lines;
    // Receives the loaded Config and returns whether the expected values hold; on failure the test
    // prints the settings text, as a bare bool explains nothing.
    std::function<bool(const Config&)> holds;
};

// Out-of-range numbers are treated differently by key: KEYBOARD=7 falls back to 0, MINIMAPMODE=9
// is cut to 2, and LIGHTING=258 keeps its low byte, 258 - 256 = 2. For volumes 1 means on, so
// SOUND=1 gives 100 rather than 1, while SOUND=4 gives 4. SERVER accepts just the single digits 1
// and 2; values such as 3, 12 or 1=2 leave host and port at their defaults.
const LineCase kLineCases[] = {
    {"SpacesInsideKeyVanish", {"skip intro = off"}, [](const Config& c) { return !c.GetSkipIntro(); }},
    {"UnknownSwitchWordChangesNothing", {"SKIPINTRO=yes"}, [](const Config& c) { return c.GetSkipIntro(); }},
    {"SwitchNoIsRefused", {"WASDKEYS=NO"}, [](const Config& c) { return !c.GetWasdKeys(); }},
    {"SwitchOneIsOn", {"wasdkeys=1"}, [](const Config& c) { return c.GetWasdKeys(); }},
    {"VolumeOneIsFull", {"SOUND=1"}, [](const Config& c) { return c.GetSoundVolume() == 100; }},
    {"VolumeZeroIsSilent", {"SOUND=0"}, [](const Config& c) { return c.GetSoundVolume() == 0; }},
    {"VolumeCappedAtHundred", {"SOUND=150"}, [](const Config& c) { return c.GetSoundVolume() == 100; }},
    {"VolumeDigits",
     {"MUSIC=35"},
     [](const Config& c) { return c.GetMusicVolume() == 35 && c.GetMusicAvailable() == 35; }},
    {"SoundBuffersOnClampsToSix", {"SOUNDBUFFERS=ON"}, [](const Config& c) { return c.GetSoundBuffers() == 6; }},
    {"SoundBuffersOffClampsToTwo", {"SOUNDBUFFERS=OFF"}, [](const Config& c) { return c.GetSoundBuffers() == 2; }},
    {"NegativeLanguageIsNotDigits", {"LANGUAGE=-1"}, [](const Config& c) { return c.GetLanguage() == 0; }},
    {"KeyboardOutOfRangeBecomesZero", {"KEYBOARD=7"}, [](const Config& c) { return c.GetKeyboardLayout() == 0; }},
    {"KeyboardFourKept", {"KEYBOARD=4"}, [](const Config& c) { return c.GetKeyboardLayout() == 4; }},
    {"MinimapModeClamped", {"MINIMAPMODE=9"}, [](const Config& c) { return c.GetMinimapMode() == 2; }},
    {"StatusWidgetClamped", {"STATUSWIDGET=8"}, [](const Config& c) { return c.GetStatusWidget() == 3; }},
    {"LightingKeepsLowByte", {"LIGHTING=258"}, [](const Config& c) { return c.GetLighting() == 2; }},
    {"ServerTwoIsTestHost",
     {"SERVER=2"},
     [](const Config& c) { return c.GetHost() == morvane::values::kTestServerHost && c.GetPort() == 8078; }},
    {"ServerOneIsMainHostOn8079",
     {"SERVER=1"},
     [](const Config& c) { return c.GetHost() == morvane::values::kMainServerHost && c.GetPort() == 8079; }},
    {"ServerThreeIgnored", {"SERVER=3"}, [](const Config& c) { return c.GetPort() == 8078; }},
    {"ServerTwelveIgnored", {"SERVER=12"}, [](const Config& c) { return c.GetPort() == 8078; }},
    {"ServerWithSecondEqualsIgnored", {"SERVER=1=2"}, [](const Config& c) { return c.GetPort() == 8078; }},
    {"ValueEndsAtSecondEquals", {"THEMEFILE=B=C"}, [](const Config& c) { return c.GetThemeFile() == "B.ini"; }},
    {"EmptyValueIgnored", {"LOGFILE="}, [](const Config& c) { return c.GetChatLogPath() == "chatlog.txt"; }},
    {"CommentAndSectionLinesSkipped",
     {"#SOUND=0", "[SOUND=0]", "[x]"},
     [](const Config& c) { return c.GetSoundVolume() == 100; }},
    {"ColourDefaultIsZero", {"NPCCOLOR=DEFAULT"}, [](const Config& c) { return c.GetNpcColor() == 0; }},
    {"DefaultOnlyForColours", {"SHOWSHADOWS=DEFAULT"}, [](const Config& c) { return c.GetShowShadows(); }},
    {"TextKeepsCaseAndTrims",
     {"LOGFILE =  My Log.txt  "},
     [](const Config& c) { return c.GetChatLogPath() == "My Log.txt"; }},
    {"NoThemeLineGivesDotIni", {"SOUND=5"}, [](const Config& c) { return c.GetThemeFile() == ".ini"; }},
    {"ThemeWithIniKept", {"THEMEFILE=dark000.ini"}, [](const Config& c) { return c.GetThemeFile() == "dark000.ini"; }},
    {"RememberOffDropsName",
     {"AUTOACCOUNTNAME=anna", "REMEMBERACCOUNTNAME=OFF"},
     [](const Config& c) { return !c.GetRememberAccountName() && c.GetAutoAccountName() == ""; }},
    {"NameAloneIsRemembered",
     {"AUTOACCOUNTNAME=anna"},
     [](const Config& c) { return c.GetRememberAccountName() && c.GetAutoAccountName() == "anna"; }},
    {"RememberOnWithoutName", {"REMEMBERACCOUNTNAME=ON"}, [](const Config& c) { return c.GetRememberAccountName(); }},
    {"TooLargeNumberStopsReading",
     {"MUSIC=20", "BUILDVERSION=99999999999", "SOUND=0"},
     [](const Config& c) {
         // 99999999999 does not fit a 32-bit int and ends the reading: MUSIC before it is kept at
         // 20, and SOUND=0 after it is never applied, leaving 100. The theme name still gets its
         // ".ini" ending, so that step runs even after an early stop.
         return c.GetMusicVolume() == 20 && c.GetSoundVolume() == 100 && c.GetThemeFile() == ".ini";
     }},
    {"FixedAnswersIgnoreTheFile",
     {"FORCECLIENTSIZE=OFF", "SCALE=3", "POSITION=10,10"},
     [](const Config& c) { return c.GetForceClientSize() && c.GetScale() == 1 && c.GetWindowPosition().first == -1; }},
    {"CarriageReturnsDropped",
     {"SOUND=4\r\r", "MU\rSIC=6"},
     [](const Config& c) { return c.GetSoundVolume() == 4 && c.GetMusicVolume() == 6; }},
};

class ConfigLines : public ConfigFile, public testing::WithParamInterface<LineCase> {};

TEST_P(ConfigLines, ReadsLineAsWritten) {
    SettingsWriter settings;
    for (const char* line : GetParam().lines) settings.Line(line);
    Config loaded = Load(settings);
    EXPECT_TRUE(GetParam().holds(loaded)) << settings.Text();
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Config, ConfigLines, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a line feed to close it, the last line must still be handled at the end of the file.
TEST_F(ConfigFile, FinalLineWithoutFeedIsRead) {
    Config config = Load(SettingsWriter().Line("MUSIC=10").Line("SOUND=20").NoFinalEnding());
    EXPECT_EQ(config.GetSoundVolume(), 20);
}

// The path part keeps its trailing separator. With no separator at all, the whole argument counts
// as the path and the file name is empty.
TEST_F(ConfigFile, ProgramPathSplitsAtLastSeparator) {
    folder.MakeFolder("screen");
    Config config(".\\Morvane.exe");
    EXPECT_EQ(config.GetAppPath(), ".\\");
    EXPECT_EQ(config.GetAppFileName(), "Morvane.exe");
    EXPECT_TRUE(config.GetScreenFolderExists());
    Config bare("Morvane.exe");
    EXPECT_EQ(bare.GetAppPath(), "Morvane.exe");
    EXPECT_EQ(bare.GetAppFileName(), "");
}

TEST_F(ConfigFile, NoScreenFolder) { EXPECT_FALSE(Config().GetScreenFolderExists()); }

struct SaveCase {
    const char* name;
    std::string before;
    std::string key;
    int value;
    std::string after;
};

// Only the text after the equals sign is replaced: "sound = 50" becomes "sound =100", keeping the
// key's spelling, the space before the sign and the line ending. Keys match without regard to
// case, and a key that occurs twice is changed in both places. A missing key is appended with the
// file's own line ending, which is first added to an unfinished last line; a replaced last line
// stays unfinished.
const SaveCase kSaveCases[] = {
    {"ReplacesValueKeepingCrLf", "sound = 50\r\n", "Sound", 100, "sound =100\r\n"},
    {"AppendsWithFileLineEnding", "a=1\r\nb=2\r\n", "Music", 7, "a=1\r\nb=2\r\nMusic=7\r\n"},
    {"AddsLineEndingBeforeAppending", "a=1\r\nb=2", "Music", 7, "a=1\r\nb=2\r\nMusic=7\r\n"},
    {"LineFeedFileAppendsLineFeed", "a=1\n", "Music", 7, "a=1\nMusic=7\n"},
    {"KeepsLastLineWithoutFeed", "Music=1\nx=2", "MUSIC", 9, "Music=9\nx=2"},
    {"ReplacesEveryLineOfTheKey", "Music=1\n#comment\nMUSIC = 2\n", "music", 3, "Music=3\n#comment\nMUSIC =3\n"},
    {"CommentedKeyIsNoKey", "#Music=1\n", "Music", 3, "#Music=1\nMusic=3\n"},
    {"LineWithoutEqualsKept", "[section]\nplain\n", "Music", 3, "[section]\nplain\nMusic=3\n"},
};

class ConfigSaves : public ConfigFile, public testing::WithParamInterface<SaveCase> {};

TEST_P(ConfigSaves, RewritesOneKey) {
    folder.Write("config/setup.ini", GetParam().before);
    EXPECT_TRUE(Config::SaveSetting(GetParam().key.c_str(), GetParam().value));
    EXPECT_EQ(Saved(), GetParam().after);
    // Saving goes through a temporary file beside the settings, which must be gone after success.
    EXPECT_FALSE(folder.Exists("config/setup.ini.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Config, ConfigSaves, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no file to copy a line ending from, new lines end in a plain line feed, and switches are
// stored as 0 or 1.
TEST_F(ConfigFile, SavingWithoutFileCreatesFolderAndFile) {
    Config config;
    config.SetFilterEnabled(false);
    config.SetStrictFilter(true);
    EXPECT_TRUE(config.SaveWordFilter());
    EXPECT_EQ(Saved(), "Filter=0\nFilterAll=1\n");
    EXPECT_FALSE(config.GetFilterEnabled());
}

TEST_F(ConfigFile, AccountNameWithForbiddenBytesIsRefused) {
    Config config = LoadLines({"AUTOACCOUNTNAME=anna"});
    // None of these names would survive a reload: a second equals sign ends the value, a line feed
    // starts a new line, and carriage returns are dropped. Refusal therefore has to come before
    // both the file and the memory are changed.
    for (const char* name : {"a=b", "a\nb", "a\rb"}) {
        EXPECT_FALSE(config.SaveAutoAccountName(name));
        EXPECT_EQ(config.GetAutoAccountName(), "anna");
        EXPECT_EQ(Saved(), "AUTOACCOUNTNAME=anna\n");
    }
    EXPECT_TRUE(config.SaveAutoAccountName("bert"));
    EXPECT_EQ(config.GetAutoAccountName(), "bert");
    EXPECT_EQ(Saved(), "AUTOACCOUNTNAME=bert\n");
}

TEST_F(ConfigFile, ForgettingAccountNameClearsItInFileAndMemory) {
    Config config = LoadLines({"AutoAccountName=anna"});
    // Turning the switch off writes two keys: the existing name line is emptied in place and the
    // switch is appended. Turning it on again changes only the switch, so the old name does not
    // come back.
    EXPECT_TRUE(config.SaveRememberAccountName(false));
    EXPECT_EQ(Saved(), "AutoAccountName=\nRememberAccountName=0\n");
    EXPECT_FALSE(config.GetRememberAccountName());
    EXPECT_EQ(config.GetAutoAccountName(), "");
    EXPECT_TRUE(config.SaveRememberAccountName(true));
    EXPECT_TRUE(config.GetRememberAccountName());
    EXPECT_EQ(Saved(), "AutoAccountName=\nRememberAccountName=1\n");
}

TEST_F(ConfigFile, FailedWriteKeepsOldFileAndMemory) {
    Config config = LoadLines({"AUTOACCOUNTNAME=anna"});
    // A folder where the temporary file must go makes the write fail.
    folder.MakeFolder("config/setup.ini.tmp/x");
    // The inner folder x keeps the blocking folder non-empty, so a simple remove cannot clear it
    // away. Capturing starts just before the save so that the error message can be checked.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(config.SaveAutoAccountName("bert"));
    std::string said = testing::internal::GetCapturedStderr();
    // The name in memory may change only once the file has been written, otherwise the two would
    // disagree until the next load.
    EXPECT_EQ(config.GetAutoAccountName(), "anna");
    EXPECT_EQ(Saved(), "AUTOACCOUNTNAME=anna\n");
    EXPECT_NE(said.find("Morvane: could not write config/setup.ini"), std::string::npos) << said;
}

TEST_F(ConfigFile, SettingsPathThatIsAFolderIsNotOverwritten) {
    // A folder at the settings path exists but cannot be read as a file, so the save must report
    // failure instead of treating it as missing settings.
    folder.MakeFolder("config/setup.ini");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Config::SaveSetting("Sound", 1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Morvane: "), std::string::npos);
}

}  // namespace
