/*
 * Builds a map file's bytes from the writer's fields, section after section in a fixed order.
 * Numbers go through the codec at fixed widths, and lists carry their count in front. The name and
 * sign texts are scrambled so that the map reader's decoding restores them. Content checksums,
 * when asked for, come last because they cover the finished bytes.
 */
#include "tests/support/MapFileWriter.h"

#include <algorithm>

#include "data/NumberCodec.h"
#include "runtime/ProjectValues.h"

namespace morvane::test {

namespace {

std::string Number(int value, int width) {
    std::string field = morvane::pub::NumberCodec::EncodeNumber(static_cast<unsigned>(value), width);
    // Holds the field to exactly its width, since every later offset depends on it.
    field.resize(static_cast<std::size_t>(width));
    return field;
}

// Cells as rows: y, entry count, then each entry as x followed by `entry`.
template <class T, class Entry>
std::string Rows(const std::vector<T>& cells, Entry entry) {
    // Rows keep the order in which their y first appears: cells at y 5, 2, 5 give row 5 with two
    // entries, then row 2 with one.
    std::vector<int> ys;
    for (const T& cell : cells) {
        if (std::find(ys.begin(), ys.end(), cell.y) == ys.end()) ys.push_back(cell.y);
    }
    std::string out = Number(static_cast<int>(ys.size()), 1);
    for (const int y : ys) {
        std::string row;
        int count = 0;
        for (const T& cell : cells) {
            if (cell.y != y) continue;
            row += Number(cell.x, 1) + entry(cell);
            ++count;
        }
        out += Number(y, 1) + Number(count, 1) + row;
    }
    return out;
}

// The reflection the map reader undoes, position by position (counted
// from 1); applying it twice gives the byte back.
char ReflectAt(char c, int position, int length) {
    const int low = morvane::values::kObscuredTextLow;
    const int split = morvane::values::kObscuredTextSplit;
    const int high = morvane::values::kObscuredTextHigh;
    const int code = static_cast<unsigned char>(c);
    if (code < low || code > high) return c;
    // With length 4 the odd positions reflect across the whole range, with length 5 the even ones.
    // The last position thus falls to the split case, where each half reflects within itself.
    if (position % 2 == (length + 1) % 2) return static_cast<char>(low + high - code);
    if (code < split) return static_cast<char>(low + split - 1 - code);
    return static_cast<char>(split + high - code);
}

constexpr std::size_t kChecksumOffset = 3;
constexpr std::size_t kAfterChecksums = 7;
// A checksum is one two-place number.
constexpr unsigned kChecksumModulus = 253u * 253u;

}  // namespace

std::string MapFileWriter::Scrambled(const std::string& plain) {
    // The reader reverses the text and then reflects each byte by its
    // position, a mapping that undoes itself; so this is its inverse.
    const int n = static_cast<int>(plain.size());
    std::string mapped = plain;
    // Positions are counted before the reversal, because the reader has already turned the text
    // round when it reflects.
    for (int i = 1; i <= n; ++i)
        mapped[static_cast<std::size_t>(i - 1)] = ReflectAt(plain[static_cast<std::size_t>(i - 1)], i, n);
    return std::string(mapped.rbegin(), mapped.rend());
}

std::string MapFileWriter::Bytes() const {
    std::string nameField = name.substr(0, 24);
    // Padding comes before scrambling, so the reversal moves it to the front of the field.
    nameField.resize(24, '\xFF');
    std::string out = magic + Number(checksum1, 2) + Number(checksum2, 2) + Scrambled(nameField);
    out += Number(mapType, 1) + Number(mapAttribute, 1) + Number(musicId, 1) + Number(musicMode, 1);
    out += Number(ambientSound1, 2) + Number(width, 1) + Number(height, 1) + Number(fillTile, 2);
    out += Number(minimapAllowed, 1) + Number(type4Allowed, 1) + Number(0, 2) + Number(ambientSound2, 1);

    out += Number(static_cast<int>(npcIds.size()), 1);
    for (const int id : npcIds) out += Number(0, 2) + Number(id, 2) + Number(0, 4);
    out += Number(static_cast<int>(doorKeys.size()), 1);
    for (const Cell& c : doorKeys) out += Number(c.x, 1) + Number(c.y, 1) + Number(c.value, 2);
    out += Number(static_cast<int>(chestKeys.size()), 1);
    for (const Cell& c : chestKeys) out += Number(c.x, 1) + Number(c.y, 1) + Number(c.value, 2) + Number(0, 8);
    out += Rows(specs, [](const Cell& c) { return Number(c.value, 1); });
    out += Rows(warps, [](const Warp& w) {
        return Number(w.map, 2) + Number(w.targetX, 1) + Number(w.targetY, 1) + Number(w.level, 1) + Number(w.door, 2);
    });
    for (const auto& layer : layers) out += Rows(layer, [](const Cell& c) { return Number(c.value, 2); });
    // An empty sign list writes a zero count only when signSection is set; otherwise the section
    // is absent altogether.
    if (signSection || !signs.empty()) {
        out += Number(static_cast<int>(signs.size()), 1);
        for (const Sign& s : signs) {
            out += Number(s.x, 1) + Number(s.y, 1) + Number(static_cast<int>(s.text.size()), 2) + Scrambled(s.text);
        }
    }
    out += trailer;
    if (contentChecksums && out.size() >= kAfterChecksums) {
        unsigned sum1 = 0, sum2 = 0;
        // The sums start after their own fields, so storing them does not change what they cover.
        for (std::size_t i = kAfterChecksums; i < out.size(); ++i) {
            const unsigned b = static_cast<unsigned char>(out[i]);
            sum1 = (sum1 + b) % kChecksumModulus;
            // The factor makes this sum depend on order: bytes 1, 2 give 33 and 2, 1 give 64,
            // while sum1 is 3 for both.
            sum2 = (sum2 * 31u + b) % kChecksumModulus;
        }
        // Two two-place numbers replace four bytes, so nothing behind them shifts.
        out.replace(kChecksumOffset, 4, Number(static_cast<int>(sum1), 2) + Number(static_cast<int>(sum2), 2));
    }
    return out;
}

}  // namespace morvane::test
