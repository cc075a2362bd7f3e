#pragma once
// Narrowing that saturates. Cells, amounts and sizes from the server, a data
// file or the map file can reach the int limits; wrapped into a smaller type
// a far cell would land near, and a far sound would play loud.

#include <algorithm>
#include <cstdint>
#include <limits>

struct Saturated {
    // A coordinate kept inside +-kFar: a point far off every surface and the
    // screen stays far off, with room for the offsets drawing adds to it.
    static constexpr std::int64_t kFar = std::int64_t{1} << 28;
    static constexpr int Coordinate(std::int64_t value) { return static_cast<int>(std::clamp(value, -kFar, kFar)); }

    template <class T>
    static constexpr T To(std::int64_t value) {
        return static_cast<T>(
            std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
};
