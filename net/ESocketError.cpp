/*
 * Puts the error number into the message and keeps it in Code.
 */
#include "net/ESocketError.h"

namespace Scktcomp {

ESocketError::ESocketError(int code)
    : Sysutils::Exception(System::AnsiString("Windows socket error: (") + System::AnsiString(code) + ")"), Code(code) {}

}  // namespace Scktcomp
