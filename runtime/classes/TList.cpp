/*
 * Index-checked access to a vector of raw pointers. Insert, Delete and both Get overloads go
 * through Check before they touch the vector, so a bad index throws with the list unchanged;
 * look-ups that find nothing answer -1 or null instead.
 */
#include "runtime/classes/TList.h"

#include "runtime/classes/ClassesErrors.h"
#include "runtime/system/Sysutils.h"

namespace Classes {

TList::~TList() = default;

// The limit is exclusive. Insert passes Count() + 1, so with three items it takes 0 to 3, while
// Get takes 0 to 2.
void TList::Check(int index, int limit) const {
    if (index < 0 || index >= limit) throw EListError("List index out of bounds (" + Sysutils::IntToStr(index) + ")");
}

int TList::Add(void* item) {
    items_.push_back(item);
    return Count() - 1;
}

void TList::Insert(int index, void* item) {
    Check(index, Count() + 1);
    items_.insert(items_.begin() + index, item);
}

void TList::Delete(int index) {
    Check(index, Count());
    items_.erase(items_.begin() + index);
}

// The reference points into the vector; a later Add, Insert or Delete can invalidate it.
void*& TList::Get(int index) {
    Check(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

void* TList::Get(int index) const {
    Check(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

int TList::IndexOf(const void* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == item) return static_cast<int>(i);
    }
    return -1;
}

// Takes out the first match only; further copies of the pointer stay.
int TList::Remove(const void* item) {
    const int index = IndexOf(item);
    if (index >= 0) items_.erase(items_.begin() + index);
    return index;
}

void TList::Clear() { items_.clear(); }

void* TList::First() const { return items_.empty() ? nullptr : items_.front(); }

void* TList::Last() const { return items_.empty() ? nullptr : items_.back(); }

}  // namespace Classes
