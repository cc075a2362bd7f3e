#pragma once
// The framework's string and number functions: integer text and parsing,
// ASCII and Windows-1252 case mapping, trimming, delimiter search, float
// text and the one collation that compares and sorts text case-insensitively.

#include "runtime/system/AnsiString.h"

namespace Sysutils {

using System::AnsiString;

AnsiString IntToStr(int value);
AnsiString IntToStr(long value);
// Read as a signed 32-bit value: 3000000000 prints as -1294967296, as the old
// framework did.
AnsiString IntToStr(unsigned int value);
AnsiString IntToStr(unsigned long value);
AnsiString IntToStr(long long value);

// Upper-case hexadecimal of the 32-bit pattern, at least `digits` digits
// (printf's "%.*X": IntToHex(0, 0) is empty).
AnsiString IntToHex(int value, int digits);
AnsiString IntToHex(unsigned int value, int digits);
// The same over the 64-bit pattern. The long forms only settle overload
// resolution for 64-bit and size types; they print their 64-bit pattern.
AnsiString IntToHex(long long value, int digits);
AnsiString IntToHex(long value, int digits);
AnsiString IntToHex(unsigned long value, int digits);
AnsiString IntToHex(unsigned long long value, int digits);

// Returns the value with code 0, or 0 with code set to the 1-based position
// where reading stopped.
int ValLong(const AnsiString& s, int& code);
// Throws EConvertError "'<s>' is not a valid integer value".
int StrToInt(const AnsiString& s);
int StrToIntDef(const AnsiString& s, int def);

// ASCII only.
AnsiString LowerCase(const AnsiString& s);
AnsiString UpperCase(const AnsiString& s);
// Windows-1252 aware.
AnsiString AnsiLowerCase(const AnsiString& s);
AnsiString AnsiUpperCase(const AnsiString& s);
unsigned char AnsiLowerByte(unsigned char c);
unsigned char AnsiUpperByte(unsigned char c);

// -1, 0 or 1.
int AnsiCompareText(const AnsiString& a, const AnsiString& b);
int AnsiCompareStr(const AnsiString& a, const AnsiString& b);

int AnsiPos(const AnsiString& sub, const AnsiString& s);

// Remove every byte <= 32 (NUL included).
AnsiString Trim(const AnsiString& s);
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);

int LastDelimiter(const AnsiString& delimiters, const AnsiString& s);
bool IsDelimiter(const AnsiString& delimiters, const AnsiString& s, int index);

AnsiString FloatToStr(double value);

}  // namespace Sysutils
