#pragma once
// The old runtime's random generator with its exact arithmetic: the game's
// visual and logic choices and the handshake challenge repeat those of the
// original only if every step matches.

#include <cstdint>

namespace compat::borland {

class RandomState {
public:
    // 0 .. |n| - 1; 0 without stepping for n = 0.
    int Random(int n);
    // Steps the 64-bit generator; 0 .. 2147483647.
    int Lrand();
    // Seeds from the time of day in whole seconds.
    void Randomize();
    void Srand(std::uint32_t seed);
    // 32-bit step on the low word only; 0 .. 32767.
    int Rand();

    // The 64-bit state, low word first. A fresh state is 1.
    std::uint32_t Low = 1;
    std::uint32_t High = 0;

private:
    void Step();
};

// The state the calling thread draws from: the override when one is set,
// else the thread's own state, which starts at 1 in every thread.
RandomState* ThreadState();
// Sets the calling thread's override (null gives the thread its own state
// back); returns its argument.
RandomState* SetThreadState(RandomState* state);

}  // namespace compat::borland
