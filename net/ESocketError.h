#pragma once
// A socket failure that no error handler cleared.

#include "runtime/system/Exception.h"

namespace Scktcomp {

class ESocketError : public Sysutils::Exception {
public:
    explicit ESocketError(int code);
    int Code;
};

}  // namespace Scktcomp
