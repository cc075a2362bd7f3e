/*
 * Checks that data-file parts belong together and add up to the promised number of records.
 * Receive does this for parts arriving in order and keeps them in memory; IsComplete does it for
 * files on disk and keeps nothing but the first part to compare headers with.
 */
#include "data/pub/Receiver.h"

#include <string_view>

#include "data/pub/PartFile.h"
#include "data/pub/PartLayout.h"

namespace morvane::pub {

namespace {

std::string_view HeaderOf(std::string_view part) { return part.substr(0, kHeaderSize); }

}  // namespace

// Part 1 starts a new file and drops the parts held. False means either a refused part or an
// accepted one with more to come; after a refusal the receiver is empty.
bool Receiver::Receive(int part, const System::AnsiString& text, const Format& format) {
    if (part == 1) {
        Clear();
    }
    const int count = CountRecords(text.view(), format);
    if (part < 1 || part > kMaxParts || count < 0 || static_cast<std::size_t>(text.Length()) > kMaxPartBytes ||
        part != static_cast<int>(parts.size()) + 1) {
        Clear();
        return false;
    }
    if (!parts.empty() && HeaderOf(text.view()) != HeaderOf(parts.front().view())) {
        Clear();
        return false;
    }
    const int expected = HeaderRecordCount(text.view());
    // With 900 expected and 400 held, 500 more completes the file and 600 is refused. The last
    // allowed part must reach the total exactly, and an empty part passes only as part 1 of a file
    // of no records.
    const bool fits = count > 0 ? expected >= total + count && !(part == kMaxParts && total + count != expected)
                                : part == 1 && expected == 0;
    if (!fits) {
        Clear();
        return false;
    }
    parts.push_back(text);
    total += count;
    return total == expected;
}

bool IsComplete(const System::AnsiString& prefix, const Format& format, int expected) {
    System::AnsiString first;
    int remaining = expected;
    for (int part = 1; part <= kMaxParts; ++part) {
        const System::AnsiString text = Read(prefix + PartName(part, format), -1);
        const int count = CountRecords(text.view(), format);
        if (count < 0) {
            // A file that cannot be opened reads as empty and so ends here too.
            return false;
        }
        if (part == 1) {
            first = text;
        } else if (HeaderOf(text.view()) != HeaderOf(first.view())) {
            return false;
        }
        // Tested before the zero check below, so that an empty first part matches an expected
        // count of 0.
        if (count == remaining) {
            return true;
        }
        if (count == 0 || count > remaining) {
            return false;
        }
        remaining -= count;
    }
    return false;
}

}  // namespace morvane::pub
