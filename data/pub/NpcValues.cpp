#include "data/pub/NpcValues.h"

#include "data/pub/NameMatch.h"

template class morvane::pub::DataSet<NpcValues, NpcValue>;

static_assert(morvane::pub::BlockBytes(NpcValue::kWidths) == morvane::pub::Npcs.dataBytes);

NpcValues::NpcValues(const System::AnsiString& folder, char keepParts)
    : DataSet(morvane::pub::Npcs, "dtn", folder, keepParts) {}

NpcValue* NpcValues::GetNpc(int index) const {
    if (index < 0) index = 0;
    // Mended: the index comes from the server; the one past the largest int
    // overflowed before it was found to be no record.
    return index < Count() ? ById(index + 1) : nullptr;
}

NpcValue* NpcValues::FindByName(const System::AnsiString& text) const {
    return morvane::pub::FindRecordByName(records_, text);
}
