#pragma once
// The panels' redraw flags are plain bytes that the drawing pass reads and
// clears in one call, so a change made between two passes is drawn once.

inline bool TestAndClear(unsigned char& flag) {
    const bool was = flag != 0;
    flag = 0;
    return was;
}
