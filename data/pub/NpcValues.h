#pragma once
// The NPC data set.

#include "data/pub/DataSet.h"
#include "data/pub/NpcValue.h"

class NpcValues : public morvane::pub::DataSet<NpcValues, NpcValue> {
public:
    NpcValues(const System::AnsiString& folder, char keepParts);

    // The record at a 0-based index (a negative one counts as 0), or null past
    // the end.
    NpcValue* GetNpc(int index) const;
    NpcValue* FindByName(const System::AnsiString& text) const;
};

extern template class morvane::pub::DataSet<NpcValues, NpcValue>;
