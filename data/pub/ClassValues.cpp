#include "data/pub/ClassValues.h"

template class morvane::pub::DataSet<ClassValues, ClassValue>;

static_assert(morvane::pub::BlockBytes(ClassValue::kWidths) == morvane::pub::Classes.dataBytes);

ClassValues::ClassValues(const System::AnsiString& folder, char keepParts)
    : DataSet(morvane::pub::Classes, "dat", folder, keepParts) {}

bool ClassValues::IsDescendantOf(int classId, int ancestorId) const {
    if (ancestorId == 0) return true;
    // Mended: the class file comes from the server. A parent link that loops
    // would walk for ever, and an id outside the set would read past the
    // records, so the walk takes at most one step per record and ends at any
    // id the set does not hold.
    for (int steps = 0; steps <= Count(); ++steps) {
        if (classId <= 0) return false;
        // A class is its own descendant, whether or not the set holds it.
        if (classId == ancestorId) return true;
        const ClassValue* record = ById(classId);
        if (record == nullptr) return false;
        classId = record->parent;
    }
    return false;
}
