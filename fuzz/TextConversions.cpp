// Any bytes as the text of a string-list file, an integer, a date format and
// two strings to collate; each result is checked against what it must obey.
#include <cstddef>
#include <cstdint>

#include "runtime/classes/TStringList.h"
#include "runtime/system/DateTime.h"
#include "runtime/system/Sysutils.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const System::AnsiString text(reinterpret_cast<const char*>(data), size);

    // Lines never hold a break or a NUL, and writing them out and reading
    // them back gives the same lines.
    Classes::TStringList lines;
    lines.SetText(text);
    for (int i = 0; i < lines.Count(); ++i) {
        const System::AnsiString& line = lines.Get(i);
        Check(line.Pos("\r") == 0 && line.Pos("\n") == 0 && line.Pos(System::AnsiString('\0')) == 0);
    }
    Classes::TStringList again;
    again.SetText(lines.GetText());
    Check(again.Count() == lines.Count());
    for (int i = 0; i < lines.Count(); ++i) Check(again.Get(i) == lines.Get(i));

    // A parsed number prints back to a text that parses to the same number.
    int code = 0;
    const int value = Sysutils::ValLong(text, code);
    Check(code >= 0);
    if (code == 0)
        Check(Sysutils::StrToInt(Sysutils::IntToStr(value)) == value);
    else
        Check(value == 0);

    // Formats of any shape, on an ordinary date and on one outside the calendar.
    Sysutils::FormatDateTime(text, 45842.637);
    Sysutils::FormatDateTime(text, -1e12);

    // The collation is antisymmetric and agrees with itself on case.
    const std::size_t half = size / 2;
    const System::AnsiString a(reinterpret_cast<const char*>(data), half);
    const System::AnsiString b(reinterpret_cast<const char*>(data) + half, size - half);
    Check(Sysutils::AnsiCompareText(a, b) == -Sysutils::AnsiCompareText(b, a));
    Check(Sysutils::AnsiCompareStr(a, b) == -Sysutils::AnsiCompareStr(b, a));
    Check((Sysutils::AnsiCompareStr(a, b) == 0) == (a == b));
    Check(Sysutils::AnsiCompareText(a, Sysutils::AnsiUpperCase(a)) == 0);
    Check(Sysutils::AnsiCompareText(Sysutils::AnsiLowerCase(a), Sysutils::AnsiUpperCase(a)) == 0);
    return 0;
}
