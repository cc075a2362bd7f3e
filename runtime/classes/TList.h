#pragma once
// An ordered list of untyped pointers; it owns nothing they point to.

#include <vector>

#include "runtime/system/TObject.h"

namespace Classes {

class TList : public System::TObject {
public:
    TList() = default;
    ~TList() override;

    int Count() const { return static_cast<int>(items_.size()); }

    // Indexes count from 0; a bad one throws EListError "List index out of bounds (N)".
    int Add(void* item);
    void Insert(int index, void* item);  // 0 <= index <= Count
    void Delete(int index);
    void*& Get(int index);
    void* Get(int index) const;
    int IndexOf(const void* item) const;  // -1 when absent
    int Remove(const void* item);         // the removed index, or -1
    void Clear();
    void* First() const;  // null when empty
    void* Last() const;

private:
    void Check(int index, int limit) const;

    std::vector<void*> items_;
};

}  // namespace Classes
