#pragma once
// The server's side of the wire: numbers, frame lengths, the byte scrambler
// and the bit-7 flip, written from the protocol's rules without the client's
// code.

#include <cstdint>
#include <string>
#include <string_view>

namespace testserver {

class ServerWire {
public:
    // Base 253, least significant first, each digit + 1, padded with 254.
    static std::string Number(std::uint32_t value, int width);
    // Up to four places; 254 ends the number; later places add nothing.
    static int ReadNumber(std::string_view field);
    // The frame length: two places at most, 0 or 254 ends it.
    static int ReadLength(std::string_view field);

    static std::string Scramble(int multiple, std::string_view bytes);
    static std::string Unscramble(int multiple, std::string_view bytes);
    static std::string Flip(std::string_view bytes);

    // A whole frame: length and body.
    static std::string Frame(std::string_view body);
    // A normal frame to the client: action, family, payload, scrambled with
    // the client's receive multiple and flipped.
    static std::string ServerFrame(int multiple, int family, int action, std::string_view payload);

    static std::string Hex(std::string_view bytes);
    // Hex digits, spaces allowed; false on anything else or an odd count.
    static bool ParseHex(std::string_view text, std::string& bytes);
};

}  // namespace testserver
