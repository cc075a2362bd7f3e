#include "tests/support/MapFileWriter.h"

#include <algorithm>

#include "data/NumberCodec.h"
#include "net/Client.h"

namespace morvane::test {

namespace {

std::string Number(int value, int width) {
    std::string field = morvane::pub::NumberCodec::EncodeNumber(static_cast<unsigned>(value), width);
    field.resize(static_cast<std::size_t>(width));
    return field;
}

// Cells as rows: y, entry count, then each entry as x followed by `entry`.
template <class T, class Entry>
std::string Rows(const std::vector<T>& cells, Entry entry) {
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

}  // namespace

std::string MapFileWriter::Scrambled(const std::string& plain) {
    // The unscrambler reverses the text and then maps each byte by its
    // position, a mapping that undoes itself; so this is its inverse.
    std::string reversed(plain.rbegin(), plain.rend());
    const std::string mapped = Client::DeobfuscateString(System::AnsiString(reversed)).str();
    return std::string(mapped.rbegin(), mapped.rend());
}

std::string MapFileWriter::Bytes() const {
    std::string nameField = name.substr(0, 24);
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
    if (signSection || !signs.empty()) {
        out += Number(static_cast<int>(signs.size()), 1);
        for (const Sign& s : signs) {
            out += Number(s.x, 1) + Number(s.y, 1) + Number(static_cast<int>(s.text.size()), 2) + Scrambled(s.text);
        }
    }
    return out + trailer;
}

}  // namespace morvane::test
