#pragma once
// Builds RIFF chunk trees for the bank and song writers: little-endian
// fields, chunks whose sizes are filled in when they are closed, and a way
// to declare a wrong size on purpose.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace morvane::test {

class RiffWriter {
public:
    RiffWriter& U8(uint8_t v);
    RiffWriter& U16(uint16_t v);
    RiffWriter& U32(uint32_t v);
    RiffWriter& U16BE(uint16_t v);
    RiffWriter& U32BE(uint32_t v);
    RiffWriter& Tag(std::string_view tag);
    RiffWriter& Name(std::string_view name, std::size_t width);  // zero-filled
    RiffWriter& Bytes(const std::vector<uint8_t>& bytes);

    // Opens a chunk ("LIST" or "RIFF" with a type when type is given).
    RiffWriter& Open(std::string_view id, std::string_view type = {});
    // Closes the innermost chunk: its size, or the declared one, and a pad byte when odd.
    RiffWriter& Close(std::optional<uint32_t> declaredSize = std::nullopt);
    RiffWriter& Chunk(std::string_view id, const std::vector<uint8_t>& body,
                      std::optional<uint32_t> declaredSize = std::nullopt);

    const std::vector<uint8_t>& Out() const { return out_; }

private:
    std::vector<uint8_t> out_;
    std::vector<std::size_t> open_;
};

}  // namespace morvane::test
