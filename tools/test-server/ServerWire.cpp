/*
 * Builds and reads the bytes of the wire without keeping any state between calls. ServerFrame
 * joins the steps: action and family go before the payload, then come Scramble and Flip, and Frame
 * puts the length in front, which is neither scrambled nor flipped. Unscramble undoes Scramble
 * only when it is given the same multiple.
 */
#include "ServerWire.h"

#include <algorithm>
#include <vector>

namespace testserver {

namespace {

// A multiple below 1 would make the modulo fail or mean nothing, so then only a zero byte counts
// as divided.
bool Divides(int multiple, unsigned char b) { return multiple >= 1 ? b % multiple == 0 : b == 0; }

// Turns around every longest stretch of bytes that the multiple divides.
void TurnDividedStretches(int multiple, std::string& bytes) {
    // Turning a stretch keeps its bytes divisible, so a second pass finds the same stretches and
    // restores them. With multiple 3, bytes 6 9 5 become 9 6 5, and then 6 9 5 again.
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (!Divides(multiple, static_cast<unsigned char>(bytes[i]))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < bytes.size() && Divides(multiple, static_cast<unsigned char>(bytes[j]))) ++j;
        std::reverse(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(j));
        i = j;
    }
}

}  // namespace

// The width is a least, not a most. 300 with width 2 gives the bytes 48 and 2, since 300 is 47 + 1
// * 253. 0 still gives one digit, the byte 1.
std::string ServerWire::Number(std::uint32_t value, int width) {
    std::string out;
    do {
        out += static_cast<char>(value % 253 + 1);
        value /= 253;
    } while (value != 0);
    while (static_cast<int>(out.size()) < width) out += static_cast<char>(254);
    return out;
}

// A zero byte counts as the digit -1. The sum is unsigned, so it wraps instead of overflowing.
int ServerWire::ReadNumber(std::string_view field) {
    static const std::uint32_t weights[4] = {1, 253, 253 * 253, 253u * 253u * 253u};
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(field[i]);
        if (b == 254) break;
        if (i < 4) sum += static_cast<std::uint32_t>(static_cast<int>(b) - 1) * weights[i];
    }
    return static_cast<int>(sum);
}

int ServerWire::ReadLength(std::string_view field) {
    int sum = 0;
    int weight = 1;
    for (std::size_t i = 0; i < field.size() && i < 2; ++i) {
        const unsigned char b = static_cast<unsigned char>(field[i]);
        if (b == 0 || b == 254) break;
        sum += (b - 1) * weight;
        weight = 253;
    }
    return sum;
}

// After the stretches are turned, "ABCDE" leaves as "AEBDC".
std::string ServerWire::Scramble(int multiple, std::string_view bytes) {
    std::string turned(bytes);
    TurnDividedStretches(multiple, turned);
    // Take from the front and the back in turn.
    std::string out;
    out.reserve(turned.size());
    std::size_t front = 0;
    std::size_t back = turned.size();
    while (front < back) {
        out += turned[front++];
        if (front < back) out += turned[--back];
    }
    return out;
}

std::string ServerWire::Unscramble(int multiple, std::string_view bytes) {
    std::string turned(bytes.size(), '\0');
    std::size_t front = 0;
    std::size_t back = bytes.size();
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (k % 2 == 0) {
            turned[front++] = bytes[k];
        } else {
            turned[--back] = bytes[k];
        }
    }
    TurnDividedStretches(multiple, turned);
    return turned;
}

// 0x80 stays as it is because flipping it would give 0.
std::string ServerWire::Flip(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) != 0x80) c = static_cast<char>(c ^ 0x80);
    }
    return out;
}

std::string ServerWire::Frame(std::string_view body) {
    return Number(static_cast<std::uint32_t>(body.size()), 2) + std::string(body);
}

std::string ServerWire::ServerFrame(int multiple, int family, int action, std::string_view payload) {
    std::string plain;
    plain += static_cast<char>(action);
    plain += static_cast<char>(family);
    plain += payload;
    return Frame(Flip(Scramble(multiple, plain)));
}

std::string ServerWire::Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Spaces may stand even inside a byte's two digits. On failure bytes holds what was read so far.
bool ServerWire::ParseHex(std::string_view text, std::string& bytes) {
    bytes.clear();
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9') {
            v = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            v = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            v = c - 'A' + 10;
        } else if (c == ' ') {
            continue;
        } else {
            return false;
        }
        if (high < 0) {
            high = v;
        } else {
            bytes += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return high < 0;
}

}  // namespace testserver
