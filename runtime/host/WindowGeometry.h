#pragma once

#include <optional>

namespace morvane::host {

inline constexpr int kGameWidth = 640;
inline constexpr int kGameHeight = 480;

// The largest whole multiple (at least 1) of the game screen that fits the
// usable desktop with a 64-pixel margin.
int WindowScale(int usableWidth, int usableHeight);

// A window position in game coordinates, the picture being stretched over
// the whole window. Unscaled when the window size is unknown or not
// positive.
struct GamePoint {
    double x = 0;
    double y = 0;
};
GamePoint ToGameCoordinates(int windowX, int windowY, int windowWidth, int windowHeight);

}  // namespace morvane::host
