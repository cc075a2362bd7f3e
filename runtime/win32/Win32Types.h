#pragma once
// The handful of Win32 type names the game code was written against, with
// the sizes this system gives them. Handles are opaque pointer-sized values.

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = unsigned long;
using UINT = unsigned int;
using LONG = long;
using COLORREF = DWORD;  // 0x00BBGGRR
using WCHAR = char16_t;  // one UTF-16 unit, as on the original platform

using LPCSTR = const char*;
using LPSTR = char*;
using LPDWORD = DWORD*;
using LPWSTR = WCHAR*;
using LPVOID = void*;

using HANDLE = void*;
using HMODULE = void*;
using HINSTANCE = void*;
using HGLOBAL = void*;
using HDC = void*;
using HGDIOBJ = void*;
using HBITMAP = void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
