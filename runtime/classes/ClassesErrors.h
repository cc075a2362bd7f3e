/*
 * Exception types that add nothing to Sysutils::Exception but a type of their own, so that a catch
 * clause can tell a bad list index from a file that failed to open or to be written.
 */
#pragma once
// The list and file errors of the framework's class library.

#include "runtime/system/Exception.h"

namespace Classes {

class EListError : public Sysutils::Exception {
public:
    explicit EListError(const System::AnsiString& message) : Exception(message) {}
};

class EStringListError : public Sysutils::Exception {
public:
    explicit EStringListError(const System::AnsiString& message) : Exception(message) {}
};

class EFOpenError : public Sysutils::Exception {
public:
    explicit EFOpenError(const System::AnsiString& message) : Exception(message) {}
};

class EFCreateError : public Sysutils::Exception {
public:
    explicit EFCreateError(const System::AnsiString& message) : Exception(message) {}
};

}  // namespace Classes
