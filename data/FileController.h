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

    static System::AnsiString GetDataFilePath(int n);
    static System::AnsiString GetGfxPath(int n);
    static System::AnsiString GetMusicPath(int n);
    static System::AnsiString GetJukeboxPath(int n);
    static System::AnsiString GetClientSoundPath(int n);
    // The variant 1..4 is drawn from the game thread's generator on each call.
    static System::AnsiString GetControlSoundPath(int n);
    static System::AnsiString GetInstrumentSoundPath(int n);
    static System::AnsiString GetSoundPath(int n);
    static System::AnsiString GetEffectSoundPath(int n);
    static System::AnsiString GetAmbientSoundPath(int n);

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
