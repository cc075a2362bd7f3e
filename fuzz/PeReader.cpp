// Any bytes as a graphics file: the resource walk and every lookup must
// stay inside the image. Inputs with an even first byte are taken whole;
// the others become the resource section of a well-formed image, so that
// most runs reach the resource tree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/res/DibReader.h"
#include "runtime/res/PeResources.h"

namespace {

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

std::vector<std::uint8_t> AroundSection(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kPe = 0x40, kOptional = kPe + 24, kSections = kOptional + 224, kRaw = 0x200;
    std::vector<std::uint8_t> image(kRaw, 0);
    image[0] = 'M';
    image[1] = 'Z';
    Put32(image, 60, kPe);
    image[kPe] = 'P';
    image[kPe + 1] = 'E';
    Put16(image, kPe + 6, 1);
    Put16(image, kPe + 20, 224);
    Put16(image, kOptional, 0x10B);
    Put32(image, kOptional + 112, 0x1000);
    Put32(image, kOptional + 116, static_cast<std::uint32_t>(size));
    Put32(image, kSections + 8, static_cast<std::uint32_t>(size));
    Put32(image, kSections + 12, 0x1000);
    Put32(image, kSections + 16, static_cast<std::uint32_t>(size));
    Put32(image, kSections + 20, kRaw);
    image.insert(image.end(), data, data + size);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> bytes =
        (data[0] & 1) == 0 ? std::vector<std::uint8_t>(data + 1, data + size) : AroundSection(data + 1, size - 1);
    const morvane::res::PeResources pe(std::move(bytes));
    volatile std::size_t sink = 0;
    for (const auto& r : pe.Resources()) {
        const morvane::res::ResourceView view = pe.Find(r.type, r.id);
        if (!view.empty() && view.size > 0) sink = sink + view.data[0] + view.data[view.size - 1];
        if (r.type == 2 && !view.empty()) {
            morvane::res::DibImage image;
            morvane::res::ParsePackedDib(view.data, view.size, image);
        }
    }
    sink = sink + pe.Ids(2).size();
    return 0;
}
