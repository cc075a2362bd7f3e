#pragma once

#include "runtime/system/Exception.h"

namespace Classes {

// A bitmap resource that a module does not hold (or that cannot be read).
class EResNotFound : public Sysutils::Exception {
public:
    explicit EResNotFound(const System::AnsiString& message) : Exception(message) {}
};

}  // namespace Classes
