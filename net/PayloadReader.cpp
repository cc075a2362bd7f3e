/*
 * Number and NumberAt share Decode, which clamps the field to the bytes present, while Text, Raw
 * and Rest cut views straight out of bytes_. No method clears failed_, so one check after the last
 * read covers all reads before it.
 */
#include "net/PayloadReader.h"

#include <algorithm>

#include "net/Client.h"

namespace morvane::net {

int PayloadReader::Decode(std::size_t offset, int width) {
    if (width < 1 || width > 4) {
        failed_ = true;
        return 0;
    }
    const std::size_t wanted = static_cast<std::size_t>(width);
    // The offset is tested first because the unsigned subtraction would wrap past the end. With 5
    // bytes, offset 3 and width 4 leave 2 present.
    const std::size_t present = offset < bytes_.size() ? std::min(wanted, bytes_.size() - offset) : 0;
    if (present < wanted) failed_ = true;
    if (present == 0) return 0;
    // The one decoder of the game, so that a field read here and one read
    // through the client's helpers never differ.
    return Client::DecodeNumber(System::AnsiString(bytes_.substr(offset, present)));
}

int PayloadReader::Number(int width) {
    const int value = Decode(cursor_, width);
    // The cursor may stand one beyond the size once the last text is read; without this test, min
    // would pull it back and Text would give another empty text unfailed.
    if (width >= 1 && width <= 4 && cursor_ < bytes_.size()) {
        cursor_ = std::min(cursor_ + static_cast<std::size_t>(width), bytes_.size());
    }
    return value;
}

int PayloadReader::NumberAt(std::size_t position, int width) {
    if (position == 0) {
        failed_ = true;
        return 0;
    }
    return Decode(position - 1, width);
}

std::string_view PayloadReader::Text() {
    if (cursor_ > bytes_.size()) {
        failed_ = true;
        return {};
    }
    const std::size_t start = cursor_;
    const std::size_t end = bytes_.find(separator_, start);
    if (end == std::string_view::npos) {
        cursor_ = bytes_.size() + 1;
        return bytes_.substr(start);
    }
    cursor_ = end + 1;
    return bytes_.substr(start, end - start);
}

std::string_view PayloadReader::Raw(std::size_t count) {
    const std::size_t present = std::min(count, Remaining());
    if (present < count) failed_ = true;
    // substr throws when its start lies beyond the size, which cursor_ can, so an empty view is
    // made without calling it.
    const std::string_view field = present == 0 ? std::string_view() : bytes_.substr(cursor_, present);
    if (cursor_ < bytes_.size()) cursor_ += present;
    return field;
}

std::string_view PayloadReader::Rest() {
    const std::string_view rest = Remaining() == 0 ? std::string_view() : bytes_.substr(cursor_);
    cursor_ = bytes_.size() + 1;
    return rest;
}

}  // namespace morvane::net
