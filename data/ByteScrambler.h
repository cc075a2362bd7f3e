#pragma once
// The reversible byte permutation that hides the lines of the text data
// files, the catalogue's path templates, the word filter, the friend-list
// headers and every packet body. It moves bytes but never changes one, so
// the length and the set of byte values stay as they were.
//
// Scramble: reverse every maximal run of "multiples" (bytes whose value the
// multiple divides; 0 always is one), then interleave front and back.
// Unscramble: undo the interleave, then reverse the runs again.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/system/AnsiString.h"

class ByteScrambler {
public:
    // The multiple is a positive number. A multiple below 1 is taken as one
    // above 255, so that only the byte 0 counts: the rule divides by it, and a
    // multiple from outside (the packet layer) must not crash the client.
    static constexpr bool IsMultiple(unsigned char byte, int multiple) {
        if (multiple < 1) return byte == 0;
        return byte % multiple == 0;
    }

    template <class Counts>
    static constexpr void ReverseRuns(char* bytes, std::size_t count, Counts counts) {
        std::size_t i = 0;
        while (i < count) {
            if (!counts(bytes[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < count && counts(bytes[end])) ++end;
            for (std::size_t a = i, b = end - 1; a < b; ++a, --b) {
                char t = bytes[a];
                bytes[a] = bytes[b];
                bytes[b] = t;
            }
            i = end;
        }
    }

    // Reverses every maximal run of multiples in place; its own inverse.
    static constexpr void ReverseMultipleRuns(char* bytes, std::size_t count, int multiple) {
        // Most packets are a few bytes long: a remainder per byte is cheaper
        // than filling a table for every byte value first.
        if (count < 256) {
            ReverseRuns(bytes, count,
                        [multiple](char c) { return IsMultiple(static_cast<unsigned char>(c), multiple); });
            return;
        }
        // One remainder test per byte value, not per byte: packets run to 64 KB.
        std::array<bool, 256> isMultiple{};
        for (int b = 0; b < 256; ++b)
            isMultiple[static_cast<std::size_t>(b)] = IsMultiple(static_cast<unsigned char>(b), multiple);
        ReverseRuns(bytes, count, [&isMultiple](char c) { return isMultiple[static_cast<unsigned char>(c)]; });
    }

    // out[0] = in[0], out[1] = in[n-1], out[2] = in[1], out[3] = in[n-2], ...
    static constexpr void Interleave(const char* in, std::size_t count, char* out) {
        std::size_t front = 0;
        std::size_t back = count;
        for (std::size_t k = 0; k < count; ++k) out[k] = (k % 2 == 0) ? in[front++] : in[--back];
    }

    // Inverse of Interleave: the even positions in order, then the odd
    // positions from the last one back.
    static constexpr void Deinterleave(const char* in, std::size_t count, char* out) {
        std::size_t k = 0;
        for (std::size_t i = 0; i < count; i += 2) out[k++] = in[i];
        std::size_t odd = count / 2;
        for (std::size_t j = 0; j < odd; ++j) out[k++] = in[2 * (odd - j) - 1];
    }

    static std::string Scramble(int multiple, std::string_view bytes);
    static std::string Unscramble(int multiple, std::string_view bytes);
    // The forms the game code calls, over [first, last).
    static System::AnsiString Scramble(int multiple, const char* first, const char* last);
    static System::AnsiString Unscramble(int multiple, const char* first, const char* last);

    // The scrambled form of a literal, made while compiling, so that a text the
    // program keeps hidden never appears in it in plain form. The array holds
    // the text's bytes without the terminating NUL.
    template <std::size_t N>
    static constexpr std::array<char, N - 1> ScrambleLiteral(int multiple, const char (&text)[N]) {
        std::array<char, N - 1> runs{};
        for (std::size_t i = 0; i + 1 < N; ++i) runs[i] = text[i];
        ReverseMultipleRuns(runs.data(), runs.size(), multiple);
        std::array<char, N - 1> out{};
        Interleave(runs.data(), runs.size(), out.data());
        return out;
    }
};
