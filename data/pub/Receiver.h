#pragma once
// Collects the parts of one data file that the server sends during play,
// checking each as it comes, and the checks the download flow makes of the
// parts already on disk.

#include <vector>

#include "data/pub/Format.h"
#include "runtime/system/AnsiString.h"

namespace morvane::pub {

class Receiver {
public:
    // True when, with this part, the data file is complete. A part that does
    // not fit (out of order, another version, invalid, too large, more
    // records than the header promises) empties the receiver.
    bool Receive(int part, const System::AnsiString& text, const Format& format);

    void Clear() {
        parts.clear();
        total = 0;
    }

    std::vector<System::AnsiString> parts;  // part n at position n - 1
    int total = 0;                          // records in the parts held
};

// True when the part files under prefix (folder and the set's three letters)
// make a whole data file of `expected` records.
bool IsComplete(const System::AnsiString& prefix, const Format& format, int expected);

}  // namespace morvane::pub
