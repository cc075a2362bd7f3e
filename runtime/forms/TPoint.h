#pragma once

namespace Windows {

// A point on the emulated screen or in game coordinates.
struct TPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

}  // namespace Windows
