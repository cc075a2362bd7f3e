/*
 * Sizes the window in whole multiples of the game screen and maps window positions back to that
 * screen.
 */
#include "runtime/host/WindowGeometry.h"

namespace morvane::host {

int WindowScale(int usableWidth, int usableHeight) {
    // A usable 1920 by 1080 gives 2, since 3 * 480 = 1440 exceeds 1080 - 64 = 1016.
    int n = 1;
    while ((n + 1) * kGameWidth <= usableWidth - 64 && (n + 1) * kGameHeight <= usableHeight - 64) ++n;
    return n;
}

GamePoint ToGameCoordinates(int windowX, int windowY, int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {static_cast<double>(windowX), static_cast<double>(windowY)};
    return {static_cast<double>(windowX) * kGameWidth / windowWidth,
            static_cast<double>(windowY) * kGameHeight / windowHeight};
}

}  // namespace morvane::host
