// Any bytes as a bitmap resource and as a BMP file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/res/DibReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy, so a read past the end is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    morvane::res::DibImage image;
    if (morvane::res::ParsePackedDib(bytes.data(), bytes.size(), image) == morvane::res::DibError::Ok &&
        image.pixels.size() != static_cast<std::size_t>(image.stride) * image.height) {
        __builtin_trap();
    }
    morvane::res::ParseBmpFile(bytes.data(), bytes.size(), image);
    return 0;
}
