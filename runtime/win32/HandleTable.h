#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace morvane::legacy {

// Owned objects addressed by small 1-based handles; 0 means none. A freed
// slot is given out again before the table grows, the most recently freed
// first, as the old handle tables did.
template <typename T>
class HandleTable {
public:
    std::size_t Add(std::unique_ptr<T> object) {
        if (!freeSlots.empty()) {
            const std::size_t index = freeSlots.back();
            freeSlots.pop_back();
            slots[index] = std::move(object);
            return index + 1;
        }
        slots.push_back(std::move(object));
        return slots.size();
    }

    bool Remove(std::size_t handle) {
        if (Find(handle) == nullptr) return false;
        slots[handle - 1].reset();
        freeSlots.push_back(handle - 1);
        return true;
    }

    T* Find(std::size_t handle) const {
        if (handle == 0 || handle > slots.size()) return nullptr;
        return slots[handle - 1].get();
    }

    void Clear() {
        slots.clear();
        freeSlots.clear();
    }

    std::vector<std::unique_ptr<T>> slots;
    std::vector<std::size_t> freeSlots;
};

// Handles travel as pointer-sized values.
inline std::size_t HandleIndex(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }
inline void* HandleValue(std::size_t index) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)); }

}  // namespace morvane::legacy
