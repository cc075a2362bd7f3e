/*
 * Builds paths below the data folder, reads whole files into memory and checks their leading bytes
 * before handing them out. Map and DataFile share no state but the folder, so calls can come in
 * any order. Both fill `problem` only when they return nothing. The numbers they report are
 * decoded from the file's own header, not computed over its contents.
 */
#include "GameFiles.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "ServerWire.h"

namespace testserver {

namespace {

struct KindFiles {
    const char* prefix;
    const char* magic;
    const char* extension;
};

// Indexed directly by Kind, so rows must keep the enum's order. The first and last share a prefix
// and differ by magic and extension.
constexpr KindFiles kKinds[] = {
    {"dat", "MIF", ".mif"},
    {"dtn", "MNF", ".mnf"},
    {"dsl", "MSF", ".msf"},
    {"dat", "MCF", ".mcf"},
};

constexpr int kMaxParts = 252;
constexpr std::size_t kPartHeader = 10;
constexpr std::size_t kMapHeadBytes = 7;

// An empty file still counts as read; the callers' size checks turn it away.
bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::string GameFiles::MapPath(const std::string& folder, int id) {
    char name[32];
    std::snprintf(name, sizeof name, "/maps/%05d.mmf", id);
    return folder + name;
}

// Part 1 of kItems gives "/pub/dat001.mif" below the folder.
std::string GameFiles::PartPath(const std::string& folder, Kind kind, int part) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", part);
    return folder + "/pub/" + kKinds[kind].prefix + number + kKinds[kind].extension;
}

std::optional<ServedMap> GameFiles::Map(int id, std::string& problem) const {
    if (folder_.empty()) {
        problem = "no game files";
        return std::nullopt;
    }
    if (id <= 0) {
        problem = "map " + std::to_string(id) + " is not a map id";
        return std::nullopt;
    }
    ServedMap map;
    const std::string path = MapPath(folder_, id);
    if (!ReadWhole(path, map.bytes)) {
        problem = "no copy of map " + std::to_string(id) + " at " + path;
        return std::nullopt;
    }
    // Seven bytes cover the magic and two two-byte numbers, so the substr calls below stay in
    // range.
    if (map.bytes.size() < kMapHeadBytes || map.bytes.compare(0, 3, "MMF") != 0) {
        problem = path + " is no map file";
        return std::nullopt;
    }
    if (map.bytes.size() > kMaxFileBytes) {
        problem = path + " is too large to send";
        return std::nullopt;
    }
    map.checksum1 = ServerWire::ReadNumber(std::string_view(map.bytes).substr(3, 2));
    map.checksum2 = ServerWire::ReadNumber(std::string_view(map.bytes).substr(5, 2));
    return map;
}

std::optional<ServedDataFile> GameFiles::DataFile(Kind kind, std::string& problem) const {
    if (folder_.empty()) {
        problem = "no game files";
        return std::nullopt;
    }
    ServedDataFile file;
    for (int part = 1; part <= kMaxParts; ++part) {
        const std::string path = PartPath(folder_, kind, part);
        std::string bytes;
        // The first unreadable part ends the list: with 1 and 3 present but not 2, only part 1 is
        // served.
        if (!ReadWhole(path, bytes)) break;
        const bool framed = bytes.size() >= kPartHeader && bytes.compare(0, 3, kKinds[kind].magic) == 0;
        // The `part > 1` test must come first, since parts[0] does not exist until part 1 is
        // stored.
        if (!framed || bytes.size() > kMaxFileBytes ||
            (part > 1 && bytes.compare(0, kPartHeader, file.parts[0], 0, kPartHeader) != 0)) {
            problem = path + " is no part of the data file it should be";
            return std::nullopt;
        }
        file.parts.push_back(std::move(bytes));
    }
    if (file.parts.empty()) {
        problem = "no copy of " + PartPath(folder_, kind, 1);
        return std::nullopt;
    }
    // Part 1 speaks for all parts, as their first ten bytes were found equal.
    const std::string_view header(file.parts[0]);
    file.identity1 = ServerWire::ReadNumber(header.substr(3, 2));
    file.identity2 = ServerWire::ReadNumber(header.substr(5, 2));
    file.recordCount = ServerWire::ReadNumber(header.substr(7, 2));
    return file;
}

}  // namespace testserver
