/*
 * Converts numbers to and from short byte fields, lowest digit first, each digit stored one higher
 * than its value. EncodeNumber fills unused places with kPad, and the multi-byte decoders stop at
 * the first kPad. They add up digit times place weight in unsigned arithmetic and convert to int
 * at the end.
 */
#include "data/NumberCodec.h"

namespace morvane::pub {

namespace {

// The digit a byte stands for, as an unsigned 32-bit pattern: byte 0 is the
// digit -1, so sums wrap exactly as signed 32-bit arithmetic would.
std::uint32_t Digit(unsigned char b) { return static_cast<std::uint32_t>(b) - 1u; }

int AsInt(std::uint32_t sum) { return static_cast<int>(sum); }

}  // namespace

// The loop body runs at least once, so 0 becomes the single byte 1 rather than an empty string.
// width is a minimum: a longer number is not cut.
std::string NumberCodec::EncodeNumber(unsigned int value, int width) {
    std::string out;
    do {
        out.push_back(static_cast<char>(value % kBase + 1));
        value /= kBase;
    } while (value != 0);
    if (width > 0 && out.size() < static_cast<std::size_t>(width)) {
        out.append(static_cast<std::size_t>(width) - out.size(), static_cast<char>(kPad));
    }
    return out;
}

int NumberCodec::DecodeNumber(std::string_view field) {
    std::uint32_t sum = 0;
    for (std::size_t place = 0; place < field.size(); ++place) {
        const auto b = static_cast<unsigned char>(field[place]);
        if (b == kPad) {
            break;
        }
        // Weights are used for four places only; later bytes add nothing.
        if (place < 4) {
            sum += Digit(b) * kPlaceWeights[place];
        }
    }
    return AsInt(sum);
}

int NumberCodec::DecodeLength(std::string_view field) {
    std::uint32_t sum = 0;
    for (std::size_t place = 0; place < field.size() && place < 2; ++place) {
        const auto b = static_cast<unsigned char>(field[place]);
        // Unlike in DecodeNumber, a zero byte ends the field here instead of counting as the digit
        // -1.
        if (b == 0 || b == kPad) {
            break;
        }
        sum += Digit(b) * kPlaceWeights[place];
    }
    return AsInt(sum);
}

int NumberCodec::DecodeField(std::string_view text, std::size_t offset, int width) {
    // The offset is compared first so that the unsigned subtraction cannot wrap. A field that runs
    // past the end gives 0, not a partial number.
    if (width <= 0 || offset > text.size() || text.size() - offset < static_cast<std::size_t>(width)) {
        return 0;
    }
    std::uint32_t sum = 0;
    for (int place = 0; place < width; ++place) {
        const auto b = static_cast<unsigned char>(text[offset + static_cast<std::size_t>(place)]);
        if (b == kPad) {
            break;
        }
        if (place < 4) {
            sum += Digit(b) * kPlaceWeights[place];
        }
    }
    return AsInt(sum);
}

int NumberCodec::DecodeByteField(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) {
        return 0;
    }
    const auto b = static_cast<unsigned char>(text[offset]);
    // Byte 1 gives 0 and 253 gives 252; 0, 254 and 255 give 0, so this result is never negative.
    return (b >= 1 && b <= 253) ? b - 1 : 0;
}

}  // namespace morvane::pub
