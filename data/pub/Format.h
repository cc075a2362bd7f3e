#pragma once
// The kind of a game data file: what its parts begin with, what their files
// end with, and how its records are framed.

#include <cstddef>
#include <string_view>

namespace morvane::pub {

struct Format {
    std::string_view magic;
    std::string_view extension;
    int namesPerRecord;
    int dataBytes;
};

// The four kinds. Code inside morvane::pub names the framework's list
// namespace as ::Classes, since the class kind shadows it here.
inline constexpr Format Items{"MIF", ".mif", 1, 58};
inline constexpr Format Npcs{"MNF", ".mnf", 1, 39};
inline constexpr Format Skills{"MSF", ".msf", 2, 51};
inline constexpr Format Classes{"MCF", ".mcf", 1, 14};

// Every part repeats the same header: magic, the three numbers that name the
// file's version (identity 1, identity 2, total record count) and one byte.
inline constexpr std::size_t kHeaderSize = 10;
inline constexpr std::size_t kIdentity1Offset = 3;
inline constexpr std::size_t kIdentity2Offset = 5;
inline constexpr std::size_t kRecordCountOffset = 7;
inline constexpr std::size_t kHeaderByteOffset = 9;

inline constexpr int kMaxParts = 252;
inline constexpr std::size_t kMaxPartBytes = 64004;
// Names longer than this are kept but flagged: the panels cannot show them.
inline constexpr int kLongNameLength = 50;

// Name-length bytes: 254 is an empty name, 1..253 a length of byte - 1.
inline constexpr unsigned char kEmptyName = 254;

// The bytes a record's data block takes, from its table of field widths.
template <class Widths>
constexpr int BlockBytes(const Widths& widths) {
    int sum = 0;
    for (int w : widths) sum += w;
    return sum;
}

}  // namespace morvane::pub
