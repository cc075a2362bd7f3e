/*
 * Notes the tick count at which a key change was applied, and makes later changes wait while the
 * count is still the same.
 */
#include "runtime/legacy/KeyPacing.h"

namespace morvane::legacy {

namespace {

// Left Ctrl, left Shift, right Shift, left Alt, right Ctrl, right Alt.
constexpr int kModifiers[] = {29, 42, 54, 56, 157, 184};

bool InRange(int dik) { return dik >= 1 && dik <= 255; }

}  // namespace

bool KeyPacing::IsModifier(int dik) {
    for (int m : kModifiers)
        if (m == dik) return true;
    return false;
}

bool KeyPacing::MustWait(const host::Event& event, uint64_t ticks) const {
    if (!InRange(event.dik)) return false;
    return slots_[event.dik] == ticks || slots_[kSingleKeySlot] == ticks;
}

void KeyPacing::Applied(const host::Event& event, uint64_t ticks, int heldNonModifiers) {
    if (!InRange(event.dik)) return;
    slots_[event.dik] = ticks;
    // The extra slot is shared by all keys: set at tick 7, it holds every key back until the count
    // leaves 7.
    if (heldNonModifiers == 1) slots_[kSingleKeySlot] = ticks;
}

}  // namespace morvane::legacy
