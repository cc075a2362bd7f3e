// Feeds arbitrary bytes to every decoder of the number code, and checks that
// whatever value is encoded decodes back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "data/NumberCodec.h"

using morvane::pub::NumberCodec;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    NumberCodec::DecodeNumber(bytes);
    NumberCodec::DecodeLength(bytes);
    for (std::size_t offset = 0; offset <= size + 1 && offset < 16; ++offset) {
        for (int width = -1; width <= 6; ++width) {
            NumberCodec::DecodeField(bytes, offset, width);
        }
        NumberCodec::DecodeByteField(bytes, offset);
    }

    if (size >= 5) {
        std::uint32_t value;
        std::memcpy(&value, data, sizeof value);
        const int width = data[4] % 8;
        const std::string field = NumberCodec::EncodeNumber(value, width);
        if (field.find('\0') != std::string::npos || field.size() < static_cast<std::size_t>(width)) {
            std::abort();
        }
        // Four places hold every value up to 253^4 - 1.
        if (value <= 4097152080u && static_cast<std::uint32_t>(NumberCodec::DecodeNumber(field)) != value) {
            std::abort();
        }
    }
    return 0;
}
