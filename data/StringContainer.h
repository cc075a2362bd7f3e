#pragma once
// Every text the client shows in the player's language: interface and dialog
// texts by number from the scrambled text data files, messages by key,
// languages and credits from localization.data, and the file-defined
// keyboard layout from keyboards.data.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/system/AnsiString.h"

class StringContainer {
public:
    struct Language {
        System::AnsiString name;
        int dialogFile;
        int interfaceFile;
    };
    struct Credit {
        System::AnsiString style;
        System::AnsiString text;
    };
    struct KeyboardKey {
        unsigned char code;
        System::AnsiString plain, shift, altGr, shiftAltGr;
    };

    StringContainer(int language, const System::AnsiString& folder);

    int SetLanguage(int n);
    int NextLanguage() const;
    System::AnsiString LanguageName() const;

    System::AnsiString GetText(int n);
    System::AnsiString GetDialogText(int n, bool body);
    System::AnsiString GetSongName(int n);
    System::AnsiString Message(const System::AnsiString& key, const System::AnsiString& fallback) const;
    System::AnsiString MessageFor(int language, const System::AnsiString& key) const;
    std::vector<Credit> Credits() const;
    System::AnsiString Compose(const System::AnsiString& dead, const System::AnsiString& key) const;
    const std::vector<std::string>& ReadEdf(int n);

    // The one scrambler routine, under the name the text reader uses.
    static System::AnsiString UnscrambleString(int multiple, const char* first, const char* last);
    // UTF-8 to Windows-1252; what that code page lacks becomes "?".
    static System::AnsiString LegacyText(std::string_view utf8);
    // One record of the tab-separated files.
    static std::vector<std::string> Fields(std::string_view line);

    int current;
    std::map<int, Language> languages;
    std::map<int, std::map<std::string, System::AnsiString>> messages;
    std::map<int, std::vector<Credit>> credits;
    std::vector<KeyboardKey> keyboardKeys;
    std::map<std::string, System::AnsiString> compositions;
    std::map<int, std::vector<std::string>> textData;

private:
    void ReadLocalization(const System::AnsiString& path);
    void ReadKeyboards(const System::AnsiString& path);
    // Line numbers are worked in 64 bits: the numbers asked for come from
    // the server, and any int must give a line or nothing.
    System::AnsiString TextLine(int fileA, int fileB, std::int64_t line, const std::string& key);
    System::AnsiString LineOf(int file, std::int64_t line);
    System::AnsiString Lookup(int language, const std::string& key) const;
};
