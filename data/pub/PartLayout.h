#pragma once
// The framing of one data-file part: its header numbers and its records.
// Every check here reads inside the given bytes only, whatever they hold.

#include <string_view>

#include "data/pub/Format.h"

namespace morvane::pub {

// The number of records in a part, or -1 when it is not a valid part: too
// short for its header, wrong magic, a name-length byte of 0 or 255, or a
// record that does not fit in what is left. A bare header counts 0.
int CountRecords(std::string_view part, const Format& format);

// The total record count written in a header (the two bytes after the two
// identity numbers), read as a loading set reads it. Throws
// std::out_of_range for a header too short to hold them.
int HeaderRecordCount(std::string_view header);

// The size of a record whose name-length bytes start at `offset`, or -1 when
// those bytes are missing or invalid.
int RecordSize(std::string_view part, std::size_t offset, const Format& format);

// The characters a name-length byte announces; -1 for the invalid bytes.
int NameLength(unsigned char lengthByte);

}  // namespace morvane::pub
