#pragma once
// The class data set, with the class tree its parent links make.

#include "data/pub/ClassValue.h"
#include "data/pub/DataSet.h"

class ClassValues : public morvane::pub::DataSet<ClassValues, ClassValue> {
public:
    ClassValues(const System::AnsiString& folder, char keepParts);

    // The record at a 0-based index clamped to the records held (callers pass
    // id - 1); a zeroed record when the set is empty.
    ClassValue* GetRecord(int index) { return ClampedRecord(index); }

    // True when ancestorId is 0, or when the walk up the parent links from
    // classId meets ancestorId.
    bool IsDescendantOf(int classId, int ancestorId) const;
};

extern template class morvane::pub::DataSet<ClassValues, ClassValue>;
