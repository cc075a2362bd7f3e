/*
 * Converts between calendar fields, TDateTime values (days since 30 December 1899, with the time
 * of day as a fraction) and millisecond stamps, and formats them as text. Decoding and formatting
 * go through ToWideStamp, which rounds to whole milliseconds, so date and time parts agree at
 * midnight. Now reads either an installed clock or the system one, and Date and Time are derived
 * from it. The format strings and separators are plain globals read at each formatting call, so a
 * change affects later output.
 */
#include "runtime/system/DateTime.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace Sysutils {

AnsiString ShortDateFormat = "M/d/yyyy";
AnsiString LongTimeFormat = "h:mm:ss AMPM";
AnsiString TimeAMString = "AM";
AnsiString TimePMString = "PM";
char DateSeparator = '/';
char TimeSeparator = ':';

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kDelphiEpoch = 693594;      // stamp date of 30 December 1899
// This plus kDelphiEpoch is 2147483648, one more than a 32-bit int can hold.
constexpr std::int64_t kDecodeLimit = 2146790054;  // day numbers from here overflow a stamp's date

// Guards gClock; the resolution is a separate atomic and needs no lock.
std::mutex gClockMutex;
LocalClock gClock;
std::atomic<double> gResolution{0.0};

bool IsLeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The stamp in 64 bits, so that far-off values can be told apart from
// real dates before they are cut to the 32-bit fields.
struct WideStamp {
    std::int64_t time = 0;
    std::int64_t date = 0;
};

// Splits a value into milliseconds of the day and a day count. The fraction of a negative value
// counts forward from its day, not back: -1.25 is 108000000 ms in magnitude, giving time 21600000
// and date 693593, which is 06:00 on 29 December 1899.
WideStamp ToWideStamp(double dt) {
    const long double scaled = static_cast<long double>(dt) * kMsPerDay;
    // NaN and values past any calendar give date part 0, which decodes as 0/0/0.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.0e18L) return WideStamp{};
    const std::int64_t ms = std::llroundl(scaled);
    if (ms >= 0) return WideStamp{ms % kMsPerDay, ms / kMsPerDay + kDelphiEpoch};
    const std::int64_t magnitude = -ms;
    return WideStamp{magnitude % kMsPerDay, kDelphiEpoch - magnitude / kMsPerDay};
}

void ReadSystemClock(int& year, int& month, int& day, int& hour, int& minute, int& second, int& ms) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    long long micros = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    // Quantizing comes before the split so the seconds and the milliseconds come from the same
    // instant.
    micros = QuantizeClockMicros(micros, gResolution.load(std::memory_order_relaxed));
    long long seconds = micros / 1000000;
    // Division truncates towards zero, so times before 1970 need one second less: -500000 micros
    // becomes second -1 with 500 ms.
    if (micros % 1000000 < 0) --seconds;
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&whole, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
    ms = static_cast<int>(((micros / 1000) % 1000 + 1000) % 1000);
}

// Proleptic Gregorian date of a day number counted from 30 December 1899.
void CivilFromDayNumber(std::int64_t dayNumber, std::int64_t& year, unsigned& month, unsigned& day) {
    // 25569 is the day number of 1 January 1970. Years are counted from March so that the leap day
    // falls at the end of a year. Day number 0 gives z 693899, era 4, yoe 299, doy 304 and mp 9,
    // hence 30 December 1899.
    const std::int64_t z = dayNumber - 25569 + 719468;  // days from 0000-03-01
    // Rounds the division down for negative z too, so doe stays within 0..146096, the days of one
    // 400-year cycle.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year and so belong to the next calendar year.
    year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

struct Fields {
    unsigned short year, month, day;
    int hour, minute, second;
};

void AppendNumber(std::string& out, int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    out += buffer;
}

// Ignores ASCII case in the format only, so word must be given in lower case. The position must
// not exceed the format's length, or the subtraction would wrap.
bool MatchesAt(std::string_view format, std::size_t at, std::string_view word) {
    if (format.size() - at < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        char c = format[at + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
        if (c != word[k]) return false;
    }
    return true;
}

// Scans the whole format ahead of time, because the marker normally comes after the hour it
// affects.
bool UsesTwelveHours(std::string_view format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (MatchesAt(format, i, "ampm") || MatchesAt(format, i, "am/pm") || MatchesAt(format, i, "a/p")) return true;
    }
    return false;
}

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

}  // namespace

// An empty clock makes Now go back to the system clock.
void SetLocalClock(LocalClock clock) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gClock = std::move(clock);
}

// Zero, negative and NaN values are all stored as 0, which turns quantizing off.
void SetClockResolution(double ms) { gResolution.store(ms > 0.0 ? ms : 0.0, std::memory_order_relaxed); }

double ClockResolution() { return gResolution.load(std::memory_order_relaxed); }

// Rounds down to a multiple of the step: 1234567 micros at 15.625 ms has step 15625 and remainder
// 192, giving 1234375.
long long QuantizeClockMicros(long long micros, double ms) {
    if (!(ms > 0.0)) return micros;
    const double stepValue = std::round(ms * 1000.0);
    // Converting a double beyond the 64-bit range would be undefined, so huge steps are capped.
    const long long step = stepValue >= 9.0e18 ? INT64_MAX : static_cast<long long>(stepValue);
    // A resolution below half a microsecond rounds to step 0, which must not reach the modulo.
    if (step <= 0) return micros;
    long long remainder = micros % step;
    // Keeps the rounding downward for negative times: -1 with step 1000 becomes -1000, not 0.
    if (remainder < 0) remainder += step;
    return micros - remainder;
}

// Adds the days of all earlier years, with their leap days, to the day of the year. For 30
// December 1899 that is 693230 + 364 - 693594 = 0. The day is not range-checked, so 32 January
// lands on 1 February.
TDateTime EncodeDate(int year, int month, int day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - 1;
    std::int64_t dayOfYear = day;
    const int lastMonth = month > 13 ? 13 : month;  // a month above 12 is never passed; never read past the table
    for (int m = 1; m < lastMonth; ++m) dayOfYear += kMonthDays[m - 1] + (m == 2 && IsLeapYear(year) ? 1 : 0);
    return static_cast<double>(y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - kDelphiEpoch);
}

// Fields are summed without range checks: 6 hours give 0.25, 24 hours a full 1.0.
TDateTime EncodeTime(int hour, int minute, int second, int ms) {
    const std::int64_t total = static_cast<std::int64_t>(hour) * 3600000 + static_cast<std::int64_t>(minute) * 60000 +
                               static_cast<std::int64_t>(second) * 1000 + ms;
    return static_cast<double>(total) / static_cast<double>(kMsPerDay);
}

TDateTime Now() {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    LocalClock clock;
    {
        // The callback is copied under the lock and called after its release, so a clock that
        // itself calls SetLocalClock cannot deadlock.
        std::lock_guard<std::mutex> lock(gClockMutex);
        clock = gClock;
    }
    if (clock)
        clock(year, month, day, hour, minute, second, ms);
    else
        ReadSystemClock(year, month, day, hour, minute, second, ms);
    return EncodeDate(year, month, day).Val + EncodeTime(hour, minute, second, ms).Val;
}

TDateTime Date() { return std::floor(Now().Val); }

TDateTime Time() {
    const double now = Now().Val;
    return now - std::floor(now);
}

TTimeStamp DateTimeToTimeStamp(TDateTime dt) {
    const WideStamp wide = ToWideStamp(dt.Val);
    return TTimeStamp{static_cast<int>(wide.time), static_cast<int>(wide.date)};
}

// Before the epoch the time is subtracted, mirroring ToWideStamp: date 693593 with time 21600000
// gives -1 - 0.25 = -1.25.
TDateTime TimeStampToDateTime(const TTimeStamp& ts) {
    const double days = static_cast<double>(static_cast<std::int64_t>(ts.Date) - kDelphiEpoch);
    const double fraction = static_cast<double>(ts.Time) / static_cast<double>(kMsPerDay);
    return ts.Date < kDelphiEpoch ? days - fraction : days + fraction;
}

void DecodeDate(TDateTime dt, unsigned short& year, unsigned short& month, unsigned short& day) {
    const WideStamp wide = ToWideStamp(dt.Val);
    const std::int64_t dayNumber = wide.date - kDelphiEpoch;
    // Stamp date 1 is 1 January of year 1; earlier dates have no calendar form here and give
    // zeros.
    if (wide.date <= 0 || dayNumber >= kDecodeLimit) {
        year = month = day = 0;
        return;
    }
    std::int64_t y = 0;
    unsigned m = 0;
    unsigned d = 0;
    CivilFromDayNumber(dayNumber, y, m, d);
    year = static_cast<unsigned short>(y);
    month = static_cast<unsigned short>(m);
    day = static_cast<unsigned short>(d);
}

void DecodeTime(TDateTime dt, unsigned short& hour, unsigned short& minute, unsigned short& second,
                unsigned short& ms) {
    const std::int64_t t = ToWideStamp(dt.Val).time;
    hour = static_cast<unsigned short>(t / 3600000);
    minute = static_cast<unsigned short>(t % 3600000 / 60000);
    second = static_cast<unsigned short>(t % 60000 / 1000);
    ms = static_cast<unsigned short>(t % 1000);
}

// Walks the format once, trying quoted text, then am/pm markers, then separators, then runs of
// field letters; other characters are copied as they are. "h:mm:ss AMPM" with value 0.5 gives
// "12:00:00 PM" under the default globals.
AnsiString FormatDateTime(const AnsiString& format, TDateTime dt) {
    const std::string_view f = format.view();
    if (f.empty()) return AnsiString();

    Fields v{};
    DecodeDate(dt, v.year, v.month, v.day);
    const std::int64_t t = ToWideStamp(dt.Val).time;
    v.hour = static_cast<int>(t / 3600000);
    v.minute = static_cast<int>(t % 3600000 / 60000);
    v.second = static_cast<int>(t % 60000 / 1000);

    const bool twelve = UsesTwelveHours(f);
    int shownHour = v.hour;
    if (twelve) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        shownHour = v.hour % 12;
        if (shownHour == 0) shownHour = 12;
    }

    std::string out;
    bool minuteNext = false;  // an h run makes the next m mean minutes
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = f.find(c, i + 1);
            // An unclosed quote makes the rest of the format literal.
            if (close == std::string_view::npos) {
                out += f.substr(i + 1);
                break;
            }
            out += f.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        // The markers must be tested before single letters and '/', or the m in "am/pm" would
        // print a month and its slash a date separator. Only this form uses the configurable
        // strings.
        if (MatchesAt(f, i, "ampm")) {
            out += (v.hour < 12 ? TimeAMString : TimePMString).view();
            i += 4;
            continue;
        }
        if (MatchesAt(f, i, "am/pm")) {
            out += v.hour < 12 ? "am" : "pm";
            i += 5;
            continue;
        }
        if (MatchesAt(f, i, "a/p")) {
            out += v.hour < 12 ? 'a' : 'p';
            i += 3;
            continue;
        }
        // '/' and ':' stand for the configured separators; they leave minuteNext alone, so the mm
        // in "h:mm" still means minutes.
        if (c == '/') {
            out += DateSeparator;
            ++i;
            continue;
        }
        if (c == ':') {
            out += TimeSeparator;
            ++i;
            continue;
        }
        const char letter = Folded(c);
        std::size_t run = 1;
        while (i + run < f.size() && Folded(f[i + run]) == letter) ++run;
        // One letter prints without padding, two or more pad to two digits; there are no month or
        // day names.
        const int width = run == 1 ? 1 : 2;
        switch (letter) {
            case 'd':
                AppendNumber(out, v.day, width);
                minuteNext = false;
                break;
            case 'h':
                AppendNumber(out, shownHour, width);
                minuteNext = true;
                break;
            case 'm':
                // The flag is used up here, so a second m run without another h prints the month.
                // An n run prints minutes regardless.
                AppendNumber(out, minuteNext ? v.minute : v.month, width);
                minuteNext = false;
                break;
            case 'n':
                AppendNumber(out, v.minute, width);
                minuteNext = false;
                break;
            case 's':
                AppendNumber(out, v.second, width);
                minuteNext = false;
                break;
            case 'y':
                // One or two letters give the last two digits, longer runs at least four: 2005
                // prints as 05 or 2005.
                if (run <= 2)
                    AppendNumber(out, v.year % 100, 2);
                else
                    AppendNumber(out, v.year, 4);
                minuteNext = false;
                break;
            default:
                // Copies the character in its original case and advances by one, skipping the run
                // advance below the switch.
                out += c;
                i += 1;
                continue;
        }
        i += run;
    }
    return AnsiString(std::move(out));
}

AnsiString DateToStr(TDateTime dt) { return FormatDateTime(ShortDateFormat, dt); }

AnsiString TimeToStr(TDateTime dt) { return FormatDateTime(LongTimeFormat, dt); }

AnsiString DateTimeToStr(TDateTime dt) {
    AnsiString text = DateToStr(dt);
    const double whole = std::trunc(dt.Val);
    // A value without a fraction, such as midnight, shows only its date.
    if (std::isnan(dt.Val) || dt.Val != whole) text += " " + TimeToStr(dt);
    return text;
}

}  // namespace Sysutils

namespace System {

AnsiString TDateTime::DateString() const { return Sysutils::DateToStr(*this); }
AnsiString TDateTime::TimeString() const { return Sysutils::TimeToStr(*this); }
AnsiString TDateTime::DateTimeString() const { return Sysutils::DateTimeToStr(*this); }

}  // namespace System
