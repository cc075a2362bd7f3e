/*
 * These tests check dates held as a count of days from 30 December 1899, with the time of day as
 * the fraction. They cover encoding and decoding, time stamps, format patterns and the clock
 * behind Now, Date and Time. The separators, the local clock and the clock resolution are
 * process-wide, so a test that changes one puts it back before it ends. Other tests here depend on
 * that, since they expect '/' and ':' in their results.
 */
#include "runtime/system/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

using System::AnsiString;
using System::TDateTime;

namespace {

struct EncodeCase {
    const char* name;
    int year, month, day;
    double expected;
};

// Day 0 is 30 December 1899, so 1 January 1900 is 2. A day past the end of its month runs on: 30
// February 2024 becomes 1 March, 45352. The year 1900 has no leap day, so its 1 March is 2 + 31 +
// 28 = 61.
constexpr EncodeCase kEncodes[] = {
    {"Epoch", 1899, 12, 30, 0},
    {"NewYear1900", 1900, 1, 1, 2},
    {"AfterLeapDay2000", 2000, 3, 1, 36586},
    {"Summer2025", 2025, 7, 4, 45842},
    {"DayRunsIntoNextMonth", 2024, 2, 30, 45352},
    {"FirstDay", 1, 1, 1, -693593},
    {"LastDay", 9999, 12, 31, 2958465},
    {"NotALeapCentury", 1900, 3, 1, 61},
};

TEST(DateTime, EncodeAndDecodeDate) {
    for (const auto& c : kEncodes) {
        EXPECT_EQ(Sysutils::EncodeDate(c.year, c.month, c.day).Val, c.expected) << c.name;
        // An overflowing day such as 30 February decodes as a different date, so it can't make the
        // round trip. The limit of 28 also leaves the Epoch and LastDay rows with the encoding
        // check alone.
        if (c.day > 28) continue;
        unsigned short y = 0, m = 0, d = 0;
        // Below zero the fraction still counts as a time of day on the same date.
        Sysutils::DecodeDate(c.expected < 0 ? c.expected - 0.75 : c.expected + 0.75, y, m, d);
        EXPECT_EQ(y, c.year) << c.name;
        EXPECT_EQ(m, c.month) << c.name;
        EXPECT_EQ(d, c.day) << c.name;
    }
}

TEST(DateTime, DecodeDateOutsideTheCalendarGivesZeros) {
    // The first value is one day before 1 January of year 1. The third plus the time stamp offset
    // 693594 is 2147483648, one more than a 32-bit int can hold. NaN fails ordinary range
    // comparisons, so it needs its own handling.
    const double outside[] = {-693594, -700000, 2146790054, 1e300, std::numeric_limits<double>::quiet_NaN()};
    for (double value : outside) {
        // Starting from 1 shows that the call itself writes the zeros. The sum is done in int, so
        // it is 0 only if all three are.
        unsigned short y = 1, m = 1, d = 1;
        Sysutils::DecodeDate(value, y, m, d);
        EXPECT_EQ(y + m + d, 0) << value;
    }
    unsigned short y = 0, m = 0, d = 0;
    Sysutils::DecodeDate(-1.25, y, m, d);  // the fraction is a time of day even below zero
    EXPECT_EQ(y, 1899);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 29);
}

TEST(DateTime, TimeStampsOfNegativeDates) {
    // The whole part gives the date, 693594 - 1 = 693593, and the fraction without its sign gives
    // the time, 0.25 * 86400000 = 21600000. Going back, the time must be taken away from a
    // negative date: -1 - 0.25 is -1.25, while adding would give -0.75.
    const Sysutils::TTimeStamp ts = Sysutils::DateTimeToTimeStamp(-1.25);
    EXPECT_EQ(ts.Date, 693593);
    EXPECT_EQ(ts.Time, 21600000);
    EXPECT_EQ(Sysutils::TimeStampToDateTime(ts).Val, -1.25);

    const Sysutils::TTimeStamp noon = Sysutils::DateTimeToTimeStamp(45842.5);
    EXPECT_EQ(noon.Date, 693594 + 45842);
    EXPECT_EQ(noon.Time, 43200000);
    EXPECT_EQ(Sysutils::TimeStampToDateTime(noon).Val, 45842.5);
}

TEST(DateTime, EncodeAndDecodeTime) {
    const TDateTime t = Sysutils::EncodeTime(15, 5, 9, 250);
    EXPECT_DOUBLE_EQ(t.Val, (15 * 3600000.0 + 5 * 60000 + 9 * 1000 + 250) / 86400000);
    unsigned short h = 0, m = 0, s = 0, ms = 0;
    // The whole days must be ignored. Adding 45842 also costs the fraction some low bits, so
    // cutting off instead of rounding could turn 250 ms into 249.
    Sysutils::DecodeTime(45842.0 + t.Val, h, m, s, ms);
    EXPECT_EQ(h, 15);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(ms, 250);
}

// The hour is given on the 24-hour clock. An AM/PM marker anywhere in the format, even inside
// quotes, switches h to twelve hours, so 15 prints as 3 and both 0 and 12 print as 12. After an
// hour, mm means minutes: 15:05:09 gives 3:05:09. With no hour before it, M is the month.
struct FormatCase {
    const char* name;
    const char* format;
    int hour, minute, second;
    const char* expected;
};

// All on 4 July 2025.
constexpr FormatCase kFormats[] = {
    {"LongTimeAfternoon", "h:mm:ss AMPM", 15, 5, 9, "3:05:09 PM"},
    {"LongTimeMidnight", "h:mm:ss AMPM", 0, 0, 0, "12:00:00 AM"},
    {"LongTimeNoon", "h:mm:ss AMPM", 12, 0, 0, "12:00:00 PM"},
    {"ShortDate", "M/d/yyyy", 0, 0, 0, "7/4/2025"},
    {"HoursMinutesPadded", "hh:nn", 9, 7, 0, "09:07"},
    {"MAfterYIsMonth", "yyyy-mm-dd", 9, 7, 0, "2025-07-04"},
    {"MAfterHIsMinutes", "h:m", 9, 7, 0, "9:7"},
    {"DayClearsTheMinuteFlag", "h d m", 9, 7, 0, "9 4 7"},
    {"SpaceKeepsTheMinuteFlag", "h m", 9, 7, 0, "9 7"},
    {"QuotedLettersAreCopied", "'h' h", 9, 0, 0, "h 9"},
    {"DoubleQuotes", "\"at\" hh", 9, 0, 0, "at 09"},
    {"UnclosedQuoteCopiesTheRest", "h 'mm:ss", 9, 0, 0, "9 mm:ss"},
    {"QuotedAmpmStillSwitchesToTwelve", "'ampm' h", 15, 0, 0, "ampm 3"},
    {"LowerAmPm", "h AM/PM", 15, 0, 0, "3 pm"},
    {"LowerAmPmMorning", "h am/pm", 3, 0, 0, "3 am"},
    {"SingleLetterAmPm", "h A/P", 15, 0, 0, "3 p"},
    {"TwentyFourHourWithoutAmPm", "hh", 15, 0, 0, "15"},
    {"TwoDigitYear", "yy y", 0, 0, 0, "25 25"},
    {"LongDayRunIsTwoDigits", "ddd", 0, 0, 0, "04"},
    {"SecondsUnpadded", "s", 0, 0, 5, "5"},
    {"OtherLettersCopied", "c t z Q", 0, 0, 0, "c t z Q"},
    {"Empty", "", 9, 0, 0, ""},
};

TEST(DateTime, FormatDateTime) {
    const double day = Sysutils::EncodeDate(2025, 7, 4);
    for (const auto& c : kFormats) {
        const TDateTime dt = day + Sysutils::EncodeTime(c.hour, c.minute, c.second, 0).Val;
        EXPECT_EQ(Sysutils::FormatDateTime(c.format, dt), c.expected) << c.name;
    }
    EXPECT_EQ(Sysutils::FormatDateTime("yyyy", Sysutils::EncodeDate(5, 1, 1)), "0005");
}

TEST(DateTime, SeparatorsComeFromTheSettings) {
    Sysutils::DateSeparator = '.';
    Sysutils::TimeSeparator = '-';
    const TDateTime dt = Sysutils::EncodeDate(2025, 7, 4).Val + Sysutils::EncodeTime(9, 7, 0, 0).Val;
    // The '/' and ':' in a pattern are placeholders that print the current separators, here '.'
    // and '-'.
    EXPECT_EQ(Sysutils::FormatDateTime("d/m/yy h:nn", dt), "4.7.25 9-07");
    // EXPECT_EQ carries on after a mismatch, so these resets still run. An ASSERT_ above would
    // return early and leak the separators into later tests.
    Sysutils::DateSeparator = '/';
    Sysutils::TimeSeparator = ':';
}

TEST(DateTime, DateTimeToStrAddsTheTimeOnlyWhenThereIsOne) {
    const double day = Sysutils::EncodeDate(2025, 7, 4);
    EXPECT_EQ(Sysutils::DateTimeToStr(day), "7/4/2025");
    const TDateTime dt = day + Sysutils::EncodeTime(15, 5, 9, 0).Val;
    EXPECT_EQ(Sysutils::DateTimeToStr(dt), "7/4/2025 3:05:09 PM");
    EXPECT_EQ(dt.DateString(), "7/4/2025");
    EXPECT_EQ(dt.TimeString(), "3:05:09 PM");
    EXPECT_EQ(dt.DateTimeString(), "7/4/2025 3:05:09 PM");
    // NaN has no calendar date but counts as having a time.
    EXPECT_EQ(Sysutils::DateTimeToStr(std::numeric_limits<double>::quiet_NaN()), "0/0/0000 12:00:00 AM");
}

TEST(DateTime, ReplacedLocalClock) {
    Sysutils::SetLocalClock([](int& y, int& mo, int& d, int& h, int& mi, int& s, int& ms) {
        y = 2025, mo = 7, d = 4, h = 15, mi = 5, s = 9, ms = 500;
    });
    const double expected = 45842 + (15 * 3600000.0 + 5 * 60000 + 9000 + 500) / 86400000;
    EXPECT_DOUBLE_EQ(Sysutils::Now().Val, expected);
    EXPECT_EQ(Sysutils::Date().Val, 45842);
    // Subtracting from the full day count keeps its rounding. A fraction worked out on its own
    // holds more bits and could fall outside the few units in the last place that EXPECT_DOUBLE_EQ
    // allows.
    EXPECT_DOUBLE_EQ(Sysutils::Time().Val, expected - 45842);

    // Null brings the system clock back, which the comparison with localtime_r below needs.
    Sysutils::SetLocalClock(nullptr);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double today = Sysutils::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    EXPECT_NEAR(Sysutils::Date().Val, today, 1.0);  // a run across midnight may see the next day
}

TEST(DateTime, ClockResolution) {
    // Both values read back as 0, which means no rounding. NaN is not less than zero, so a plain
    // sign test would let it through.
    for (double bad : {-5.0, std::numeric_limits<double>::quiet_NaN()}) {
        Sysutils::SetClockResolution(bad);
        EXPECT_EQ(Sysutils::ClockResolution(), 0.0) << bad;
    }
    // With a step of 1000 ms the clock lands on whole seconds. The 99 below proves that the 0 was
    // written by DecodeTime.
    Sysutils::SetClockResolution(1000);
    unsigned short h = 0, m = 0, s = 0, ms = 99;
    Sysutils::DecodeTime(Sysutils::Now(), h, m, s, ms);
    EXPECT_EQ(ms, 0);
    Sysutils::SetClockResolution(0);
}

struct QuantizeCase {
    const char* name;
    long long micros;
    double ms;
    long long expected;
};

// The step is in milliseconds and the clock in microseconds, so 10 means 10000. 1234567 falls to
// 1230000, and -1 falls to -10000, where integer division would give 0. A step of 0.0004 rounds to
// 0 microseconds and turns rounding off; 0.0006 rounds to 1, which changes nothing.
constexpr QuantizeCase kQuantizes[] = {
    {"RoundsDown", 1234567, 10, 1230000},
    {"NegativeRoundsTowardsMinusInfinity", -1, 10, -10000},
    {"ExactMultiple", 3000, 1.5, 3000},
    {"FractionalStep", 2999, 1.5, 1500},
    {"ZeroResolution", 1234567, 0, 1234567},
    {"NegativeResolution", 1234567, -1, 1234567},
    {"StepRoundsToZero", 1234567, 0.0004, 1234567},
    {"StepRoundsToOne", 1234567, 0.0006, 1234567},
};

TEST(DateTime, QuantizeClockMicros) {
    for (const auto& c : kQuantizes) {
        EXPECT_EQ(Sysutils::QuantizeClockMicros(c.micros, c.ms), c.expected) << c.name;
    }
    EXPECT_EQ(Sysutils::QuantizeClockMicros(77, std::numeric_limits<double>::quiet_NaN()), 77);
}

}  // namespace
