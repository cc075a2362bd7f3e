/*
 * Pairs hex digits into bytes, high half first: "1F" gives 1 * 16 + 15 = 31.
 */
#include "tests/support/HexBytes.h"

namespace morvane::test {

std::string HexBytes(const char* hex) {
    std::string out;
    int high = -1;
    for (const char* p = hex; *p != '\0'; ++p) {
        if (*p == ' ') continue;
        // Bit 0x20 folds capitals onto small letters.
        const int v = (*p >= '0' && *p <= '9') ? *p - '0' : (*p | 0x20) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return out;
}

}  // namespace morvane::test
