#pragma once
// Named mutexes for the single-instance check, local to the process: a name
// is "in use" while a handle to it is open.

#include "runtime/win32/Win32Types.h"

HANDLE CreateMutexA(LPVOID attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);
BOOL CloseHandle(HANDLE handle);
