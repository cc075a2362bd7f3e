#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvane::test {

// Where Write put the parts of the image, for tests that damage one.
struct PeLayout {
    std::size_t peHeader = 0;  // the "PE\0\0" signature
    std::size_t optionalHeader = 0;
    std::size_t sectionTable = 0;
    std::size_t resourceDirectory = 0;  // file offset of the root directory
    std::uint32_t resourceAddress = 0;  // its virtual address
};

// Writes a resource-only PE image (one .rsrc section), as the numbered
// graphics files are:
//
//   PeWriter w;
//   w.AddBitmap(7, DibWriter(2, 2, 24).Packed());
//   std::vector<std::uint8_t> bytes = w.Write(PeWriter::kPe32Plus);
//
// Resources come out sorted by type, then named entries before ids, ids
// ascending; adding a type and id twice keeps both, in the order added.
class PeWriter {
public:
    static constexpr std::uint16_t kPe32 = 0x10B;
    static constexpr std::uint16_t kPe32Plus = 0x20B;
    static constexpr std::uint16_t kBitmapType = 2;

    PeWriter& AddResource(std::uint16_t type, std::uint16_t id, std::vector<std::uint8_t> bytes);
    PeWriter& AddBitmap(std::uint16_t id, std::vector<std::uint8_t> packedDib);
    // A resource named by a string instead of an id (ASCII).
    PeWriter& AddNamedResource(std::uint16_t type, const std::string& name, std::vector<std::uint8_t> bytes);

    std::vector<std::uint8_t> Write(std::uint16_t magic = kPe32, PeLayout* layout = nullptr) const;
    // Writes the image to a file; false when it cannot be written.
    bool WriteFile(const std::string& path, std::uint16_t magic = kPe32) const;

private:
    struct Entry {
        std::uint16_t type;
        std::uint16_t id;
        std::string name;  // non-empty for a named entry
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Entry> entries_;
};

}  // namespace morvane::test
