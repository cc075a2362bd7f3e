#pragma once
// Machine and process facts the game asks for. Every machine reports the
// same volume serial and computer name: the server sees these in the init
// and account requests, and no real machine identity leaves the computer.

#include "runtime/win32/Win32Types.h"

BOOL GetVolumeInformationA(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                           LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize);
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int count, LPWSTR target, int capacity);
