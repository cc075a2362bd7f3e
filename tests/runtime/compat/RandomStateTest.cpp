/*
 * Pins the exact numbers of a per-thread random generator, so that a change in its arithmetic
 * shows at once. Random and Lrand advance High and Low together as one 64-bit state, while Rand
 * advances Low alone. ThreadState gives each thread its own state unless SetThreadState has put
 * another in its place.
 */
#include "runtime/compat/RandomState.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>
#include <vector>

namespace {

using compat::borland::RandomState;

TEST(RandomState, AFreshThreadDrawsTheSameSequence) {
    std::vector<int> first;
    std::vector<int> second;
    auto draw = [](std::vector<int>& out) {
        for (int i = 0; i < 5; ++i) out.push_back(compat::borland::ThreadState()->Random(100));
    };
    // New threads are used because the test's own thread may already have drawn numbers. The first
    // draw is 346 mod 100 = 46.
    std::thread(draw, std::ref(first)).join();
    std::thread(draw, std::ref(second)).join();
    EXPECT_EQ(first, (std::vector<int>{46, 78, 40, 96, 74}));
    EXPECT_EQ(second, first);
}

TEST(RandomState, Steps) {
    RandomState s;
    EXPECT_EQ(s.Random(0), 0);  // no step
    EXPECT_EQ(s.Low, 1u);
    EXPECT_EQ(s.High, 0u);
    EXPECT_EQ(s.Random(1), 0);  // steps all the same
    EXPECT_EQ(s.High, 346u);
    EXPECT_EQ(s.Low, 0x4E36u);

    RandomState negative;
    EXPECT_EQ(negative.Random(-7), 3);  // 346 mod 7, never negative
    RandomState lowest;
    const int r = lowest.Random(INT32_MIN);
    EXPECT_EQ(r, 346);

    // Three steps in all, one by Lrand and two by Random, lead to the words checked below.
    RandomState l;
    EXPECT_EQ(l.Lrand(), 346);
    l.Random(10);
    l.Random(10);
    EXPECT_EQ(l.Low, 0x9CAA84BCu);
    EXPECT_EQ(l.High, 0xE0AC1588u);
    EXPECT_EQ(l.Lrand() >> 31, 0);  // top bit always clear
}

TEST(RandomState, SeedingAndTheThirtyTwoBitStep) {
    RandomState s;
    s.Random(50);
    // Seeding stores seed * 22695477 + 1 in Low, cut to 32 bits, and clears High; seed 0 therefore
    // gives the starting state again.
    s.Srand(0);
    EXPECT_EQ(s.Low, 1u);
    EXPECT_EQ(s.High, 0u);

    s.High = 99;
    s.Srand(12345);
    EXPECT_EQ(s.Low, 1002789326u);
    EXPECT_EQ(s.High, 0u);
    s.High = 7;
    EXPECT_EQ(s.Rand(), 24996);
    EXPECT_EQ(s.Rand(), 10921);
    EXPECT_EQ(s.Rand(), 23577);
    EXPECT_EQ(s.High, 7u);  // the short step leaves the high word

    RandomState timed;
    timed.High = 5;
    const auto before = static_cast<std::uint32_t>(std::time(nullptr));
    timed.Randomize();
    const auto after = static_cast<std::uint32_t>(std::time(nullptr));
    EXPECT_EQ(timed.High, 0u);
    // The clock may tick during the call, so a seed from either second is accepted.
    EXPECT_TRUE(timed.Low == before * 22695477u + 1 || timed.Low == after * 22695477u + 1);
}

TEST(RandomState, OverrideIsPerThread) {
    std::thread([] {
        RandomState* own = compat::borland::ThreadState();
        RandomState borrowed;
        borrowed.Srand(3);
        EXPECT_EQ(compat::borland::SetThreadState(&borrowed), &borrowed);
        EXPECT_EQ(compat::borland::ThreadState(), &borrowed);
        compat::borland::ThreadState()->Random(10);
        EXPECT_NE(borrowed.High, 0u);

        // Both threads are alive here, so their states cannot share an address.
        std::thread([own] { EXPECT_NE(compat::borland::ThreadState(), own); }).join();

        EXPECT_EQ(own->Low, 1u);  // the own state was not touched
        // The override is removed while borrowed still exists, since the thread holds just a
        // pointer to it.
        EXPECT_EQ(compat::borland::SetThreadState(nullptr), nullptr);
        EXPECT_EQ(compat::borland::ThreadState(), own);
    }).join();
}

}  // namespace
