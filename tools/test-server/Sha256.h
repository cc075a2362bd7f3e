#pragma once
// A small SHA-256, enough to keep salted password hashes in the world's
// files without linking a crypto library into a test tool.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace testserver {

class Sha256 {
public:
    using Hash = std::array<std::uint8_t, 32>;

    static Hash Of(std::string_view bytes);
    // Lower-case hex of the hash.
    static std::string HexOf(std::string_view bytes);
};

}  // namespace testserver
