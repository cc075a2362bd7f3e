#pragma once
// Where every numbered data, graphics, music and sound file lives, and the
// start-up check that the files the client cannot run without are there.
// The path templates are kept scrambled; each builder unscrambles its own
// on every call.

#include "runtime/classes/TStringList.h"
#include "runtime/system/AnsiString.h"

class FileController {
public:
    FileController();

    bool VerifyFiles();

    System::AnsiString GetDataFilePath(int n) const;
    System::AnsiString GetGfxPath(int n) const;
    System::AnsiString GetMusicPath(int n) const;
    System::AnsiString GetJukeboxPath(int n) const;
    System::AnsiString GetClientSoundPath(int n) const;
    // The variant 1..4 is drawn from the game thread's generator on each call.
    System::AnsiString GetControlSoundPath(int n) const;
    System::AnsiString GetInstrumentSoundPath(int n) const;
    System::AnsiString GetSoundPath(int n) const;
    System::AnsiString GetEffectSoundPath(int n) const;
    System::AnsiString GetAmbientSoundPath(int n) const;

    // The one scrambler routine, under the name the path builders use.
    static System::AnsiString UnscrambleString(int multiple, const char* first, const char* last);
    // 7 gives "007", 42 "042", 123 "123".
    static System::AnsiString PadFileNumber(int n);
    static System::AnsiString RestorePathSeparators(const System::AnsiString& path);

    System::AnsiString failureText;
    System::AnsiString failureKind;
    Classes::TStringList paths;
    Classes::TStringList kinds;

    static constexpr int kCatalogueSize = 83;

private:
    void BuildFileList();
    void AddEntry(const System::AnsiString& path, const char* kind);
};
