/*
 * Wraps a std::string and translates between the 1-based positions callers use and the 0-based
 * ones underneath. Editing methods change the string in place and return it for chaining, and
 * mostly tolerate odd positions by clamping or doing nothing, while operator[] throws. Case,
 * trimming, number parsing and locale comparison are handed to Sysutils.
 */
#include "runtime/system/AnsiString.h"

#include <cstdint>

#include "runtime/system/Exception.h"
#include "runtime/system/Sysutils.h"

namespace System {

AnsiString::AnsiString(const char* text) {
    // Copies up to the first NUL; data with embedded NULs needs the counted or string_view
    // constructor.
    if (text != nullptr) bytes_.assign(text);
}

AnsiString::AnsiString(const char* bytes, std::size_t count) {
    // A negative int count arrives here as a huge one: nothing sane to copy.
    if (bytes != nullptr && count > 0 && count <= static_cast<std::size_t>(PTRDIFF_MAX)) bytes_.assign(bytes, count);
}

// A char becomes that one character while the integer types become decimal digits: 'A' gives "A",
// but the int 65 gives "65".
AnsiString::AnsiString(char c) : bytes_(1, c) {}
AnsiString::AnsiString(short value) : bytes_(std::to_string(value)) {}
AnsiString::AnsiString(unsigned short value) : bytes_(std::to_string(value)) {}
AnsiString::AnsiString(int value) : bytes_(std::to_string(value)) {}
AnsiString::AnsiString(unsigned int value) : bytes_(std::to_string(value)) {}
AnsiString::AnsiString(long value) : bytes_(std::to_string(value)) {}
AnsiString::AnsiString(unsigned long value) : bytes_(std::to_string(value)) {}
AnsiString::AnsiString(long long value) : bytes_(std::to_string(value)) {}
AnsiString::AnsiString(unsigned long long value) : bytes_(std::to_string(value)) {}
AnsiString::AnsiString(double value) : AnsiString(Sysutils::FloatToStr(value)) {}
AnsiString::AnsiString(std::string_view bytes) : bytes_(bytes) {}
AnsiString::AnsiString(const std::string& bytes) : bytes_(bytes) {}
AnsiString::AnsiString(std::string&& bytes) noexcept : bytes_(std::move(bytes)) {}

AnsiString& AnsiString::operator+=(const AnsiString& other) {
    bytes_ += other.bytes_;  // std::string handles s += s
    return *this;
}

// Reserving the joined size first lets both appends run without growing the buffer again.
AnsiString AnsiString::operator+(const AnsiString& other) const {
    std::string joined;
    joined.reserve(bytes_.size() + other.bytes_.size());
    joined += bytes_;
    joined += other.bytes_;
    return AnsiString(std::move(joined));
}

// Hands the index back so both operator[] forms can check and subtract in one expression. On an
// empty string every index throws.
int AnsiString::ThrowIfOutOfRange(int index) const {
    if (index < 1 || index > Length()) throw Sysutils::ERangeError("Range check error");
    return index;
}

char AnsiString::operator[](int index) const { return bytes_[ThrowIfOutOfRange(index) - 1]; }

char& AnsiString::operator[](int index) { return bytes_[ThrowIfOutOfRange(index) - 1]; }

int AnsiString::Pos(const AnsiString& sub) const {
    // std::string finds an empty needle at 0, which would be reported as position 1; here it
    // counts as not found.
    if (sub.bytes_.empty() || bytes_.empty()) return 0;
    const std::size_t at = bytes_.find(sub.bytes_);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

AnsiString AnsiString::SubString(int index, int count) const {
    if (index < 1 || index > Length() || count < 0) return AnsiString();
    // substr cuts a count that runs past the end: SubString(4, 10) of "hello" gives "lo".
    return AnsiString(bytes_.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

// Inserts before the character at index, with positions below 1 meaning the front and those past
// the end meaning append. Inserting "X" into "abc" at 3 gives "abXc", at 4 "abcX".
AnsiString& AnsiString::Insert(const AnsiString& s, int index) {
    if (s.bytes_.empty()) return *this;
    std::size_t at = 0;
    if (index > Length())
        at = bytes_.size();
    else if (index > 1)
        at = static_cast<std::size_t>(index - 1);
    if (&s == this) {
        const std::string copy = s.bytes_;
        bytes_.insert(at, copy);
    } else {
        bytes_.insert(at, s.bytes_);
    }
    return *this;
}

// A start outside the string or a count below 1 changes nothing; a count past the end deletes up
// to the end. Delete(2, 3) on "hello" leaves "ho".
AnsiString& AnsiString::Delete(int index, int count) {
    if (bytes_.empty() || index < 1 || index > Length() || count < 1) return *this;
    bytes_.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
    return *this;
}

// Growing pads with NUL bytes, which count towards Length(); shrinking drops the tail.
AnsiString& AnsiString::SetLength(int length) {
    if (length < 1)
        bytes_.clear();
    else
        bytes_.resize(static_cast<std::size_t>(length), '\0');
    return *this;
}

AnsiString AnsiString::StringOfChar(char c, int count) {
    if (count <= 0) return AnsiString();
    return AnsiString(std::string(static_cast<std::size_t>(count), c));
}

AnsiString AnsiString::LowerCase() const { return Sysutils::AnsiLowerCase(*this); }
AnsiString AnsiString::UpperCase() const { return Sysutils::AnsiUpperCase(*this); }
AnsiString AnsiString::Trim() const { return Sysutils::Trim(*this); }
AnsiString AnsiString::TrimLeft() const { return Sysutils::TrimLeft(*this); }
AnsiString AnsiString::TrimRight() const { return Sysutils::TrimRight(*this); }
int AnsiString::ToInt() const { return Sysutils::StrToInt(*this); }
int AnsiString::ToIntDef(int def) const { return Sysutils::StrToIntDef(*this, def); }
// The Sysutils function takes the delimiters first and the searched text second.
int AnsiString::LastDelimiter(const AnsiString& delimiters) const { return Sysutils::LastDelimiter(delimiters, *this); }
bool AnsiString::IsDelimiter(const AnsiString& delimiters, int index) const {
    return Sysutils::IsDelimiter(delimiters, *this, index);
}
int AnsiString::AnsiCompare(const AnsiString& other) const { return Sysutils::AnsiCompareStr(*this, other); }
int AnsiString::AnsiCompareIC(const AnsiString& other) const { return Sysutils::AnsiCompareText(*this, other); }
AnsiString AnsiString::IntToHex(int value, int digits) { return Sysutils::IntToHex(value, digits); }

AnsiString operator+(const char* left, const AnsiString& right) { return AnsiString(left) + right; }

// Compares length and every byte, so embedded NULs matter.
bool operator==(const AnsiString& a, const AnsiString& b) { return a.str() == b.str(); }
bool operator!=(const AnsiString& a, const AnsiString& b) { return !(a == b); }

bool operator==(const AnsiString& a, const char* b) {
    // The C string ends at its first NUL, so a string holding an embedded NUL never equals one.
    return b == nullptr ? a.IsEmpty() : a.view() == std::string_view(b);
}
bool operator!=(const AnsiString& a, const char* b) { return !(a == b); }

}  // namespace System
