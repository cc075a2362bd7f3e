/*
 * Checks how a theme's ini file is accepted or refused and what it leaves in the public fields of
 * FileThemes. Most fixture tests describe a theme with ThemeWriter, write it below the temporary
 * folder and load it by its ini name, then compare colours, texts and flags with the built-in
 * values. Colour parsing and text cleaning are also called directly, with tables of input and
 * expected output.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/FileThemes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThemeWriter.h"

namespace {

using morvane::test::CurrentFolder;
using morvane::test::TempFolder;
using morvane::test::ThemeWriter;

constexpr std::uint32_t kGreen = 0x00FF00;  // 0x00BBGGRR

class Themes : public testing::Test {
protected:
    // The theme has to be on disk before LoadTheme is called. A failed write is reported as its
    // own test failure, so it isn't mistaken for a refused theme.
    bool Load(const ThemeWriter& theme) {
        EXPECT_TRUE(theme.Write(folder.PathOf("gfx/themes")));
        return themes.LoadTheme(theme.IniName().c_str());
    }

    TempFolder folder;
    CurrentFolder inFolder{folder.Path()};
    // The last two arguments are the major and minor version a theme must target, here 0.3;
    // TargetVersionAgainstRequired relies on them.
    FileThemes themes{".\\gfx\\themes\\", 0, 3};
};

TEST_F(Themes, BuiltInColoursFollowTheTable) {
    EXPECT_EQ(themes.EDITS, 0u);
    EXPECT_EQ(themes.POPUPEDITS, 0xB4C8DCu);
    EXPECT_EQ(themes.MENUVERSION, 0x96AABEu);
    EXPECT_EQ(themes.LOCKERITEM, 0x648282u);
    EXPECT_EQ(themes.CHATWARNING, 0x505AF0u);
    EXPECT_EQ(themes.CHATTABACTIVE, 0xFFFFFFu);
    EXPECT_EQ(themes.CHATTABHIGHLIGHT, 0xAAC8DCu);
    EXPECT_EQ(themes.iniSuffix, "000.ini");
    EXPECT_EQ(themes.gfx2Suffix, "002.mgf");
}

struct NameCase {
    const char* name;
    const char* file;
    const char* error;
};

TEST_F(Themes, RefusedNamesAndTheirErrorTexts) {
    // Both themes have a full header but lack one graphics file each, so the load gets past the
    // ini file and fails at the second or the first graphics file.
    ThemeWriter("dark").Header().WithoutGraphics(2).Write(folder.PathOf("gfx/themes"));
    ThemeWriter("gone").Header().WithoutGraphics(1).Write(folder.PathOf("gfx/themes"));
    const NameCase cases[] = {
        {"Empty", "", ""},
        {"ThreeLetters", "abc", ""},
        {"Default", "DEFAULT", ""},
        {"DefaultThroughSettings", "DEFAULT.ini", "Wrong ini filename (DEFAULT.ini)"},
        {"NoNumberedSuffix", "dark.ini", "Wrong ini filename (dark.ini)"},
        {"SuffixIsCaseSensitive", "dark000.INI", "Wrong ini filename (dark000.INI)"},
        {"ShortBase", "abc000.ini", "Wrong ini filename (abc000.ini)"},
        {"NoIniFile", "none000.ini", "Missing theme 000.ini"},
        {"NoFirstGraphics", "gone000.ini", "Missing theme 001.mgf"},
        {"NoSecondGraphics", "dark000.ini", "Missing theme 002.mgf"},
    };
    // One FileThemes object serves all rows. The rows that expect an empty lastError stand before
    // the first row that sets a text.
    for (const NameCase& c : cases) {
        EXPECT_FALSE(themes.LoadTheme(c.file)) << c.name;
        EXPECT_EQ(themes.lastError, c.error) << c.name;
        EXPECT_FALSE(themes.loaded) << c.name;
    }
}

TEST_F(Themes, AcceptedThemeSetsItsFieldsAndGraphics) {
    // The name is cleaned and also lower-cased. The three-letter co-author is passed over without
    // using up a slot, so the second one lands in coAuthor[0].
    ASSERT_TRUE(Load(ThemeWriter("night")
                         .Header("My_Super__Dark Theme!!!", "Some Author")
                         .Set("ThemeCoAuthor", "abc")
                         .Set("ThemeCoAuthor", "Second Helper")
                         .Colour("CHATWARNING", "#00FF00")));
    EXPECT_TRUE(themes.loaded);
    EXPECT_FALSE(themes.outdated);
    EXPECT_EQ(themes.name, "my_super_dark theme");
    EXPECT_EQ(themes.author, "Some Author");
    EXPECT_EQ(themes.description, "a theme for tests");
    EXPECT_EQ(themes.coAuthor[0], "Second Helper");
    EXPECT_EQ(themes.coAuthor[1], "");
    EXPECT_EQ(themes.version, "1.00");
    EXPECT_EQ(themes.CHATWARNING, kGreen);
    EXPECT_EQ(themes.gfxFile1, ".\\gfx\\themes\\night001.mgf");
    EXPECT_EQ(themes.gfxFile2, ".\\gfx\\themes\\night002.mgf");
}

struct ColourCase {
    const char* name;
    const char* value;
    std::uint32_t colour;  // the built-in CHATWARNING when unchanged
};

TEST_F(Themes, ColourForms) {
    // Red is the lowest byte: ff8000 has red FF, green 80 and blue 00, which gives 0x0080FF. A
    // component is taken modulo 256, so 300 becomes 44.
    const ColourCase cases[] = {
        {"HexWithHash", "#00FF00", kGreen},
        {"Decimal", "0,255,0", kGreen},
        {"DecimalWithSpaces", " 0 , 255 , 0 ", kGreen},
        {"ComponentsWrapAt256", "300,0,0", 44},
        {"DigitAfterThirdCommaEnds", "1,2,3,4", 0x030201},
        {"TwoComponentsUnchanged", "0,255", 0x505AF0},
        {"FourHexDigitsUnchanged", "FF00", 0x505AF0},
        {"HexBeyondEightCharactersIgnored", "####12345678", 0x505AF0},
        {"LowerCaseHex", "ff8000", 0x0080FF},
    };
    for (const ColourCase& c : cases) {
        // Starting each row from the built-in value makes a refused text visible as an unchanged
        // colour.
        std::uint32_t colour = 0x505AF0;
        FileThemes::ParseColour(c.value, colour);
        EXPECT_EQ(colour, c.colour) << c.name;
    }
}

TEST_F(Themes, ColourLinesBeforeTheHeaderAreIgnored) {
    ThemeWriter theme("early");
    theme.Colour("CHATWARNING", "#00FF00").Header().Colour("MENU", "0,255,0");
    ASSERT_TRUE(Load(theme));
    EXPECT_EQ(themes.CHATWARNING, 0x505AF0u);
    EXPECT_EQ(themes.MENU, kGreen);
}

TEST_F(Themes, RejectedThemeKeepsColoursItRead) {
    // Refusal doesn't undo what was read: MENU keeps the theme's colour although loaded stays
    // false.
    EXPECT_FALSE(Load(ThemeWriter("weak").Header("Weak Theme", "Bob").Colour("MENU", "0,255,0")));
    EXPECT_FALSE(themes.loaded);
    EXPECT_EQ(themes.MENU, kGreen);
}

TEST_F(Themes, TargetVersionAgainstRequired) {
    struct VersionCase {
        int major, minor;
        bool outdated;
    };
    // The major number decides first, so 1.0 is current although its minor number is below 3.
    const VersionCase cases[] = {{0, 2, true}, {0, 0, true}, {0, 3, false}, {0, 5, false}, {1, 0, false}};
    for (const VersionCase& c : cases) {
        ASSERT_TRUE(Load(ThemeWriter("versioned").Header("Versioned", "Author", c.major, c.minor)));
        EXPECT_EQ(themes.outdated != 0, c.outdated) << c.major << "." << c.minor;
    }
}

TEST_F(Themes, ShortVersionTextBecomesDefault) {
    // "1.0" has only three characters and is replaced by the default, while the four characters of
    // "1.00" are kept elsewhere in these tests.
    ASSERT_TRUE(Load(ThemeWriter("short").Header("Short Version", "Author", 0, 3, "1.0")));
    EXPECT_EQ(themes.version, "0.01");
}

TEST_F(Themes, HeaderNeedsSixKeys) {
    ThemeWriter theme("partial");
    theme.Set("ThemeName", "Partial").Set("ThemeAuthor", "Author").Set("TargetMajorVersion", "x1");
    EXPECT_FALSE(Load(theme));
}

TEST_F(Themes, TooLargeNumberStopsReading) {
    ThemeWriter theme("large");
    // The value doesn't fit in 32 bits and ends the reading, so the MENU line after it has no
    // effect. The header was already complete, so the theme is still accepted.
    theme.Header().Set("TargetMinorVersion", "99999999999").Colour("MENU", "0,255,0");
    EXPECT_TRUE(Load(theme));
    EXPECT_EQ(themes.MENU, 0xDCDCDCu);
}

struct CleanCase {
    const char* in;
    const char* out;
};

TEST(ThemeText, Cleaning) {
    // The rows fit these rules: the first letter is raised, a capital right after a kept capital
    // is lowered, and after three capitals the rest is lower case. ABCDEFGH keeps A, C and E and
    // becomes AbCdEfgh. Repeated spaces or underscores shrink to one, and characters such as ! or
    // bytes above ASCII are dropped.
    const CleanCase cases[] = {
        {"MY COOL THEME", "My CoOl theme"},
        {"My_Super__Dark Theme!!!", "My_Super_Dark theme"},
        {"  lead", " lead"},
        {"abc", "Abc"},
        {"ABCDEFGH", "AbCdEfgh"},
        {"aBcDeFgH", "AbcDeFgh"},
        {"\xE9t\xE9 1.0-b/c", "T 1.0-b/c"},
        {"", ""},
        {"!!!", ""},
    };
    for (const CleanCase& c : cases) EXPECT_EQ(FileThemes::CleanThemeText(c.in), c.out) << c.in;
}

}  // namespace
