/*
 * Instantiates the spell set, ties its field widths to the format's block size and finds spells by
 * name.
 */
#include "data/pub/SkillValues.h"

#include "data/pub/NameMatch.h"

template class morvane::pub::DataSet<SkillValues, SkillValue>;

static_assert(morvane::pub::BlockBytes(SkillValue::kWidths) == morvane::pub::Skills.dataBytes);

SkillValues::SkillValues(const System::AnsiString& folder, char keepParts)
    : DataSet(morvane::pub::Skills, "dsl", folder, keepParts) {}

// Compares whole lower-cased names, with no near misses and no look-up by number; secondName is
// not searched.
SkillValue* SkillValues::FindByName(const System::AnsiString& text) const {
    const std::string wanted = morvane::pub::AsciiLower(text.view());
    for (const auto& skill : records_) {
        if (morvane::pub::AsciiLower(skill->name.view()) == wanted) return skill.get();
    }
    return nullptr;
}
