#pragma once
// The chat log: every chat line shown, appended to an existing file with the
// local date and time and a one-letter channel tag. The client never creates
// the file; the player does, to switch logging on.

#include <cstdio>

#include "runtime/system/AnsiString.h"

class FFileLog {
public:
    FFileLog(bool enabled, const System::AnsiString& path);
    ~FFileLog();
    FFileLog(const FFileLog&) = delete;
    FFileLog& operator=(const FFileLog&) = delete;

    // Opens the path given at construction; the argument is not used.
    void Open(const System::AnsiString& path);
    void Close();
    // Type 0 public, 1 whisper, 2 group or global, 3 system.
    void WriteLine(int type, const System::AnsiString& text);

    // "M/d/yyyy h:mm:ss AM [W] text", without the line feed.
    static System::AnsiString FormatLine(int type, const System::AnsiString& text);

    std::FILE* stream;
    bool open;
    System::AnsiString path;

private:
    void OpenIfPresent();
};
