#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/res/DibImage.h"

namespace morvane::res {

enum class DibError : int {
    Ok = 0,
    TooSmall = 1,
    UnsupportedHeader = 2,
    UnsupportedFormat = 3,
    Truncated = 4,
};

const char* DescribeDibError(DibError error);

// A packed device-independent bitmap: info header, palette, pixels. The
// image is replaced only on success.
DibError ParsePackedDib(const std::uint8_t* bytes, std::size_t size, DibImage& image);

// A BMP file: the 14-byte file header, then a DIB whose pixels start at the
// offset the file header gives.
DibError ParseBmpFile(const std::uint8_t* bytes, std::size_t size, DibImage& image);

}  // namespace morvane::res
