/*
 * Walks the chunks of a RIFF file held in memory, noting the format chunk and stopping at the
 * first data chunk, whose bytes it then turns into signed 16-bit samples. A data chunk met before
 * a usable format chunk therefore fails, because the walk never goes on past it. The read helpers
 * check no bounds, so the walk proves that a range lies inside the file before reading it.
 */
#include "audio/DecodeWave.h"

#include <cstring>
#include <utility>

namespace morvane::audio {

namespace {

constexpr uint16_t kIntegerPcm = 1;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFormatSize = 16;

uint16_t Read16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t Read32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

bool IsTag(std::span<const uint8_t> bytes, std::size_t at, const char (&tag)[5]) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

struct Format {
    uint16_t channels = 0;
    int32_t rate = 0;
    uint16_t bits = 0;
};

void AppendSamples(std::span<const uint8_t> data, uint16_t bits, std::vector<int16_t>& out) {
    if (bits == 8) {
        out.reserve(data.size());
        // Unsigned 8-bit: flipping the top bit of b << 8 centres 128 on 0.
        for (uint8_t b : data) out.push_back(static_cast<int16_t>(static_cast<uint16_t>((b << 8) ^ 0x8000)));
        return;
    }
    const std::size_t count = data.size() / 2;  // an odd last byte is no sample
    out.reserve(count);
    // The bytes FF 7F read as 0x7FFF, or 32767, and 00 80 as 0x8000, which the cast turns into
    // -32768.
    for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<int16_t>(Read16(data, 2 * i)));
}

}  // namespace

bool DecodeWave(std::span<const uint8_t> bytes, Clip& clip) {
    if (bytes.size() < 12 || !IsTag(bytes, 0, "RIFF") || !IsTag(bytes, 8, "WAVE") || bytes.size() < 20) return false;

    Format format;
    std::span<const uint8_t> data;
    bool haveData = false;
    // Offsets are kept in 64 bits so that a huge chunk size cannot wrap
    // around into a plausible position.
    uint64_t at = 12;
    while (!haveData) {
        // at never exceeds the file size here, since the check at the loop's end returns first, so
        // the unsigned subtraction cannot wrap.
        if (bytes.size() - at < kChunkHeader) return false;
        const std::size_t header = static_cast<std::size_t>(at);
        const uint64_t size = Read32(bytes, header + 4);
        const uint64_t begin = at + kChunkHeader;
        if (size > bytes.size() - begin) return false;
        const auto body = bytes.subspan(static_cast<std::size_t>(begin), static_cast<std::size_t>(size));
        if (IsTag(bytes, header, "fmt ") && size >= kFormatSize) {
            if (Read16(body, 0) != kIntegerPcm) return false;
            format.channels = Read16(body, 2);
            format.rate = static_cast<int32_t>(Read32(body, 4));
            format.bits = Read16(body, 14);
        } else if (IsTag(bytes, header, "data")) {
            data = body;
            haveData = true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6. The file may end without
        // the pad byte of its data chunk, so overrunning is no failure once the data is found.
        at = begin + size + (size & 1);
        if (at > bytes.size() && !haveData) return false;
    }

    // A rate above 2147483647 turned negative in the cast, so it is refused here along with 0.
    if (format.channels == 0 || format.rate <= 0 || (format.bits != 8 && format.bits != 16)) return false;

    std::vector<int16_t> samples;
    AppendSamples(data, format.bits, samples);
    clip.sampleRate = format.rate;
    clip.channelCount = format.channels;
    clip.samples = std::move(samples);
    return true;
}

}  // namespace morvane::audio
