/*
 * Feeds hand-made key events to three cooperating parts: the keyboard singleton that records which
 * keys are down, the pacing that delays a key event to a later tick, and the hold that limits the
 * clock while text is typed. The keyboard answers state queries, also through GetAsyncKeyState,
 * while the other two are told of events through Applied and then asked. Times and ticks are plain
 * arguments, so nothing here waits for a real clock.
 */
#include "runtime/legacy/Keyboard.h"

#include <gtest/gtest.h>

#include "runtime/legacy/KeyPacing.h"
#include "runtime/legacy/TimerFunctions.h"
#include "runtime/legacy/TypingHold.h"

namespace {

using morvane::host::Event;
using morvane::host::EventType;
using morvane::legacy::Keyboard;
using morvane::legacy::KeyPacing;
using morvane::legacy::TypingHold;

Event Key(EventType type, int dik, uint64_t timeMs = 0, bool repeat = false) {
    Event e;
    e.type = type;
    e.dik = dik;
    e.timeMs = timeMs;
    e.repeat = repeat;
    return e;
}

class KeyboardTest : public ::testing::Test {
protected:
    // The keyboard is one object for the whole process, so a key left down by one test would show
    // up in the next.
    void SetUp() override { Keyboard::Instance().Reset(); }
    void TearDown() override { Keyboard::Instance().Reset(); }
    Keyboard& k = Keyboard::Instance();
};

TEST_F(KeyboardTest, KeysFollowTheirEventsAndLosingFocusClearsAll) {
    k.Apply(Key(EventType::KeyDown, 30));
    k.Apply(Key(EventType::KeyDown, 42));
    k.Apply(Key(EventType::KeyDown, 0));    // no code: nothing
    k.Apply(Key(EventType::KeyDown, 256));  // out of range: nothing
    EXPECT_TRUE(k.Down(30));
    EXPECT_TRUE(k.Down(42));
    EXPECT_FALSE(k.Down(0));
    EXPECT_FALSE(k.Down(256));
    EXPECT_EQ(k.HeldNonModifiers(), 1) << "left Shift is a modifier";
    k.Apply(Key(EventType::KeyUp, 30));
    EXPECT_FALSE(k.Down(30));
    k.Apply(Key(EventType::Deactivate, 0));
    EXPECT_FALSE(k.Down(42));
}

// The queries take Windows virtual-key codes, while the events carry scan codes: 0x73 and 62 both
// mean F4. The high bit 0x8000 reports a key that is down.
TEST_F(KeyboardTest, AsyncKeyStateAnswersOnlyF4AndPrintScreen) {
    k.Apply(Key(EventType::KeyDown, 62));   // F4
    k.Apply(Key(EventType::KeyDown, 183));  // Print Screen
    k.Apply(Key(EventType::KeyDown, 30));   // A
    EXPECT_EQ(GetAsyncKeyState(0x73) & 0x8000, 0x8000);
    EXPECT_EQ(GetAsyncKeyState(0x2C) & 0x8000, 0x8000);
    EXPECT_EQ(GetAsyncKeyState('A'), 0) << "even while down";
    k.Apply(Key(EventType::KeyUp, 62));
    EXPECT_EQ(GetAsyncKeyState(0x73), 0);
}

// The second argument is the tick. An event waits only within the tick of the last change, so b is
// held back at 5 and free at 6.
TEST(KeyPacing, WaitsForATickAfterTheKeyOrTheSingleHeldKeyChanged) {
    KeyPacing pacing;
    const Event a = Key(EventType::KeyDown, 30);
    const Event b = Key(EventType::KeyDown, 48);
    const Event shift = Key(EventType::KeyDown, 42);
    EXPECT_FALSE(pacing.MustWait(a, 0)) << "nothing applied yet";
    pacing.Applied(shift, 5, 0);
    EXPECT_FALSE(pacing.MustWait(a, 5)) << "Shift left no non-modifier key held";
    pacing.Applied(a, 5, 1);
    EXPECT_TRUE(pacing.MustWait(Key(EventType::KeyUp, 30), 5));
    EXPECT_TRUE(pacing.MustWait(b, 5)) << "A's change left one key held";
    EXPECT_FALSE(pacing.MustWait(b, 6));
    EXPECT_FALSE(pacing.MustWait(Key(EventType::KeyDown, 0), 5));
}

TEST(TypingHold, LimitsTheClockOnlyWhileTextIsEntered) {
    TypingHold hold;
    hold.Applied(Key(EventType::KeyDown, 30, 1000));
    hold.Applied(Key(EventType::KeyDown, 1, 1000));  // Escape is not a text key
    EXPECT_EQ(hold.Limit(5000, 1100, false), 5000u);
    // The wanted time 5000 is cut to the press at 1000 plus 250. Without a repeat the hold ends at
    // 1000 + 1000 = 2000.
    EXPECT_EQ(hold.Limit(5000, 1100, true), 1250u) << "first repeat expected 250 ms after the press";
    EXPECT_EQ(hold.GivesUpAtMs(), 2000u);
    EXPECT_EQ(hold.Limit(5000, 2000, true), 5000u) << "given up after a second";
    hold.Applied(Key(EventType::KeyDown, 30, 1300));  // not a repeat: ignored
    EXPECT_FALSE(hold.At(30).repeating);
    hold.Applied(Key(EventType::KeyDown, 30, 1300, true));
    // The repeat at 1300 moves the limit to 1300 + 50. Once repeats arrive there is no giving up,
    // so the limit still holds at 2500.
    EXPECT_EQ(hold.Limit(5000, 2500, true), 1350u) << "repeats 50 ms apart";
    EXPECT_EQ(hold.GivesUpAtMs(), 0u);
    hold.Applied(Key(EventType::KeyUp, 30, 1400));
    EXPECT_FALSE(hold.At(30).held);
    EXPECT_EQ(hold.Limit(5000, 1400, true), 5000u);
}

}  // namespace
