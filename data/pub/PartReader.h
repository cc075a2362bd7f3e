#pragma once
// Reads the fields of one data-file part in order. Every read stays inside
// the part: a field the part cuts off reads 0, and the position still moves
// on by the field's width.

#include <cstddef>
#include <string_view>

#include "data/NumberCodec.h"

namespace morvane::pub {

class PartReader {
public:
    explicit PartReader(std::string_view part, std::size_t position = 0) : part_(part), position_(position) {}

    // A data-block field of the given width (1 to 3 in the files).
    int Field(int width) {
        const int value = width == 1 ? NumberCodec::DecodeByteField(part_, position_)
                                     : NumberCodec::DecodeField(part_, position_, width);
        Skip(width);
        return value;
    }

    // The generic reader: the same rule for every width, one byte included.
    int Number(int width) {
        const int value = NumberCodec::DecodeField(part_, position_, width);
        Skip(width);
        return value;
    }

    unsigned char Byte() {
        const unsigned char b = position_ < part_.size() ? static_cast<unsigned char>(part_[position_]) : 0;
        Skip(1);
        return b;
    }

    // Up to `count` raw bytes, fewer when the part ends first.
    std::string_view Bytes(std::size_t count) {
        const std::string_view bytes = position_ < part_.size() ? part_.substr(position_, count) : std::string_view();
        Skip(static_cast<int>(count));
        return bytes;
    }

    std::size_t Position() const { return position_; }
    bool AtEnd() const { return position_ >= part_.size(); }

private:
    void Skip(int width) {
        if (width > 0) {
            position_ += static_cast<std::size_t>(width);
        }
    }

    std::string_view part_;
    std::size_t position_;
};

}  // namespace morvane::pub
