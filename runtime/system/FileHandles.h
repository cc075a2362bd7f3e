#pragma once
// Integer file handles over C streams, as the old framework's file functions
// hand them out. Handles start at 3 and are never reused during a run.

#include "runtime/system/AnsiString.h"

namespace Sysutils {

// Open modes: any of the two low bits opens for reading and writing.
constexpr int fmOpenRead = 0x0000;
constexpr int fmOpenWrite = 0x0001;
constexpr int fmOpenReadWrite = 0x0002;

// The new handle, or -1.
int FileOpen(const System::AnsiString& name, int mode);
int FileCreate(const System::AnsiString& name);
// Origin 0 from the start, 1 from the current position, else from the end.
// The new position, or -1.
int FileSeek(int handle, int offset, int origin);
// Bytes transferred, or -1 for an unknown handle.
int FileRead(int handle, void* buffer, int count);
int FileWrite(int handle, const void* buffer, int count);
void FileClose(int handle);
// True only for an existing regular file.
bool FileExists(const System::AnsiString& name);

}  // namespace Sysutils
