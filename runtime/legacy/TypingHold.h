#pragma once
// Keeps the game's clock from running past the moment at which the next
// repeat of a held text key is expected, while text is being entered.

#include <array>
#include <cstdint>

#include "runtime/host/Event.h"

namespace morvane::legacy {

class TypingHold {
public:
    struct Key {
        bool held = false;
        bool repeating = false;
        uint64_t downAtMs = 0;
        uint64_t lastRepeatMs = 0;
    };

    static bool IsTextKey(int dik);
    void Applied(const host::Event& event);
    uint64_t Limit(uint64_t limit, uint64_t now, bool textEntry) const;
    // The earliest moment at which a held, not yet repeating text key is
    // given up on; 0 when there is none.
    uint64_t GivesUpAtMs() const;

    const Key& At(int dik) const { return keys_[static_cast<uint8_t>(dik)]; }

private:
    std::array<Key, 256> keys_{};
};

// The text-entry flag; nothing in the game sets it, so the hold never limits.
void SetTextEntry(bool on);
bool TextEntry();

}  // namespace morvane::legacy
