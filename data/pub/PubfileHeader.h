#pragma once
// What one part of a data file said about itself when it was read.

#include "runtime/system/AnsiString.h"

struct PubfileHeader {
    enum Status : int { kDone = 0, kReading = 2, kLongName = 3 };

    System::AnsiString fileName;
    int identity1 = 0;
    int identity2 = 0;
    int recordCount = 0;
    int headerByte = 0;
    int recordsTaken = 0;
    int status = kReading;
};
