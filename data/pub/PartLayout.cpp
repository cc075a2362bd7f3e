#include "data/pub/PartLayout.h"

#include <stdexcept>

#include "data/NumberCodec.h"

namespace morvane::pub {

int NameLength(unsigned char lengthByte) {
    if (lengthByte == 0 || lengthByte == 255) {
        return -1;
    }
    return lengthByte == kEmptyName ? 0 : lengthByte - 1;
}

int RecordSize(std::string_view part, std::size_t offset, const Format& format) {
    const auto names = static_cast<std::size_t>(format.namesPerRecord);
    if (offset > part.size() || part.size() - offset < names) {
        return -1;
    }
    int size = format.namesPerRecord + format.dataBytes;
    for (std::size_t i = 0; i < names; ++i) {
        const int length = NameLength(static_cast<unsigned char>(part[offset + i]));
        if (length < 0) {
            return -1;
        }
        size += length;
    }
    return size;
}

int CountRecords(std::string_view part, const Format& format) {
    if (part.size() < kHeaderSize || part.size() < format.magic.size() ||
        part.substr(0, format.magic.size()) != format.magic) {
        return -1;
    }
    int count = 0;
    std::size_t offset = kHeaderSize;
    while (offset < part.size()) {
        const int size = RecordSize(part, offset, format);
        if (size < 0 || part.size() - offset < static_cast<std::size_t>(size)) {
            return -1;
        }
        offset += static_cast<std::size_t>(size);
        ++count;
    }
    return count;
}

int HeaderRecordCount(std::string_view header) {
    // Mended: the count lies in the header's ninth and tenth bytes, so a header
    // shorter than that would otherwise be read past its end.
    if (header.size() < kRecordCountOffset + 2) {
        throw std::out_of_range("data-file header too short for its record count");
    }
    // The field rule every header number of a set is read by when it loads:
    // a count read any other way for odd bytes (a pad or a zero byte first)
    // would let the receiver take a file whole that then loads as another
    // number of records.
    return NumberCodec::DecodeField(header, kRecordCountOffset, 2);
}

}  // namespace morvane::pub
