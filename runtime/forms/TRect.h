#pragma once

namespace Windows {

// Right and bottom are exclusive.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace Windows
