#pragma once
// The look-up by number or name that the chat commands use for items and
// NPCs, and the score that ranks near misses.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/system/AnsiString.h"

namespace morvane::pub {

// How closely a name matches a lower-cased query, 0..100.
int GetMatchScore(std::string_view name, std::string_view query);

// The index of the record the text names, or -1. `names` holds the record
// names in id order.
int FindIndexByName(const std::vector<std::string_view>& names, std::string_view text);

std::string AsciiLower(std::string_view text);

template <class Record>
Record* FindRecordByName(const std::vector<std::unique_ptr<Record>>& records, const System::AnsiString& text) {
    std::vector<std::string_view> names;
    names.reserve(records.size());
    for (const auto& record : records) names.push_back(record->name.view());
    const int index = FindIndexByName(names, text.view());
    return index < 0 ? nullptr : records[static_cast<std::size_t>(index)].get();
}

}  // namespace morvane::pub
