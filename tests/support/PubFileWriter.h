#pragma once
// Builds game data-file parts byte for byte as the server sends them and the
// client stores them: the 10-byte header, then records of name-length bytes,
// names and a data block of fixed-width fields.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/pub/Format.h"

namespace morvane::test {

class PubFileWriter {
public:
    // (field index, value) pairs; fields not named are 0.
    using Fields = std::vector<std::pair<int, int>>;

    PubFileWriter(const morvane::pub::Format& format, std::span<const int> widths);
    static PubFileWriter Items();
    static PubFileWriter Npcs();
    static PubFileWriter Skills();
    static PubFileWriter Classes();

    const morvane::pub::Format& GetFormat() const { return *format_; }

    // Magic, identity 1, identity 2, total record count, one byte.
    std::string Header(int identity1, int identity2, int recordCount, int headerByte = 0) const;

    // One record; `names` must hold the format's number of names.
    std::string Record(const std::vector<std::string>& names, const Fields& fields = {}) const;
    // The data block alone, each field at exactly its width.
    std::string Block(const Fields& fields) const;
    // The values the block holds, in field order, for comparing with a record.
    std::vector<int> Values(const Fields& fields) const;

    // A header followed by the records.
    std::string Part(int identity1, int identity2, int recordCount, std::initializer_list<std::string> records) const;
    std::string Part(int identity1, int identity2, int recordCount, const std::vector<std::string>& records) const;

    // Writes part `part` under prefix (folder and the set's three letters).
    void WritePart(const std::string& prefix, int part, std::string_view bytes) const;

    // A field's bytes at exactly `width` (the value must fit).
    static std::string Field(int value, int width);

private:
    const morvane::pub::Format* format_;
    std::vector<int> widths_;
};

}  // namespace morvane::test
