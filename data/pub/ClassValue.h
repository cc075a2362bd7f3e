#pragma once
// One class of the class data set: id, name and the 14 bytes of its data
// block.

#include <array>
#include <cstdint>

#include "runtime/system/AnsiString.h"

struct ClassValue {
    enum Field : int { kParent, kKind, kValue1, kValue2, kValue3, kValue4, kValue5, kValue6, kFieldCount };
    static constexpr std::array<int, kFieldCount> kWidths = {1, 1, 2, 2, 2, 2, 2, 2};

    void Assign(const std::array<int, kFieldCount>& f) {
        parent = static_cast<std::uint8_t>(f[kParent]);
        kind = static_cast<std::uint8_t>(f[kKind]);
        for (int i = 0; i < 6; ++i) values[i] = static_cast<std::int16_t>(f[kValue1 + i]);
    }

    bool operator==(const ClassValue&) const = default;

    int id = 0;
    System::AnsiString name;
    std::uint8_t parent = 0;  // class id, 0 for none
    std::uint8_t kind = 0;
    std::array<std::int16_t, 6> values{};
};
