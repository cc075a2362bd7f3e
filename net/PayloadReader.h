#pragma once
// A cursor over one server packet's payload that cannot read past its end.
// It reads the three kinds of field a payload holds: numbers of 1 to 4 bytes
// in the game's number code, texts that run to the next byte 255, and the
// rest of the payload. A read that wants bytes the payload does not have
// gives what the game's decoder makes of the bytes that are there (0 or an
// empty text when none are) and marks the reader failed, so that a handler
// can drop a short packet instead of acting on zeros.
//
// Positions are 1-based, as the packet layouts count them: position 1 is the
// first byte after the family byte.

#include <cstddef>
#include <string_view>

namespace morvane::net {

class PayloadReader {
public:
    static constexpr char kSeparator = '\xFF';

    // The payload is not copied: a reader over a temporary would point at
    // freed bytes. Payloads separate their texts with byte 255; the client's
    // tokenizer cuts other texts at other bytes.
    explicit PayloadReader(std::string_view payload, char separator = kSeparator)
        : bytes_(payload), separator_(separator) {}

    // The number in the next `width` bytes (1 to 4). A field cut by the end
    // reads the digits that are there, as the decoder reads any short text,
    // and one wholly past the end reads 0; both mark the reader failed. A
    // width outside 1..4 reads nothing, gives 0 and marks it failed.
    int Number(int width);

    // The bytes up to the next separator, which is consumed. The last text
    // runs to the end of the payload; a payload that ends in a separator has
    // one more, empty, text after it. Reading a text once the last one has
    // been read gives an empty text and marks the reader failed.
    std::string_view Text();

    // The next `count` bytes as they are (a fixed-width raw field); cut at
    // the end, which marks the reader failed.
    std::string_view Raw(std::size_t count);

    // Everything from the cursor to the end; afterwards no text is left.
    std::string_view Rest();

    // A number at a fixed position, by the same rule as Number; the cursor
    // stays where it is.
    int NumberAt(std::size_t position, int width);

    // True once any read wanted bytes the payload does not have.
    bool Failed() const { return failed_; }
    // The position of the next byte to read (1-based); Size() + 1 at the end.
    std::size_t Position() const { return (cursor_ < bytes_.size() ? cursor_ : bytes_.size()) + 1; }
    std::size_t Remaining() const { return cursor_ < bytes_.size() ? bytes_.size() - cursor_ : 0; }
    std::size_t Size() const { return bytes_.size(); }

private:
    int Decode(std::size_t offset, int width);

    std::string_view bytes_;
    char separator_;
    // 0-based offset of the next byte. One beyond the size means that even
    // the empty text at the end has been read, as the client's tokenizer has
    // it.
    std::size_t cursor_ = 0;
    bool failed_ = false;
};

}  // namespace morvane::net
