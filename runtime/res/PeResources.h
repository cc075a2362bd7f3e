#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace morvane::res {

enum class PeError : int {
    Ok = 0,
    TooSmall = 1,
    NoMzHeader = 2,
    NoPeHeader = 3,
    UnsupportedOptionalHeader = 4,
    NoResourceDirectory = 5,
    CorruptResourceDirectory = 6,
};

const char* DescribePeError(PeError error);

// A view of bytes owned by someone else; empty when data is null.
struct ResourceView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    bool empty() const { return data == nullptr; }
};

// Parses a PE image held in memory far enough to list its resources and
// hand out the bytes of one. Every offset read from the image is checked
// against the bytes present, in 64-bit arithmetic, so a damaged file is
// refused instead of read out of bounds.
class PeResources {
public:
    struct Section {
        std::uint32_t virtualAddress;
        std::uint32_t virtualSize;
        std::uint32_t rawOffset;
        std::uint32_t rawSize;
    };

    struct Resource {
        std::uint16_t type;
        std::uint16_t id;
        std::uint32_t address;
        std::uint32_t size;
    };

    explicit PeResources(std::vector<std::uint8_t> bytes);

    PeError Error() const { return error_; }
    ResourceView Find(std::uint16_t type, std::uint16_t id) const;
    std::vector<std::uint16_t> Ids(std::uint16_t type) const;

    const std::vector<Resource>& Resources() const { return resources_; }
    const std::vector<Section>& Sections() const { return sections_; }

private:
    PeError Parse();
    PeError ReadDirectory(std::uint64_t offset, int level, std::uint16_t type, std::uint16_t id);
    bool MapAddress(std::uint32_t address, std::uint64_t length, std::uint64_t& fileOffset) const;

    std::vector<std::uint8_t> bytes_;
    std::vector<Section> sections_;
    std::uint32_t directoryAddress_ = 0;
    std::uint64_t directoryOffset_ = 0;
    std::uint64_t directorySize_ = 0;
    std::vector<Resource> resources_;
    std::unordered_set<std::uint64_t> visitedDirectories_;
    PeError error_ = PeError::Ok;
};

}  // namespace morvane::res
