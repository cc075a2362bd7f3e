/*
 * Walks a PE image once, in the constructor, from the MZ header through the section table to the
 * resource tree, and records each resource's numeric type, numeric id, address and size. Section
 * headers must be loaded before anything is mapped, because MapAddress turns image addresses into
 * file offsets through them. Find maps a resource's address only when asked, so a bad data address
 * shows up there and not in Error().
 */
#include "runtime/res/PeResources.h"

#include <algorithm>
#include <utility>

#include "runtime/res/ByteReader.h"

namespace morvane::res {

namespace {

constexpr std::uint16_t kMzMagic = 0x5A4D;
constexpr std::uint32_t kPeSignature = 0x00004550;
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint64_t kDirectoryHeaderSize = 16;
constexpr std::uint64_t kDirectoryEntrySize = 8;
constexpr std::uint64_t kDataEntrySize = 16;
// In an entry's target, this bit set means the rest is the offset of a subdirectory; clear means
// the offset of a data entry.
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;

}  // namespace

const char* DescribePeError(PeError error) {
    switch (error) {
        case PeError::Ok:
            return "ok";
        case PeError::TooSmall:
            return "file too small for a PE image";
        case PeError::NoMzHeader:
            return "no MZ header";
        case PeError::NoPeHeader:
            return "no PE header";
        case PeError::UnsupportedOptionalHeader:
            return "unsupported optional header";
        case PeError::NoResourceDirectory:
            return "no resource directory";
        case PeError::CorruptResourceDirectory:
            return "corrupt resource directory";
    }
    return "unknown error";
}

PeResources::PeResources(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    error_ = Parse();
    // The set only guards the walk, so its memory is given back once parsing ends.
    visitedDirectories_ = {};
}

PeError PeResources::Parse() {
    const std::uint8_t* p = bytes_.data();
    const std::uint64_t size = bytes_.size();
    // The first 64 bytes are the DOS header; its field at offset 60 holds the position of the PE
    // signature.
    if (size < 64) return PeError::TooSmall;
    if (ReadU16(p, 0) != kMzMagic) return PeError::NoMzHeader;

    const std::uint64_t pe = ReadU32(p, 60);
    // 24 bytes are the 4-byte signature plus the 20-byte file header, which holds the section
    // count and optional header size read below.
    if (pe + 24 > size || ReadU32(p, pe) != kPeSignature) return PeError::NoPeHeader;

    const std::uint64_t optionalSize = ReadU16(p, pe + 20);
    const std::uint64_t optional = pe + 24;
    const std::uint64_t sectionTable = optional + optionalSize;
    if (optionalSize < 2 || sectionTable > size) return PeError::UnsupportedOptionalHeader;
    const std::uint16_t magic = ReadU16(p, optional);
    std::uint64_t directoriesEnd = 0;
    std::uint64_t resourceEntry = 0;
    if (magic == kMagicPe32) {
        // The data directories start at 96 in a PE32 optional header and at 112 in a PE32+ one.
        // Resources are the third 8-byte entry, so 96 + 2 * 8 = 112 here and 112 + 16 = 128 below.
        directoriesEnd = 120;
        resourceEntry = 112;
    } else if (magic == kMagicPe32Plus) {
        directoriesEnd = 136;
        resourceEntry = 128;
    } else {
        return PeError::UnsupportedOptionalHeader;
    }

    if (optionalSize < directoriesEnd) return PeError::NoResourceDirectory;
    directoryAddress_ = ReadU32(p, optional + resourceEntry);
    const std::uint32_t declaredSize = ReadU32(p, optional + resourceEntry + 4);

    const std::uint64_t count = ReadU16(p, pe + 6);
    if (sectionTable + count * kSectionHeaderSize > size) return PeError::NoPeHeader;
    sections_.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t h = sectionTable + i * kSectionHeaderSize;
        // The header stores virtual size, virtual address, raw size, raw offset in that order; the
        // reads are arranged to match the field order of Section.
        sections_.push_back({ReadU32(p, h + 12), ReadU32(p, h + 8), ReadU32(p, h + 20), ReadU32(p, h + 16)});
    }

    if (directoryAddress_ == 0 || declaredSize == 0) return PeError::NoResourceDirectory;
    // Length 0 checks only where the directory starts. That keeps directoryOffset_ within the
    // file, so the subtraction below cannot wrap, and a declared size running past the end is cut
    // to what is present.
    if (!MapAddress(directoryAddress_, 0, directoryOffset_)) return PeError::NoResourceDirectory;
    directorySize_ = std::min<std::uint64_t>(declaredSize, size - directoryOffset_);

    return ReadDirectory(0, 1, 0, 0);
}

// Finds the section that holds an address and rebases it: with a section at address 0x1000 and raw
// offset 0x400, address 0x1010 becomes offset 0x410. fileOffset is written only on success.
bool PeResources::MapAddress(std::uint32_t address, std::uint64_t length, std::uint64_t& fileOffset) const {
    for (const Section& s : sections_) {
        if (s.virtualAddress > address) continue;
        const std::uint64_t delta = address - s.virtualAddress;
        if (delta >= std::max(s.virtualSize, s.rawSize)) continue;
        const std::uint64_t offset = std::uint64_t{s.rawOffset} + delta;
        // The first section that holds the address decides; a later one is not tried.
        if (offset + length > bytes_.size()) return false;
        fileOffset = offset;
        return true;
    }
    return false;
}

// Reads one level of the tree: 1 lists types, 2 ids, 3 languages. The type and id found on the way
// down are passed along so the language level can record them. Offsets are relative to the start
// of the resource directory.
PeError PeResources::ReadDirectory(std::uint64_t offset, int level, std::uint16_t type, std::uint16_t id) {
    // A tree never shares a subdirectory; a damaged one that does (or loops)
    // could otherwise make the walk list billions of resources.
    if (!visitedDirectories_.insert(offset).second) return PeError::CorruptResourceDirectory;

    const std::uint8_t* dir = bytes_.data() + directoryOffset_;
    if (offset + kDirectoryHeaderSize > directorySize_) return PeError::CorruptResourceDirectory;
    const std::uint64_t named = ReadU16(dir, offset + 12);
    const std::uint64_t ids = ReadU16(dir, offset + 14);
    const std::uint64_t entries = offset + kDirectoryHeaderSize;
    if (entries + (named + ids) * kDirectoryEntrySize > directorySize_) return PeError::CorruptResourceDirectory;

    // Named entries come before the numbered ones and are skipped, though the bounds check above
    // counts them too.
    for (std::uint64_t i = 0; i < ids; ++i) {
        const std::uint64_t entry = entries + (named + i) * kDirectoryEntrySize;
        const std::uint16_t entryId = ReadU16(dir, entry);
        const std::uint32_t target = ReadU32(dir, entry + 4);
        if (level < 3) {
            if ((target & kSubdirectoryBit) == 0) return PeError::CorruptResourceDirectory;
            const std::uint64_t sub = target & ~kSubdirectoryBit;
            const PeError e = level == 1 ? ReadDirectory(sub, 2, entryId, 0) : ReadDirectory(sub, 3, type, entryId);
            if (e != PeError::Ok) return e;
            continue;
        }
        // Languages: only the first one counts.
        if ((target & kSubdirectoryBit) != 0) return PeError::CorruptResourceDirectory;
        if (std::uint64_t{target} + kDataEntrySize > directorySize_) return PeError::CorruptResourceDirectory;
        // The address stored here is an image address, unlike the directory offsets; Find
        // translates it.
        resources_.push_back({type, id, ReadU32(dir, target), ReadU32(dir, std::uint64_t{target} + 4)});
        break;
    }
    return PeError::Ok;
}

// The view points into bytes_, so it is valid only while this object lives. The first match
// decides, even when its bytes cannot be mapped.
ResourceView PeResources::Find(std::uint16_t type, std::uint16_t id) const {
    for (const Resource& r : resources_) {
        if (r.type != type || r.id != id) continue;
        std::uint64_t offset = 0;
        if (!MapAddress(r.address, r.size, offset)) return {};
        return {bytes_.data() + offset, r.size};
    }
    return {};
}

std::vector<std::uint16_t> PeResources::Ids(std::uint16_t type) const {
    std::vector<std::uint16_t> ids;
    for (const Resource& r : resources_) {
        if (r.type == type) ids.push_back(r.id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace morvane::res
