/*
 * Assembles integers from single bytes, so the data needs no alignment and the host's byte order
 * does not matter.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace morvane::res {

// Little-endian reads at an offset the caller has already checked.
inline std::uint16_t ReadU16(const std::uint8_t* p, std::uint64_t at) {
    return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}

inline std::uint32_t ReadU32(const std::uint8_t* p, std::uint64_t at) {
    // Each byte is widened before shifting, so the top one cannot run into an int's sign bit.
    return static_cast<std::uint32_t>(p[at]) | (static_cast<std::uint32_t>(p[at + 1]) << 8) |
           (static_cast<std::uint32_t>(p[at + 2]) << 16) | (static_cast<std::uint32_t>(p[at + 3]) << 24);
}

inline std::int32_t ReadI32(const std::uint8_t* p, std::uint64_t at) {
    return static_cast<std::int32_t>(ReadU32(p, at));
}

}  // namespace morvane::res
