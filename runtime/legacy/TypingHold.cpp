/*
 * Follows held text keys from their key events and computes how far the clock may run before the
 * next repeat should have arrived. A new key is waited for until its first repeat or for one
 * second; a repeating key is expected every 50 ms.
 */
#include "runtime/legacy/TypingHold.h"

#include <algorithm>

namespace morvane::legacy {

namespace {

constexpr uint64_t kRepeatMs = 50;
constexpr uint64_t kFirstRepeatMs = 250;
constexpr uint64_t kGiveUpMs = 1000;

bool g_textEntry = false;

}  // namespace

bool TypingHold::IsTextKey(int dik) {
    // The digit row, the letter rows with their punctuation, space and the
    // extra key of non-US keyboards.
    return (dik >= 2 && dik <= 14) || (dik >= 16 && dik <= 27) || (dik >= 30 && dik <= 41) ||
           (dik >= 43 && dik <= 53) || dik == 57 || dik == 86;
}

void TypingHold::Applied(const host::Event& event) {
    using host::EventType;
    if (!IsTextKey(event.dik)) return;
    Key& k = keys_[event.dik];
    if (event.type == EventType::KeyDown) {
        // Only the first press sets the down time; a further press that is not a repeat changes
        // nothing.
        if (!k.held) {
            k.held = true;
            k.repeating = false;
            k.downAtMs = k.lastRepeatMs = event.timeMs;
        } else if (event.repeat) {
            k.repeating = true;
            // An event with an older time does not move the last repeat back.
            k.lastRepeatMs = std::max(k.lastRepeatMs, event.timeMs);
        }
    } else if (event.type == EventType::KeyUp) {
        k = Key{};
    }
}

uint64_t TypingHold::Limit(uint64_t limit, uint64_t now, bool textEntry) const {
    if (!textEntry) return limit;
    uint64_t answer = limit;
    for (const Key& k : keys_) {
        if (!k.held) continue;
        if (k.repeating) {
            answer = std::min(answer, k.lastRepeatMs + kRepeatMs);
        } else if (now < k.downAtMs + kGiveUpMs) {
            // A key pressed at 1000 holds the limit at 1250 until a repeat comes or the clock
            // reads 2000, when it stops counting.
            answer = std::min(answer, k.downAtMs + kFirstRepeatMs);
        }
    }
    return answer;
}

uint64_t TypingHold::GivesUpAtMs() const {
    uint64_t earliest = 0;
    for (const Key& k : keys_) {
        if (!k.held || k.repeating) continue;
        const uint64_t at = k.downAtMs + kGiveUpMs;
        // Zero can stand for none, since a real give-up time is at least 1000.
        if (earliest == 0 || at < earliest) earliest = at;
    }
    return earliest;
}

void SetTextEntry(bool on) { g_textEntry = on; }

bool TextEntry() { return g_textEntry; }

}  // namespace morvane::legacy
