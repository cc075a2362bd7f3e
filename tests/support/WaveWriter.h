#pragma once
// Builds RIFF/WAVE files for tests, well-formed or deliberately broken: the
// chunks are written in the order added, each with its real size unless a
// different declared size is given.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane::test {

class WaveWriter {
public:
    // A 16-byte "fmt " chunk.
    WaveWriter& Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits);
    WaveWriter& Chunk(const std::string& id, const std::vector<uint8_t>& body,
                      std::optional<uint32_t> declaredSize = std::nullopt);
    WaveWriter& Data(const std::vector<uint8_t>& body, std::optional<uint32_t> declaredSize = std::nullopt);
    WaveWriter& Data16(const std::vector<int16_t>& samples);

    std::vector<uint8_t> Bytes() const;
    bool Save(const std::string& path) const;

    // A complete 16-bit PCM file.
    static std::vector<uint8_t> Pcm16(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples);

private:
    std::vector<uint8_t> chunks_;
};

}  // namespace morvane::test
