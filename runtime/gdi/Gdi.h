#pragma once
// The GDI calls the game draws bitmaps with, over pixel buffers. Results
// follow Win32: 1 for success, 0 for failure; colours are 0x00BBGGRR.

#include "runtime/win32/Win32Types.h"

constexpr DWORD SRCCOPY = 0x00CC0020;

HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC context);
HGDIOBJ SelectObject(HDC context, HGDIOBJ object);
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rasterOperation);
BOOL TransparentBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT transparent);
COLORREF SetPixel(HDC context, int x, int y, COLORREF colour);
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rasterOperation);
