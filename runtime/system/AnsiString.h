#pragma once
// The counted 8-bit string every piece of game code passes text in. It holds
// Windows-1252 text, and packet payloads travel in it too, so any byte is
// allowed, NUL included. Positions count from 1; 0 means "not found".

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace System {

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* text);                      // null gives the empty string
    AnsiString(const char* bytes, std::size_t count);  // null, 0 or a negative count gives the empty string
    AnsiString(char c);
    AnsiString(short value);
    AnsiString(unsigned short value);
    AnsiString(int value);
    AnsiString(unsigned int value);
    AnsiString(long value);
    AnsiString(unsigned long value);
    AnsiString(long long value);
    AnsiString(unsigned long long value);
    AnsiString(double value);  // Sysutils::FloatToStr
    AnsiString(std::string_view bytes);
    AnsiString(const std::string& bytes);
    AnsiString(std::string&& bytes) noexcept;

    AnsiString& operator+=(const AnsiString& other);
    AnsiString operator+(const AnsiString& other) const;

    // Both forms throw Sysutils::ERangeError "Range check error" outside 1..Length().
    char operator[](int index) const;
    char& operator[](int index);
    int ThrowIfOutOfRange(int index) const;

    int Length() const { return static_cast<int>(bytes_.size()); }
    bool IsEmpty() const { return bytes_.empty(); }

    int Pos(const AnsiString& sub) const;
    AnsiString SubString(int index, int count) const;
    AnsiString& Insert(const AnsiString& s, int index);
    AnsiString& Delete(int index, int count);
    AnsiString& SetLength(int length);
    static AnsiString StringOfChar(char c, int count);

    AnsiString LowerCase() const;
    AnsiString UpperCase() const;
    AnsiString Trim() const;
    AnsiString TrimLeft() const;
    AnsiString TrimRight() const;
    int ToInt() const;
    int ToIntDef(int def) const;
    int LastDelimiter(const AnsiString& delimiters) const;
    bool IsDelimiter(const AnsiString& delimiters, int index) const;
    int AnsiCompare(const AnsiString& other) const;
    int AnsiCompareIC(const AnsiString& other) const;
    static AnsiString IntToHex(int value, int digits);

    // Always a valid NUL-terminated pointer.
    const char* c_str() const { return bytes_.c_str(); }
    // Null for the empty string, the first byte otherwise.
    const char* data() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    char* data() { return bytes_.empty() ? nullptr : bytes_.data(); }

    // The standard-library view of the same bytes.
    const std::string& str() const { return bytes_; }
    std::string_view view() const { return bytes_; }
    operator std::string_view() const { return bytes_; }
    explicit operator std::string() const { return bytes_; }

private:
    std::string bytes_;
};

AnsiString operator+(const char* left, const AnsiString& right);  // null counts as empty

bool operator==(const AnsiString& a, const AnsiString& b);
bool operator!=(const AnsiString& a, const AnsiString& b);
bool operator==(const AnsiString& a, const char* b);
bool operator!=(const AnsiString& a, const char* b);

}  // namespace System

template <>
struct std::hash<System::AnsiString> {
    std::size_t operator()(const System::AnsiString& s) const noexcept {
        return std::hash<std::string_view>{}(s.view());
    }
};
