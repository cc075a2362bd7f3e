#pragma once
// The spell data set.

#include "data/pub/DataSet.h"
#include "data/pub/SkillValue.h"

class SkillValues : public morvane::pub::DataSet<SkillValues, SkillValue> {
public:
    SkillValues(const System::AnsiString& folder, char keepParts);

    // The record at a 0-based index clamped to the records held (callers pass
    // id - 1); a zeroed record when the set is empty.
    SkillValue* GetSkill(int index) { return ClampedRecord(index); }
    // The first spell whose first name is the text, case aside; or null.
    SkillValue* FindByName(const System::AnsiString& text) const;
};

extern template class morvane::pub::DataSet<SkillValues, SkillValue>;
