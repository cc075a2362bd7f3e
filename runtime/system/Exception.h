#pragma once
// The framework's exception base and the small errors of the string and
// file layers. Thrown by value, caught by reference to Sysutils::Exception.

#include <exception>

#include "runtime/system/AnsiString.h"

namespace Sysutils {

class Exception : public std::exception {
public:
    explicit Exception(const System::AnsiString& message);
    ~Exception() override;
    const char* what() const noexcept override;

    System::AnsiString Message;
};

class ERangeError : public Exception {
public:
    explicit ERangeError(const System::AnsiString& message) : Exception(message) {}
};

class EConvertError : public Exception {
public:
    explicit EConvertError(const System::AnsiString& message) : Exception(message) {}
};

// Raised instead of a crash when a legacy C-stream write gets a null stream.
class EAccessViolation : public Exception {
public:
    explicit EAccessViolation(const System::AnsiString& message) : Exception(message) {}
};

}  // namespace Sysutils
