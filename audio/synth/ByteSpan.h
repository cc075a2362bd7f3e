#pragma once
// A bounds-checked view over bytes from outside: every read of a range that
// does not fit answers 0 (or an empty view) instead of reading past the end,
// and offsets are 64-bit so that size fields near 4 GiB cannot wrap.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace morvane::audio::synth {

class ByteSpan {
public:
    ByteSpan() = default;
    ByteSpan(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    ByteSpan(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::span<const std::uint8_t> span() const { return bytes_; }

    bool Fits(std::uint64_t at, std::uint64_t count) const {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    // The part from at on, count bytes long, cut to what exists.
    ByteSpan Sub(std::uint64_t at, std::uint64_t count = UINT64_MAX) const {
        if (at >= bytes_.size()) return {};
        std::uint64_t left = bytes_.size() - at;
        return ByteSpan(bytes_.data() + at, static_cast<std::size_t>(count < left ? count : left));
    }
    bool HasTag(std::uint64_t at, std::string_view tag) const {
        return Fits(at, tag.size()) && std::memcmp(bytes_.data() + at, tag.data(), tag.size()) == 0;
    }

    std::uint8_t U8(std::uint64_t at) const { return Fits(at, 1) ? bytes_[at] : 0; }
    std::uint16_t U16(std::uint64_t at) const {
        if (!Fits(at, 2)) return 0;
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }
    std::int16_t I16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::uint64_t at) const {
        if (!Fits(at, 4)) return 0;
        return static_cast<std::uint32_t>(bytes_[at]) | (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
    }
    std::int32_t I32(std::uint64_t at) const { return static_cast<std::int32_t>(U32(at)); }
    std::uint16_t U16BE(std::uint64_t at) const {
        if (!Fits(at, 2)) return 0;
        return static_cast<std::uint16_t>((bytes_[at] << 8) | bytes_[at + 1]);
    }
    std::uint32_t U32BE(std::uint64_t at) const {
        if (!Fits(at, 4)) return 0;
        return (static_cast<std::uint32_t>(bytes_[at]) << 24) | (static_cast<std::uint32_t>(bytes_[at + 1]) << 16) |
               (static_cast<std::uint32_t>(bytes_[at + 2]) << 8) | static_cast<std::uint32_t>(bytes_[at + 3]);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace morvane::audio::synth
