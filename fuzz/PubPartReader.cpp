// Treats arbitrary bytes as the parts of a game data file sent by the
// server: the first byte picks the kind, the second how many parts the rest
// is cut into. Every part goes through the framing check, the receiver and a
// data set's reader, and the set's lookups run over what was read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/PartLayout.h"
#include "data/pub/Receiver.h"
#include "data/pub/SkillValues.h"

namespace pub = morvane::pub;

namespace {

// Loads one kind of set from the parts and then runs the lookups that kind has. Each `if constexpr
// (requires ...)` is settled at compile time, so one template serves all four kinds and a branch
// whose method a set lacks is never built.
template <class Set>
void ReadInto(const std::vector<System::AnsiString>& parts, char keep) {
    Set set("", keep);
    const int count = set.Load(&parts);
    // The count Load returns must not be negative, and the set may hold at most 252 * 64004 =
    // 16129008 records.
    if (count < 0 || set.Count() > 252 * 64004) {
        std::abort();
    }
    if constexpr (requires { set.GetItem(0); }) {
        // The ids run past both ends on purpose: an empty set is still asked for -1, 0 and 1.
        for (int id = -1; id <= set.Count() + 1; ++id) {
            set.GetItem(id);
            set.GetName(id);
            set.GetType(id);
            set.IsBackShield(id);
            set.EquippedWeapon(id);
        }
        // The name is cut from the fuzzed bytes themselves, so the search has a chance to hit a
        // record and not only to miss.
        if (!parts.empty()) set.FindByName(parts.front().SubString(11, 6));
    }
    if constexpr (requires { set.GetNpc(0); }) {
        set.GetNpc(set.Count());
        if (!parts.empty()) set.FindByName(parts.front().SubString(11, 6));
    }
    if constexpr (requires { set.GetSkill(0); }) {
        set.GetSkill(set.Count());
        if (!parts.empty()) set.FindByName(parts.front().SubString(12, 4));
    }
    if constexpr (requires { set.IsDescendantOf(0, 0); }) {
        // The ancestor asked for lies beyond every id tried, so no id can match by being equal to
        // it: with 3 records, ids 0 to 4 are tested against 5.
        for (int id = 0; id <= set.Count() + 1; ++id) {
            set.IsDescendantOf(id, set.Count() + 2);
            set.GetRecord(id);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Indexed by the same number as the switch at the end, so the two must keep one order, or a
    // part would be framed by one kind's format and read as another's.
    static constexpr const pub::Format* kFormats[] = {&pub::Items, &pub::Npcs, &pub::Skills, &pub::Classes};
    const int kind = data[0] % 4;
    const pub::Format& format = *kFormats[kind];
    const std::size_t pieces = data[1] % 4 + 1;
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);

    std::vector<System::AnsiString> parts;
    pub::Receiver receiver;
    // The added 1 keeps the step above zero and the parts at no more than `pieces`: 10 bytes in 3
    // pieces give a step of 4 and parts of 4, 4 and 2. Short input may give fewer, as 8 bytes in 4
    // pieces make 3, 3 and 2.
    const std::size_t step = rest.size() / pieces + 1;
    // The test for part 1 lets an empty rest through once, as a single empty part.
    for (std::size_t at = 0, part = 1; at < rest.size() || part == 1; at += step, ++part) {
        const std::string_view text = rest.substr(std::min(at, rest.size()), step);
        const int records = pub::CountRecords(text, format);
        // A record takes at least one byte, so a count above the part's size cannot be right.
        if (records > static_cast<int>(text.size())) std::abort();
        if (text.size() >= 9) pub::HeaderRecordCount(text);
        // The receiver lives across the loop and gets the parts in order, numbered from 1,
        // whatever the framing check made of them.
        receiver.Receive(static_cast<int>(part), System::AnsiString(text), format);
        parts.emplace_back(text);
        if (at >= rest.size()) break;
    }

    switch (kind) {
        case 0:
            ReadInto<ItemValues>(parts, 1);
            break;
        case 1:
            ReadInto<NpcValues>(parts, 0);
            break;
        case 2:
            ReadInto<SkillValues>(parts, 0);
            break;
        default:
            ReadInto<ClassValues>(parts, 0);
            break;
    }
    return 0;
}
