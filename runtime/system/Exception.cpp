/*
 * what() hands out the C string of the Message stored at construction.
 */
#include "runtime/system/Exception.h"

namespace Sysutils {

Exception::Exception(const System::AnsiString& message) : Message(message) {}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return Message.c_str(); }

}  // namespace Sysutils
