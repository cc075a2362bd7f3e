#pragma once
// Dates and times as the old framework counts them: a TDateTime is a day
// number from 30 December 1899 with the time of day as its fraction. The
// local clock can be replaced (tests, unattended runs) and rounded to a
// coarser resolution.

#include <functional>

#include "runtime/system/AnsiString.h"

namespace System {

class TDateTime {
public:
    TDateTime() = default;
    TDateTime(double value) : Val(value) {}
    operator double() const { return Val; }

    AnsiString DateString() const;
    AnsiString TimeString() const;
    AnsiString DateTimeString() const;

    double Val = 0.0;
};

}  // namespace System

namespace Sysutils {

using System::AnsiString;
using System::TDateTime;

// Time: milliseconds since midnight; Date: days with 1 January of year 1 as 1.
struct TTimeStamp {
    int Time;
    int Date;
};

// Formatting settings; set once at start-up.
extern AnsiString ShortDateFormat;  // "M/d/yyyy"
extern AnsiString LongTimeFormat;   // "h:mm:ss AMPM"
extern AnsiString TimeAMString;     // "AM"
extern AnsiString TimePMString;     // "PM"
extern char DateSeparator;          // '/'
extern char TimeSeparator;          // ':'

// Fills year, month (1-12), day, hour, minute, second and millisecond.
using LocalClock = std::function<void(int& year, int& month, int& day, int& hour, int& minute, int& second, int& ms)>;

// An empty function restores the system clock.
void SetLocalClock(LocalClock clock);
// Milliseconds; negative values and NaN become 0 (no rounding).
void SetClockResolution(double ms);
double ClockResolution();
// Rounds micros down (towards minus infinity) to a multiple of ms x 1000.
long long QuantizeClockMicros(long long micros, double ms);

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int ms);
TDateTime Now();
TDateTime Date();
TDateTime Time();

TTimeStamp DateTimeToTimeStamp(TDateTime dt);
TDateTime TimeStampToDateTime(const TTimeStamp& ts);
void DecodeDate(TDateTime dt, unsigned short& year, unsigned short& month, unsigned short& day);
void DecodeTime(TDateTime dt, unsigned short& hour, unsigned short& minute, unsigned short& second, unsigned short& ms);

AnsiString FormatDateTime(const AnsiString& format, TDateTime dt);
AnsiString DateToStr(TDateTime dt);
AnsiString TimeToStr(TDateTime dt);
AnsiString DateTimeToStr(TDateTime dt);

}  // namespace Sysutils
