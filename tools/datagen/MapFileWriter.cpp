/*
 * Collects a map's header and entries through chainable calls and turns them into the bytes of a
 * map file. Door keys, chest keys and signs are encoded when added and kept as finished byte
 * strings, while specs, warps and graphics go into maps by y that RowSection later flattens. Spawn
 * ids and header fields stay plain until Bytes(), so a bad value there throws only then. Bytes()
 * changes no member, so more entries may follow it.
 */
#include "MapFileWriter.h"

#include <stdexcept>

#include "runtime/ProjectValues.h"

namespace {

constexpr int kNameBytes = 24;
constexpr int kMaxNameLength = 23;
constexpr int kMaxCount = 252;
constexpr int kChecksumOffset = 3;
constexpr int kAfterChecksums = 7;
constexpr int kGridSize = 250;
// A checksum is one two-place number.
constexpr unsigned kChecksumModulus = 253u * 253u;

// The same reflection the client undoes, position by position; applying it
// twice gives the byte back.
char ReflectAt(char c, int position, int length) {
    const int low = morvane::values::kObscuredTextLow;
    const int split = morvane::values::kObscuredTextSplit;
    const int high = morvane::values::kObscuredTextHigh;
    const int code = static_cast<unsigned char>(c);
    if (code < low || code > high) return c;
    // The last position never meets this test, so counted from the end of the text the characters
    // alternate between a reflection within their own part of the range and one across all of it,
    // whatever the length.
    if (position % 2 == (length + 1) % 2) return static_cast<char>(low + high - code);
    if (code < split) return static_cast<char>(low + split - 1 - code);
    return static_cast<char>(split + high - code);
}

}  // namespace

std::string MapFileWriter::Number(int value, int width) {
    if (value < 0) throw std::invalid_argument("MapFileWriter: a negative number");
    std::string bytes;
    unsigned v = static_cast<unsigned>(value);
    for (int i = 0; i < width; ++i) {
        // The added 1 keeps a zero byte out of every number. For example, 1000 in two bytes is 241
        // + 3 * 253, stored as 242 and 4.
        bytes += static_cast<char>(v % 253 + 1);
        v /= 253;
    }
    // What is left over did not fit: one byte holds up to 252, two bytes up to 64008.
    if (v != 0) throw std::invalid_argument("MapFileWriter: a number does not fit its field");
    return bytes;
}

std::string MapFileWriter::Obscure(std::string_view text) {
    const int n = static_cast<int>(text.size());
    std::string mapped(text);
    for (int i = 1; i <= n; ++i) {
        char& c = mapped[static_cast<std::size_t>(i - 1)];
        c = ReflectAt(c, i, n);
    }
    // The order is reversed after the reflection, whose positions count from 1 in the unreversed
    // text.
    return std::string(mapped.rbegin(), mapped.rend());
}

std::string MapFileWriter::Count(std::size_t n) {
    if (n > kMaxCount) throw std::invalid_argument("MapFileWriter: more entries than a count holds");
    return Number(static_cast<int>(n), 1);
}

void MapFileWriter::CheckCell(int x, int y) const {
    // Width and height are the largest coordinates, not sizes, so a cell equal to them is still
    // inside.
    if (x < 0 || y < 0 || x > header_.width || y > header_.height || x >= kGridSize || y >= kGridSize)
        throw std::invalid_argument("MapFileWriter: a cell outside the map");
}

MapFileWriter& MapFileWriter::NpcSpawn(int npcId) {
    spawns_.push_back(npcId);
    return *this;
}

MapFileWriter& MapFileWriter::DoorKey(int x, int y, int key) {
    CheckCell(x, y);
    doorKeys_.push_back(Number(x, 1) + Number(y, 1) + Number(key, 2));
    return *this;
}

MapFileWriter& MapFileWriter::ChestKey(int x, int y, int key) {
    CheckCell(x, y);
    chestKeys_.push_back(Number(x, 1) + Number(y, 1) + Number(key, 2) + std::string(8, '\x01'));
    return *this;
}

MapFileWriter& MapFileWriter::TileSpec(int x, int y, int spec) {
    CheckCell(x, y);
    specs_[y].push_back({x, Number(spec, 1)});
    return *this;
}

MapFileWriter& MapFileWriter::Warp(int x, int y, int targetMap, int targetX, int targetY, int level, int door) {
    CheckCell(x, y);
    // The target cell belongs to the target map, so only its fit in one byte is checked.
    warps_[y].push_back(
        {x, Number(targetMap, 2) + Number(targetX, 1) + Number(targetY, 1) + Number(level, 1) + Number(door, 2)});
    return *this;
}

MapFileWriter& MapFileWriter::Graphic(Layer layer, int x, int y, int graphic) {
    CheckCell(x, y);
    layers_[layer][y].push_back({x, Number(graphic, 2)});
    return *this;
}

MapFileWriter& MapFileWriter::Sign(int x, int y, std::string_view text) {
    CheckCell(x, y);
    signs_.push_back(Number(x, 1) + Number(y, 1) + Number(static_cast<int>(text.size()), 2) + Obscure(text));
    return *this;
}

std::string MapFileWriter::RowSection(const Rows& rows) {
    std::string bytes = Count(rows.size());
    for (const auto& [y, cells] : rows) {
        bytes += Number(y, 1) + Count(cells.size());
        // Cells keep the order they were added in, and two entries for the same cell are both
        // written and counted.
        for (const Cell& c : cells) bytes += Number(c.x, 1) + c.fields;
    }
    return bytes;
}

std::string MapFileWriter::Bytes() const {
    std::string name = header_.name.substr(0, kMaxNameLength);
    // At least one filler byte always follows the name; the reversal in Obscure puts the filler
    // first in the file.
    name.resize(kNameBytes, '\xFF');
    std::string file = "MMF" + Number(0, 2) + Number(0, 2) + Obscure(name);
    file += Number(header_.type, 1) + Number(header_.attribute, 1) + Number(header_.music, 1) +
            Number(header_.musicMode, 1) + Number(header_.ambientSound1, 2) + Number(header_.width, 1) +
            Number(header_.height, 1) + Number(header_.fillTile, 2) + Number(header_.minimapAllowed ? 1 : 0, 1) +
            Number(header_.itemType4Allowed ? 1 : 0, 1) + Number(0, 2) + Number(header_.ambientSound2, 1);

    file += Count(spawns_.size());
    for (int id : spawns_) file += Number(0, 2) + Number(id, 2) + Number(0, 4);
    file += Count(doorKeys_.size());
    for (const std::string& e : doorKeys_) file += e;
    file += Count(chestKeys_.size());
    for (const std::string& e : chestKeys_) file += e;
    file += RowSection(specs_);
    file += RowSection(warps_);
    for (const Rows& layer : layers_) file += RowSection(layer);
    // Only this section is left out when empty; the others write a count of zero.
    if (!signs_.empty()) {
        file += Count(signs_.size());
        for (const std::string& e : signs_) file += e;
    }

    // The server compares these with the client's copy; any change of the
    // content should change them.
    unsigned sum1 = 0, sum2 = 0;
    for (std::size_t i = kAfterChecksums; i < file.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(file[i]);
        sum1 = (sum1 + b) % kChecksumModulus;
        // The multiplication makes this sum depend on order: bytes 5, 7 give 162 and 7, 5 give
        // 222, while the first sum is 12 for both.
        sum2 = (sum2 * 31u + b) % kChecksumModulus;
    }
    file.replace(kChecksumOffset, 4, Number(static_cast<int>(sum1), 2) + Number(static_cast<int>(sum2), 2));
    return file;
}
