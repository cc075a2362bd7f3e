/*
 * Encodes game data parts from plain values, with a Format supplying the magic and name count and
 * a width table supplying the data block's layout. Record joins names and Block, Part puts a
 * Header before finished records, and WritePart stores the result. Numbers pass through Field,
 * which throws when one does not fit instead of shifting the bytes after it.
 */
#include "tests/support/PubFileWriter.h"

#include <fstream>
#include <stdexcept>

#include "data/NumberCodec.h"
#include "data/pub/ClassValue.h"
#include "data/pub/ItemValue.h"
#include "data/pub/NpcValue.h"
#include "data/pub/PartFile.h"
#include "data/pub/SkillValue.h"

namespace morvane::test {

// The format is kept by pointer and must outlive the writer; the widths are copied.
PubFileWriter::PubFileWriter(const morvane::pub::Format& format, std::span<const int> widths)
    : format_(&format), widths_(widths.begin(), widths.end()) {}

PubFileWriter PubFileWriter::Items() { return PubFileWriter(morvane::pub::Items, ItemValue::kWidths); }
PubFileWriter PubFileWriter::Npcs() { return PubFileWriter(morvane::pub::Npcs, NpcValue::kWidths); }
PubFileWriter PubFileWriter::Skills() { return PubFileWriter(morvane::pub::Skills, SkillValue::kWidths); }
PubFileWriter PubFileWriter::Classes() { return PubFileWriter(morvane::pub::Classes, ClassValue::kWidths); }

std::string PubFileWriter::Field(int value, int width) {
    const std::string bytes = morvane::pub::NumberCodec::EncodeNumber(static_cast<unsigned int>(value), width);
    // The encoded length is compared with the width, so an encoding of another size is refused.
    // Negative values are refused too, since the cast above would turn them into large ones.
    if (value < 0 || bytes.size() != static_cast<std::size_t>(width)) {
        throw std::invalid_argument("PubFileWriter: value does not fit its field");
    }
    return bytes;
}

std::string PubFileWriter::Header(int identity1, int identity2, int recordCount, int headerByte) const {
    return std::string(format_->magic) + Field(identity1, 2) + Field(identity2, 2) + Field(recordCount, 2) +
           Field(headerByte, 1);
}

std::vector<int> PubFileWriter::Values(const Fields& fields) const {
    std::vector<int> values(widths_.size(), 0);
    for (const auto& [index, value] : fields) {
        // at() throws for an index outside the width table, negative ones included. If an index is
        // listed twice, the last value wins.
        values.at(static_cast<std::size_t>(index)) = value;
    }
    return values;
}

std::string PubFileWriter::Block(const Fields& fields) const {
    const std::vector<int> values = Values(fields);
    std::string block;
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        block += Field(values[i], widths_[i]);
    }
    return block;
}

std::string PubFileWriter::Record(const std::vector<std::string>& names, const Fields& fields) const {
    if (names.size() != static_cast<std::size_t>(format_->namesPerRecord)) {
        throw std::invalid_argument("PubFileWriter: wrong number of names");
    }
    std::string record;
    // The length bytes of all names come first, then the names together. Each length is stored
    // plus one, so "Rat" is written as 4, and an empty name has its own marker. The limit of 252
    // keeps the stored byte at 253 or below.
    for (const std::string& name : names) {
        if (name.size() > 252) throw std::invalid_argument("PubFileWriter: name too long for its length byte");
        record.push_back(static_cast<char>(name.empty() ? morvane::pub::kEmptyName : name.size() + 1));
    }
    for (const std::string& name : names) record += name;
    return record + Block(fields);
}

std::string PubFileWriter::Part(int identity1, int identity2, int recordCount,
                                std::initializer_list<std::string> records) const {
    return Part(identity1, identity2, recordCount, std::vector<std::string>(records));
}

std::string PubFileWriter::Part(int identity1, int identity2, int recordCount,
                                const std::vector<std::string>& records) const {
    // recordCount goes into the header unchecked against the records given, so a part may hold
    // fewer than the total it announces.
    std::string part = Header(identity1, identity2, recordCount);
    for (const std::string& record : records) part += record;
    return part;
}

void PubFileWriter::WritePart(const std::string& prefix, int part, std::string_view bytes) const {
    const std::string path = prefix + std::string(morvane::pub::PartName(part, *format_).view());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, because a stream that failed to open also fails the write.
    if (!out) throw std::runtime_error("PubFileWriter: cannot write " + path);
}

}  // namespace morvane::test
