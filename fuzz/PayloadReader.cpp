// Random reads over a random payload. The first byte says how many of the
// following bytes are the reads to make; the rest is the payload, copied to
// a block of exactly its size, so that a read one byte too far is caught.
// Every field handed back must lie inside the payload, and a read that wants
// more bytes than are left must mark the reader failed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "net/PayloadReader.h"

using morvane::net::PayloadReader;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void CheckInside(std::string_view field, const char* first, std::size_t size) {
    if (field.empty()) return;
    Check(field.data() >= first && field.data() + field.size() <= first + size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t reads = data[0] < size - 1 ? data[0] : size - 1;
    const std::uint8_t* script = data + 1;
    const std::size_t payloadSize = size - 1 - reads;
    const std::unique_ptr<char[]> payload(new char[payloadSize == 0 ? 1 : payloadSize]);
    for (std::size_t i = 0; i < payloadSize; ++i) payload[i] = static_cast<char>(script[reads + i]);
    const char* first = payload.get();

    PayloadReader reader(std::string_view(first, payloadSize));
    for (std::size_t i = 0; i < reads; ++i) {
        const std::uint8_t op = script[i];
        const std::size_t left = reader.Remaining();
        const bool wasFailed = reader.Failed();
        const int width = op >> 3 & 7;  // 0..7: widths outside 1..4 too
        switch (op & 7) {
            case 0:
            case 1:
                reader.Number(width);
                if (width < 1 || width > 4 || left < static_cast<std::size_t>(width)) Check(reader.Failed());
                break;
            case 2:
            case 3: {
                const std::string_view text = reader.Text();
                CheckInside(text, first, payloadSize);
                Check(text.find('\xFF') == std::string_view::npos);
                break;
            }
            case 4: {
                const std::string_view raw = reader.Raw(width);
                CheckInside(raw, first, payloadSize);
                if (left < static_cast<std::size_t>(width)) {
                    Check(reader.Failed());
                } else {
                    Check(raw.size() == static_cast<std::size_t>(width));
                }
                break;
            }
            case 5: {
                const std::string_view rest = reader.Rest();
                CheckInside(rest, first, payloadSize);
                Check(rest.size() == left);
                break;
            }
            default: {
                // No position, the first, the last and one past the end.
                const std::size_t positions[] = {0, 1, payloadSize, payloadSize + 1};
                const std::size_t position = positions[op >> 6];
                reader.NumberAt(position, width);
                const bool fits = position >= 1 && position - 1 + static_cast<std::size_t>(width) <= payloadSize;
                if (!fits || width < 1 || width > 4) Check(reader.Failed());
                Check(reader.Remaining() == left);
                break;
            }
        }
        Check(!wasFailed || reader.Failed());  // a failed reader stays failed
        Check(reader.Remaining() <= left);
        Check(reader.Position() >= 1 && reader.Position() <= payloadSize + 1);
        Check(reader.Remaining() == payloadSize + 1 - reader.Position());
    }
    return 0;
}
