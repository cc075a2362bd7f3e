/*
 * Produces pseudo-random numbers from a 64-bit state held as two 32-bit words. Random and Lrand
 * step the whole state and read its high word, while Rand steps and reads the low word alone, so
 * mixing them changes what each draws next.
 */
#include "runtime/compat/RandomState.h"

#include <ctime>

namespace compat::borland {

namespace {

constexpr std::uint64_t kMultiplier64 = 0x0000015A00004E35ull;
constexpr std::uint32_t kMultiplier32 = 22695477u;

struct PerThread {
    // Not owned: a state set here must stay alive until the thread's override is changed.
    RandomState* override = nullptr;
    RandomState own;
};

thread_local PerThread tThread;

}  // namespace

// A fresh state of 1 steps to High 0x15A and Low 0x4E36, so the first Lrand gives 346.
void RandomState::Step() {
    std::uint64_t state = (static_cast<std::uint64_t>(High) << 32) | Low;
    state = state * kMultiplier64 + 1;
    Low = static_cast<std::uint32_t>(state);
    High = static_cast<std::uint32_t>(state >> 32);
}

int RandomState::Random(int n) {
    if (n == 0) return 0;
    Step();
    const auto value = static_cast<std::int32_t>(High & 0x7FFFFFFFu);
    // Signed 32-bit remainder: never negative, and below |n| for a negative n too.
    // INT_MIN has no positive counterpart; its remainder is taken in 64 bits.
    return static_cast<int>(static_cast<std::int64_t>(value) % static_cast<std::int64_t>(n));
}

int RandomState::Lrand() {
    Step();
    return static_cast<int>(High & 0x7FFFFFFFu);
}

void RandomState::Randomize() { Srand(static_cast<std::uint32_t>(std::time(nullptr))); }

void RandomState::Srand(std::uint32_t seed) {
    High = 0;
    // The product wraps at 32 bits; seed 0 gives the fresh state, 1.
    Low = seed * kMultiplier32 + 1;
}

int RandomState::Rand() {
    Low = Low * kMultiplier32 + 1;
    return static_cast<int>((Low >> 16) & 0x7FFFu);
}

RandomState* ThreadState() { return tThread.override != nullptr ? tThread.override : &tThread.own; }

RandomState* SetThreadState(RandomState* state) {
    tThread.override = state;
    return state;
}

}  // namespace compat::borland
