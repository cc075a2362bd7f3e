#pragma once
// The byte code every number of the game uses, on the wire, in the game data
// files and in the map files: unsigned, base 253, least significant digit
// first, each digit stored as its value plus 1. Byte 254 pads a field and
// ends a number early; byte 255 separates texts in a payload.
//
// The class has no state; `Client` and the data-file readers forward to it so
// that every copy of the decoder gives the same results. It sits with the
// data files, below the protocol, because those files need it without a
// connection.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane::pub {

class NumberCodec {
public:
    static constexpr int kBase = 253;
    static constexpr unsigned char kPad = 254;
    static constexpr unsigned char kSeparator = 255;
    // Weights of the four places a number may use; later places add nothing.
    static constexpr std::uint32_t kPlaceWeights[4] = {1u, 253u, 64009u, 16194277u};

    // The value as a field of at least `width` bytes: its digits, then pad
    // bytes. A value needing more digits than `width` keeps all of them.
    static std::string EncodeNumber(unsigned int value, int width);

    // General numbers (payload and map fields): a pad byte ends the number,
    // places beyond the fourth are walked but add nothing, a zero byte counts
    // as the digit -1. Wraps like a signed 32-bit int.
    static int DecodeNumber(std::string_view field);

    // Frame length: at most two places; a zero or pad byte ends it.
    static int DecodeLength(std::string_view field);

    // One fixed-width field of a data file at `offset` in `text`: a field cut
    // off by the end of the text, or of width 0, reads 0; a pad byte ends the
    // number. This is the generic reader, which treats every width alike.
    static int DecodeField(std::string_view text, std::size_t offset, int width);

    // A one-byte data-file field: bytes 1..253 give byte - 1; 0, 254 and 255
    // give 0, as does a byte past the end of the text.
    static int DecodeByteField(std::string_view text, std::size_t offset);

    static int ByteValue(unsigned char b) { return b; }
};

}  // namespace morvane::pub
