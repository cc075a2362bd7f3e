/*
 * Appends to one byte vector and keeps a stack of the positions where open chunks hold their
 * sizes, so chunks nest and each Close needs an earlier Open. Wider integers are split down to U8,
 * which makes the output independent of the host's byte order.
 */
#include "tests/support/RiffWriter.h"

namespace morvane::test {

RiffWriter& RiffWriter::U8(uint8_t v) {
    out_.push_back(v);
    return *this;
}
RiffWriter& RiffWriter::U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
RiffWriter& RiffWriter::U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
RiffWriter& RiffWriter::U16BE(uint16_t v) { return U8(v >> 8).U8(v & 0xFF); }
RiffWriter& RiffWriter::U32BE(uint32_t v) { return U16BE(v >> 16).U16BE(v & 0xFFFF); }
RiffWriter& RiffWriter::Tag(std::string_view tag) {
    out_.insert(out_.end(), tag.begin(), tag.end());
    return *this;
}
RiffWriter& RiffWriter::Name(std::string_view name, std::size_t width) {
    // Writes exactly width bytes: a longer name is cut, and one that fills the width gets no
    // closing zero.
    for (std::size_t i = 0; i < width; ++i) U8(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    return *this;
}
RiffWriter& RiffWriter::Bytes(const std::vector<uint8_t>& bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return *this;
}

RiffWriter& RiffWriter::Open(std::string_view id, std::string_view type) {
    Tag(id);
    open_.push_back(out_.size());
    // Holds the place for the size until Close. The type comes after it and so counts towards the
    // size.
    U32(0);
    if (!type.empty()) Tag(type);
    return *this;
}

RiffWriter& RiffWriter::Close(std::optional<uint32_t> declaredSize) {
    std::size_t at = open_.back();
    open_.pop_back();
    auto size = static_cast<uint32_t>(out_.size() - at - 4);
    uint32_t written = declaredSize.value_or(size);
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<uint8_t>(written >> (8 * i));
    // The pad follows the real size, even if another was declared. A 3-byte body records 3 and
    // takes 4 bytes, and the enclosing chunk counts all 4.
    if (size & 1) U8(0);
    return *this;
}

RiffWriter& RiffWriter::Chunk(std::string_view id, const std::vector<uint8_t>& body,
                              std::optional<uint32_t> declaredSize) {
    Open(id);
    Bytes(body);
    return Close(declaredSize);
}

}  // namespace morvane::test
