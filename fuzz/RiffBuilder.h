#pragma once
// Little-endian RIFF chunks for the targets that build well-formed banks
// around fuzzed values.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class RiffBuilder {
public:
    std::vector<std::uint8_t> out;
    void U16(std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Tag(std::string_view t) { out.insert(out.end(), t.begin(), t.end()); }
    // Starts a chunk (and a list type); answers where its size goes.
    std::size_t Open(std::string_view id, std::string_view type = {}) {
        Tag(id);
        const std::size_t at = out.size();
        U32(0);
        Tag(type);
        return at;
    }
    // Writes the size of the chunk opened at `at`, padding an odd one.
    void Close(std::size_t at) {
        const auto size = static_cast<std::uint32_t>(out.size() - at - 4);
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(size >> (8 * i));
        if (size & 1) out.push_back(0);
    }
};
