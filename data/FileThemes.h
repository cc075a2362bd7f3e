#pragma once
// The interface's text colours and its two replaceable graphics files. The
// built-in colours hold until a theme (an ini file and two graphics files in
// the themes folder) is loaded; the drawing code reads the colour members
// directly. Colours are 0x00BBGGRR.

#include <cstdint>
#include <string>

#include "data/SetupLine.h"
#include "runtime/system/AnsiString.h"

class FileThemes {
public:
    FileThemes(const System::AnsiString& folder, short requiredMajor, short requiredMinor);

    bool LoadTheme(const System::AnsiString& name);

    // Keeps letters, digits, "-", "." and "/", single spaces and "_", then
    // allows at most three capitals: "MY COOL THEME" gives "My CoOl theme".
    static System::AnsiString CleanThemeText(const System::AnsiString& text);
    // Reads "r,g,b" or six hexadecimal digits; false leaves `colour` alone.
    static bool ParseColour(const System::AnsiString& value, std::uint32_t& colour);

    struct ColourRow {
        const char* key;  // follows "FONTCOLOR" in the theme file
        std::uint32_t FileThemes::*member;
        std::uint32_t builtIn;
    };
    static const ColourRow colourTable[27];

    unsigned char loaded;
    unsigned char outdated;
    System::AnsiString lastError;
    System::AnsiString folder;

    std::uint32_t EDITS, CHATEDIT, POPUPEDITS, MENU, MENUVERSION, TOPBAR, BOTTOMBAR, PANEL, PANELLIST, DIALOG,
        DIALOGSOFT, DIALOGCAPTION, DIALOGLINKOVER, DIALOGLINK, POPUPCAPTION, POPUP, LOCKERITEM, LOCKERITEMHIGHLIGHT,
        CHATDEFAULT, CHATPRIVATE, CHATSYSTEM, CHATWARNING, CHATGLOBAL, CHATADMIN, CHATTAB, CHATTABACTIVE,
        CHATTABHIGHLIGHT;

    System::AnsiString name, description, author;
    System::AnsiString coAuthor[3];
    System::AnsiString version;
    short targetMajor, targetMinor;
    short requiredMajor, requiredMinor;
    System::AnsiString gfxFile1, gfxFile2;
    System::AnsiString iniSuffix, gfx1Suffix, gfx2Suffix;

private:
    bool ReadThemeFile(const System::AnsiString& path);
    void ReadLines(const std::string& bytes, int& headerKeys);
    void ReadLine(const SetupLine& line, int& headerKeys);
    System::AnsiString StripExtension(const System::AnsiString& file) const;
    bool FileMissing(const System::AnsiString& path) const;

    // The line reader's working fields.
    System::AnsiString lineKey, lineValue, lineValueUpper;
    int lastInteger;
    std::uint32_t lastColour;
};
