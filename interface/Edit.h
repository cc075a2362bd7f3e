#pragma once
// One text-entry box: its rectangle first, then its id and screen.

#include "runtime/system/AnsiString.h"

struct Edit {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int id = 0;
    int screen = 0;
    System::AnsiString text;
};
