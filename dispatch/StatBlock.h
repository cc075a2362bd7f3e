#pragma once
// The 26-byte block of the own maxima, stats and the status panel's middle
// column that the medicine reply and the equipment replies carry.

#include <cstddef>
#include <string_view>

class StatBlock {
public:
    static constexpr std::size_t kBytes = 26;

    // Applies the block that starts at 1-based `start` of the payload to the
    // status values. A block the payload holds only in part is not applied,
    // and false is returned: its missing fields would read as zeros and
    // wipe the maxima and stats.
    static bool Apply(std::string_view payload, std::size_t start);
};
