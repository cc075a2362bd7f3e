#pragma once
// One key of a pending rewrite of the settings file.

#include "runtime/system/AnsiString.h"

struct SetupValue {
    System::AnsiString key;    // spelling used when the key is appended
    System::AnsiString value;  // text after the "="
    bool written = false;      // set once an existing line took the value
};
