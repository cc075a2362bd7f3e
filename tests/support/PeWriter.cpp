/*
 * Assembles a small PE image in memory whose one section holds a three-level resource tree: type,
 * then name or id, then language. Write first gives each piece an offset, then fills in the tree
 * using those offsets, and last builds the headers and appends the section. The Put helpers store
 * little-endian values at fixed positions, so the buffers must have their full size beforehand.
 */
#include "tests/support/PeWriter.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace morvane::test {

namespace {

constexpr std::uint32_t kSectionAddress = 0x1000;
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kSubdirectory = 0x80000000u;
constexpr std::uint32_t kNamed = 0x80000000u;
constexpr std::uint16_t kLanguage = 0x409;

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

void Put64(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v) {
    Put32(b, at, static_cast<std::uint32_t>(v));
    Put32(b, at + 4, static_cast<std::uint32_t>(v >> 32));
}

// Rounds up to a multiple of a, which must not be zero: 88 with 0x200 gives 512, and 512 stays
// 512.
std::size_t AlignUp(std::size_t v, std::size_t a) { return (v + a - 1) / a * a; }

}  // namespace

PeWriter& PeWriter::AddResource(std::uint16_t type, std::uint16_t id, std::vector<std::uint8_t> bytes) {
    entries_.push_back({type, id, {}, std::move(bytes)});
    return *this;
}

PeWriter& PeWriter::AddBitmap(std::uint16_t id, std::vector<std::uint8_t> packedDib) {
    return AddResource(kBitmapType, id, std::move(packedDib));
}

PeWriter& PeWriter::AddNamedResource(std::uint16_t type, const std::string& name, std::vector<std::uint8_t> bytes) {
    // An empty name marks an entry as having an id, so a placeholder keeps this one a named entry.
    entries_.push_back({type, 0, name.empty() ? std::string("?") : name, std::move(bytes)});
    return *this;
}

std::vector<std::uint8_t> PeWriter::Write(std::uint16_t magic, PeLayout* layout) const {
    // Group by type; within a type, named entries first, then ids ascending.
    std::map<std::uint16_t, std::vector<const Entry*>> types;
    for (const Entry& e : entries_) types[e.type].push_back(&e);
    for (auto& [type, list] : types) {
        // Stable, so entries with equal keys keep the order they were added in. Names compare byte
        // by byte, upper case before lower.
        std::stable_sort(list.begin(), list.end(), [](const Entry* a, const Entry* b) {
            const bool an = !a->name.empty(), bn = !b->name.empty();
            if (an != bn) return an;
            if (an) return a->name < b->name;
            return a->id < b->id;
        });
    }

    // The resource section, relative to its start: directories, then data
    // entries, then names, then the data.
    std::size_t size = 16 + 8 * types.size();
    std::map<std::uint16_t, std::size_t> typeDirs;
    for (const auto& [type, list] : types) {
        typeDirs[type] = size;
        size += 16 + 8 * list.size();
    }
    // Keyed by entry address, which holds because entries_ does not change during this call.
    std::map<const Entry*, std::size_t> languageDirs, dataEntries, names, data;
    for (const Entry& e : entries_) {
        languageDirs[&e] = size;
        size += 24;
    }
    for (const Entry& e : entries_) {
        dataEntries[&e] = size;
        size += 16;
    }
    for (const Entry& e : entries_) {
        if (e.name.empty()) continue;
        names[&e] = size;
        size += 2 + 2 * e.name.size();
    }
    for (const Entry& e : entries_) {
        size = AlignUp(size, 8);
        data[&e] = size;
        size += e.bytes.size();
    }
    std::vector<std::uint8_t> rsrc(AlignUp(std::max<std::size_t>(size, 1), kFileAlignment), 0);

    // A directory counts named entries at offset 12 and id entries at 14. Types here are always
    // ids, so the root needs only the second.
    Put16(rsrc, 14, static_cast<std::uint32_t>(types.size()));
    std::size_t rootEntry = 16;
    for (const auto& [type, list] : types) {
        Put32(rsrc, rootEntry, type);
        Put32(rsrc, rootEntry + 4, kSubdirectory | static_cast<std::uint32_t>(typeDirs[type]));
        rootEntry += 8;
        const std::size_t dir = typeDirs[type];
        const auto namedCount =
            std::count_if(list.begin(), list.end(), [](const Entry* e) { return !e->name.empty(); });
        Put16(rsrc, dir + 12, static_cast<std::uint32_t>(namedCount));
        Put16(rsrc, dir + 14, static_cast<std::uint32_t>(list.size() - namedCount));
        std::size_t entry = dir + 16;
        for (const Entry* e : list) {
            // The high bit says that the rest is the offset of a name string; without it the value
            // is the id itself.
            const std::uint32_t key = e->name.empty() ? e->id : kNamed | static_cast<std::uint32_t>(names[e]);
            Put32(rsrc, entry, key);
            Put32(rsrc, entry + 4, kSubdirectory | static_cast<std::uint32_t>(languageDirs[e]));
            entry += 8;
        }
    }
    for (const Entry& e : entries_) {
        const std::size_t dir = languageDirs[&e];
        Put16(rsrc, dir + 14, 1);
        Put32(rsrc, dir + 16, kLanguage);
        // No high bit here, which marks the target as a data entry and ends the tree.
        Put32(rsrc, dir + 20, static_cast<std::uint32_t>(dataEntries[&e]));
        const std::size_t de = dataEntries[&e];
        // Unlike the directory offsets, this one is an address relative to the image: data at
        // offset 88 is stored as 0x1058.
        Put32(rsrc, de, kSectionAddress + static_cast<std::uint32_t>(data[&e]));
        Put32(rsrc, de + 4, static_cast<std::uint32_t>(e.bytes.size()));
        if (!e.name.empty()) {
            const std::size_t at = names[&e];
            // A name is a count of 16-bit units followed by the units, with no terminator. The
            // cast below stops a negative char from being sign-extended.
            Put16(rsrc, at, static_cast<std::uint32_t>(e.name.size()));
            for (std::size_t i = 0; i < e.name.size(); ++i)
                Put16(rsrc, at + 2 + 2 * i, static_cast<std::uint8_t>(e.name[i]));
        }
        std::copy(e.bytes.begin(), e.bytes.end(), rsrc.begin() + static_cast<std::ptrdiff_t>(data[&e]));
    }

    // Any magic other than kPe32Plus gets the 32-bit layout, though the value is stored as given.
    const bool plus = magic == kPe32Plus;
    const std::size_t pe = 0x40;
    const std::size_t optional = pe + 24;
    const std::size_t optionalSize = plus ? 240 : 224;
    const std::size_t sectionTable = optional + optionalSize;
    // The section table ends at 352 or 368 depending on the layout, so either way the headers
    // round up to 0x200.
    const std::size_t headers = AlignUp(sectionTable + 40, kFileAlignment);
    std::vector<std::uint8_t> out(headers, 0);

    out[0] = 'M';
    out[1] = 'Z';
    Put32(out, 60, pe);
    out[pe] = 'P';
    out[pe + 1] = 'E';
    Put16(out, pe + 4, plus ? 0x8664 : 0x14C);
    Put16(out, pe + 6, 1);
    Put16(out, pe + 20, static_cast<std::uint32_t>(optionalSize));
    Put16(out, pe + 22, plus ? 0x2022 : 0x2102);

    Put16(out, optional, magic);
    Put32(out, optional + 8, static_cast<std::uint32_t>(rsrc.size()));  // initialised data
    // Counted in memory, where sections are aligned to 0x1000: a section of 0x200 bytes gives
    // 0x2000.
    const std::uint32_t imageSize =
        static_cast<std::uint32_t>(kSectionAddress + AlignUp(rsrc.size(), kSectionAlignment));
    // The 64-bit image base is eight bytes wide and starts four bytes earlier than the 32-bit one.
    if (plus) {
        Put64(out, optional + 24, 0x180000000ull);
    } else {
        Put32(out, optional + 28, 0x10000000u);
    }
    Put32(out, optional + 32, kSectionAlignment);
    Put32(out, optional + 36, kFileAlignment);
    Put16(out, optional + 40, 4);
    Put16(out, optional + 48, 4);
    Put32(out, optional + 56, imageSize);
    Put32(out, optional + 60, static_cast<std::uint32_t>(headers));
    Put16(out, optional + 68, 2);  // a windowed program's subsystem
    const std::size_t directories = optional + (plus ? 112 : 96);
    // The directory count sits just before the table. Its 16 entries of 8 bytes bring the optional
    // header to 224 or 240 bytes.
    Put32(out, directories - 4, 16);
    // Index 2 is the resource directory; a loader finds the tree through this address.
    Put32(out, directories + 2 * 8, kSectionAddress);
    Put32(out, directories + 2 * 8 + 4, static_cast<std::uint32_t>(size));

    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    std::copy(name, name + 8, out.begin() + static_cast<std::ptrdiff_t>(sectionTable));
    // The size in memory is the unpadded one, while the raw size further down includes the file
    // padding.
    Put32(out, sectionTable + 8, static_cast<std::uint32_t>(size));
    Put32(out, sectionTable + 12, kSectionAddress);
    Put32(out, sectionTable + 16, static_cast<std::uint32_t>(rsrc.size()));
    Put32(out, sectionTable + 20, static_cast<std::uint32_t>(headers));
    Put32(out, sectionTable + 36, 0x40000040u);  // initialised data, readable

    if (layout != nullptr) {
        *layout = {pe, optional, sectionTable, headers, kSectionAddress};
    }
    // out is exactly headers bytes long here, so the section lands at the file offset its table
    // entry gives.
    out.insert(out.end(), rsrc.begin(), rsrc.end());
    return out;
}

bool PeWriter::WriteFile(const std::string& path, std::uint16_t magic) const {
    const std::vector<std::uint8_t> bytes = Write(magic);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The parent folder must exist, as opening the stream does not create it.
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace morvane::test
